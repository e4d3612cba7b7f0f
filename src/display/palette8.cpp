
/*
 * Computes the fixed 256-colour table of the 8-bit mode and holds the palette pointer for it.
 */
#include "display/palette8.h"

plat::dd::Palette* palette8 = nullptr;

void build_palette8_entries(plat::dd::PaletteEntry out[256]) {
  for (int i = 0; i < 256; ++i) out[i] = plat::dd::PaletteEntry{};
  for (int i = 0; i < 16; ++i) {
    const auto v = static_cast<uint8_t>(16 * i);
    out[i] = plat::dd::PaletteEntry{v, v, v, 0};
  }
  // Red 1, green 0, blue 2 gives entry 16 + 36 + 0 + 2 = 54 with the colour (59, 10, 108).
  for (int r = 0; r < 6; ++r)
    for (int g = 0; g < 6; ++g)
      for (int b = 0; b < 6; ++b)
        out[16 + 36 * r + 6 * g + b] = plat::dd::PaletteEntry{
            static_cast<uint8_t>(10 + 49 * r), static_cast<uint8_t>(10 + 49 * g), static_cast<uint8_t>(10 + 49 * b), 0};
}
