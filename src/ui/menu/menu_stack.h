// What other libraries ask of the menu stack and the table (through their hooks): the depth, the
// top entry, the entry menu's name, the current menu's element block, and the menu position of a
// campaign save (menuCount, the depth and the first five stack entries, 28 bytes little-endian).
#pragma once

#include <cstdint>

constexpr int kMenuPositionEntries = 5;
constexpr int kMenuPositionSize = 4 * (2 + kMenuPositionEntries);

// menuStackTop (-1 when the stack is empty).
int menu_depth();
// Sets menuStackTop, held to -1 .. 19.
void set_menu_depth(int depth);
// The menu index on top of the stack; -1 when the stack is empty.
int menu_top();
// The entry menu's name; "" before a script named one.
const char* entry_menu_name();
// The element block of the menu on top of the stack with its bytes and element count; null (and 0,
// 0) when no menu is current or it has no elements.
uint8_t* current_menu_block(int32_t* bytes, int32_t* count);

// Writes the menu position into `bytes` (kMenuPositionSize bytes).
void save_menu_position(uint8_t* bytes);
// Takes the depth and the stack entries up to it (at most the first five) back from a saved position. The table of the
// running program stays as the script built it: a position whose count differs from menuCount, or
// whose depth or entries name no menu of it, changes nothing and gives false.
bool load_menu_position(const uint8_t* bytes);
