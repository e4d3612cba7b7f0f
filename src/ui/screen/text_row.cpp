/*
 * Writes a row by walking its items in order and passing each one's text to TextOut, with numbers
 * first formatted into a local buffer.
 */
#include "ui/screen/text_row.h"

#include <cstdio>

namespace {

constexpr int kNumberBufferSize = 100;

// snprintf cuts whatever does not fit, so an overlong suffix loses its end instead of overrunning
// the buffer.
void write_number(plat::gdi::HDC hdc, int32_t x, int32_t y, const char* format, int32_t n, const char* suffix) {
  char buffer[kNumberBufferSize];
  if (suffix) {
    std::snprintf(buffer, sizeof buffer, format, n, suffix);
  } else {
    std::snprintf(buffer, sizeof buffer, format, n);
  }
  plat::gdi::TextOut(hdc, x, y, buffer, -1);
}

}  // namespace

void draw_text_row(plat::gdi::HDC hdc, int32_t y, std::span<const TextRowItem> items) {
  for (const TextRowItem& item : items) {
    // Only the low byte counts: a tag of 0x0154 masks to 0x54 and is handled as 'T'.
    switch (static_cast<char>(item.tag & 0xFF)) {
      case 'E': return;
      case 'T':
        if (item.text) plat::gdi::TextOut(hdc, item.x, y, item.text, -1);
        break;
      case 'Z': write_number(hdc, item.x, y, "%d", item.number, nullptr); break;
      case 'P': write_number(hdc, item.x, y, "%d%%", item.number, nullptr); break;
      case 'S': write_number(hdc, item.x, y, "%d%s", item.number, item.text ? item.text : ""); break;
      default: break;
    }
  }
}

void draw_text_row(plat::gdi::HDC hdc, int32_t y, std::initializer_list<TextRowItem> items) {
  draw_text_row(hdc, y, std::span<const TextRowItem>(items.begin(), items.size()));
}
