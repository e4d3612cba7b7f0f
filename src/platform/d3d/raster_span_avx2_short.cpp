// The vector span shaders on four AVX2 lanes, for the short rows of small triangles.
#include <array>
#include <cstring>
#include <utility>

#include "platform/d3d/raster_span_isa.h"
#include "platform/d3d/raster_span_ref.h"

namespace plat::d3d {
#if D3D_HAVE_AVX2_PATH
namespace {

#pragma GCC push_options
#pragma GCC target("avx2")
namespace vec_avx2_short {
#define D3D_SIMD_AVX2 1
#define D3D_SIMD_LANES 4
#include "platform/d3d/raster_span_simd.inc"
#undef D3D_SIMD_LANES
#undef D3D_SIMD_AVX2
}  // namespace vec_avx2_short
#pragma GCC pop_options

// Every shader by (rgb565, blend, filter, fastWrap) as an index: fastWrap lowest, rgb565 highest.
constexpr size_t index_of(bool rgb565, BlendMode b, Filter f, bool fastWrap) {
  return ((static_cast<size_t>(rgb565) * 3 + static_cast<size_t>(b)) * 3 + static_cast<size_t>(f)) * 2 +
         (fastWrap && f != Filter::None);
}
template <size_t I>
constexpr RowRangeFn entry() {
  constexpr auto f = static_cast<Filter>(I / 2 % 3);
  return &vec_avx2_short::run_rows < I / 18 != 0, static_cast<BlendMode>(I / 6 % 3), f,
         I % 2 != 0 && f != Filter::None > ;
}
template <size_t... I>
constexpr std::array<RowRangeFn, sizeof...(I)> table(std::index_sequence<I...>) {
  return {entry<I>()...};
}
constexpr auto kShaders = table(std::make_index_sequence<36>{});

}  // namespace

RowRangeFn avx2_short_rows(bool rgb565, BlendMode b, Filter f, bool fastWrap) {
  return kShaders[index_of(rgb565, b, f, fastWrap)];
}
#else
RowRangeFn avx2_short_rows(bool, BlendMode, Filter, bool) { return nullptr; }
#endif

}  // namespace plat::d3d
