// Run writers of encoding type 0's colour maths (type0_selectors.h): a run of one colour and a
// literal run of palette colours, four pixels per step where the selector allows it (32 where the
// processor has wide byte permutes, wide_literal_runs.h), the rest one at a time. Shared by the drawers that blend as
// the default drawer does.
#pragma once

#include <cstdint>

#include "render/blit/pixel_maths.h"
#include "render/blit/sprite_palette.h"
#include "render/blit/type0_selectors.h"
#include "render/blit/wide_literal_runs.h"

namespace type0 {

// n pixels from dst by selector S's maths for run kind K, with the one colour c.
template <bool Is565, int S, RunKind K>
void colour_run(uint8_t* dst, int32_t n, uint32_t c) {
  int32_t i = 0;
  if constexpr (truncated_kept_level<S, K>() >= 0) {
    const uint64_t c4 = px::four_lanes(c);
    for (; i + 4 <= n; i += 4) {
      uint8_t* q = dst + 2 * i;
      px::store_pixels4(q, run_pixels4<Is565, S, K>(px::load_pixels4(q), c4));
    }
  }
  for (; i < n; ++i) {
    uint8_t* q = dst + 2 * i;
    px::store_pixel(q, run_pixel<Is565, S, K>(px::load_pixel(q), c));
  }
}

// n pixels from dst by selector S's literal maths, pixel i in the colour at byte offset
// Step * pixels[i] of `palette`, four pixels per step where the selector allows it.
template <bool Is565, int S, uint32_t Step = 1>
void narrow_palette_literal_run(uint8_t* dst, int32_t n, const uint8_t* pixels, const uint8_t* palette) {
  constexpr RunKind K = RunKind::literal;
  int32_t i = 0;
  if constexpr (truncated_kept_level<S, K>() >= 0) {
    for (; i + 4 <= n; i += 4) {
      uint8_t* q = dst + 2 * i;
      px::store_pixels4(q, run_pixels4<Is565, S, K>(px::load_pixels4(q), palette_colours4<Step>(palette, pixels + i)));
    }
  }
  for (; i < n; ++i) {
    uint8_t* q = dst + 2 * i;
    px::store_pixel(q, run_pixel<Is565, S, K>(px::load_pixel(q), palette_colour(palette, Step * pixels[i])));
  }
}

// The same, through a wide run where there is one (inlined, so that a run costs one call).
template <bool Is565, int S, uint32_t Step = 1>
[[gnu::always_inline]] inline void palette_literal_run(uint8_t* dst, int32_t n, const uint8_t* pixels,
                                                       const uint8_t* palette) {
  constexpr int level = truncated_kept_level<S, RunKind::literal>();
  if constexpr (Step == 1 && level >= 0) {
    static_assert(level < kWideLevels);
    if (n >= kWideRunMinPixels) {
      if (const WideLiteralRun wide = wideLiteralRuns.run[Is565 ? 1 : 0][level]) {
        wide(dst, n, pixels, palette);
        return;
      }
    }
  }
  narrow_palette_literal_run<Is565, S, Step>(dst, n, pixels, palette);
}

}  // namespace type0
