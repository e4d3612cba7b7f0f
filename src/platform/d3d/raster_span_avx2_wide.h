// The AVX2 shader for long rows (internal to the raster_span*.cpp files): sixteen pixels a step,
// each channel of the sixteen in a 16-bit lane, for the kinds that fill most pixels of a frame
// (untextured rows, and point or bilinear texels of a texture that wraps a power of two on both
// axes, colour-keyed or not; with or without the depth test).
#pragma once

#include "platform/d3d/raster_span_isa.h"

namespace plat::d3d {

// Rows of at least this many pixels are the long ones.
constexpr int kWideMinCount = 16;

// Draws the long rows where the kind allows it and hands the other rows of minCount pixels or more
// to `narrow` (a shader for rows of minCount..maxCount pixels) with the same planes.
using WideRowsFn = void (*)(const SpanSetup&, const RasterTarget&, const SpanPlanes&, const SpanRows&,
                            RowRangeFn narrow, int minCount);
// Null where the build has no AVX2 path.
WideRowsFn avx2_wide_rows(bool rgb565, BlendMode b, Filter f, bool fastWrap);

}  // namespace plat::d3d
