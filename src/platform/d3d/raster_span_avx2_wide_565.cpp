// The long-row AVX2 shader for 5-6-5 targets (the kernels in raster_span_avx2_wide.inc).
#include <algorithm>
#include <array>
#include <climits>
#include <cstddef>
#include <cstdlib>
#include <utility>

#include "platform/d3d/raster_span_avx2_wide.h"
#include "platform/d3d/raster_span_isa.h"
#include "platform/d3d/raster_span_lanes16.h"

namespace plat::d3d {
#if D3D_HAVE_AVX2_PATH
namespace {

#pragma GCC push_options
#pragma GCC target("avx2")
#include "platform/d3d/raster_span_avx2_wide.inc"
#pragma GCC pop_options

}  // namespace

// Sits after pop_options, so this wrapper is built for the base instruction set, but the kernels
// it picks from are built for AVX2: the CPU must have it before they run.
WideRowsFn avx2_wide_rows_565(BlendMode b, Filter f, bool fastWrap) { return wide_shader<true>(b, f, fastWrap); }
#else
// Still defined here so that avx2_wide_rows links in builds without the AVX2 path; callers must
// test for null before calling through the result.
WideRowsFn avx2_wide_rows_565(BlendMode, Filter, bool) { return nullptr; }
#endif

}  // namespace plat::d3d
