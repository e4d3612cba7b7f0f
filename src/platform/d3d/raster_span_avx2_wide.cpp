// The long-row AVX2 shader. A step covers sixteen pixels with each channel of the sixteen in a
// 16-bit lane, so that the products of the scalar reference (at most 255 × 256, and their sums no
// larger) are 16-bit multiplies with the same truncations: the pixels and depths are bit for bit
// those of shade_run.
//
// Texels are fetched and filtered eight pixels at a time in 32-bit lanes (B | R << 16 and G | A << 16
// per lane), then packed into planes of B, G, R and A for the combine, the blend and the depth
// test. On a row along the texture's u axis (dv == 0) the two texel rows and the vertical weight
// hold for the whole row: pixels that read at most eight neighbouring texel columns fetch them
// with plain loads and lane permutes instead of gathers, and a long bilinear row splits its two
// texel rows once into channel halves and steps to the next column, shared by the rows after it
// that read the same texel rows. Where u is the same at a column on every row (the rows of an
// upright quad or triangle) and a row down moves at most one texel row, each texel row's horizontal
// lerps are kept by target column for the rows after it, so that a row is the vertical lerp and
// the blend alone. Off the axis, a magnified texture's eight pixels come from a few
// neighbouring texel rows by plain loads; other bilinear pixels read each texel and its right
// neighbour as one 64-bit pair.
//
// A row's last, partial step is the sixteen pixels that end the row: every pixel's result depends
// only on its own place and on the destination (and depth) as it was, so the pixels the step
// shares with the previous step are computed again from a copy taken before the row was drawn, and
// come out the same.
#include "platform/d3d/raster_span_avx2_wide.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstddef>
#include <cstdlib>
#include <utility>

#include "platform/d3d/raster_span_isa.h"
#include "platform/d3d/raster_span_lanes16.h"

