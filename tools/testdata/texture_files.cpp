/*
 * Encodes pictures as TGA files and as texture archive members, entirely in memory. A TGA is its
 * header followed by the rows in the order given, each either plain or packed on its own. Texture
 * members carry their texels unchanged behind a small header.
 */
#include "testdata/texture_files.h"

#include "testdata/testdata.h"

namespace testdata {

namespace {

void put16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}

// Lowest byte first gives the file order blue, green, red; alpha is dropped unless the depth is
// 32.
void put_pixel(std::vector<uint8_t>& out, uint32_t argb, int depth) {
  out.push_back(static_cast<uint8_t>(argb));
  out.push_back(static_cast<uint8_t>(argb >> 8));
  out.push_back(static_cast<uint8_t>(argb >> 16));
  if (depth == 32) out.push_back(static_cast<uint8_t>(argb >> 24));
}

// Packs one row, so no packet crosses into the next. The row A A A B C C becomes 0x82 A, 0x00 B,
// 0x81 C. Pixels are compared with their alpha even at 24 bits, so a difference there ends a run.
void put_run_length_row(std::vector<uint8_t>& out, const uint32_t* row, int width, int depth) {
  int x = 0;
  while (x < width) {
    int run = 1;
    while (x + run < width && run < 128 && row[x + run] == row[x]) ++run;
    if (run >= 2) {
      // Seven bits hold the count less one, hence the limit of 128 pixels a packet.
      out.push_back(static_cast<uint8_t>(0x80 | (run - 1)));
      put_pixel(out, row[x], depth);
      x += run;
      continue;
    }
    // Starting at one is right, since the run search has just shown that the next pixel differs or
    // the row ends.
    int literal = 1;  // up to the next pair of equal pixels
    while (x + literal < width && literal < 128 &&
           !(x + literal + 1 < width && row[x + literal] == row[x + literal + 1]))
      ++literal;
    out.push_back(static_cast<uint8_t>(literal - 1));
    for (int i = 0; i < literal; ++i) put_pixel(out, row[x + i], depth);
    x += literal;
  }
}

}  // namespace

std::vector<uint8_t> tga_header(int width, int height, int depth, bool runLength) {
  // Fields not set below stay zero. Sizes are split low byte first: width 300 is stored as 44, 1.
  std::vector<uint8_t> out(18, 0);
  out[2] = runLength ? 10 : 2;
  out[12] = static_cast<uint8_t>(width);
  out[13] = static_cast<uint8_t>(width >> 8);
  out[14] = static_cast<uint8_t>(height);
  out[15] = static_cast<uint8_t>(height >> 8);
  out[16] = static_cast<uint8_t>(depth);
  out[17] = depth == 32 ? 8 : 0;  // alpha bits; bottom-left origin
  return out;
}

std::vector<uint8_t> tga_bytes(const TestTga& tga) {
  std::vector<uint8_t> out = tga_header(tga.width, tga.height, tga.depth, tga.runLength);
  for (int y = 0; y < tga.height; ++y) {
    // `pixels` must hold width x height values; the size is not checked here.
    const uint32_t* row = tga.pixels.data() + static_cast<size_t>(y) * tga.width;
    if (tga.runLength)
      put_run_length_row(out, row, tga.width, tga.depth);
    else
      for (int x = 0; x < tga.width; ++x) put_pixel(out, row[x], tga.depth);
  }
  return out;
}

bool write_tga(const std::string& path, const TestTga& tga) { return write_bytes(path, tga_bytes(tga)); }

std::vector<uint8_t> texture_member(int width, int height, int16_t third, int16_t fourth,
                                    const std::vector<uint16_t>& texels) {
  std::vector<uint8_t> out;
  put16(out, static_cast<uint32_t>(width));
  put16(out, static_cast<uint32_t>(height));
  // Going through uint16_t keeps the bit pattern of negative values: -1 is stored as two 0xFF
  // bytes.
  put16(out, static_cast<uint16_t>(third));
  put16(out, static_cast<uint16_t>(fourth));
  // Fills the 8 bytes written so far up to the full 16-byte header.
  out.resize(16, 0);
  for (size_t i = 0; i < texels.size(); ++i) put16(out, texels[i]);
  return out;
}

}  // namespace testdata
