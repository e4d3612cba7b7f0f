/*
 * Supplies the storage side of building a menu. Element records are laid one behind another in the
 * working area, while texts and compiled action lists go to the string pool. A pool failure sets
 * `exhausted`, which ends the read_block loops.
 */
#include "ui/menu/menu_build.h"

#include <algorithm>
#include <cstring>

#include "base/error_report.h"
#include "base/screen_mode.h"
#include "data/ghlib.h"
#include "data/match_keyword.h"
#include "ui/menu/action_compiler.h"
#include "ui/menu/menu_table.h"
#include "ui/menu/script_line.h"

void MenuBuild::clear() {
  // `exhausted` is not reset here, so a failed allocation still stops the readers at the next
  // menu.
  std::memset(block.data(), 0, block.size());
  bytes = 0;
  count = 0;
}

MenuElement* MenuBuild::reserve(int32_t size, MenuElementType type, const char* line) {
  // Comparing with the space left avoids adding to bytes: at 19,900 a 120-byte record is refused,
  // as only 100 bytes remain.
  if (size > kElementBlockSize - bytes) {
    report_error(0, ERROR_KIND_OWN, "Scriptfehler", line);
    return nullptr;
  }
  auto* e = reinterpret_cast<MenuElement*>(block.data() + bytes);
  std::memset(e, 0, static_cast<size_t>(size));
  e->size = size;
  e->type = type;
  bytes += size;
  return e;
}

uint32_t MenuBuild::pool_text(const char* text) {
  char* p = alloc_menu_string(text);
  if (!p) exhausted = true;
  return p ? plat::to_addr32(p) : 0;
}

void MenuBuild::compile_actions(Addr32* list, int32_t* listBytes, int32_t* capacity) {
  std::vector<uint8_t> actions(kActionBlockSize);
  const int32_t compiled = compile_menu_action(actions.data(), stream);
  list->set(nullptr);
  *listBytes = 0;
  *capacity = 0;
  if (compiled <= 0) return;
  // Five zero bytes follow the list and count in its capacity but not its length: 40 compiled
  // bytes give length 40 and capacity 45.
  uint8_t* stored = alloc_menu_text(compiled + 5);
  if (!stored) {
    exhausted = true;
    return;
  }
  std::memcpy(stored, actions.data(), static_cast<size_t>(compiled));
  std::memset(stored + compiled, 0, 5);
  list->set(stored);
  *listBytes = compiled;
  *capacity = compiled + 5;
}

int32_t menu_picture_offset(int32_t n) { return menuLib ? menuLib->get_entry_offset(n, "GRAPHIC  ") : 0; }

int32_t scale_button_value(int32_t v) {
  // The division drops the fraction: 512 becomes 400 and 100 becomes 78.
  return screenWidth == 800 ? static_cast<int32_t>(static_cast<int64_t>(v) * 800 / 1024) : v;
}

void copy_field(char* field, int size, const char* text) {
  const size_t length = std::min(std::strlen(text), static_cast<size_t>(size - 1));
  std::memcpy(field, text, length);
  field[length] = '\0';
}
