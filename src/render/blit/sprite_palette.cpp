/*
 * Refreshes one static copy on every call, so it follows paletteBanks and earlier returned
 * pointers change too.
 */
#include "render/blit/sprite_palette.h"

#include <cstring>

const uint8_t* padded_last_palette_slice() {
  static uint8_t copy[kPaletteSliceBytes + 1];
  std::memcpy(copy, reinterpret_cast<const uint8_t*>(paletteBanks) + kPaletteBanksBytes - kPaletteSliceBytes,
              kPaletteSliceBytes);
  copy[kPaletteSliceBytes] = 0;
  return copy;
}
