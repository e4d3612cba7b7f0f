// JPEG pictures held in memory (the portraits of the online lobby): a header-only read of the size
// and a decoder into rows of blue-green-red bytes, top row first, whose width is the picture's
// width rounded down to a multiple of 4 (each row a whole number of 32-bit words).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace plat {

// Pictures wider or higher than this are refused before any pixel memory is allocated.
constexpr int kJpegMaxSide = 4096;

struct JpegInfo {
  int width = 0;
  int height = 0;
  int channels = 0;  // 1 grey, 3 colour
};

// Reads the picture's parameters only. 1 on success, 0 when the bytes are no JPEG picture or
// the picture exceeds the size cap.
int jpeg_read_info(const void* data, size_t size, JpegInfo* info);

// The output width of a picture `width` pixels wide: rounded down to a multiple of 4.
inline int jpeg_output_width(int width) { return width & ~3; }

// Decodes into `dst` (dstSize bytes): height rows of jpeg_output_width(width) pixels × 3 bytes,
// blue, green, red, top row first. 1 on success; 0 when the bytes are damaged, the picture exceeds
// the cap or dst is too small, and dst is then left as it was.
int jpeg_decode_bgr(const void* data, size_t size, uint8_t* dst, size_t dstSize, JpegInfo* info);

// The same into a vector sized to fit; `out` is left as it was on failure.
int jpeg_decode_bgr(const void* data, size_t size, std::vector<uint8_t>& out, JpegInfo* info);

}  // namespace plat
