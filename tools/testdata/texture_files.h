// Writers of texture pictures for tests: TGA files (24 or 32 bits, uncompressed or run-length
// encoded) and "3DTEX4444" archive members (a 16-byte header and 16-bit texels).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testdata {

struct TestTga {
  int width = 0;
  int height = 0;
  int depth = 24;                // 24: blue, green, red; 32: with alpha
  bool runLength = false;        // image type 10 (else 2)
  std::vector<uint32_t> pixels;  // 0xAARRGGBB, rows in file order: the first row is the picture's bottom row
};

// The 18-byte header of a picture.
std::vector<uint8_t> tga_header(int width, int height, int depth, bool runLength);
// The whole file. Run-length rows use runs for repeated pixels and literal packets otherwise.
std::vector<uint8_t> tga_bytes(const TestTga& tga);
bool write_tga(const std::string& path, const TestTga& tga);

// The payload of a "3DTEX4444" member: width, height, the two header values, 8 unused bytes and
// the texels as given (fewer than width x height give a short member).
std::vector<uint8_t> texture_member(int width, int height, int16_t third, int16_t fourth,
                                    const std::vector<uint16_t>& texels);

}  // namespace testdata