namespace plat::d3d {
#if D3D_HAVE_AVX2_PATH
namespace {

#pragma GCC push_options
#pragma GCC target("avx2")

#define WIDE_INLINE inline __attribute__((always_inline))

using lanes16::blend16;
using lanes16::Planes;
using lanes16::splat16;

using V = __m256i;

WIDE_INLINE V splat32(uint32_t x) { return _mm256_set1_epi32(static_cast<int32_t>(x)); }
WIDE_INLINE V load(const void* p) { return _mm256_loadu_si256(static_cast<const V*>(p)); }
WIDE_INLINE void store(void* p, V x) { _mm256_storeu_si256(static_cast<V*>(p), x); }

// (a × (256 − w) + b × w) >> 8 in every 16-bit lane for a, b ≤ 255 and w7 = w << 7: that is
// a + ⌊(b − a) × w / 256⌋, the high half of the 16-bit product 2 (b − a) × w7 (|2 (b − a)| ≤ 510,
// w7 ≤ 32640), so that one multiply does what two would.
WIDE_INLINE V lerp16(V a, V b, V w7) {
  const V diff = _mm256_sub_epi16(b, a);
  return _mm256_add_epi16(a, _mm256_mulhi_epi16(_mm256_add_epi16(diff, diff), w7));
}
// The bilinear weight of each 16.16 co-ordinate (its bits 8..15) in both 16-bit halves of its
// lane, shifted left by 7 for lerp16.
WIDE_INLINE V weights(V c) {
  const V pick = _mm256_setr_epi8(1, -128, 1, -128, 5, -128, 5, -128, 9, -128, 9, -128, 13, -128, 13, -128, 1, -128, 1,
                                  -128, 5, -128, 5, -128, 9, -128, 9, -128, 13, -128, 13, -128);
  return _mm256_slli_epi16(_mm256_shuffle_epi8(c, pick), 7);
}
// ARGB texels as B | R << 16 and G | A << 16.
WIDE_INLINE V rb_of(V t) { return _mm256_and_si256(t, splat32(0x00FF00FFu)); }
WIDE_INLINE V ga_of(V t) { return _mm256_srli_epi16(t, 8); }

// Sixteen pixels in order (lanes16::Planes).

// Two runs of eight pixels in B | R << 16, G | A << 16 form as planes. packus interleaves the two
// runs by 128-bit halves; the permute puts the four-pixel groups back in order.
WIDE_INLINE V pack_in_order(V x, V y) { return _mm256_permute4x64_epi64(_mm256_packus_epi32(x, y), 0xD8); }
WIDE_INLINE Planes planes_of(V rb0, V ga0, V rb1, V ga1) {
  const V low = splat32(0xFFFF);
  return {pack_in_order(_mm256_and_si256(rb0, low), _mm256_and_si256(rb1, low)),
          pack_in_order(_mm256_and_si256(ga0, low), _mm256_and_si256(ga1, low)),
          pack_in_order(_mm256_srli_epi32(rb0, 16), _mm256_srli_epi32(rb1, 16)),
          pack_in_order(_mm256_srli_epi32(ga0, 16), _mm256_srli_epi32(ga1, 16))};
}

// One 16.16 channel as 0..255 (clamped): packus clamps below 0, the minimum above 255. The 32-bit
// lanes hold pixels 0–3 and 8–11 (lo) and 4–7 and 12–15 (hi) of the step, so that packus alone
// puts them in order.
WIDE_INLINE V channel16(V lo, V hi) {
  return _mm256_min_epu16(_mm256_packus_epi32(_mm256_srai_epi32(lo, 16), _mm256_srai_epi32(hi, 16)), splat16(255));
}

// The stage combine of one channel: c × m >> 8 | k, where a texture channel has m = 256 and k = 0,
// a modulated one m = d + (d >> 7) and k = 0, a diffuse one m = 0 and k = d.
struct CombineMasks {
  V tex, mod, dif;
};
WIDE_INLINE CombineMasks combine_masks(Source s) {
  return {splat16(s == Source::Texture ? 0xFFFF : 0), splat16(s == Source::Modulate ? 0xFFFF : 0),
          splat16(s == Source::Diffuse ? 0xFFFF : 0)};
}
WIDE_INLINE V combine16(V c, V d, const CombineMasks& m) {
  const V mul = _mm256_or_si256(_mm256_and_si256(splat16(256), m.tex),
                                _mm256_and_si256(_mm256_add_epi16(d, _mm256_srli_epi16(d, 7)), m.mod));
  return _mm256_or_si256(_mm256_srli_epi16(_mm256_mullo_epi16(c, mul), 8), _mm256_and_si256(d, m.dif));
}

// The texture of a primitive, wrapping a power of two on both axes.
struct Tex {
  const uint32_t* texels = nullptr;
  int32_t maskU = 0, maskV = 0, shiftU = 0;
  uint32_t du = 0, dv = 0;
  V laneU{}, laneV{};  // 0..7 steps of u and v
  // Plain loads of eight texels start at most here, so that they stay inside the texel row; -1 on
  // textures too narrow for them.
  int32_t lastLoad = -1;
  // A row along the u axis: the offsets of its texel rows and the vertical weight.
  int32_t row0 = 0, row1 = 0;
  V wv{};
  V below{};          // bilinear: all ones where the nearest texel is in row1
  bool near = false;  // off the u axis, steps short enough for eight pixels to read two texel rows
};

// The window of n pixels on a row along the u axis: their texel columns are lo + d (d the
// pixels' offsets from the smallest, at most 7) without wrapping when the window and its `extra`
// columns to the right stay inside one period of the texture. The loads start at `at`, at most
// lastLoad, and the lanes then pick lane d + shift of them.
WIDE_INLINE bool window(const Tex& tx, uint32_t u0, int n, int32_t extra, int32_t& lo, int32_t& at, int32_t& shift) {
  const int32_t a = static_cast<int32_t>(u0) >> 16, b = static_cast<int32_t>(u0 + (n - 1) * tx.du) >> 16;
  lo = std::min(a, b);
  const int64_t span = static_cast<int64_t>(std::max(a, b)) - lo;
  const int32_t base = lo & tx.maskU;
  at = std::min(base, tx.lastLoad);
  shift = base - at;
  return span <= 7 && base + span + extra <= tx.maskU && tx.lastLoad >= 0;
}

// The texels of eight pixels through a window from `at` (d: each lane's pick): t00, t01, t10, t11,
// or the nearest alone.
template <Filter F>
WIDE_INLINE void window_texels(const Tex& tx, int32_t at, V d, V* t) {
  const uint32_t* p0 = tx.texels + tx.row0 + at;
  t[0] = _mm256_permutevar8x32_epi32(load(p0), d);
  if constexpr (F == Filter::Bilinear) {
    const uint32_t* p1 = tx.texels + tx.row1 + at;
    t[1] = _mm256_permutevar8x32_epi32(load(p0 + 1), d);
    t[2] = _mm256_permutevar8x32_epi32(load(p1), d);
    t[3] = _mm256_permutevar8x32_epi32(load(p1 + 1), d);
  }
}
// Eight pixels' colours from their texels as B | R << 16 and G | A << 16; su: their u co-ordinates
// (for the horizontal weights), wv: their vertical weights.
template <Filter F>
WIDE_INLINE void filter_texels(const V* t, V su, V wv, V& rb, V& ga) {
  if constexpr (F == Filter::Point) {
    (void)su;
    (void)wv;
    rb = rb_of(t[0]);
    ga = ga_of(t[0]);
  } else {
    const V wu = weights(su);
    rb = lerp16(lerp16(rb_of(t[0]), rb_of(t[1]), wu), lerp16(rb_of(t[2]), rb_of(t[3]), wu), wv);
    ga = lerp16(lerp16(ga_of(t[0]), ga_of(t[1]), wu), lerp16(ga_of(t[2]), ga_of(t[3]), wu), wv);
  }
}

// Whether each of eight pixels' nearest texel is zero (transparent black, as every keyed texel
// reads): only those pixels can be keyed. Bilinear: the nearest of the four lies across half a
// texel where bit 15 of the shifted co-ordinate is set.
template <Filter F>
WIDE_INLINE V nearest_zero(const V* t, V su, V below) {
  if constexpr (F == Filter::Point) {
    (void)su;
    (void)below;
    return _mm256_cmpeq_epi32(t[0], _mm256_setzero_si256());
  } else {
    const V right = _mm256_srai_epi32(_mm256_slli_epi32(su, 16), 31);
    const V top = _mm256_blendv_epi8(t[0], t[1], right), bot = _mm256_blendv_epi8(t[2], t[3], right);
    return _mm256_cmpeq_epi32(_mm256_blendv_epi8(top, bot, below), _mm256_setzero_si256());
  }
}
WIDE_INLINE V below_of(V sv) { return _mm256_srai_epi32(_mm256_slli_epi32(sv, 16), 31); }

// The texels at idx and idx + 1 of eight lanes (left and right), read as 64-bit pairs.
WIDE_INLINE void texel_pairs(const uint32_t* texels, V idx, V& left, V& right) {
  const auto* base = reinterpret_cast<const long long*>(texels);
  const __m256 a = _mm256_castsi256_ps(_mm256_i32gather_epi64(base, _mm256_castsi256_si128(idx), 4));
  const __m256 b = _mm256_castsi256_ps(_mm256_i32gather_epi64(base, _mm256_extracti128_si256(idx, 1), 4));
  // Per 128-bit half: the even (left) or odd (right) words of a then b; then the halves in order.
  left = _mm256_permute4x64_epi64(_mm256_castps_si256(_mm256_shuffle_ps(a, b, 0x88)), 0xD8);
  right = _mm256_permute4x64_epi64(_mm256_castps_si256(_mm256_shuffle_ps(a, b, 0xDD)), 0xD8);
}

// The texels of eight pixels from u0, v0 (16.16 texel co-ordinates of the first pixel, less half a
// texel when bilinear) as B | R << 16 and G | A << 16. With kKey, zero tells which nearest texels
// are zero.
template <Filter F, bool kAxis, bool kKey>
WIDE_INLINE void texels8(const Tex& tx, uint32_t u0, uint32_t v0, V& rb, V& ga, V& zero) {
  const auto* base = reinterpret_cast<const int*>(tx.texels);
  const V su = _mm256_add_epi32(splat32(u0), tx.laneU);
  const V iu = _mm256_srai_epi32(su, 16);
  const V maskU = splat32(static_cast<uint32_t>(tx.maskU));
  V r0{}, r1{};  // texel row offsets
  V wv = tx.wv, below = tx.below;
  V t[4];
  if constexpr (kAxis) {
    r0 = splat32(static_cast<uint32_t>(tx.row0));
    r1 = splat32(static_cast<uint32_t>(tx.row1));
  } else {
    const V sv = _mm256_add_epi32(splat32(v0), tx.laneV);
    const V iv = _mm256_srai_epi32(sv, 16);
    if constexpr (F == Filter::Bilinear) {
      wv = weights(sv);
      if constexpr (kKey) below = below_of(sv);
    }
    // A magnified texture turned off the u axis: eight pixels read at most three neighbouring
    // texel rows (one more when bilinear) and eight neighbouring columns, fetched with plain loads,
    // lane permutes and a choice between the rows.
    int32_t lo, at, shift;
    const int32_t va = static_cast<int32_t>(v0) >> 16, vb = static_cast<int32_t>(v0 + 7 * tx.dv) >> 16;
    const int64_t rows = std::max(va, vb) - static_cast<int64_t>(std::min(va, vb));
    if (tx.near && rows <= 2 && window(tx, u0, 8, F == Filter::Bilinear, lo, at, shift)) {
      const int32_t top = std::min(va, vb);
      const V d = _mm256_sub_epi32(iu, splat32(lo - shift));
      const V second = _mm256_cmpgt_epi32(iv, splat32(top)), third = _mm256_cmpgt_epi32(iv, splat32(top + 1));
      // Column col of texel row top + k for each lane.
      auto pick = [&](int k, int col) {
        const int32_t row = ((top + k) & tx.maskV) << tx.shiftU;
        return _mm256_permutevar8x32_epi32(load(tx.texels + row + at + col), d);
      };
      constexpr int kCols = F == Filter::Bilinear ? 2 : 1;
      for (int col = 0; col < kCols; ++col) {
        const V a = pick(0, col), b = pick(1, col);
        V first = _mm256_blendv_epi8(a, b, second), below1 = F == Filter::Bilinear ? b : V{};
        if (rows == 2) {
          const V c = pick(2, col);
          first = _mm256_blendv_epi8(first, c, third);
          if constexpr (F == Filter::Bilinear) below1 = _mm256_blendv_epi8(b, c, second);
        }
        t[col] = first;
        if constexpr (F == Filter::Bilinear) {
          const V next = pick(rows == 2 ? 3 : 2, col);
          t[2 + col] = _mm256_blendv_epi8(below1, next, rows == 2 ? third : second);
        }
      }
      filter_texels<F>(t, su, wv, rb, ga);
      if constexpr (kKey) zero = nearest_zero<F>(t, su, below);
      return;
    }
    const V maskV = splat32(static_cast<uint32_t>(tx.maskV));
    const __m128i shiftU = _mm_cvtsi32_si128(tx.shiftU);
    r0 = _mm256_sll_epi32(_mm256_and_si256(iv, maskV), shiftU);
    if constexpr (F == Filter::Bilinear)
      r1 = _mm256_sll_epi32(_mm256_and_si256(_mm256_add_epi32(iv, splat32(1)), maskV), shiftU);
  }
  int32_t lo, at, shift;
  if (kAxis && window(tx, u0, 8, F == Filter::Bilinear, lo, at, shift)) {
    window_texels<F>(tx, at, _mm256_sub_epi32(iu, splat32(lo - shift)), t);
  } else {
    const V x0 = _mm256_and_si256(iu, maskU);
    if (F == Filter::Bilinear && _mm256_testz_si256(_mm256_cmpeq_epi32(x0, maskU), _mm256_cmpeq_epi32(x0, maskU))) {
      // No lane reads the last column, so that each reads its two texels of a row as one pair.
      texel_pairs(tx.texels, _mm256_add_epi32(r0, x0), t[0], t[1]);
      texel_pairs(tx.texels, _mm256_add_epi32(r1, x0), t[2], t[3]);
    } else if constexpr (F == Filter::Bilinear) {
      t[0] = _mm256_i32gather_epi32(base, _mm256_add_epi32(r0, x0), 4);
      const V x1 = _mm256_and_si256(_mm256_add_epi32(iu, splat32(1)), maskU);
      t[1] = _mm256_i32gather_epi32(base, _mm256_add_epi32(r0, x1), 4);
      t[2] = _mm256_i32gather_epi32(base, _mm256_add_epi32(r1, x0), 4);
      t[3] = _mm256_i32gather_epi32(base, _mm256_add_epi32(r1, x1), 4);
    } else {
      t[0] = _mm256_i32gather_epi32(base, _mm256_add_epi32(r0, x0), 4);
    }
  }
  filter_texels<F>(t, su, wv, rb, ga);
  if constexpr (kKey) zero = nearest_zero<F>(t, su, below);
}

// The two texel rows of a row along the u axis, split once for all the rows that read them: for
// each column x the halves B | R << 16 and G | A << 16 of its texel and twice their step to the
// next column (wrapping), so that a horizontal lerp16 is a multiply and an add. For textures 8 to
// kSplitMax texels wide.
constexpr int kSplitMax = 512;
struct SplitRows {
  enum { kRb0, kDrb0, kGa0, kDga0, kRb1, kDrb1, kGa1, kDga1 };
  alignas(32) uint32_t v[8][kSplitMax + 8];  // with room for a window's load past the last column
  int32_t row0 = -1, row1 = -1;              // the texel rows split, by their offsets
};
// Eight texels of a row from column `from` on, wrapping round the row's end (maskU + 1 texels).
WIDE_INLINE V load_wrapped(const uint32_t* row, int32_t from, int32_t maskU) {
  if (from + 8 <= maskU + 1) return load(row + from);
  alignas(32) uint32_t wrapped[8];
  for (int32_t i = 0; i < 8; ++i) wrapped[i] = row[(from + i) & maskU];
  return load(wrapped);
}
WIDE_INLINE void split_row(const Tex& tx, int32_t rowOffset, uint32_t* rb, uint32_t* drb, uint32_t* ga, uint32_t* dga) {
  const uint32_t* row = tx.texels + rowOffset;
  const int32_t width = tx.maskU + 1;
  for (int32_t x = 0; x < width; x += 8) {
    const V t = load(row + x);
    const V next = load_wrapped(row, x + 1, tx.maskU);
    const V dRb = _mm256_sub_epi16(rb_of(next), rb_of(t)), dGa = _mm256_sub_epi16(ga_of(next), ga_of(t));
    store(rb + x, rb_of(t));
    store(drb + x, _mm256_add_epi16(dRb, dRb));
    store(ga + x, ga_of(t));
    store(dga + x, _mm256_add_epi16(dGa, dGa));
  }
}
WIDE_INLINE void split_rows(const Tex& tx, SplitRows& sr) {
  if (sr.row0 == tx.row0 && sr.row1 == tx.row1) return;
  split_row(tx, tx.row0, sr.v[SplitRows::kRb0], sr.v[SplitRows::kDrb0], sr.v[SplitRows::kGa0], sr.v[SplitRows::kDga0]);
  split_row(tx, tx.row1, sr.v[SplitRows::kRb1], sr.v[SplitRows::kDrb1], sr.v[SplitRows::kGa1], sr.v[SplitRows::kDga1]);
  sr.row0 = tx.row0;
  sr.row1 = tx.row1;
}
// Sixteen pixels from u0 on that read at most eight neighbouring columns without wrapping: the
// smallest column (lo) and its place in the period (base).
WIDE_INLINE bool split_window(const Tex& tx, uint32_t u0, int32_t& lo, int32_t& base) {
  const int32_t a = static_cast<int32_t>(u0) >> 16, b = static_cast<int32_t>(u0 + 15 * tx.du) >> 16;
  lo = std::min(a, b);
  const int64_t span = static_cast<int64_t>(std::max(a, b)) - lo;
  base = lo & tx.maskU;
  return span <= 7 && base + span <= tx.maskU;
}
// Eight pixels' bilinear colours from the split rows (d: each lane's column less base).
WIDE_INLINE void split_texels(const SplitRows& sr, int32_t base, V d, V su, V wv, V& rb, V& ga) {
  auto at = [&](int k) { return _mm256_permutevar8x32_epi32(load(sr.v[k] + base), d); };
  const V wu = weights(su);
  auto along = [&](int k) { return _mm256_add_epi16(at(k), _mm256_mulhi_epi16(at(k + 1), wu)); };
  rb = lerp16(along(SplitRows::kRb0), along(SplitRows::kRb1), wv);
  ga = lerp16(along(SplitRows::kGa0), along(SplitRows::kGa1), wv);
}

// The horizontally filtered texel rows of a bilinear row along the u axis, by target column: where
// u is one function of the column on every row (no u change a row down), each column's lerp
// between its two texels of a row is the same on every target row that reads that texel row, so it
// is made once, per channel in 16-bit lanes, and a target row is then the vertical lerp of two of
// these rows. Stepping a texel row down, the new upper row is the old lower one. The rows live for
// one call: its texture, u at column 0 and u step.
constexpr int kLerpCols = 2048;
// Textures up to this wide keep each held texel row split into channels as well.
constexpr int kLerpTexels = 512;
struct LerpRows {
  uint16_t c[2][4][kLerpCols];     // per row held: B, G, R, A of each column
  int32_t row[2] = {-1, -1};       // the texel row held, by its offset (-1: none)
  int32_t lo[2] = {}, hi[2] = {};  // the columns filled
  uint32_t origin = 0;             // u (less half a texel) at column 0
  // Per row held, split sixteen texels at a time as its columns first need them: each texel's B, G,
  // R, A and twice their steps to the next texel (wrapping), with room for a load of eight past the
  // last; the texel row split (-1: none) and which of its sixteen-texel chunks are.
  uint16_t texel[2][8][kLerpTexels + 8];
  int32_t split[2] = {-1, -1};
  uint32_t chunks[2] = {};
};
LerpRows& lerp_rows() {
  static thread_local LerpRows r;
  return r;
}
// The horizontal lerps of eight columns from u on along the texel row at `row` (B | R << 16 and
// G | A << 16), as the full bilinear filter makes them before its vertical lerp.
WIDE_INLINE void lerp8(const Tex& tx, const uint32_t* row, uint32_t u, V& rb, V& ga) {
  const V su = _mm256_add_epi32(splat32(u), tx.laneU);
  const V iu = _mm256_srai_epi32(su, 16);
  int32_t lo, at, shift;
  V t0, t1;
  if (window(tx, u, 8, 1, lo, at, shift)) {
    const V d = _mm256_sub_epi32(iu, splat32(lo - shift));
    t0 = _mm256_permutevar8x32_epi32(load(row + at), d);
    t1 = _mm256_permutevar8x32_epi32(load(row + at + 1), d);
  } else {
    const auto* base = reinterpret_cast<const int*>(row);
    const V maskU = splat32(static_cast<uint32_t>(tx.maskU));
    t0 = _mm256_i32gather_epi32(base, _mm256_and_si256(iu, maskU), 4);
    t1 = _mm256_i32gather_epi32(base, _mm256_and_si256(_mm256_add_epi32(iu, splat32(1)), maskU), 4);
  }
  const V wu = weights(su);
  rb = lerp16(rb_of(t0), rb_of(t1), wu);
  ga = lerp16(ga_of(t0), ga_of(t1), wu);
}
// The texels of chunks first..last (sixteen texels each) of texel row `rowOffset` into
// lr.texel[k]; a narrow texture's row whole, one texel at a time.
WIDE_INLINE void split_held_texels(const Tex& tx, LerpRows& lr, int k, int32_t rowOffset, int32_t first,
                                   int32_t last) {
  const uint32_t* row = tx.texels + rowOffset;
  const int32_t width = tx.maskU + 1;
  uint16_t(&out)[8][kLerpTexels + 8] = lr.texel[k];
  if (width < 16) {
    for (int32_t x = 0; x < width; ++x) {
      const uint32_t t = row[x], n = row[(x + 1) & tx.maskU];
      for (int c = 0; c < 4; ++c) {
        const auto a = static_cast<uint16_t>(t >> (8 * c) & 255), b = static_cast<uint16_t>(n >> (8 * c) & 255);
        out[c][x] = a;
        out[4 + c][x] = static_cast<uint16_t>(2 * (b - a));
      }
    }
    return;
  }
  for (int32_t x = 16 * first; x <= 16 * last; x += 16) {
    const V n0 = load(row + x + 1), n1 = load_wrapped(row, x + 9, tx.maskU);
    const V t0 = load(row + x), t1 = load(row + x + 8);
    const Planes p = planes_of(rb_of(t0), ga_of(t0), rb_of(t1), ga_of(t1));
    const Planes n = planes_of(rb_of(n0), ga_of(n0), rb_of(n1), ga_of(n1));
    const V at[4] = {p.b, p.g, p.r, p.a}, next[4] = {n.b, n.g, n.r, n.a};
    for (int c = 0; c < 4; ++c) {
      const V d = _mm256_sub_epi16(next[c], at[c]);
      store(out[c] + x, at[c]);
      store(out[4 + c] + x, _mm256_add_epi16(d, d));
    }
  }
}
// Columns from..to of held row k (widened to sixteen inside the buffer: the extra columns get the
// values they would have anyway). Sixteen columns that read at most eight neighbouring texels
// without wrapping pick them from the split texel row by byte shuffles.
WIDE_INLINE void lerp_columns(const Tex& tx, LerpRows& lr, int k, int32_t from, int32_t to) {
  if (to - from < 15) {
    if (from + 15 < kLerpCols)
      to = from + 15;
    else
      from = to - 15;
  }
  const uint32_t* row = tx.texels + lr.row[k];
  const bool splits = tx.maskU < kLerpTexels;
  if (splits && lr.split[k] != lr.row[k]) {
    lr.split[k] = lr.row[k];
    lr.chunks[k] = 0;
  }
  // The chunks that texels lo..lo + 7 lie in, split where they are not yet.
  auto split_for = [&](int32_t lo) __attribute__((always_inline)) {
    const int32_t a = lo >> 4, b = std::min(lo + 7, tx.maskU) >> 4;
    const uint32_t need = ((2u << b) - 1) & ~((1u << a) - 1);
    if ((need & ~lr.chunks[k]) == 0) return;
    split_held_texels(tx, lr, k, lr.row[k], a, b);
    lr.chunks[k] |= need;
  };
  const V low8 = splat32(255);
  auto step = [&](int32_t x) __attribute__((always_inline)) {
    const uint32_t u = lr.origin + static_cast<uint32_t>(x) * tx.du;
    const int32_t a = static_cast<int32_t>(u) >> 16, b = static_cast<int32_t>(u + 15 * tx.du) >> 16;
    const int32_t lo = std::min(a, b), base = lo & tx.maskU;
    const int64_t span = static_cast<int64_t>(std::max(a, b)) - lo;
    if (splits && span <= 7 && base + span <= tx.maskU) {
      split_for(base);
      const V suA = _mm256_add_epi32(splat32(u), tx.laneU), suB = _mm256_add_epi32(splat32(u + 8 * tx.du), tx.laneU);
      const V pick = splat32(static_cast<uint32_t>(lo));
      const V d = pack_in_order(_mm256_sub_epi32(_mm256_srai_epi32(suA, 16), pick),
                                _mm256_sub_epi32(_mm256_srai_epi32(suB, 16), pick));
      // Texel d of the eight from base: bytes 2d and 2d + 1 of each 128-bit half.
      const V ctrl = _mm256_add_epi16(_mm256_mullo_epi16(d, splat16(0x0202)), splat16(0x0100));
      const V wu = _mm256_slli_epi16(pack_in_order(_mm256_and_si256(_mm256_srli_epi32(suA, 8), low8),
                                                   _mm256_and_si256(_mm256_srli_epi32(suB, 8), low8)),
                                     7);
      for (int c = 0; c < 4; ++c) {
        auto eight = [&](int i) __attribute__((always_inline)) {
          const V both =
              _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(lr.texel[k][i] + base)));
          return _mm256_shuffle_epi8(both, ctrl);
        };
        store(lr.c[k][c] + x, _mm256_add_epi16(eight(c), _mm256_mulhi_epi16(eight(4 + c), wu)));
      }
      return;
    }
    V rb0, ga0, rb1, ga1;
    lerp8(tx, row, u, rb0, ga0);
    lerp8(tx, row, u + 8 * tx.du, rb1, ga1);
    const Planes pl = planes_of(rb0, ga0, rb1, ga1);
    store(lr.c[k][0] + x, pl.b);
    store(lr.c[k][1] + x, pl.g);
    store(lr.c[k][2] + x, pl.r);
    store(lr.c[k][3] + x, pl.a);
  };
  int32_t x = from;
  for (; x + 15 <= to; x += 16) step(x);
  if (x <= to) step(to - 15);
}
// The held row of texel row `rowOffset` with columns xl..xr filled, filling what is missing; the
// texel row at `keep` (the other one the target row reads) is not displaced.
WIDE_INLINE int lerp_row(const Tex& tx, LerpRows& lr, int32_t rowOffset, int32_t keep, int32_t xl, int32_t xr) {
  int k = lr.row[0] == rowOffset ? 0 : lr.row[1] == rowOffset ? 1 : -1;
  if (k < 0) {
    k = lr.row[0] == keep ? 1 : 0;
    lr.row[k] = rowOffset;
    lerp_columns(tx, lr, k, xl, xr);
    lr.lo[k] = xl;
    lr.hi[k] = xr;
    return k;
  }
  if (xl < lr.lo[k]) {
    lerp_columns(tx, lr, k, xl, lr.lo[k] - 1);
    lr.lo[k] = xl;
  }
  if (xr > lr.hi[k]) {
    lerp_columns(tx, lr, k, lr.hi[k] + 1, xr);
    lr.hi[k] = xr;
  }
  return k;
}

