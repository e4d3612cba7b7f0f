// Pixels written straight from paletteBanks, with no blend: one colour over a run, or each pixel's
// own colour byte. Four pixels per step where four remain, the rest one at a time; the results
// equal single-pixel writes at any alignment.
#pragma once

#include <cstdint>

#include "render/blit/pixel_maths.h"
#include "render/blit/sprite_palette.h"

namespace solid {

// n pixels from dst set to one colour.
inline void fill_pixels(uint8_t* dst, int32_t n, uint32_t colour) {
  int32_t i = 0;
  const uint64_t c4 = px::four_lanes(colour);
  for (; i + 4 <= n; i += 4) px::store_pixels4(dst + 2 * i, c4);
  for (; i < n; ++i) px::store_pixel(dst + 2 * i, colour);
}

// n pixels from dst set to the colours of pixels[0..n) in `slice`.
inline void copy_pixels(uint8_t* dst, int32_t n, const uint8_t* pixels, const uint8_t* slice) {
  int32_t i = 0;
  for (; i + 4 <= n; i += 4) px::store_pixels4(dst + 2 * i, palette_colours4(slice, pixels + i));
  for (; i < n; ++i) px::store_pixel(dst + 2 * i, palette_colour(slice, pixels[i]));
}

}  // namespace solid
