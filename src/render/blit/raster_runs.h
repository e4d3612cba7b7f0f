// Writing runs of plain colours as a dot raster, for the raster half of the draw table (solid runs
// are written by solid_pixels.h).
// The raster is a checkerboard fixed to the target: a pixel lies on it when its byte address / 2
// plus its row number is odd. On a target whose first pixel sits on a 4-byte boundary and whose
// pitch is a multiple of 4 bytes, these are the pixels whose column plus row is odd. Nothing here
// reads the target.
#pragma once

#include <cstdint>

#include "render/blit/pixel_maths.h"
#include "render/blit/sprite_palette.h"

namespace raster {

// Whether the pixel at `pixel` lies on the raster of row `row`.
inline bool on_raster(const uint8_t* pixel, int32_t row) {
  return (((reinterpret_cast<uintptr_t>(pixel) >> 1) + static_cast<uint32_t>(row)) & 1u) != 0;
}

// The first pixel of a run (0 or 1) that a raster write touches: on the raster, or on its
// complement when `complement` is set.
inline int32_t first_dot(const uint8_t* dst, int32_t row, bool complement) {
  return on_raster(dst, row) == complement ? 1 : 0;
}

// Colour c on every other pixel of n from dst, starting at pixel `first`.
inline void dotted_fill(uint8_t* dst, int32_t n, uint32_t c, int32_t first) {
  for (int32_t i = first; i < n; i += 2) px::store_pixel(dst + 2 * i, c);
}

// Every other pixel of a literal run from pixel `first`, each in the colour of its own byte of
// `pixels` (a byte offset into `slice`).
inline void dotted_literal(uint8_t* dst, int32_t n, const uint8_t* pixels, const uint8_t* slice, int32_t first) {
  for (int32_t i = first; i < n; i += 2) px::store_pixel(dst + 2 * i, palette_colour(slice, pixels[i]));
}

}  // namespace raster
