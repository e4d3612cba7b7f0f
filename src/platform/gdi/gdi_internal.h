// Shared state of the GDI module's files.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "platform/gdi/gdi.h"

namespace plat::gdi::detail {

struct Glyph {
  bool loaded = false;
  int left = 0, top = 0, width = 0, rows = 0, advance = 0;
  std::vector<uint8_t> coverage;  // width * rows, 0..255
};

// Font operations share one FreeType library and its faces: one lock.
std::recursive_mutex& font_mutex();
// The glyph smoothed, or sharp (each pixel inked or not) for text drawn without smoothing.
const Glyph& glyph(Font* f, uint8_t ch, bool sharp = false);
void font_metrics(Font* f, int& ascent, int& descent);
std::string font_weight_face(Font* f, int& height, int& weight);
bool font_alive(Font* f);

struct DcState {
  dd::Surface* surface = nullptr;
  Font* font = nullptr;
  COLORREF text = 0;
  COLORREF bk = RGB(255, 255, 255);
  int bkMode = OPAQUE;
  uint32_t align = TA_LEFT | TA_TOP;
  COLORREF pen = 0;
  COLORREF brush = RGB(255, 255, 255);
  int stretchMode = COLORONCOLOR;
  int smoothText = 1;
  POINT pos;
};

uint16_t pack(dd::Format f, uint8_t r, uint8_t g, uint8_t b);
void unpack(dd::Format f, uint16_t p, uint8_t& r, uint8_t& g, uint8_t& b);
void put_pixel(DcState& dc, int x, int y, COLORREF c);
void blend_pixel(DcState& dc, int x, int y, COLORREF c, int coverage);
void fill(DcState& dc, int left, int top, int right, int bottom, COLORREF c);
DcState* state(HDC hdc);

}  // namespace plat::gdi::detail
