// The AVX2 shader for long rows (internal to the raster_span*.cpp files): sixteen pixels a step,
// each channel of the sixteen in a 16-bit lane, for the kinds that fill most pixels of a frame
// (untextured rows, and point or bilinear texels of a texture that wraps a power of two on both
// axes, colour-keyed or not; with or without the depth test).
#pragma once

#include <cstdint>

#include "platform/d3d/raster_span_isa.h"

namespace plat::d3d {

// Rows of at least this many pixels are the long ones.
constexpr int kWideMinCount = 16;

// Draws the long rows where the kind allows it and hands the other rows of minCount pixels or more
// to `narrow` (a shader for rows of minCount..maxCount pixels) with the same planes.
using WideRowsFn = void (*)(const SpanSetup&, const RasterTarget&, const SpanPlanes&, const SpanRows&,
                            RowRangeFn narrow, int minCount);
// Each target format's shaders are built in a file of their own, so that two cores share the work.
// Null where the build has no AVX2 path.
WideRowsFn avx2_wide_rows_565(BlendMode b, Filter f, bool fastWrap);
WideRowsFn avx2_wide_rows_555(BlendMode b, Filter f, bool fastWrap);
inline WideRowsFn avx2_wide_rows(bool rgb565, BlendMode b, Filter f, bool fastWrap) {
  return rgb565 ? avx2_wide_rows_565(b, f, fastWrap) : avx2_wide_rows_555(b, f, fastWrap);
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
// The calling thread's rows, one for both target formats.
inline LerpRows& lerp_rows() {
  static thread_local LerpRows r;
  return r;
}

}  // namespace plat::d3d
