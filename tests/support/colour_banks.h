// Synthetic graphics data files for the tests of the colour-bank loader: every byte tells its
// archive (a tag) and its file offset, so a bank copied from the wrong archive, block or offset
// shows.
#pragma once

#include <cstdint>

#include "render/primitives/palette_banks.h"
#include "render/primitives/pixel_format.h"

namespace gh2test {

constexpr uint8_t kArtTag = 0x11, kSfxTag = 0x22, kGrfTag = 0x33, kMenuTag = 0x44;
// What every bank holds before a load: a bank still holding it was left untouched.
constexpr uint8_t kUntouched = 0x5A;

// The byte at `offset` of the data file of the archive with this tag.
inline uint8_t bank_pattern(uint8_t tag, uint64_t offset) {
  return static_cast<uint8_t>(tag ^ (offset * 7) ^ (offset >> 9) ^ (offset >> 17));
}

// Switches the colour format words to 5-6-5 or 5-5-5.
inline void use_565(bool on) { set_colour_format_words(on ? 0xF800 : 0x7C00, on ? 0x07E0 : 0x03E0, 0x001F); }

// The tag a bank of paletteBanks came from, 0 for a bank left untouched, -1 for a mix or a wrong
// offset; the block is the one of the current format.
inline int bank_source(uint32_t bank) {
  const uint8_t* bytes = reinterpret_cast<const uint8_t*>(paletteBanks) + bank * kPaletteBankBytes;
  const uint64_t block = pixelFormat565 ? kColourBlockOffset565 : kColourBlockOffset555;
  const uint64_t fileOffset = block + static_cast<uint64_t>(bank) * kPaletteBankBytes;
  for (uint8_t tag : {kArtTag, kSfxTag, kGrfTag, kMenuTag}) {
    bool all = true;
    for (uint32_t i = 0; i < kPaletteBankBytes && all; ++i) all = bytes[i] == bank_pattern(tag, fileOffset + i);
    if (all) return tag;
  }
  for (uint32_t i = 0; i < kPaletteBankBytes; ++i) {
    if (bytes[i] != kUntouched) return -1;
  }
  return 0;
}

}  // namespace gh2test
