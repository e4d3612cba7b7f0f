// One row of a table on a device context: texts and numbers at given x positions, written with the
// context's current font, colours, background mode and alignment.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>

#include "platform/gdi/gdi.h"

// One item of a row; its low byte names the kind:
//   'T' text at x;  'Z' number in decimal;  'P' number with "%d%%";  'S' number and suffix ("%d%s");
//   'E' ends the row (x unused). Any other tag writes nothing (its x is passed over).
struct TextRowItem {
  int32_t tag;
  int32_t x = 0;
  const char* text = nullptr;  // 'T': the text; 'S': the suffix
  int32_t number = 0;          // 'Z', 'P', 'S'
};

// Writes the items up to the first 'E' (or the end of the list) at row y.
void draw_text_row(plat::gdi::HDC hdc, int32_t y, std::span<const TextRowItem> items);
void draw_text_row(plat::gdi::HDC hdc, int32_t y, std::initializer_list<TextRowItem> items);
