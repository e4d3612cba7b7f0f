// Device-independent pictures: numbered bitmap resources (type "BITMAP", the number as name) and
// BMP files, 1-, 4-, 8-, 16-, 24- and 32-bit, with their colour table; drawn into a surface's
// device context.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/gdi/gdi.h"

namespace plat::gdi {

struct Bitmap {
  BITMAPINFO info;            // header with the height as stored (positive: bottom-up)
  std::vector<uint8_t> bits;  // rows as stored, each padded to 4 bytes
  int32_t width() const { return info.bmiHeader.biWidth; }
  int32_t height() const { return info.bmiHeader.biHeight < 0 ? -info.bmiHeader.biHeight : info.bmiHeader.biHeight; }
  int32_t bits_per_pixel() const { return info.bmiHeader.biBitCount; }
  int32_t stride() const { return ((width() * bits_per_pixel() + 31) / 32) * 4; }
  bool top_down() const { return info.bmiHeader.biHeight < 0; }
  const std::vector<RGBQUAD>& colours() const { return info.colours; }
  // The colour of pixel (x, y), y counted from the top; false outside the picture.
  bool pixel_rgb(int x, int y, uint8_t& r, uint8_t& g, uint8_t& b) const;
};

// Parses a BMP image (with or without its 14-byte file header). False for anything malformed or
// compressed other than with bit fields.
bool parse_bitmap(const uint8_t* data, size_t size, Bitmap& out);
// The numbered resource, else null.
Bitmap* LoadBitmap(int number);
// A resource by name (a number given as text too), else a BMP file of that (game) path; else null.
Bitmap* load_bitmap(std::string_view name);
void delete_bitmap(Bitmap* bitmap);
// Copies w x h pixels from (sx, sy) of the bitmap to (x, y) of the context's surface.
bool BitBlt(HDC hdc, int x, int y, int w, int h, const Bitmap* bitmap, int sx, int sy);

}  // namespace plat::gdi
