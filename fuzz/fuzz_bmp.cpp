// BMP pictures: parsed with or without their file header, and every pixel of a small corner read.
#include "fuzz_support.h"
#include "platform/gdi/bitmap.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::init();
  plat::gdi::Bitmap bitmap;
  if (!plat::gdi::parse_bitmap(data, size, bitmap)) return 0;
  uint8_t r, g, b;
  for (int y = -1; y < 9; ++y)
    for (int x = -1; x < 9; ++x) bitmap.pixel_rgb(x, y, r, g, b);
  bitmap.pixel_rgb(bitmap.width() - 1, bitmap.height() - 1, r, g, b);
  return 0;
}
