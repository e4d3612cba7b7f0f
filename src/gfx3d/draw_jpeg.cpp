/*
 * Reads the picture's size, decodes it into a temporary BGR buffer that is freed on every return,
 * and has GDI stretch that buffer into the target rectangle.
 */
#include "gfx3d/draw_jpeg.h"

#include <cstddef>
#include <memory>
#include <new>

#include "platform/jpeg/jpeg.h"

int draw_jpeg(plat::gdi::HDC dc, const void* bytes, int32_t count, int32_t x, int32_t y, int32_t width,
              int32_t height) {
  if (!bytes || count <= 0) return 0;
  const size_t size = static_cast<size_t>(count);
  plat::JpegInfo info;
  if (!plat::jpeg_read_info(bytes, size, &info)) return 0;
  // A width that is a multiple of 4 makes each 3-byte-per-pixel row a multiple of 4 bytes, as GDI
  // expects: 100 pixels take 300 bytes, without padding.
  const int w = plat::jpeg_output_width(info.width);
  const int h = info.height;
  const size_t pixelBytes = static_cast<size_t>(w) * static_cast<size_t>(h) * 3;
  // A failed allocation gives null and so the result 0, not an exception.
  std::unique_ptr<uint8_t[]> pixels(new (std::nothrow) uint8_t[pixelBytes]);
  if (!pixels) return 0;
  if (!plat::jpeg_decode_bgr(bytes, size, pixels.get(), pixelBytes, &info)) return 0;

  plat::gdi::BITMAPINFO header;
  header.bmiHeader.biWidth = w;
  header.bmiHeader.biHeight = -h;  // rows top-down
  header.bmiHeader.biPlanes = 1;
  header.bmiHeader.biBitCount = 24;
  header.bmiHeader.biCompression = plat::gdi::BI_RGB;
  plat::gdi::SetStretchBltMode(dc, plat::gdi::COLORONCOLOR);
  plat::gdi::StretchDIBits(dc, x, y, width, height, 0, 0, w, h, pixels.get(), &header, plat::gdi::DIB_RGB_COLORS,
                           plat::gdi::SRCCOPY);
  return 1;
}
