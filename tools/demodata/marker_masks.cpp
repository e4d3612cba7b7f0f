/*
 * Draws filled ellipses from a size table and encodes them byte by byte as TGA files. Writing
 * walks the table, looks each size up again by resource number, paints the pixels, encodes them
 * and stores the bytes. Pictures keep their rows from the top throughout; only the encoder turns
 * them over.
 */
#include "demodata/marker_masks.h"

#include <cstdio>

namespace demodata {

const MarkerMaskSize markerMaskSizes[kMarkerMaskCount] = {
    {186, 10, 9},  {187, 14, 11}, {190, 9, 8},   {191, 14, 10}, {184, 13, 20},
    {193, 21, 9},  {194, 18, 21}, {195, 23, 15}, {197, 24, 16}, {185, 25, 20},
    {188, 23, 10}, {189, 24, 21}, {263, 18, 21}, {265, 18, 21}, {267, 18, 21},
};

namespace {

constexpr int kColourMapEntries = 256;
constexpr int kHeaderBytes = 18;
constexpr uint32_t kWhite = 0xFFFFFF, kBlack = 0x000000;

// Low byte first, as TGA stores its numbers: 256 becomes 00 01.
void put16(std::vector<uint8_t>& out, int v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}

}  // namespace

std::vector<uint8_t> mask_tga_bytes(const MaskPicture& p) {
  const int entryBytes = (p.entryBits + 7) / 8;
  std::vector<uint8_t> out;
  out.reserve(kHeaderBytes + kColourMapEntries * entryBytes + p.pixels.size());
  out.push_back(0);  // no image id
  out.push_back(1);  // a colour map
  out.push_back(1);  // colour-mapped pixels
  put16(out, 0);
  put16(out, kColourMapEntries);
  out.push_back(static_cast<uint8_t>(p.entryBits));
  put16(out, 0);
  put16(out, 0);
  put16(out, p.width);
  put16(out, p.height);
  out.push_back(8);
  out.push_back(p.topFirst ? 0x20 : 0x00);
  for (int i = 0; i < kColourMapEntries; ++i) {
    // The header promises 256 entries, so a shorter list is padded with zeros; colours past the
    // 256th are dropped.
    const uint32_t c = i < static_cast<int>(p.colours.size()) ? p.colours[static_cast<size_t>(i)] : 0;
    for (int b = 0; b < entryBytes; ++b) out.push_back(static_cast<uint8_t>(c >> (8 * b)));  // blue first
  }
  for (int row = 0; row < p.height; ++row) {
    // Stored bottom-up, a picture 9 high starts with its row 8.
    const int from = p.topFirst ? row : p.height - 1 - row;
    for (int x = 0; x < p.width; ++x) out.push_back(p.pixels[static_cast<size_t>(from * p.width + x)]);
  }
  return out;
}

MaskPicture marker_mask_picture(int resource) {
  MaskPicture p;
  for (const MarkerMaskSize& s : markerMaskSizes) {
    if (s.resource != resource) continue;
    p.width = s.width;
    p.height = s.height;
  }
  p.colours = {kWhite, kBlack};
  p.topFirst = false;
  p.pixels.assign(static_cast<size_t>(p.width * p.height), 0);
  // Inside the ellipse that touches the picture's edges: (2x+1-w)^2 h^2 + (2y+1-h)^2 w^2 <= w^2 h^2.
  const long w = p.width, h = p.height;
  for (long y = 0; y < h; ++y)
    for (long x = 0; x < w; ++x) {
      // Doubled coordinates keep pixel centres whole numbers. At 10 x 9, pixel (0, 4) has dx -9,
      // dy 0: 6561 <= 8100, inside; corner (0, 0) gives 12961, outside.
      const long dx = 2 * x + 1 - w, dy = 2 * y + 1 - h;
      if (dx * dx * h * h + dy * dy * w * w <= w * w * h * h) p.pixels[static_cast<size_t>(y * w + x)] = 1;
    }
  return p;
}

bool write_marker_masks(const std::string& folder) {
  for (const MarkerMaskSize& s : markerMaskSizes) {
    const std::vector<uint8_t> bytes = mask_tga_bytes(marker_mask_picture(s.resource));
    const std::string path = folder + "/" + std::to_string(s.resource);
    std::FILE* f = std::fopen(path.c_str(), "wb");
    const bool ok = f != nullptr && std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // Closing flushes buffered bytes, so a full disk may show only here. The file is closed even
    // after a short write; earlier masks stay on disk.
    if (f != nullptr && std::fclose(f) != 0) return false;
    if (!ok) return false;
  }
  return true;
}

}  // namespace demodata
