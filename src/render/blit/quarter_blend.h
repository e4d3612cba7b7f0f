// Encoding type 2 sprites: every colour comes from the sprite slice of the sprite's bank, and each
// run lays its colour over the target at one of four strengths, the blend code (selector bits 2-3).
// The blend needs no tables, only the half and quarter masks of the pixel format:
//
//   code 0, a quarter:      quarter(c) + half(d) + quarter(d)
//   code 1, a half:         half(c) + half(d)
//   code 2, three quarters: half(c) + quarter(c) + quarter(d)
//   code 3, opaque:         c
//
// Every term clears the low bits of each channel before it shifts, so no term carries into a
// neighbouring channel or pixel, and the sums never exceed a channel's maximum: several pixels may
// be blended at once in one wide word with the masks repeated, giving the one-pixel results.
#pragma once

#include <cstdint>

#include "render/blit/pixel_maths.h"
#include "render/blit/rle_sprite.h"
#include "render/blit/sprite_palette.h"
#include "render/blit/sprite_walk.h"

namespace qblend {

enum BlendCode : int {
  kQuarterStrength = 0,
  kHalfStrength = 1,
  kThreeQuarterStrength = 2,
  kOpaque = 3,
};
constexpr int kBlendCodes = 4;

// Bits 2-3 of a run's selector; every other bit is ignored.
constexpr int blend_code(uint8_t selector) { return (selector >> 2) & 3; }

// The sprite slice of the sprite being walked (its bank and header byte 9 bits 0-4): the colours
// of all its runs. Drawers take it once per sprite of a chain, in prepare().
inline const uint8_t* sprite_slice_colours() {
  return palette_slice(spriteWalk.bank, sprite_slice(*spriteWalk.sprite));
}

// The colour's part of a blended pixel, in any lane width (W = uint32_t or uint64_t, pixel i in
// bits 16 i to 16 i + 15); colours in the lanes of c.
template <bool Is565, int Code, class W = uint32_t>
constexpr W colour_term(W c) {
  static_assert(Code >= 0 && Code < kBlendCodes);
  constexpr W half = static_cast<W>(px::four_lanes(px::PixelMasks<Is565>::half));
  constexpr W quarter = static_cast<W>(px::four_lanes(px::PixelMasks<Is565>::quarter));
  if constexpr (Code == kQuarterStrength) return (c & quarter) >> 2;
  if constexpr (Code == kHalfStrength) return (c & half) >> 1;
  if constexpr (Code == kThreeQuarterStrength) return ((c & half) >> 1) + ((c & quarter) >> 2);
  if constexpr (Code == kOpaque) return c;
}

// The destination's part of a blended pixel, lanes as colour_term.
template <bool Is565, int Code, class W = uint32_t>
constexpr W kept_term(W d) {
  static_assert(Code >= 0 && Code < kBlendCodes);
  constexpr W half = static_cast<W>(px::four_lanes(px::PixelMasks<Is565>::half));
  constexpr W quarter = static_cast<W>(px::four_lanes(px::PixelMasks<Is565>::quarter));
  if constexpr (Code == kQuarterStrength) return ((d & half) >> 1) + ((d & quarter) >> 2);
  if constexpr (Code == kHalfStrength) return (d & half) >> 1;
  if constexpr (Code == kThreeQuarterStrength) return (d & quarter) >> 2;
  if constexpr (Code == kOpaque) return 0;
}

// The new pixel (or lanes) from destination d and colour c.
template <bool Is565, int Code, class W = uint32_t>
constexpr W blend(W d, W c) {
  return colour_term<Is565, Code, W>(c) + kept_term<Is565, Code, W>(d);
}

// One pixel by a blend code known only at run time (0..3).
template <bool Is565>
constexpr uint32_t blend_pixel(uint32_t d, uint32_t c, int code) {
  switch (code & 3) {
    case kQuarterStrength: return blend<Is565, kQuarterStrength>(d, c);
    case kHalfStrength: return blend<Is565, kHalfStrength>(d, c);
    case kThreeQuarterStrength: return blend<Is565, kThreeQuarterStrength>(d, c);
    default: return c;
  }
}

// A fill run: n pixels from dst blended with one colour, four pixels per step.
template <bool Is565, int Code>
void fill_run(uint8_t* dst, int32_t n, uint32_t colour) {
  int32_t i = 0;
  const uint64_t term4 = colour_term<Is565, Code, uint64_t>(px::four_lanes(colour));
  for (; i + 4 <= n; i += 4) {
    uint8_t* q = dst + 2 * i;
    if constexpr (Code == kOpaque) {
      px::store_pixels4(q, term4);
    } else {
      px::store_pixels4(q, term4 + kept_term<Is565, Code, uint64_t>(px::load_pixels4(q)));
    }
  }
  const uint32_t term = colour_term<Is565, Code>(colour);
  for (; i < n; ++i) {
    uint8_t* q = dst + 2 * i;
    px::store_pixel(q, term + kept_term<Is565, Code>(px::load_pixel(q)));
  }
}

// A literal run: n pixels from dst, the colour of pixel i at byte offset pixels[i] of `colours`
// (the sprite slice); four pixels per step.
template <bool Is565, int Code>
void literal_run(uint8_t* dst, int32_t n, const uint8_t* pixels, const uint8_t* colours) {
  int32_t i = 0;
  for (; i + 4 <= n; i += 4) {
    uint8_t* q = dst + 2 * i;
    const uint64_t c4 = palette_colours4(colours, pixels + i);
    if constexpr (Code == kOpaque) {
      px::store_pixels4(q, c4);
    } else {
      px::store_pixels4(q, blend<Is565, Code, uint64_t>(px::load_pixels4(q), c4));
    }
  }
  for (; i < n; ++i) {
    uint8_t* q = dst + 2 * i;
    px::store_pixel(q, blend<Is565, Code>(px::load_pixel(q), palette_colour(colours, pixels[i])));
  }
}

// The run drawers by a blend code known only at run time (0..3).
template <bool Is565>
void blend_fill(uint8_t* dst, int32_t n, uint32_t colour, int code) {
  switch (code & 3) {
    case kQuarterStrength: return fill_run<Is565, kQuarterStrength>(dst, n, colour);
    case kHalfStrength: return fill_run<Is565, kHalfStrength>(dst, n, colour);
    case kThreeQuarterStrength: return fill_run<Is565, kThreeQuarterStrength>(dst, n, colour);
    default: return fill_run<Is565, kOpaque>(dst, n, colour);
  }
}

template <bool Is565>
void blend_literal(uint8_t* dst, int32_t n, const uint8_t* pixels, const uint8_t* colours, int code) {
  switch (code & 3) {
    case kQuarterStrength: return literal_run<Is565, kQuarterStrength>(dst, n, pixels, colours);
    case kHalfStrength: return literal_run<Is565, kHalfStrength>(dst, n, pixels, colours);
    case kThreeQuarterStrength: return literal_run<Is565, kThreeQuarterStrength>(dst, n, pixels, colours);
    default: return literal_run<Is565, kOpaque>(dst, n, pixels, colours);
  }
}

}  // namespace qblend
