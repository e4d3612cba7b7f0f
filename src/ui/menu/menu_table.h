// The menu table and its two memory areas: `menuTextPool`, one fixed block of 200,000 bytes handed
// out by bumping a fill offset (the table, element blocks, action lists, names, texts, small edit
// buffers), and `menuHeap`, a private heap recreated by every load (large edit buffers, the tile
// arrays of cut views, list items). Both live in the address window, so records refer to their
// blocks by 32-bit addresses. The menu stack holds the indices of the entered menus.
#pragma once

#include <cstdint>

#include "platform/sys/addrwin.h"
#include "ui/menu/menu_records.h"

constexpr int32_t kMenuTextPoolSize = 200000;
constexpr int kMenuStackSize = 20;

extern uint8_t* menuTextPool;  // null until the first allocation
extern int32_t menuTextFill;   // bytes handed out
extern plat::Heap* menuHeap;   // null until a load creates it
extern Menu* menus;            // menuCount records in the pool; null when no menu was read
extern int32_t menuCount;
extern int32_t menuStack[kMenuStackSize];
extern int32_t menuStackTop;  // index of the top entry, -1 when empty
extern char* entryMenuName;   // in the pool; null until a script names a menu

// n = -1 empties the pool and returns null. Otherwise the next n bytes while the new fill stays
// below 200,000 (not zeroed); null, with the fill unchanged, when they do not fit or n < -1.
uint8_t* alloc_menu_text(int32_t n);
// Pads the fill to a multiple of `align` (a power of two), then alloc_menu_text(n).
uint8_t* alloc_menu_aligned(int32_t n, int32_t align);
// A copy of the text with its NUL in the pool; null when it does not fit.
char* alloc_menu_string(const char* text);

// Destroys menuHeap and creates it again; false when it cannot be created.
bool recreate_menu_heap();
void destroy_menu_heap();

// The menu on top of the stack, or null.
Menu* current_menu();
// A walk over a menu's elements in script order: it stops after elementCount elements or
// elementBytes bytes, and where a header's size would leave the block.
class MenuWalk {
 public:
  explicit MenuWalk(const Menu* menu) : menu_(menu) {}
  // The next element, or null at the end.
  MenuElement* next();

 private:
  const Menu* menu_;
  int32_t index_ = 0;
  int64_t offset_ = 0;
};

// Empties the pool, drops the table, the stack and the entry name, destroys the heap.
void reset_menu_table();
