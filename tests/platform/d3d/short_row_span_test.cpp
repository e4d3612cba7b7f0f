// Rows of 1..15 pixels (small triangles, glyphs, drops and sparks) through the vector span shaders
// against the scalar reference: every row length from 1 to 15 at the clip's left edge, in the
// middle and against its right edge, for each kind of span, under texture steps that read texels
// 1:1 (as glyphs do), shrunk, enlarged, mirrored and rotated, and with planes at the edges of the
// shaders' lanes. The same pixels and depths must come out, and the pixels a shader borrows right
// of a row must come back unchanged.
#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/d3d/raster_span.h"
#include "span_compare.h"

namespace short_row_span_test {

using namespace plat::d3d;

namespace {

using d3dtest::Kind;
using d3dtest::Tex;

const Kind kKinds[] = {
    {"glyph: point 1:1, modulated alpha", true, BlendMode::Alpha, Tex::WrapPow2, false, false, false, false, false,
     Source::Modulate, Source::Modulate},
    {"glyph: point 1:1, opaque texels, 555", false, BlendMode::Opaque, Tex::WrapPow2, false, false, false, false, false,
     Source::Texture, Source::Texture},
    {"label: point 1:1, additive colour with texel alpha", true, BlendMode::Add, Tex::WrapPow2, false, false, false,
     false, false, Source::Diffuse, Source::Texture},
    {"glyph: point 1:1, texel colour with modulated alpha, 555", false, BlendMode::Alpha, Tex::WrapPow2, false, false,
     false, false, false, Source::Texture, Source::Modulate},
    {"glyph: point 1:1 keyed, modulated alpha", true, BlendMode::Alpha, Tex::WrapPow2, false, true, false, false, false,
     Source::Modulate, Source::Modulate},
    {"drop: bilinear keyed alpha", true, BlendMode::Alpha, Tex::WrapPow2, true, true, false, false, false,
     Source::Texture, Source::Texture},
    {"spark: untextured additive Gouraud", false, BlendMode::Add, Tex::None, false, false, true, false, false,
     Source::Diffuse, Source::Diffuse},
    {"mesh face: point modulated Gouraud, z", true, BlendMode::Opaque, Tex::WrapPow2, false, false, true, true, true,
     Source::Modulate, Source::Modulate},
    {"mesh face: bilinear odd wrap, z without writing", false, BlendMode::Alpha, Tex::WrapOdd, true, false, true, true,
     false, Source::Modulate, Source::Texture},
    {"marker: point clamped keyed, one colour, z", true, BlendMode::Add, Tex::Clamp, false, true, false, true, true,
     Source::Texture, Source::Diffuse},
    {"flat face: untextured one colour, z", true, BlendMode::Opaque, Tex::None, false, false, false, true, true,
     Source::Diffuse, Source::Diffuse},
    {"shadow: bilinear clamped Gouraud alpha", false, BlendMode::Alpha, Tex::Clamp, true, false, true, false, false,
     Source::Diffuse, Source::Modulate},
};

using d3dtest::Step;

const Step kSteps[] = {
    {"1:1 along the rows", 1 << 16, 0, 0, 1 << 16},   {"shrunk three times", 3 << 16, 0, 0, 3 << 16},
    {"enlarged four times", 1 << 14, 0, 0, 1 << 14},  {"mirrored", -(1 << 16), 0, 0, 1 << 16},
    {"rotated a quarter", 0, 1 << 16, -(1 << 16), 0}, {"rotated and shrunk a little", 50000, 41000, -41000, 50000},
};

// Where a row of a given length lies: its first column inside the frame.
struct Place {
  const char* name;
  int32_t (*left)(int count, int width);
};

const Place kPlaces[] = {
    {"at the clip's left edge", [](int, int) { return 0; }},
    {"in the middle", [](int, int) { return 21; }},
    {"against the clip's right edge", [](int count, int width) { return width - count; }},
    {"one pixel short of the right edge", [](int count, int width) { return width - count - 1; }},
};

// Plane values at the anchor: ordinary ones, and ones at the edges of the 32-bit lanes.
struct Start {
  const char* name;
  int64_t u, v, z, dz;
  int32_t c, dc;
};

const Start kStarts[] = {
    {"inside the texture", (3 << 16) + 40000, 5 << 16, 30000ll << 16, 1 << 14, 100 << 16, -(3 << 16)},
    {"sixteen texels from the texture's right edge", (16 << 16) + 0x8000, 15 << 16, 200ll << 16, -(1 << 15), 7 << 16,
     1 << 16},
    {"far outside the texture", -(1000ll << 16), 70000ll << 16, 2ll << 16, 1 << 16, 250 << 16, 9 << 16},
    {"texel co-ordinates crossing the 32-bit edge", (1ll << 31) - (6ll << 16), -(1ll << 31) + (2ll << 16),
     65530ll << 16, 1 << 15, -(20 << 16), 30 << 16},
    {"depth leaving 0..65535 within the row", 7 << 16, 9 << 16, 3ll << 16, -(1 << 16), 0, 0},
};

constexpr int kWidth = 40, kRows = 15, kTop = 2;

TEST(ShortRowSpans, EveryLengthUpToFifteenMatchesTheScalarReference) {
  std::mt19937 rng(1578);
  const std::vector<SpanIsa> sets = d3dtest::vector_sets();
  for (const Kind& k : kKinds) {
    SCOPED_TRACE(k.name);
    const int tw = k.tex == Tex::WrapOdd ? 19 : k.tex == Tex::Clamp ? 24 : 32, th = k.tex == Tex::WrapOdd ? 7 : 16;
    std::vector<uint32_t> texels(static_cast<size_t>(tw) * th);
    std::vector<uint8_t> keyed(texels.size());
    for (size_t i = 0; i < texels.size(); ++i) {
      keyed[i] = k.key && rng() % 5 == 0;
      // Keyed texels are transparent black; some unkeyed ones are too.
      texels[i] = keyed[i] || rng() % 11 == 0 ? 0u : static_cast<uint32_t>(rng());
    }
    RasterState s = d3dtest::kind_state(k, texels.data(), keyed.data(), tw, th);
    s.zWrite = k.zWrite;
    for (const Step& step : kSteps)
      for (const Start& start : kStarts)
        for (const Place& place : kPlaces) {
          if (k.tex == Tex::None && &step != kSteps) continue;  // no texture: the steps are not read
          SCOPED_TRACE(std::string(step.name) + ", " + start.name + ", " + place.name);
          s.zFunc = static_cast<uint32_t>(rng() % 9);
          const SpanSetup ss = make_span_setup(s);
          SpanPlanes p;
          p.x0 = 0;
          p.y0 = kTop;
          p.gouraud = k.gouraud;
          p.colour = rng() % 3 == 0 ? 0xFFFFFFFFu : static_cast<uint32_t>(rng());
          p.u = start.u, p.v = start.v, p.du = step.du, p.dv = step.dv, p.uDown = step.uDown, p.vDown = step.vDown;
          p.z = start.z, p.dz = start.dz, p.zDown = 1 << 16;
          for (int c = 0; c < 4; ++c) {
            p.c[c] = start.c + c * (40 << 16);
            p.dc[c] = start.dc - c * (1 << 15);
            p.cDown[c] = 1 << 15;
          }
          // Row i is i + 1 pixels long: every length of a small triangle's rows in one call.
          RasterTarget t;
          t.pitch = kWidth * 2;
          t.zPitch = kWidth;
          t.clipRight = kWidth;
          t.clipBottom = kTop + kRows;
          std::vector<int32_t> xl(kRows), xr(kRows);
          for (int row = 0; row < kRows; ++row) {
            xl[row] = place.left(row + 1, kWidth);
            xr[row] = xl[row] + row;
          }
          const SpanRows rows{kTop, kRows, xl.data(), xr.data()};
          const size_t frame = static_cast<size_t>(kWidth) * (kTop + kRows);
          std::vector<uint16_t> dst(frame), zbuf(frame);
          for (auto& px : dst) px = static_cast<uint16_t>(rng());
          d3dtest::depths_near_rows(zbuf, kWidth, p, rows, [&] { return static_cast<int64_t>(rng() % 5) - 2; });
          ASSERT_NO_FATAL_FAILURE(d3dtest::expect_sets_match_scalar(sets, ss, k.rgb565, t, p, rows, dst, zbuf));
        }
  }
}

}  // namespace
}  // namespace short_row_span_test
