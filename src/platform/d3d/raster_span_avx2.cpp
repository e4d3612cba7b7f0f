// The vector span shaders on eight AVX2 lanes; the kinds the sixteen-lane shader draws take their
// rows of sixteen pixels or more there.
#include <climits>
#include <cstring>

#include "platform/d3d/raster_span_avx2_wide.h"
#include "platform/d3d/raster_span_isa.h"
#include "platform/d3d/raster_span_lanes16.h"
#include "platform/d3d/raster_span_ref.h"

namespace plat::d3d {
#if D3D_HAVE_AVX2_PATH
namespace {

#pragma GCC push_options
#pragma GCC target("avx2")
namespace vec_avx2 {
#define D3D_SIMD_AVX2 1
#define D3D_SIMD_LANES 8
#include "platform/d3d/raster_span_simd.inc"
#undef D3D_SIMD_LANES
#undef D3D_SIMD_AVX2
}  // namespace vec_avx2
#pragma GCC pop_options

// One pass over the rows: each row shorter than the long ones is drawn as it comes, and only a
// primitive that has long rows goes to the sixteen-lane shader, which then skips the others.
template <bool k565, BlendMode B, Filter F, bool kFastWrap>
struct Avx2Shader {
  static void draw(const SpanSetup& ss, const RasterTarget& t, const SpanPlanes& p, const SpanRows& rows) {
    constexpr bool kWide = F == Filter::None || kFastWrap;  // the kinds the long-row shader draws
    constexpr int kMax = kWide ? kWideMinCount - 1 : INT_MAX;
    if (vec_avx2::draw_rows<k565, B, F, kFastWrap>(ss, t, p, rows, 1, kMax))
      avx2_wide_rows(k565, B, F, kFastWrap)(ss, t, p, rows, &vec_avx2::run_rows<k565, B, F, kFastWrap>, kWideMinCount);
  }
};

}  // namespace

SpanFn avx2_span(const RasterState& s, bool rgb565) { return pick_span<Avx2Shader>(s, rgb565); }
#else
SpanFn avx2_span(const RasterState&, bool) { return nullptr; }
#endif

}  // namespace plat::d3d