// A row of texels as they are, without depth, from two held rows (columns from the row's start):
// the vertical lerp and the blend alone, in a loop of its own so that its few values stay in
// registers.
template <bool k565, BlendMode B>
__attribute__((noinline)) void held_row(const uint16_t* const top[4], const uint16_t* const bottom[4], V wv,
                                        uint16_t* dst, int count) {
  const uint16_t *t0 = top[0], *t1 = top[1], *t2 = top[2], *t3 = top[3];
  const uint16_t *b0 = bottom[0], *b1 = bottom[1], *b2 = bottom[2], *b3 = bottom[3];
  auto step = [&](int j, V d) __attribute__((always_inline)) {
    const Planes src{lerp16(load(t0 + j), load(b0 + j), wv), lerp16(load(t1 + j), load(b1 + j), wv),
                     lerp16(load(t2 + j), load(b2 + j), wv), lerp16(load(t3 + j), load(b3 + j), wv)};
    return blend16<k565, B>(src, d);
  };
  const int last = count - kWideMinCount;
  const V lastPixels = load(dst + last);  // as it was, for the final step
  int j = 0;
  for (; j + kWideMinCount <= count; j += kWideMinCount) store(dst + j, step(j, load(dst + j)));
  if (j < count) store(dst + last, step(last, lastPixels));
}

