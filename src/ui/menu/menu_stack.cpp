/*
 * Answers questions about the menu stack and packs its position for a campaign save. Saving writes
 * five entries whatever the depth; loading decodes everything into locals and checks it before the
 * first write to the stack.
 */
#include "ui/menu/menu_stack.h"

#include <algorithm>

#include "platform/sys/byte_order.h"
#include "ui/menu/menu_table.h"

int menu_depth() { return menuStackTop; }

void set_menu_depth(int depth) { menuStackTop = std::clamp(depth, -1, kMenuStackSize - 1); }

int menu_top() { return menuStackTop >= 0 && menuStackTop < kMenuStackSize ? menuStack[menuStackTop] : -1; }

const char* entry_menu_name() { return entryMenuName ? entryMenuName : ""; }

uint8_t* current_menu_block(int32_t* bytes, int32_t* count) {
  const Menu* menu = current_menu();
  // A current menu may still have no element block, so the bytes and count follow the block and
  // not the menu.
  uint8_t* block = menu ? menu->elements.get<uint8_t>() : nullptr;
  *bytes = block ? menu->elementBytes : 0;
  *count = block ? menu->elementCount : 0;
  return block;
}

void save_menu_position(uint8_t* bytes) {
  write_le32(bytes, static_cast<uint32_t>(menuCount));
  write_le32(bytes + 4, static_cast<uint32_t>(menuStackTop));
  for (int i = 0; i < kMenuPositionEntries; ++i) write_le32(bytes + 8 + 4 * i, static_cast<uint32_t>(menuStack[i]));
}

bool load_menu_position(const uint8_t* bytes) {
  const int32_t count = read_le32s(bytes);
  const int32_t depth = read_le32s(bytes + 4);
  int32_t entries[kMenuPositionEntries];
  for (int i = 0; i < kMenuPositionEntries; ++i) entries[i] = read_le32s(bytes + 8 + 4 * i);
  if (count != menuCount || depth < -1 || depth >= kMenuStackSize) return false;
  for (int i = 0; i <= depth && i < kMenuPositionEntries; ++i)
    if (entries[i] < 0 || entries[i] >= menuCount) return false;
  menuStackTop = depth;
  // A saved depth of 7 brings back entries 0 to 4 only; entries 5 to 7 keep what menuStack already
  // held.
  std::copy(entries, entries + std::min(depth + 1, kMenuPositionEntries), menuStack);
  return true;
}
