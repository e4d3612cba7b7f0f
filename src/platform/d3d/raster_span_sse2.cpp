// The vector span shaders on four lanes: SSE2 on x86-64, the compiler's generic vectors elsewhere.
#include <climits>
#include <cstring>

#include "platform/d3d/raster_span_isa.h"
#include "platform/d3d/raster_span_ref.h"

namespace plat::d3d {
namespace {

namespace vec_base {
#define D3D_SIMD_AVX2 0
#define D3D_SIMD_LANES 4
#include "platform/d3d/raster_span_simd.inc"
#undef D3D_SIMD_LANES
#undef D3D_SIMD_AVX2
}  // namespace vec_base

template <bool k565, BlendMode B, Filter F, bool kFastWrap>
struct VectorShader {
  static void draw(const SpanSetup& ss, const RasterTarget& t, const SpanPlanes& p, const SpanRows& rows) {
    vec_base::run_rows<k565, B, F, kFastWrap>(ss, t, p, rows, 1, INT_MAX);
  }
};

}  // namespace

SpanFn vector_span(const RasterState& s, bool rgb565) { return pick_span<VectorShader>(s, rgb565); }

}  // namespace plat::d3d