// The key flags of a texture: one byte a texel, non-zero where keyed.
struct KeyFlags {
  const uint8_t* flags = nullptr;
  int32_t maskU = 0, maskV = 0, shiftU = 0;
  uint8_t few[4] = {};  // the flags of a texture of fewer than four texels, so that reads stay inside
};
// Whether each of eight texels, from the nearest texel co-ordinates un, vn (16.16) on, is keyed (all
// ones) or not. A lane reads the four bytes that end at its flag, or the first four for the first
// three flags, so that no read leaves the flags.
WIDE_INLINE V keyed8(const KeyFlags& k, V un, V vn) {
  const V col = _mm256_and_si256(_mm256_srai_epi32(un, 16), splat32(static_cast<uint32_t>(k.maskU)));
  const V row = _mm256_and_si256(_mm256_srai_epi32(vn, 16), splat32(static_cast<uint32_t>(k.maskV)));
  const V idx = _mm256_add_epi32(_mm256_sll_epi32(row, _mm_cvtsi32_si128(k.shiftU)), col);
  const V from = _mm256_max_epi32(_mm256_sub_epi32(idx, splat32(3)), _mm256_setzero_si256());
  const V bytes = _mm256_i32gather_epi32(reinterpret_cast<const int*>(k.flags), from, 1);
  const V flag = _mm256_srlv_epi32(bytes, _mm256_slli_epi32(_mm256_sub_epi32(idx, from), 3));
  const V zero = _mm256_cmpeq_epi32(_mm256_and_si256(flag, splat32(255)), _mm256_setzero_si256());
  return _mm256_xor_si256(zero, splat32(0xFFFFFFFFu));
}
// Two masks of eight pixels (all ones or zero in 32-bit lanes) as one of sixteen 16-bit lanes.
WIDE_INLINE V mask16(V a, V b) { return _mm256_permute4x64_epi64(_mm256_packs_epi32(a, b), 0xD8); }

