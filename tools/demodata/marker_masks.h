// The deployment map's marker masks, drawn in code: fifteen small shapes written as colour-mapped
// TGA files (image type 1, 8-bit pixels, a colour map of 256 entries), one per resource number,
// which the game program embeds as "MY" resources. The writer serves the tests too, with the row
// order and colour map of their choice.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace demodata {

struct MarkerMaskSize {
  int resource, width, height;
};
constexpr int kMarkerMaskCount = 15;
extern const MarkerMaskSize markerMaskSizes[kMarkerMaskCount];

struct MaskPicture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;    // colour indices, rows from the top
  std::vector<uint32_t> colours;  // 0xRRGGBB, up to 256 entries (the rest black)
  bool topFirst = true;           // descriptor bit 0x20; else the rows are stored bottom-up
  int entryBits = 24;             // bits of a colour map entry (8, 16, 24 or 32)
};

// The whole file.
std::vector<uint8_t> mask_tga_bytes(const MaskPicture& picture);
// The game's mask of that resource number: a filled ellipse of index 1 (black) on index 0
// (white), stored bottom-up; an empty picture for a number that is no marker mask.
MaskPicture marker_mask_picture(int resource);
// Every mask into `folder`, each file named by its number; false when one cannot be written.
bool write_marker_masks(const std::string& folder);

}  // namespace demodata
