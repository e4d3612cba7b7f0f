/*
 * Keeps the storage of the menu table: a pool that only grows until it is emptied as a whole, a
 * heap that is destroyed and made anew, and the stack of menu indices. Emptying the pool rewinds
 * the fill but keeps the block, so pointers taken earlier then alias new data. current_menu turns
 * the stack top into a record, and MenuWalk steps through that record's elements.
 */
#include "ui/menu/menu_table.h"

#include <cstring>

uint8_t* menuTextPool = nullptr;
int32_t menuTextFill = 0;
plat::Heap* menuHeap = nullptr;
Menu* menus = nullptr;
int32_t menuCount = 0;
int32_t menuStack[kMenuStackSize] = {};
int32_t menuStackTop = -1;
char* entryMenuName = nullptr;

uint8_t* alloc_menu_text(int32_t n) {
  if (n == -1) {
    menuTextFill = 0;
    return nullptr;
  }
  // Comparing with the room left avoids an overflow of fill + n; the fill can reach 199,999 at
  // most.
  if (n < 0 || n >= kMenuTextPoolSize - menuTextFill) return nullptr;
  if (!menuTextPool) menuTextPool = static_cast<uint8_t*>(plat::window_alloc(kMenuTextPoolSize));
  if (!menuTextPool) return nullptr;
  uint8_t* p = menuTextPool + menuTextFill;
  menuTextFill += n;
  return p;
}

uint8_t* alloc_menu_aligned(int32_t n, int32_t align) {
  // Fill 10 with align 4 pads (4 - 2) % 4 = 2; the outer modulo makes it 0 for an aligned fill.
  const int32_t pad = (align - menuTextFill % align) % align;
  const int32_t fill = menuTextFill;
  if (pad > 0 && !alloc_menu_text(pad)) return nullptr;
  uint8_t* p = alloc_menu_text(n);
  if (!p) menuTextFill = fill;
  return p;
}

char* alloc_menu_string(const char* text) {
  const size_t length = std::strlen(text);
  if (length >= static_cast<size_t>(kMenuTextPoolSize)) return nullptr;
  char* p = reinterpret_cast<char*>(alloc_menu_text(static_cast<int32_t>(length) + 1));
  if (p) std::memcpy(p, text, length + 1);
  return p;
}

bool recreate_menu_heap() {
  destroy_menu_heap();
  menuHeap = plat::heap_create();
  return menuHeap != nullptr;
}

void destroy_menu_heap() {
  if (menuHeap) plat::heap_destroy(menuHeap);
  menuHeap = nullptr;
}

Menu* current_menu() {
  if (!menus || menuStackTop < 0 || menuStackTop >= kMenuStackSize) return nullptr;
  const int32_t index = menuStack[menuStackTop];
  return index >= 0 && index < menuCount ? &menus[index] : nullptr;
}

MenuElement* MenuWalk::next() {
  uint8_t* block = menu_ ? menu_->elements.get<uint8_t>() : nullptr;
  if (!block || index_ >= menu_->elementCount) return nullptr;
  if (offset_ + static_cast<int64_t>(sizeof(MenuElement)) > menu_->elementBytes) return nullptr;
  auto* e = reinterpret_cast<MenuElement*>(block + offset_);
  // A size below 8 could stall the walk or turn it backwards.
  if (e->size < static_cast<int32_t>(sizeof(MenuElement)) || offset_ + e->size > menu_->elementBytes) return nullptr;
  offset_ += e->size;
  ++index_;
  return e;
}

void reset_menu_table() {
  alloc_menu_text(-1);
  destroy_menu_heap();
  menus = nullptr;
  menuCount = 0;
  std::memset(menuStack, 0, sizeof menuStack);
  menuStackTop = -1;
  entryMenuName = nullptr;
}