// The depth of sixteen pixels (16.16 in 32-bit lanes, lo and hi as for channel16) as 16-bit values.
WIDE_INLINE V depth16(V lo, V hi) { return _mm256_packus_epi32(_mm256_srli_epi32(lo, 16), _mm256_srli_epi32(hi, 16)); }
// Whether a row's depth stays inside 32 bits from end to end (then every value is 0..65535 after
// the shift, as the reference clamps it); the rare rows beyond go to the narrow shader.
inline bool depth_fits(int64_t z, int64_t dz, int64_t last) {
  const int64_t e = z + last * dz;
  return std::min(z, e) >= 0 && std::max(z, e) <= 0xFFFFFFFFll;
}

// The texel indices lo..hi (hi ≥ lo) of an axis wrapping at mask + 1, a power of two: one or two
// ranges first..last, as at[0..1] and at[2..3].
WIDE_INLINE int wrapped_ranges(int64_t lo, int64_t hi, int32_t mask, int32_t at[4]) {
  const auto a = static_cast<int32_t>(lo & mask), b = static_cast<int32_t>(hi & mask);
  if (hi - lo >= mask) {
    at[0] = 0;
    at[1] = mask;
    return 1;
  }
  at[0] = a;
  if (a <= b) {
    at[1] = b;
    return 1;
  }
  at[1] = mask;
  at[2] = 0;
  at[3] = b;
  return 2;
}
// The level k of each colour channel (red, green, blue) below which, channel < 2^k, a texel adds
// nothing to a 5-6-5 pixel: the channel, multiplied by `scale` / 256 (the modulating colour's
// channel, or 256 where the texel passes as it is), and truncated to the target's five or six bits,
// is zero.
WIDE_INLINE void empty_levels(uint32_t colour, bool modulated, int levels[3]) {
  for (int c = 0; c < 3; ++c) {
    const uint32_t d = (colour >> (16 - 8 * c)) & 255;
    const uint32_t scale = modulated ? d + (d >> 7) : 256;
    const uint32_t limit = c == 1 ? 1u << 10 : 1u << 11;  // 2^(8 + the bits truncated)
    int k = 0;
    while (k < kExtentLevels - 1 && ((2u << k) - 1) * scale < limit) ++k;
    levels[c] = k;
  }
}

