// The vector span shaders of each instruction set, each in a file of its own (internal to the
// raster_span*.cpp files). Each picks its shader by target format, blend and filter.
#pragma once

#include <cstdint>

#include "platform/d3d/raster_span.h"

#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#include <immintrin.h>
#define D3D_HAVE_AVX2_PATH 1
#else
#define D3D_HAVE_AVX2_PATH 0
#endif

namespace plat::d3d {

// SSE2 on x86-64, the compiler's generic vectors elsewhere.
SpanFn vector_span(const RasterState& s, bool rgb565);
// Eight AVX2 lanes, with sixteen for long rows; null where the build has no AVX2 path (the caller
// checks the CPU).
SpanFn avx2_span(const RasterState& s, bool rgb565);

enum class Filter : uint8_t { None, Point, Bilinear };

// A shader for the rows of minCount..maxCount pixels, for the long-row shader to hand the other
// rows of a primitive to.
using RowRangeFn = void (*)(const SpanSetup&, const RasterTarget&, const SpanPlanes&, const SpanRows&, int minCount,
                            int maxCount);

// Whether both axes wrap a power of two, where the vector shaders address texels by masks alone.
inline bool fast_wrap(const RasterState& s) {
  return s.tex.texels && s.wrapU && s.wrapV && (s.tex.width & (s.tex.width - 1)) == 0 &&
         (s.tex.height & (s.tex.height - 1)) == 0;
}

// The shader Shader<rgb565, blend, filter, fastWrap>::draw of a state and target format (a SpanFn,
// or another shader type Fn).
template <template <bool, BlendMode, Filter, bool> class Shader, class Fn = SpanFn>
Fn pick_span(const RasterState& s, bool rgb565) {
  auto by_filter = [&]<bool k565, BlendMode B>() -> Fn {
    if (!s.tex.texels) return &Shader<k565, B, Filter::None, false>::draw;
    const bool w = fast_wrap(s);
    if (s.bilinear)
      return w ? &Shader<k565, B, Filter::Bilinear, true>::draw : &Shader<k565, B, Filter::Bilinear, false>::draw;
    return w ? &Shader<k565, B, Filter::Point, true>::draw : &Shader<k565, B, Filter::Point, false>::draw;
  };
  auto by_blend = [&]<bool k565>() -> Fn {
    switch (s.blend) {
      case BlendMode::Add: return by_filter.template operator()<k565, BlendMode::Add>();
      case BlendMode::Alpha: return by_filter.template operator()<k565, BlendMode::Alpha>();
      default: return by_filter.template operator()<k565, BlendMode::Opaque>();
    }
  };
  return rgb565 ? by_blend.template operator()<true>() : by_blend.template operator()<false>();
}

}  // namespace plat::d3d
