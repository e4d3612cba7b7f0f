// Colour look-up of sprite runs in paletteBanks: a colour byte is a byte offset into a 256-byte
// slice of the sprite's bank (odd offsets read the upper byte of one colour and the lower byte of
// the next).
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

#include "render/primitives/palette_banks.h"

constexpr uint32_t kPaletteSliceBytes = 256;
constexpr uint32_t kPaletteSlicesPerBank = kPaletteBankBytes / kPaletteSliceBytes;  // 32

inline const uint8_t* palette_bank_bytes(uint32_t bank) {
  return reinterpret_cast<const uint8_t*>(paletteBanks) + (bank & 0x7fu) * kPaletteBankBytes;
}

// The last slice of the whole table, copied with one byte of zero behind it, so that colour byte
// 255 of that slice does not read past the table.
const uint8_t* padded_last_palette_slice();

// Slice s (0..31) of a bank given by palette_bank_bytes.
inline const uint8_t* palette_slice(const uint8_t* bank, uint32_t slice) {
  const uint8_t* p = bank + (slice & 31u) * kPaletteSliceBytes;
  const uint8_t* last = reinterpret_cast<const uint8_t*>(paletteBanks) + kPaletteBanksBytes - kPaletteSliceBytes;
  if (p == last) [[unlikely]]
    return padded_last_palette_slice();
  return p;
}

// The little-endian colour at byte offset c of a slice.
inline uint32_t palette_colour(const uint8_t* slice, uint32_t c) {
  if constexpr (std::endian::native == std::endian::little) {
    uint16_t v;
    std::memcpy(&v, slice + c, 2);
    return v;
  } else {
    return static_cast<uint32_t>(slice[c]) | (static_cast<uint32_t>(slice[c + 1]) << 8);
  }
}

// The colours at byte offsets Step * pixels[0..3] of a slice, in the four 16-bit lanes of one word
// (pixel i in bits 16 i to 16 i + 15).
template <uint32_t Step = 1>
inline uint64_t palette_colours4(const uint8_t* slice, const uint8_t* pixels) {
  return palette_colour(slice, Step * pixels[0]) | (uint64_t{palette_colour(slice, Step * pixels[1])} << 16) |
         (uint64_t{palette_colour(slice, Step * pixels[2])} << 32) |
         (uint64_t{palette_colour(slice, Step * pixels[3])} << 48);
}