// The columns of a texel row whose texels add something at those levels (first > last: none).
WIDE_INLINE std::pair<int32_t, int32_t> adding_columns(const RowExtents& e, const int levels[3]) {
  int32_t first = e.levelFirst[0][levels[0]], last = e.levelLast[0][levels[0]];
  for (int c = 1; c < 3; ++c) {
    first = std::min<int32_t>(first, e.levelFirst[c][levels[c]]);
    last = std::max<int32_t>(last, e.levelLast[c][levels[c]]);
  }
  return {first, last};
}

// Whether the texels of indices uLo..uHi by vLo..vHi all lie outside the columns of their rows
// that add something. Steps over more than a few rows are not looked at.
WIDE_INLINE bool texels_empty(const RowExtents* extents, const int levels[3], int32_t maskU, int32_t maskV, int64_t uLo,
                              int64_t uHi, int64_t vLo, int64_t vHi) {
  if (vHi - vLo > 7) return false;
  int32_t cols[4], rows[4];
  const int nc = wrapped_ranges(uLo, uHi, maskU, cols), nr = wrapped_ranges(vLo, vHi, maskV, rows);
  for (int k = 0; k < nr; ++k)
    for (int32_t r = rows[2 * k]; r <= rows[2 * k + 1]; ++r) {
      const auto [first, last] = adding_columns(extents[r], levels);
      for (int c = 0; c < nc; ++c)
        if (cols[2 * c] <= last && cols[2 * c + 1] >= first) return false;
    }
  return true;
}

