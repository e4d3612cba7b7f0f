/*
 * Turns the bytes of a TGA file into header fields and rows of 32-bit pixels. A TgaRowReader is
 * built from the header that parse_tga_header fills, and each next_row call goes on at pos_, so
 * rows can only be taken in file order.
 */
#include "gfx3d/tga_reader.h"

#include "platform/sys/byte_order.h"

bool parse_tga_header(const uint8_t* data, size_t size, TgaHeader* out) {
  if (!data || size < kTgaHeaderBytes) return false;
  out->imageType = data[2];
  out->width = read_le16(data + 12);
  out->height = read_le16(data + 14);
  out->depth = data[16];
  return true;
}

TgaRowReader::TgaRowReader(const TgaHeader& header, const uint8_t* data, size_t size)
    : header_(header), data_(data), size_(size) {}

bool TgaRowReader::read_pixel(uint32_t* out) {
  const size_t n = static_cast<size_t>(header_.bytes_per_pixel());
  // pos_ starts at 18 even for shorter data, and the unsigned subtraction would wrap without the
  // first test.
  if (pos_ > size_ || size_ - pos_ < n) return false;
  const uint8_t* p = data_ + pos_;
  const uint32_t alpha = n == 4 ? p[3] : 0xFFu;
  *out = alpha << 24 | uint32_t{p[2]} << 16 | uint32_t{p[1]} << 8 | p[0];
  pos_ += n;
  return true;
}

bool TgaRowReader::next_row(std::vector<uint32_t>& row) {
  const size_t w = header_.width;
  row.assign(w, 0);
  size_t x = 0;
  if (!header_.run_length()) {
    for (; x < w; ++x)
      if (!read_pixel(&row[x])) return false;
    return true;
  }
  while (x < w) {
    if (pos_ >= size_) return false;
    const uint8_t p = data_[pos_++];
    // The low seven bits hold the count less one: 0x83 repeats one pixel 4 times, 0x03 is followed
    // by 4 separate pixels.
    const size_t count = (p & 0x7Fu) + 1u;
    if (p & 0x80) {
      uint32_t pixel = 0;
      if (!read_pixel(&pixel)) return false;
      for (size_t i = 0; i < count && x < w; ++i) row[x++] = pixel;
    } else {
      for (size_t i = 0; i < count; ++i) {
        uint32_t pixel = 0;
        if (!read_pixel(&pixel)) return false;
        if (x < w) row[x++] = pixel;  // pixels past the row's end are dropped
      }
    }
  }
  return true;
}
