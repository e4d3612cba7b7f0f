// Long rows (sixteen pixels and more) through the vector span shaders against the scalar
// reference: the same pixels and depths for every kind the long-row shader draws (untextured,
// point or bilinear texels of a power-of-two wrapping texture; one colour or Gouraud; every blend;
// with or without the depth test, every z function, colour-keyed or not) and for the kinds it hands on
// (clamped or odd-sized textures), over texture
// steps along the u axis (magnified, 1:1, mirrored, shrunk) and across it, co-ordinates where
// 32 bits wrap or far beyond them, colours beyond 0..255, rows of 16..1100 pixels among shorter
// ones with odd starts and ends.
#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/d3d/raster_span.h"
#include "span_compare.h"

namespace long_row_span_test {

using namespace plat::d3d;

namespace {

constexpr int kFrameW = 1200, kRows = 6;

struct Kind {
  bool rgb565;
  BlendMode blend;
  int filter;  // 0 none, 1 point, 2 bilinear
  int width, height;
  bool wrap, key, depth;
  Source colour, alpha;
};

std::string describe(const Kind& k, bool gouraud) {
  static const char* blends[] = {"Opaque", "Add", "Alpha"};
  static const char* filters[] = {"untextured", "point", "bilinear"};
  static const char* sources[] = {"Diffuse", "Texture", "Modulate"};
  return std::string(k.rgb565 ? "565 " : "555 ") + blends[static_cast<int>(k.blend)] + " " + filters[k.filter] + " " +
         std::to_string(k.width) + "x" + std::to_string(k.height) + (k.wrap ? " wrap" : " clamp") +
         (k.key ? " key" : "") + (k.depth ? " z" : "") + " " + sources[static_cast<int>(k.colour)] + "/" +
         sources[static_cast<int>(k.alpha)] + (gouraud ? " gouraud" : " one-colour");
}

std::vector<Kind> kinds() {
  std::vector<Kind> out;
  const Source src[][2] = {{Source::Texture, Source::Texture},
                           {Source::Modulate, Source::Modulate},
                           {Source::Diffuse, Source::Texture},
                           {Source::Modulate, Source::Diffuse}};
  for (bool f565 : {true, false})
    for (BlendMode b : {BlendMode::Opaque, BlendMode::Add, BlendMode::Alpha}) {
      out.push_back({f565, b, 0, 0, 0, true, false, false, Source::Diffuse, Source::Diffuse});
      out.push_back({f565, b, 0, 0, 0, true, false, true, Source::Diffuse, Source::Diffuse});
      for (int filter : {1, 2}) {
        // Textures the long-row shader draws: power-of-two sizes wrapping on both axes, from a
        // single texel to a long narrow strip.
        for (const auto& sz : {std::pair{16, 16}, {256, 64}, {1, 1}, {8, 512}})
          for (const auto& cs : src)
            out.push_back({f565, b, filter, sz.first, sz.second, true, false, false, cs[0], cs[1]});
        // Kinds handed on to the eight-lane shader.
        out.push_back({f565, b, filter, 16, 16, true, false, true, Source::Modulate, Source::Modulate});
        out.push_back({f565, b, filter, 16, 16, true, true, false, Source::Modulate, Source::Modulate});
        out.push_back({f565, b, filter, 16, 16, false, false, false, Source::Texture, Source::Texture});
        out.push_back({f565, b, filter, 37, 20, true, false, false, Source::Texture, Source::Texture});
        out.push_back({f565, b, filter, 32, 32, true, false, true, Source::Modulate, Source::Texture});
      }
    }
  return out;
}

// How the texture runs along and across the rows.
struct Steps {
  const char* name;
  double du, dv;        // texels a pixel along the row
  double uDown, vDown;  // texels a row down
};
const Steps kSteps[] = {
    {"magnified along u", 0.23, 0, 0.01, 0.23}, {"1:1 along u", 1, 0, 0, 1},
    {"mirrored along u", -0.61, 0, 0.3, 0.61},  {"one texel per pixel less a little", 0.999, 0, 0, 1},
    {"shrunk along u", 3.7, 0, 0, 3.7},         {"barely moving", 1.0 / 256, 0, 0, 1.0 / 256},
    {"rotated", 0.4, 0.3, -0.3, 0.4},           {"sheared steeply", 0.05, -1.6, 1.0, 0.2},
};

TEST(LongSpanRows, MatchTheScalarReferenceForEveryKindStepAndStart) {
  std::mt19937 rng(1978);
  auto rnd = [&](uint32_t n) { return static_cast<uint32_t>(rng() % n); };
  const std::vector<SpanIsa> sets = d3dtest::vector_sets();
  for (const Kind& k : kinds())
    for (bool gouraud : {false, true}) {
      SCOPED_TRACE(describe(k, gouraud));
      // An exact-size texture, so that a read past its end is caught by the sanitizer.
      const size_t n = static_cast<size_t>(std::max(k.width, 1)) * std::max(k.height, 1);
      std::vector<uint32_t> texels(n);
      std::vector<uint8_t> keyed(n);
      for (size_t i = 0; i < n; ++i) {
        keyed[i] = k.key && rnd(5) == 0;
        texels[i] = keyed[i] || rnd(9) == 0 ? 0u : static_cast<uint32_t>(rng());
      }
      RasterState s;
      s.blend = k.blend;
      s.colour = k.colour;
      s.alpha = k.alpha;
      if (k.filter > 0) {
        s.tex.texels = texels.data();
        s.tex.keyed = k.key ? keyed.data() : nullptr;
        s.tex.width = k.width;
        s.tex.height = k.height;
      }
      s.bilinear = k.filter == 2;
      s.wrapU = s.wrapV = k.wrap;
      s.colorKey = k.key;
      s.zTest = k.depth;
      for (const Steps& st : kSteps) {
        SCOPED_TRACE(st.name);
        for (int trial = 0; trial < 3; ++trial) {
          SCOPED_TRACE("trial " + std::to_string(trial));
          // Any z function (0 is none of them and passes), written or not.
          s.zFunc = rnd(9);
          s.zWrite = rnd(3) != 0;
          const SpanSetup ss = make_span_setup(s);
          SpanPlanes p;
          p.colour = trial == 0 ? 0xFFFFFFFFu : static_cast<uint32_t>(rng());
          p.gouraud = gouraud;
          p.x0 = rnd(kFrameW);
          p.y0 = rnd(16);
          // Near the texture, where 32 bits wrap, and far beyond 32 bits.
          const int64_t at[] = {static_cast<int64_t>(rnd(1 << 24)) - (1 << 23),
                                (int64_t{1} << 31) - static_cast<int64_t>(rnd(1 << 26)),
                                (int64_t{1} << 40) + static_cast<int64_t>(rng())};
          p.u = at[trial];
          p.v = at[(trial + 1) % 3] + rnd(1 << 16);
          auto fixed = [](double texels) { return static_cast<int64_t>(texels * 65536.0); };
          p.du = fixed(st.du);
          p.dv = fixed(st.dv);
          p.uDown = fixed(st.uDown);
          p.vDown = fixed(st.vDown) + rnd(64);
          d3dtest::random_colour_planes(p, rnd);
          // Depths inside 0..65535, and in one trial leaving it along a row.
          p.z = static_cast<int64_t>(rnd(65536)) << 16 | rnd(65536);
          p.dz = trial == 2 ? int64_t{1} << 27 : static_cast<int64_t>(rnd(1 << 12)) - (1 << 11);
          p.zDown = static_cast<int64_t>(rnd(1 << 16)) - (1 << 15);
          ASSERT_NO_FATAL_FAILURE(
              d3dtest::expect_long_rows_match_scalar(sets, ss, k.rgb565, p, kFrameW, kRows, 700, rnd, rng));
        }
      }
    }
}

// Every source alpha over every 16-bit target pixel, and every bilinear weight between every pair
// of texel values of a ramp: the 16-bit lanes' products must truncate as the reference's do.
TEST(LongSpanRows, BlendEveryAlphaOverEveryTargetPixelAsTheReference) {
  if (!span_isa_available(SpanIsa::Avx2)) GTEST_SKIP() << "no AVX2 on this CPU";
  constexpr int kW = 1024, kH = 64;  // all 65536 target values, one a pixel
  std::vector<uint16_t> all(static_cast<size_t>(kW) * kH);
  for (size_t i = 0; i < all.size(); ++i) all[i] = static_cast<uint16_t>(i);
  std::vector<int32_t> xl(kH, 0), xr(kH, kW - 1);
  const SpanRows rows{0, kH, xl.data(), xr.data()};
  RasterTarget t;
  t.pitch = kW * 2;
  t.clipRight = kW;
  t.clipBottom = kH;
  RasterState s;
  s.blend = BlendMode::Alpha;
  const SpanSetup ss = make_span_setup(s);
  for (bool f565 : {true, false})
    for (uint32_t a = 0; a < 256; ++a) {
      SpanPlanes p;
      p.colour = a << 24 | (a * 0x9E3779B1u >> 8 & 0xFFFFFF);
      auto draw = [&](SpanIsa isa) {
        auto pixels = all;
        RasterTarget into = t;
        into.pixels = reinterpret_cast<uint8_t*>(pixels.data());
        select_span(s, f565, isa)(ss, into, p, rows);
        return pixels;
      };
      ASSERT_EQ(draw(SpanIsa::Avx2), draw(SpanIsa::Scalar)) << (f565 ? "565" : "555") << " alpha " << a;
    }
}

TEST(LongSpanRows, FilterEveryWeightBetweenEveryTexelPairAsTheReference) {
  if (!span_isa_available(SpanIsa::Avx2)) GTEST_SKIP() << "no AVX2 on this CPU";
  // 256 × 256 texels whose channels run through 0..255 along a row and change down a column. At
  // 1/256 texel a pixel a row meets every horizontal weight between each texel pair it crosses,
  // and each row down another vertical weight.
  constexpr int kTex = 256, kW = 1024, kH = 256;
  std::vector<uint32_t> texels(static_cast<size_t>(kTex) * kTex);
  for (int y = 0; y < kTex; ++y)
    for (int x = 0; x < kTex; ++x)
      texels[static_cast<size_t>(y) * kTex + x] =
          static_cast<uint32_t>(x) * 0x01010101u ^ static_cast<uint32_t>(y) * 0x00FF00FFu;
  RasterState s;
  s.blend = BlendMode::Opaque;
  s.colour = s.alpha = Source::Texture;
  s.tex.texels = texels.data();
  s.tex.width = s.tex.height = kTex;
  s.bilinear = true;
  const SpanSetup ss = make_span_setup(s);
  std::vector<int32_t> xl(kH, 0), xr(kH, kW - 1);
  const SpanRows rows{0, kH, xl.data(), xr.data()};
  RasterTarget t;
  t.pitch = kW * 2;
  t.clipRight = kW;
  t.clipBottom = kH;
  for (int start = 0; start < kTex; start += 16) {
    SpanPlanes p;
    p.u = int64_t{start} << 16;
    p.v = int64_t{start} << 16;
    p.du = 256;  // every weight 0..255 over 256 pixels
    p.vDown = 257;
    auto draw = [&](SpanIsa isa) {
      std::vector<uint16_t> pixels(static_cast<size_t>(kW) * kH);
      RasterTarget into = t;
      into.pixels = reinterpret_cast<uint8_t*>(pixels.data());
      select_span(s, true, isa)(ss, into, p, rows);
      return pixels;
    };
    ASSERT_EQ(draw(SpanIsa::Avx2), draw(SpanIsa::Scalar)) << "from texel " << start;
  }
}

}  // namespace
}  // namespace long_row_span_test