// The rows of at least kWideMinCount pixels of one kind: kGouraud, colours from the planes;
// kAxis, a texture read along its u axis (dv == 0); kDepth, tested against (and perhaps written
// to) the depth rows; kKey, a texture whose keyed texels leave their pixels (and depths) alone.
//
// Keyed texels read as transparent black, so only the pixels whose nearest texel is zero can be
// keyed, and of those only the ones whose new pixel or depth differs from the one stored need
// their flag: elsewhere drawing and leaving alone are the same. A key of black on added or
// alpha-blended texels thus reads no flags at all.
template <bool k565, BlendMode B, Filter F, bool kGouraud, bool kAxis, bool kDepth, bool kKey>
void long_rows(const SpanSetup& ss, const RasterTarget& t, const SpanPlanes& p, const SpanRows& rows,
               RowRangeFn narrow) {
  constexpr bool kTextured = F != Filter::None;
  const RasterState& s = ss.state;

  Tex tx;
  if constexpr (kTextured) {
    tx.texels = s.tex.texels;
    tx.maskU = ss.u.mask;
    tx.maskV = ss.v.mask;
    tx.shiftU = ss.u.shift;
    tx.du = static_cast<uint32_t>(p.du);
    tx.dv = static_cast<uint32_t>(p.dv);
    const V lane = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    tx.laneU = _mm256_mullo_epi32(lane, splat32(tx.du));
    tx.laneV = _mm256_mullo_epi32(lane, splat32(tx.dv));
    // Bilinear loads read eight texels from the start and eight from the next column.
    tx.lastLoad = ss.u.size - 8 - (F == Filter::Bilinear);
    tx.near = !kAxis && std::abs(p.du) < 65536 && std::abs(p.dv) < 2 * 65536 / 7;
  }
  KeyFlags key;
  if constexpr (kKey) {
    key.flags = s.tex.keyed;
    key.maskU = ss.u.mask;
    key.maskV = ss.v.mask;
    key.shiftU = ss.u.shift;
    const int32_t n = ss.u.size * ss.v.size;
    if (n < 4) {
      std::copy(key.flags, key.flags + n, key.few);
      key.flags = key.few;
    }
  }
  const uint32_t off = F == Filter::Bilinear ? 0x8000u : 0u;

  // The colour: one for the primitive, or four channels stepping along the row.
  const uint32_t dif = p.colour;
  const V difB = splat16(dif & 255), difG = splat16((dif >> 8) & 255), difR = splat16((dif >> 16) & 255),
          difA = splat16(dif >> 24);
  const CombineMasks combRgb = combine_masks(s.colour), combA = combine_masks(s.alpha);
  // Texels pass unchanged: both sources the texture, or modulating by a constant white.
  const bool pass = !kGouraud &&
                    (s.colour == Source::Texture || (s.colour == Source::Modulate && (dif & 0xFFFFFF) == 0xFFFFFF)) &&
                    (s.alpha == Source::Texture || (s.alpha == Source::Modulate && (dif >> 24) == 255));
  const V lanesLo = _mm256_setr_epi32(0, 1, 2, 3, 8, 9, 10, 11),
          lanesHi = _mm256_setr_epi32(4, 5, 6, 7, 12, 13, 14, 15);
  V laneLo[4], laneHi[4];
  uint32_t dc[4];
  for (int k = 0; k < 4; ++k) {
    dc[k] = static_cast<uint32_t>(p.dc[k]);
    laneLo[k] = _mm256_mullo_epi32(lanesLo, splat32(dc[k]));
    laneHi[k] = _mm256_mullo_epi32(lanesHi, splat32(dc[k]));
  }
  // Depth: its steps, and which orders of (new, stored) pass the z function.
  const auto dz = static_cast<uint32_t>(p.dz);
  const V zLaneLo = _mm256_mullo_epi32(lanesLo, splat32(dz)), zLaneHi = _mm256_mullo_epi32(lanesHi, splat32(dz));
  const V zLess = splat16(ss.zLess ? 0xFFFF : 0), zEqual = splat16(ss.zEqual ? 0xFFFF : 0),
          zGreater = splat16(ss.zGreater ? 0xFFFF : 0);
  const bool zWrite = s.zWrite;

  // A step that samples only empty texels leaves its pixels as they are, and writes no depth, where
  // the blend adds the texel's colour, as it is or modulated: a texel is empty when each channel,
  // modulated by the primitive's colour (by at most white where the colour varies), truncates to
  // zero at the target's precision. Not on 5-5-5 targets, whose blend clears the pixel's top bit.
  // Alpha blends could skip alike, but there the look-up cost the blended quads more than it saved.
  const RowExtents* extents = nullptr;
  int levels[3] = {};
  if constexpr (k565 && kTextured && B == BlendMode::Add) {
    if (s.tex.extents && s.colour != Source::Diffuse && !(kDepth && zWrite)) {
      empty_levels(p.colour, s.colour == Source::Modulate && !kGouraud, levels);
      // A texture without empty texels is not looked up step by step.
      for (int32_t r = 0; r <= ss.v.mask && !extents; ++r) {
        const auto [first, last] = adding_columns(s.tex.extents[r], levels);
        if (first > 0 || last < ss.u.mask) extents = s.tex.extents;
      }
    }
  }
  // The texels of the sixteen pixels from column j on: the nearest ones, and their right and lower
  // neighbours when bilinear.
  const int64_t extra = F == Filter::Bilinear ? 1 : 0;
  auto empty_step = [&](int64_t uRow, int64_t vRow, int j) {
    const int64_t ua = uRow + j * p.du, ub = ua + (kWideMinCount - 1) * p.du;
    const int64_t va = vRow + j * p.dv, vb = va + (kWideMinCount - 1) * p.dv;
    return texels_empty(extents, levels, ss.u.mask, ss.v.mask, std::min(ua, ub) >> 16, (std::max(ua, ub) >> 16) + extra,
                        std::min(va, vb) >> 16, (std::max(va, vb) >> 16) + extra);
  };

  // Bilinear rows along the u axis split their texel rows first where the row is long enough to
  // repay it or the rows were split already.
  constexpr bool kSplit = kAxis && F == Filter::Bilinear && !kKey;
  SplitRows split;
  const bool splits = kSplit && ss.u.size >= 8 && ss.u.size <= kSplitMax;
  if (splits)
    for (auto& column : split.v) std::fill(column + ss.u.size, column + ss.u.size + 8, 0u);

  // Bilinear rows along the u axis, u the same at a column on every row and a row down moving at
  // most one texel row, filter through the held rows.
  constexpr bool kHeld = kSplit;
  LerpRows* held = nullptr;
  bool heldOrigin = false;
  if (kHeld && p.uDown == 0 && std::abs(p.vDown) <= 65536 && rows.n > 1) {
    held = &lerp_rows();
    held->row[0] = held->row[1] = -1;
    held->split[0] = held->split[1] = -1;
  }

  for (int row = 0; row < rows.n; ++row) {
    const int64_t y = rows.y + row, xl = rows.xl[row];
    const int count = static_cast<int>(rows.xr[row] - xl + 1);
    if (count < kWideMinCount) continue;
    uint16_t* const dst = reinterpret_cast<uint16_t*>(t.pixels + y * t.pitch) + xl;
    uint16_t* const zp = kDepth ? t.z + y * t.zPitch + xl : nullptr;
    const RowStart r = row_start<kTextured, kDepth, kGouraud>(p, y, xl);
    if (kDepth && !depth_fits(r.z, p.dz, count - 1)) {
      const SpanRows one{y, 1, &rows.xl[row], &rows.xr[row]};
      narrow(ss, t, p, one, kWideMinCount, INT_MAX);
      continue;
    }
    const auto z0 = static_cast<uint32_t>(r.z);
    const uint32_t u0 = static_cast<uint32_t>(r.u) - off, v0 = static_cast<uint32_t>(r.v) - off;
    // The co-ordinates that pick the nearest texel, for the key.
    const auto uKey = static_cast<uint32_t>(r.u), vKey = static_cast<uint32_t>(r.v);
    if constexpr (kTextured && kAxis) {
      const int64_t sv = r.v - off;
      const auto iv = static_cast<int32_t>(sv >> 16);
      tx.row0 = (iv & tx.maskV) << tx.shiftU;
      tx.row1 = ((iv + 1) & tx.maskV) << tx.shiftU;
      tx.wv = splat16((static_cast<uint32_t>(sv >> 8) & 255) << 7);
      tx.below = splat32((sv >> 15 & 1) != 0 ? 0xFFFFFFFFu : 0u);
    }
    bool useHeld = false;
    const uint16_t *heldTop[4] = {}, *heldBottom[4] = {};
    if constexpr (kHeld) {
      const uint32_t origin = u0 - static_cast<uint32_t>(xl) * tx.du;
      if (held && xl >= 0 && xl + count <= kLerpCols && (!heldOrigin || origin == held->origin)) {
        if (!heldOrigin) held->origin = origin;
        heldOrigin = true;
        const auto x0 = static_cast<int32_t>(xl), x1 = x0 + count - 1;
        const int top = lerp_row(tx, *held, tx.row0, tx.row1, x0, x1);
        const int bottom = lerp_row(tx, *held, tx.row1, tx.row0, x0, x1);
        for (int k = 0; k < 4; ++k) {
          heldTop[k] = held->c[top][k] + xl;
          heldBottom[k] = held->c[bottom][k] + xl;
        }
        useHeld = true;
      }
    }
    bool useSplit = false;
    if constexpr (kSplit) {
      useSplit = !useHeld && splits && ((split.row0 == tx.row0 && split.row1 == tx.row1) || 2 * count >= ss.u.size);
      if (useSplit) split_rows(tx, split);
    }
    uint32_t c0[4];
    for (int k = 0; k < 4; ++k) c0[k] = static_cast<uint32_t>(r.c[k]);

    // Sixteen pixels from column j of the row onto the target pixels d; zero: which of them have
    // a zero nearest texel (with kKey).
    auto shade = [&](int j, V d, V& zero) __attribute__((always_inline)) {
      const auto uj = static_cast<uint32_t>(j);
      Planes src;
      V gB = difB, gG = difG, gR = difR, gA = difA;
      if constexpr (kGouraud) {
        auto ch = [&](int k) __attribute__((always_inline)) {
          const V at = splat32(c0[k] + uj * dc[k]);
          return channel16(_mm256_add_epi32(at, laneLo[k]), _mm256_add_epi32(at, laneHi[k]));
        };
        gA = ch(0);
        gR = ch(1);
        gG = ch(2);
        gB = ch(3);
      }
      if constexpr (!kTextured) {
        src = {gB, gG, gR, gA};
      } else if (kHeld && useHeld) {
        auto at = [&](int k) __attribute__((always_inline)) {
          return lerp16(load(heldTop[k] + j), load(heldBottom[k] + j), tx.wv);
        };
        src = {at(0), at(1), at(2), at(3)};
        if (!pass)
          src = {combine16(src.b, gB, combRgb), combine16(src.g, gG, combRgb), combine16(src.r, gR, combRgb),
                 combine16(src.a, gA, combA)};
      } else {
        V rb0, ga0, rb1, ga1, zeroA{}, zeroB{};
        const uint32_t uA = u0 + uj * tx.du, uB = u0 + (uj + 8) * tx.du;
        int32_t lo, at, shift;
        if (kSplit && useSplit && split_window(tx, uA, lo, at)) {
          const V suA = _mm256_add_epi32(splat32(uA), tx.laneU), suB = _mm256_add_epi32(splat32(uB), tx.laneU);
          const V pick = splat32(static_cast<uint32_t>(lo));
          split_texels(split, at, _mm256_sub_epi32(_mm256_srai_epi32(suA, 16), pick), suA, tx.wv, rb0, ga0);
          split_texels(split, at, _mm256_sub_epi32(_mm256_srai_epi32(suB, 16), pick), suB, tx.wv, rb1, ga1);
        } else if (kAxis && window(tx, uA, 16, F == Filter::Bilinear, lo, at, shift)) {
          // All sixteen pixels read one window (a texture enlarged at least twice).
          const V suA = _mm256_add_epi32(splat32(uA), tx.laneU), suB = _mm256_add_epi32(splat32(uB), tx.laneU);
          const V pick = splat32(static_cast<uint32_t>(lo - shift));
          V t[4];
          window_texels<F>(tx, at, _mm256_sub_epi32(_mm256_srai_epi32(suA, 16), pick), t);
          filter_texels<F>(t, suA, tx.wv, rb0, ga0);
          if constexpr (kKey) zeroA = nearest_zero<F>(t, suA, tx.below);
          window_texels<F>(tx, at, _mm256_sub_epi32(_mm256_srai_epi32(suB, 16), pick), t);
          filter_texels<F>(t, suB, tx.wv, rb1, ga1);
          if constexpr (kKey) zeroB = nearest_zero<F>(t, suB, tx.below);
        } else {
          texels8<F, kAxis, kKey>(tx, uA, v0 + uj * tx.dv, rb0, ga0, zeroA);
          texels8<F, kAxis, kKey>(tx, uB, v0 + (uj + 8) * tx.dv, rb1, ga1, zeroB);
        }
        if constexpr (kKey) zero = mask16(zeroA, zeroB);
        src = planes_of(rb0, ga0, rb1, ga1);
        if (!pass)
          src = {combine16(src.b, gB, combRgb), combine16(src.g, gG, combRgb), combine16(src.r, gR, combRgb),
                 combine16(src.a, gA, combA)};
      }
      return blend16<k565, B>(src, d);
    };

    // Sixteen pixels from column j onto the target pixels d and stored depths zd, under the depth
    // test.
    auto draw = [&](int j, V d, V zd) __attribute__((always_inline)) {
      V zero{};
      V out = shade(j, d, zero);
      V zs{}, passes{};
      if constexpr (kDepth) {
        const V at = splat32(z0 + static_cast<uint32_t>(j) * dz);
        zs = depth16(_mm256_add_epi32(at, zLaneLo), _mm256_add_epi32(at, zLaneHi));
        const V flip = splat16(0x8000);  // unsigned order through the signed compare
        const V gt = _mm256_cmpgt_epi16(_mm256_xor_si256(zs, flip), _mm256_xor_si256(zd, flip));
        const V lt = _mm256_cmpgt_epi16(_mm256_xor_si256(zd, flip), _mm256_xor_si256(zs, flip));
        const V eq = _mm256_cmpeq_epi16(zs, zd);
        passes = _mm256_or_si256(_mm256_or_si256(_mm256_and_si256(lt, zLess), _mm256_and_si256(gt, zGreater)),
                                 _mm256_and_si256(eq, zEqual));
        out = _mm256_blendv_epi8(d, out, passes);
      }
      if constexpr (kKey) {
        const V ones = splat16(0xFFFF);
        V differs = _mm256_xor_si256(_mm256_cmpeq_epi16(out, d), ones);
        if (kDepth && zWrite)
          differs = _mm256_or_si256(differs, _mm256_andnot_si256(_mm256_cmpeq_epi16(zs, zd), passes));
        const V ask = _mm256_and_si256(zero, differs);
        if (!_mm256_testz_si256(ask, ask)) {
          const uint32_t un = uKey + static_cast<uint32_t>(j) * tx.du, vn = vKey + static_cast<uint32_t>(j) * tx.dv;
          const V unA = _mm256_add_epi32(splat32(un), tx.laneU), vnA = _mm256_add_epi32(splat32(vn), tx.laneV);
          const V unB = _mm256_add_epi32(splat32(un + 8 * tx.du), tx.laneU);
          const V vnB = _mm256_add_epi32(splat32(vn + 8 * tx.dv), tx.laneV);
          const V keyed = _mm256_and_si256(mask16(keyed8(key, unA, vnA), keyed8(key, unB, vnB)), ask);
          out = _mm256_blendv_epi8(out, d, keyed);
          passes = _mm256_andnot_si256(keyed, passes);
        }
      }
      if (kDepth && zWrite) store(zp + j, _mm256_blendv_epi8(zd, zs, passes));
      store(dst + j, out);
    };
    if constexpr (kHeld && !kDepth) {
      if (useHeld && pass && !extents) {
        held_row<k565, B>(heldTop, heldBottom, tx.wv, dst, count);
        continue;
      }
    }
    // As they were, for the final step.
    const int last = count - kWideMinCount;
    const V lastPixels = load(dst + last), lastDepths = kDepth ? load(zp + last) : V{};
    const int64_t uRow = r.u - off, vRow = r.v - off;
    int j = 0;
    for (; j + kWideMinCount <= count; j += kWideMinCount)
      if (!extents || !empty_step(uRow, vRow, j)) draw(j, load(dst + j), kDepth ? load(zp + j) : V{});
    if (j < count && (!extents || !empty_step(uRow, vRow, last))) draw(last, lastPixels, lastDepths);
  }
}

