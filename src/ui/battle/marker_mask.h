// The marker masks of the deployment map: fifteen small colour-mapped TGA pictures built into the
// program as "MY" resources by number, each loaded into a record of its size and one byte a pixel
// (non-zero: draw), top row first.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int kMarkerMaskSlots = 20;
constexpr int kMarkerMasks = 15;
// The resource number of each loaded slot 0..14.
constexpr int kMarkerMaskResources[kMarkerMasks] = {186, 187, 190, 191, 184, 193, 194, 195,
                                                    197, 185, 188, 189, 263, 265, 267};

struct MarkerMask {
  uint16_t width;
  uint16_t height;
  uint16_t reserved[2];  // 0
  uint8_t pixels[1];     // width x height, rows from the top
};
static_assert(offsetof(MarkerMask, pixels) == 8);

// The TGA bytes as a mask: an 18-byte header with no image id, a colour map of 256 entries of
// header byte 7 bits, then width x height one-byte pixels, rows from the top when bit 0x20 or 0x10
// of the descriptor is set, else from the bottom. When the first stored pixel b is 0 with colour
// map entry 0 starting with 0, or is not 0 with entry b not starting with 0, the bytes are
// inverted to 1 for 0 and 0 for the rest. Null for bytes too short for the header, the colour
// map or the pixels, and for colour map entries of fewer than 8 bits.
MarkerMask* marker_mask_from_tga(const uint8_t* bytes, size_t size);
// The mask of the "MY" resource of that number; null when there is none or it is not a mask.
MarkerMask* load_marker_mask(int resourceId);
void free_marker_mask(MarkerMask* mask);
