// Reading 24- and 32-bit TGA pictures for textures: the 18-byte header and the pixel rows, bottom
// row first, uncompressed or run-length encoded (image types 9, 10, 11). Every read is checked
// against the end of the data: a truncated file ends the rows early.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

constexpr size_t kTgaHeaderBytes = 18;

struct TgaHeader {
  uint8_t imageType = 0;
  uint16_t width = 0;
  uint16_t height = 0;
  uint8_t depth = 0;  // 32: blue, green, red, alpha; anything else: blue, green, red (alpha 255)
  bool run_length() const { return imageType >= 9 && imageType <= 11; }
  int bytes_per_pixel() const { return depth == 32 ? 4 : 3; }
};

// False when fewer than 18 bytes are given.
bool parse_tga_header(const uint8_t* data, size_t size, TgaHeader* out);

// Decodes rows one after another from the pixel data behind the header.
class TgaRowReader {
 public:
  TgaRowReader(const TgaHeader& header, const uint8_t* data, size_t size);
  // Fills `row` with the next row's width pixels as 0xAARRGGBB. A run-length packet that runs past
  // the row's end is cut there. False when the data ends before the row is complete (the pixels
  // decoded so far are in `row`).
  bool next_row(std::vector<uint32_t>& row);

 private:
  bool read_pixel(uint32_t* out);
  TgaHeader header_;
  const uint8_t* data_;
  size_t size_;
  size_t pos_ = kTgaHeaderBytes;
};

// The 4-bit channel of an 8-bit one, rounded to the nearest step and never above 15.
inline uint32_t nibble_of(uint32_t c) {
  const uint32_t n = c >> 4;
  return n + ((c & 8) && n < 15 ? 1 : 0);
}
// 0xAARRGGBB to a 4-4-4-4 texel; alphaThird divides the alpha nibble by 3.
inline uint16_t texel_4444(uint32_t argb, bool alphaThird) {
  uint32_t a = nibble_of(argb >> 24);
  if (alphaThird) a /= 3;
  return static_cast<uint16_t>(a << 12 | nibble_of((argb >> 16) & 0xFF) << 8 | nibble_of((argb >> 8) & 0xFF) << 4 |
                               nibble_of(argb & 0xFF));
}
