// Run handlers of encoding type 2 sprites that never read the target, for walk_sprite: opaque runs
// (blend code 3) are written solid in their colours; the runs of the partial blend codes are left
// out, or, with Dotted, drawn as a dot raster of their colours (on its complement in the
// clipped-row path). The pixels are the same in both formats.
#pragma once

#include <cstdint>

#include "render/blit/quarter_blend.h"
#include "render/blit/raster_runs.h"
#include "render/blit/solid_pixels.h"
#include "render/blit/sprite_palette.h"
#include "render/blit/sprite_walk.h"

template <bool Dotted>
struct TargetBlindQuarterBlendRuns {
  static constexpr bool kBlockRuns = false;  // a literal run of selector 63 is four colour bytes

  static inline const uint8_t* colours = nullptr;  // the sprite slice of the sprite being drawn

  static void prepare() { colours = qblend::sprite_slice_colours(); }

  template <RunPath P>
  static int32_t first_dot(const uint8_t* dst) {
    return raster::first_dot(dst, spriteWalk.targetY, P == RunPath::clipped);
  }

  template <RunPath P>
  static void fill(uint8_t* dst, int32_t n, uint8_t colourByte, uint8_t selector) {
    if (qblend::blend_code(selector) == qblend::kOpaque) {
      solid::fill_pixels(dst, n, palette_colour(colours, colourByte));
    } else if constexpr (Dotted) {
      raster::dotted_fill(dst, n, palette_colour(colours, colourByte), first_dot<P>(dst));
    }
  }

  template <RunPath P>
  static void literal(uint8_t* dst, int32_t n, const uint8_t* pixels, uint8_t selector) {
    if (qblend::blend_code(selector) == qblend::kOpaque) {
      solid::copy_pixels(dst, n, pixels, colours);
    } else if constexpr (Dotted) {
      raster::dotted_literal(dst, n, pixels, colours, first_dot<P>(dst));
    }
  }

  template <RunPath P>
  static void block(uint8_t*, int32_t, const uint8_t*) {}
};