template <bool k565, BlendMode B, Filter F, bool kFastWrap>
void wide_rows(const SpanSetup& ss, const RasterTarget& t, const SpanPlanes& p, const SpanRows& rows, RowRangeFn narrow,
               int minCount) {
  const RasterState& s = ss.state;
  // Textures without power-of-two wrapping go to narrow.
  if constexpr (F != Filter::None && !kFastWrap) return narrow(ss, t, p, rows, minCount, INT_MAX);
  bool middle = false, longOnes = false;
  for (int i = 0; i < rows.n; ++i) {
    const int32_t count = rows.xr[i] - rows.xl[i] + 1;
    middle |= count >= minCount && count < kWideMinCount;
    longOnes |= count >= kWideMinCount;
  }
  if (middle) narrow(ss, t, p, rows, minCount, kWideMinCount - 1);
  if (!longOnes) return;
  if constexpr (F == Filter::None || kFastWrap) {
    const bool axis = F != Filter::None && p.dv == 0;
    const bool keyed = F != Filter::None && s.colorKey && s.tex.keyed;
    auto by_key = [&]<bool kGouraud, bool kAxis, bool kDepth>() {
      if (keyed) return long_rows<k565, B, F, kGouraud, kAxis, kDepth, F != Filter::None>(ss, t, p, rows, narrow);
      long_rows<k565, B, F, kGouraud, kAxis, kDepth, false>(ss, t, p, rows, narrow);
    };
    auto by_depth = [&]<bool kGouraud, bool kAxis>() {
      if (s.zTest && t.z) return by_key.template operator()<kGouraud, kAxis, true>();
      by_key.template operator()<kGouraud, kAxis, false>();
    };
    if (p.gouraud)
      return axis ? by_depth.template operator()<true, true>() : by_depth.template operator()<true, false>();
    return axis ? by_depth.template operator()<false, true>() : by_depth.template operator()<false, false>();
  }
}

// Every shader by (rgb565, blend, filter, fastWrap) as an index: fastWrap lowest, rgb565 highest.
constexpr size_t index_of(bool rgb565, BlendMode b, Filter f, bool fastWrap) {
  return ((static_cast<size_t>(rgb565) * 3 + static_cast<size_t>(b)) * 3 + static_cast<size_t>(f)) * 2 +
         (fastWrap && f != Filter::None);
}
template <size_t I>
constexpr WideRowsFn entry() {
  constexpr auto f = static_cast<Filter>(I / 2 % 3);
  return &wide_rows < I / 18 != 0, static_cast<BlendMode>(I / 6 % 3), f, I % 2 != 0 && f != Filter::None > ;
}
template <size_t... I>
constexpr std::array<WideRowsFn, sizeof...(I)> table(std::index_sequence<I...>) {
  return {entry<I>()...};
}
constexpr auto kShaders = table(std::make_index_sequence<36>{});

#undef WIDE_INLINE
#pragma GCC pop_options

}  // namespace

WideRowsFn avx2_wide_rows(bool rgb565, BlendMode b, Filter f, bool fastWrap) {
  return kShaders[index_of(rgb565, b, f, fastWrap)];
}
#else
WideRowsFn avx2_wide_rows(bool, BlendMode, Filter, bool) { return nullptr; }
#endif

}  // namespace plat::d3d
