// Whole triangles through the vector span shaders against the scalar reference: the shaders find
// a triangle's row starts in 32 bits where no plane value is clamped, and from the planes
// themselves where one may be, so triangles of every size from one pixel to forty, slivers and
// needles, triangles cut by the clip, textures drawn 1:1, shrunk, enlarged, mirrored and rotated,
// and planes running past their limits (depth beyond 0..1, colours beyond 0..255, texel
// co-ordinates past 32 bits) must all draw the reference's pixels and depths.
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/d3d/d3d_types.h"
#include "platform/d3d/raster.h"
#include "raster_frame.h"
#include "span_compare.h"

namespace triangle_rows_test {

using namespace plat::d3d;

namespace {

using d3dtest::Kind;
using d3dtest::Tex;

const Kind kKinds[] = {
    {"drop: bilinear alpha, one colour", true, BlendMode::Alpha, Tex::WrapPow2, true, false, false, false, false,
     Source::Modulate, Source::Modulate},
    {"glyph: point keyed, modulated alpha, 555", false, BlendMode::Alpha, Tex::WrapPow2, false, true, false, false,
     false, Source::Modulate, Source::Modulate},
    {"mesh face: point modulated Gouraud, z", true, BlendMode::Opaque, Tex::WrapPow2, false, false, true, true, true,
     Source::Modulate, Source::Modulate},
    {"mesh face: bilinear odd wrap Gouraud, z without writing", false, BlendMode::Alpha, Tex::WrapOdd, true, false,
     true, true, false, Source::Modulate, Source::Texture},
    {"marker: point clamped keyed, z", true, BlendMode::Add, Tex::Clamp, false, true, false, true, true,
     Source::Texture, Source::Diffuse},
    {"spark: untextured additive Gouraud", true, BlendMode::Add, Tex::None, false, false, true, false, false,
     Source::Diffuse, Source::Diffuse},
    {"flat face: untextured Gouraud, z", false, BlendMode::Opaque, Tex::None, false, false, true, true, true,
     Source::Diffuse, Source::Diffuse},
    {"shadow: bilinear clamped Gouraud alpha", true, BlendMode::Alpha, Tex::Clamp, true, false, true, false, false,
     Source::Diffuse, Source::Modulate},
};

// How texture co-ordinates follow the screen: u = (au·x + bu·y) / width + u0, likewise v, in
// texture units of the texture's size.
struct Mapping {
  const char* name;
  double au, bu, av, bv, u0, v0;
};

const Mapping kMappings[] = {
    {"1:1", 1, 0, 0, 1, 0.13, 0.4},
    {"shrunk three times", 3, 0, 0, 3, 0.5, 0.25},
    {"enlarged four times", 0.25, 0, 0, 0.25, 0.02, 0.7},
    {"mirrored", -1, 0, 0, 1, 0.9, 0.1},
    {"rotated", 0.8, 0.6, -0.6, 0.8, 0.3, 0.6},
    {"far outside, past 32 bits of texels", 1, 0.5, 0, 1, 3.1e5, -2.7e5},
};

// The values of the vertices: ordinary ones, and ones whose planes run past their limits inside
// the triangle.
enum class Values { Ordinary, PastLimits };

constexpr int kW = 72, kH = 56;
const int kClip[4] = {4, 3, 68, 52};

// A triangle of about `size` pixels near (cx, cy) of one shape.
enum class Shape { Random, Sliver, Needle, Tiny };

std::vector<RVertex> shapes(std::mt19937& rng, Values values, int tw, int th, const Mapping& m) {
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  std::vector<RVertex> out;
  auto vertex = [&](float x, float y) {
    RVertex v;
    v.x = x;
    v.y = y;
    if (values == Values::PastLimits) {
      v.z = -0.4f + 1.8f * unit(rng);
      v.a = -90.0f + 430.0f * unit(rng);
      v.r = -90.0f + 430.0f * unit(rng);
      v.g = -90.0f + 430.0f * unit(rng);
      v.b = -90.0f + 430.0f * unit(rng);
    } else {
      v.z = unit(rng);
      v.a = 255.0f * unit(rng);
      v.r = 255.0f * unit(rng);
      v.g = 255.0f * unit(rng);
      v.b = 255.0f * unit(rng);
    }
    v.u = static_cast<float>((m.au * x + m.bu * y) / tw + m.u0);
    v.v = static_cast<float>((m.av * x + m.bv * y) / th + m.v0);
    return v;
  };
  for (const Shape shape : {Shape::Random, Shape::Sliver, Shape::Needle, Shape::Tiny})
    for (const float size : {1.0f, 2.0f, 3.5f, 5.0f, 8.0f, 13.0f, 21.0f, 40.0f}) {
      // Centres across the frame, some of them past the clip on either side.
      const float cx = -6.0f + (kW + 12.0f) * unit(rng), cy = -6.0f + (kH + 12.0f) * unit(rng);
      float x[3], y[3];
      switch (shape) {
        case Shape::Sliver:  // tall and a fraction of a pixel wide
          x[0] = cx, y[0] = cy - size;
          x[1] = cx + 0.3f * unit(rng), y[1] = cy + size;
          x[2] = cx - 0.4f * unit(rng), y[2] = cy + size * unit(rng);
          break;
        case Shape::Needle:  // long and a fraction of a pixel high
          x[0] = cx - size, y[0] = cy;
          x[1] = cx + size, y[1] = cy + 0.35f * unit(rng);
          x[2] = cx + size * unit(rng), y[2] = cy - 0.45f * unit(rng);
          break;
        case Shape::Tiny:  // about a pixel, on and off pixel centres
          x[0] = std::round(cx) + 0.5f * unit(rng), y[0] = std::round(cy);
          x[1] = x[0] + 1.0f, y[1] = y[0] + 0.5f * unit(rng);
          x[2] = x[0] + 0.5f * unit(rng), y[2] = y[0] + 1.0f;
          break;
        default:
          for (int i = 0; i < 3; ++i) {
            x[i] = cx + size * (unit(rng) - 0.5f);
            y[i] = cy + size * (unit(rng) - 0.5f);
          }
      }
      for (int i = 0; i < 3; ++i) out.push_back(vertex(x[i], y[i]));
    }
  return out;
}

// The frame after drawing every triangle with the shader of `isa`.
d3dtest::Drawn draw_all(SpanIsa isa, const RasterState& s, bool rgb565, const std::vector<RVertex>& v,
                        const d3dtest::RandomFrame& base) {
  d3dtest::RandomFrame frame = base;
  RasterTarget t = frame.target(kClip);
  t.rgb565 = rgb565;
  RasterPass pass = prepare_raster(t, s);
  pass.shader = select_span(s, rgb565, isa);
  for (size_t i = 0; i + 2 < v.size(); i += 3) draw_triangle(pass, v[i], v[i + 1], v[i + 2], 0);
  return {frame.pixels, frame.depths};
}

TEST(TriangleRows, EverySizeShapeAndMappingMatchesTheScalarReference) {
  std::mt19937 rng(7817);
  const std::vector<SpanIsa> sets = d3dtest::vector_sets();
  for (const Kind& k : kKinds) {
    SCOPED_TRACE(k.name);
    const int tw = k.tex == Tex::WrapOdd ? 19 : k.tex == Tex::Clamp ? 24 : 32, th = k.tex == Tex::WrapOdd ? 7 : 16;
    d3dtest::RandomFrame base(kW, kH, tw * th, rng());
    std::vector<uint8_t> keyed(base.texels.size());
    for (size_t i = 0; i < keyed.size(); ++i) {
      keyed[i] = k.key && rng() % 5 == 0;
      if (keyed[i]) base.texels[i] = 0;  // keyed texels are transparent black
    }
    RasterState s = d3dtest::kind_state(k, base.texels.data(), keyed.data(), tw, th);
    s.zWrite = k.zWrite;
    s.zFunc = D3DCMP_LESSEQUAL;
    s.flat = !k.gouraud;
    for (const Mapping& m : kMappings)
      for (const Values values : {Values::Ordinary, Values::PastLimits}) {
        if (k.tex == Tex::None && &m != kMappings) continue;  // no texture: the mapping is not read
        SCOPED_TRACE(std::string(m.name) + (values == Values::PastLimits ? ", values past their limits" : ""));
        const std::vector<RVertex> tris = shapes(rng, values, tw, th, m);
        const d3dtest::Drawn expect = draw_all(SpanIsa::Scalar, s, k.rgb565, tris, base);
        ASSERT_NE(expect.first, base.pixels);  // the triangles drew something
        for (const SpanIsa isa : sets) {
          SCOPED_TRACE(isa == SpanIsa::Avx2 ? "avx2" : "vector");
          const d3dtest::Drawn got = draw_all(isa, s, k.rgb565, tris, base);
          ASSERT_EQ(got.first, expect.first);
          ASSERT_EQ(got.second, expect.second);
        }
      }
  }
}

}  // namespace
}  // namespace triangle_rows_test
