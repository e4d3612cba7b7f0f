// The colour maths of encoding type 0 runs, by selector (0..63): what a fill run, a literal run and
// a long fill make of target pixel p and colour c, and the pixels of a block run. Shared by every
// type 0 drawer that blends as the default drawer does.
#pragma once

#include <cstdint>

#include "render/blit/pixel_maths.h"

namespace type0 {

constexpr int kSelectors = 64;
constexpr int kLongFillPixels = 8;  // a fill run of 8 or more pixels in unclipped rows

enum class RunKind { fill, literal, longFill };

// Selector classes.
constexpr bool is_translucent(int s) { return s >= 0 && s <= 15; }
constexpr bool is_shadow(int s) { return (s >= 16 && s <= 31) || (s >= 48 && s <= 63); }
constexpr bool is_brighten(int s) { return s == 32; }
constexpr bool is_glow(int s) { return s >= 33 && s <= 47; }

// Whether a run of this selector and kind reads its colour (shadow and brighten runs pass their
// colour bytes over).
template <int S, RunKind K>
constexpr bool uses_colour() {
  if constexpr (K == RunKind::longFill && S >= 6 && S <= 8) return true;
  return is_translucent(S) || is_glow(S);
}

// The slice a run's colour comes from: selector & 31, except long fills of selectors 6 to 8 (slice 7).
template <int S, RunKind K>
constexpr uint32_t colour_slice() {
  if constexpr (K == RunKind::longFill && S >= 6 && S <= 8) return 7;
  return static_cast<uint32_t>(S) & 31u;
}

// Fill runs scale by the rounded tables at levels 15, 14, 13 and 11, literal runs only at 15.
template <bool Is565, int L, RunKind K>
inline uint32_t kept_level(uint32_t p) {
  constexpr bool rounded = L == 15 || (K != RunKind::literal && (L == 14 || L == 13 || L == 11));
  if constexpr (rounded) {
    return px::rounded_level<Is565>(p, L);
  } else {
    return px::truncated_level<Is565, L>(p);
  }
}

// The new pixel of a fill, literal or long-fill run of selector S over p, with colour c.
template <bool Is565, int S, RunKind K>
inline uint32_t run_pixel(uint32_t p, uint32_t c) {
  static_assert(S >= 0 && S < kSelectors);
  if constexpr (K == RunKind::longFill && S >= 6 && S <= 8) {
    return px::half<Is565>(p) + c;
  } else if constexpr (K == RunKind::longFill && S >= 54 && S <= 56) {
    return px::half<Is565>(p);
  } else if constexpr (S == 15) {
    return c;
  } else if constexpr (S < 15) {
    return kept_level<Is565, 15 - S, K>(p) + c;
  } else if constexpr (S <= 31 || S == 48) {
    return px::rounded_level<Is565>(p, 15);
  } else if constexpr (S == 32) {
    return px::bright_level<Is565>(p, 0);
  } else if constexpr (S <= 40) {
    return px::bright_level<Is565>(p, S - 32) + c;
  } else if constexpr (S <= 47) {
    return px::bright_level<Is565>(p, 8) + c;
  } else if constexpr (S <= 62) {
    return kept_level<Is565, 63 - S, K>(p);
  } else {
    return 0;  // fill of selector 63: black (a literal of 63 is a block run)
  }
}

// When a run's pixel is a truncated level of p (plus c when the run uses its colour), that level
// (0 for none of p); -1 when it needs table look-ups. Such runs may be drawn four pixels at a time.
template <int S, RunKind K>
constexpr int truncated_kept_level() {
  if constexpr (K == RunKind::longFill && ((S >= 6 && S <= 8) || (S >= 54 && S <= 56))) return 8;
  if constexpr (S == 15 || S == 63) return 0;
  constexpr int level = S < 15 ? 15 - S : (S >= 49 ? 63 - S : -1);
  if constexpr (level < 0) return -1;
  constexpr bool rounded = level == 15 || (K != RunKind::literal && (level == 14 || level == 13 || level == 11));
  return rounded ? -1 : level;
}

// Four pixels of a run whose truncated_kept_level is not -1, lane by lane as run_pixel.
template <bool Is565, int S, RunKind K>
inline uint64_t run_pixels4(uint64_t p4, uint64_t c4) {
  constexpr int level = truncated_kept_level<S, K>();
  static_assert(level >= 0);
  const uint64_t kept = px::truncated_level4<Is565, level>(p4);
  if constexpr (uses_colour<S, K>()) {
    if constexpr (level == 0) return c4;
    return px::add_lanes(kept, c4);
  } else {
    return kept;
  }
}

// A block run pixel of level byte `level` over p, with colour c (slice 15).
template <bool Is565>
inline uint32_t block_pixel(uint32_t p, uint32_t level, uint32_t c) {
  switch (level & 0x0f) {
    case 0:
    case 1: return p;
    case 2:
    case 3:
    case 4:
    case 5: return px::quarter<Is565>(c) + px::half<Is565>(p) + px::quarter<Is565>(p);
    case 6:
    case 7:
    case 8:
    case 9: return px::half<Is565>(c) + px::half<Is565>(p);
    case 10:
    case 11:
    case 12:
    case 13: return px::half<Is565>(c) + px::quarter<Is565>(c) + px::quarter<Is565>(p);
    default: return c;
  }
}

constexpr uint32_t kBlockRunSlice = 15;

}  // namespace type0
