// The scalar reference shaders, the constants of a render state and the choice of a shader for
// the CPU.
#include "platform/d3d/raster_span.h"

#include <algorithm>

#include "platform/d3d/raster_span_isa.h"
#include "platform/d3d/raster_span_ref.h"

namespace plat::d3d {
namespace {

// The unnamed fourth flag is the one the vector shaders read as kFastWrap; it is taken here only
// to fit pick_span, and both of its values draw alike.
template <bool k565, BlendMode B, Filter F, bool>
struct ScalarShader {
  static void draw(const SpanSetup& ss, const RasterTarget& t, const SpanPlanes& p, const SpanRows& rows) {
    shade_rows<k565, B, F>(ss, t, p, rows);
  }
};

// Draws part of one row from interpolants the caller hands in through `at`, not from the planes
// evaluated at x, so a row cut at a tile's edge can go on with the values its own start gave it.
template <bool k565, BlendMode B, Filter F, bool>
struct ScalarRun {
  static void draw(const SpanSetup& ss, const RasterTarget& t, const SpanPlanes& p, const RowStart& at, int64_t y,
                   int32_t x, int count) {
    Run r;
    r.u = at.u;
    r.v = at.v;
    r.z = at.z;
    r.du = p.du;
    r.dv = p.dv;
    r.dz = p.dz;
    for (int k = 0; k < 4; ++k) {
      r.c[k] = at.c[k];
      r.dc[k] = p.dc[k];
    }
    // pitch counts bytes, so the row is found before the cast and x then steps in pixels; zPitch
    // already counts z values.
    uint16_t* dst = reinterpret_cast<uint16_t*>(t.pixels + y * t.pitch) + x;
    uint16_t* zp = t.z ? t.z + y * t.zPitch + x : nullptr;
    shade_run<k565, B, F>(ss, p, r, dst, zp, count);
  }
};

SpanIsa best_isa() {
#if D3D_HAVE_AVX2_PATH
  static const bool avx2 = __builtin_cpu_supports("avx2");
  if (avx2) return SpanIsa::Avx2;
#endif
  return SpanIsa::Vector;
}

}  // namespace

SpanSetup make_span_setup(const RasterState& s) {
  SpanSetup ss;
  ss.state = s;
  auto axis = [](int32_t size, bool wrap) {
    TexAxis a;
    // At least 1, so that the divisions below are defined for a state without a texture.
    a.size = std::max(size, 1);
    a.wrap = wrap;
    a.pow2Wrap = wrap && (a.size & (a.size - 1)) == 0;
    a.mask = a.size - 1;
    while ((1 << a.shift) < a.size) ++a.shift;
    a.inv = 1.0f / static_cast<float>(a.size);
    // The smallest multiple of the size that reaches 70000: 256 gives 274 * 256 = 70144. Being a
    // multiple, it can be added to a coordinate without changing its remainder.
    a.bias = a.size * ((70000 + a.size - 1) / a.size);
    return a;
  };
  ss.u = axis(s.tex.width, s.wrapU);
  ss.v = axis(s.tex.height, s.wrapV);
  ss.zLess = ss.zEqual = ss.zGreater = true;  // D3DCMP_ALWAYS and unknown functions
  switch (s.zFunc) {
    case D3DCMP_NEVER: ss.zLess = ss.zEqual = ss.zGreater = false; break;
    case D3DCMP_LESS: ss.zEqual = ss.zGreater = false; break;
    case D3DCMP_EQUAL: ss.zLess = ss.zGreater = false; break;
    case D3DCMP_LESSEQUAL: ss.zGreater = false; break;
    case D3DCMP_GREATER: ss.zLess = ss.zEqual = false; break;
    case D3DCMP_NOTEQUAL: ss.zEqual = false; break;
    case D3DCMP_GREATEREQUAL: ss.zLess = false; break;
    default: break;
  }
  return ss;
}

bool span_isa_available(SpanIsa isa) { return isa != SpanIsa::Avx2 || best_isa() == SpanIsa::Avx2; }

SpanFn select_span(const RasterState& s, bool rgb565, SpanIsa isa) {
  // Tested first, so that avx2_span is not asked on a processor without AVX2; callers naming an
  // ISA must expect null.
  if (!span_isa_available(isa)) return nullptr;
  switch (isa) {
    case SpanIsa::Scalar: return pick_span<ScalarShader>(s, rgb565);
    case SpanIsa::Avx2: return avx2_span(s, rgb565);
    default: return vector_span(s, rgb565);
  }
}

SpanFn select_span(const RasterState& s, bool rgb565) { return select_span(s, rgb565, best_isa()); }

SpanRunFn select_span_run(const RasterState& s, bool rgb565) { return pick_span<ScalarRun, SpanRunFn>(s, rgb565); }

}  // namespace plat::d3d
