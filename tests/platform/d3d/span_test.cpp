// The vector span shaders against the scalar reference: the same pixels and the same z values for
// every kind of span (untextured, point or bilinear texels; one colour or Gouraud colours; with or
// without the depth test), on random textures, destinations, depths and planes, several rows of
// mixed lengths (short and long, now and then empty) to a call as a triangle hands them over.
#include <algorithm>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/d3d/raster_span.h"
#include "span_compare.h"

namespace span_test {

using namespace plat::d3d;

namespace {

enum class Depth { Off, TestAndWrite, TestOnly };

struct Kind {
  bool rgb565;
  BlendMode blend;
  bool textured;
  bool bilinear;
  int width, height;
  bool wrapU, wrapV;
  bool key;
  Source colour, alpha;
  bool gouraud;
  Depth depth;
};

std::string describe(const Kind& k) {
  static const char* blends[] = {"Opaque", "Add", "Alpha"};
  static const char* sources[] = {"Diffuse", "Texture", "Modulate"};
  static const char* depths[] = {"", " z", " z-no-write"};
  std::string s = std::string(k.rgb565 ? "565 " : "555 ") + blends[static_cast<int>(k.blend)];
  if (k.textured)
    s += (k.bilinear ? " bilinear " : " point ") + std::to_string(k.width) + "x" + std::to_string(k.height) +
         (k.wrapU ? " wrapU" : " clampU") + (k.wrapV ? " wrapV" : " clampV") + (k.key ? " key " : " ") +
         sources[static_cast<int>(k.colour)] + "/" + sources[static_cast<int>(k.alpha)];
  else
    s += " untextured";
  return s + (k.gouraud ? " gouraud" : " one-colour") + depths[static_cast<int>(k.depth)];
}

std::vector<Kind> kinds() {
  std::vector<Kind> out;
  const int sizes[][2] = {{64, 32}, {37, 5}, {1, 256}};
  const bool addr[][2] = {{true, true}, {false, false}, {true, false}};
  const Source src[][2] = {{Source::Texture, Source::Texture},
                           {Source::Modulate, Source::Modulate},
                           {Source::Diffuse, Source::Texture},
                           {Source::Texture, Source::Diffuse}};
  for (bool f565 : {true, false})
    for (BlendMode b : {BlendMode::Opaque, BlendMode::Add, BlendMode::Alpha})
      for (bool gouraud : {false, true})
        for (Depth depth : {Depth::Off, Depth::TestAndWrite, Depth::TestOnly}) {
          out.push_back(
              {f565, b, false, false, 0, 0, true, true, false, Source::Diffuse, Source::Diffuse, gouraud, depth});
          for (bool bil : {false, true})
            for (const auto& sz : sizes)
              for (const auto& ad : addr)
                for (bool key : {false, true})
                  for (const auto& cs : src)
                    out.push_back({f565, b, true, bil, sz[0], sz[1], ad[0], ad[1], key, cs[0], cs[1], gouraud, depth});
        }
  return out;
}

TEST(VectorSpans, MatchTheScalarReferenceBitForBit) {
  std::mt19937 rng(4711);
  auto rnd = [&](uint32_t n) { return static_cast<uint32_t>(rng() % n); };
  const std::vector<SpanIsa> sets = d3dtest::vector_sets();
  for (const Kind& k : kinds()) {
    SCOPED_TRACE(describe(k));
    const size_t n = static_cast<size_t>(k.width) * k.height;
    std::vector<uint32_t> texels(n);
    std::vector<uint8_t> keyed(n);
    for (size_t i = 0; i < n; ++i) {
      keyed[i] = k.key && rnd(5) == 0;
      // Keyed texels are transparent black in a keyed view; some others are too.
      texels[i] = keyed[i] || rnd(9) == 0 ? 0u : static_cast<uint32_t>(rng());
    }
    RasterState s;
    s.blend = k.blend;
    s.colour = k.colour;
    s.alpha = k.alpha;
    if (k.textured) {
      s.tex.texels = texels.data();
      s.tex.keyed = k.key ? keyed.data() : nullptr;
      s.tex.width = k.width;
      s.tex.height = k.height;
    }
    s.bilinear = k.bilinear;
    s.wrapU = k.wrapU;
    s.wrapV = k.wrapV;
    s.colorKey = k.key;
    s.zTest = k.depth != Depth::Off;
    s.zWrite = k.depth == Depth::TestAndWrite;
    for (int trial = 0; trial < 18; ++trial) {
      // Every z function (0 is none of them and passes, as D3DCMP_ALWAYS does).
      s.zFunc = static_cast<uint32_t>(trial % 9);
      const SpanSetup ss = make_span_setup(s);
      SpanPlanes p;
      // Mostly one colour a primitive, now and then white (the texel passes unchanged).
      p.colour = trial % 3 == 0 ? 0xFFFFFFFFu : static_cast<uint32_t>(rng());
      p.gouraud = k.gouraud;
      p.x0 = rnd(64);
      p.y0 = rnd(8);
      // Co-ordinates around the texture, far outside it, and beyond 32 bits.
      const int64_t scale = trial % 4 == 3 ? (int64_t{1} << 40) : trial % 4 == 2 ? (int64_t{1} << 24) : 1 << 18;
      p.u = static_cast<int64_t>(rng() % (2 * scale)) - scale;
      p.v = static_cast<int64_t>(rng() % (2 * scale)) - scale;
      // Now and then a texture drawn 1:1 along the rows, as glyphs are.
      p.du = trial % 6 == 1 ? 1 << 16 : static_cast<int64_t>(rnd(1 << 18)) - (1 << 17);
      p.dv = trial % 2 ? 0 : static_cast<int64_t>(rnd(1 << 17)) - (1 << 16);
      p.uDown = static_cast<int64_t>(rnd(1 << 20)) - (1 << 19);
      p.vDown = static_cast<int64_t>(rnd(1 << 20)) - (1 << 19);
      // Colours a little beyond 0..255 at either end (clamped per pixel).
      for (int c = 0; c < 4; ++c) {
        p.c[c] = static_cast<int32_t>(rnd(300 << 16)) - (20 << 16);
        p.dc[c] = static_cast<int32_t>(rnd(40 << 16)) - (20 << 16);
        p.cDown[c] = static_cast<int32_t>(rnd(40 << 16)) - (20 << 16);
      }
      // Depths inside 0..65535, and now and then leaving it within a row or between rows.
      p.z = static_cast<int64_t>(rnd(65536)) << 16 | rnd(65536);
      p.dz = trial % 5 == 4 ? (int64_t{1} << 32) - 1 : static_cast<int64_t>(rnd(1 << 24)) - (1 << 23);
      p.zDown = static_cast<int64_t>(rnd(1 << 28)) - (1 << 27);
      // The rows of a triangle go to the shader together, each with its own length and room up to
      // the clip's right edge (pixels there that a shader may borrow must come back unchanged).
      constexpr int kRows = 5, kWidth = 64;
      RasterTarget t;
      t.pitch = kWidth * 2;
      t.zPitch = kWidth;
      t.clipRight = kWidth;
      t.clipBottom = static_cast<int32_t>(p.y0) + 8 + kRows;
      std::vector<int32_t> xl(kRows), xr(kRows);
      for (int row = 0; row < kRows; ++row) {
        const int count = rnd(2) ? 1 + static_cast<int>(rnd(6)) : 1 + static_cast<int>(rnd(45));
        xr[row] = kWidth - 1 - static_cast<int32_t>(rnd(12));
        xl[row] = (trial + row) % 7 == 6 ? xr[row] + 1 : xr[row] - count + 1;  // now and then no pixel
      }
      const SpanRows rows{p.y0 + rnd(8), kRows, xl.data(), xr.data()};
      const size_t frame = static_cast<size_t>(kWidth) * static_cast<size_t>(rows.y + kRows);
      std::vector<uint16_t> dst(frame), zbuf(frame);
      for (auto& px : dst) px = static_cast<uint16_t>(rng());
      d3dtest::depths_near_rows(zbuf, kWidth, p, rows, [&] { return static_cast<int64_t>(rnd(5)) - 2; });
      SCOPED_TRACE("trial " + std::to_string(trial));
      ASSERT_NO_FATAL_FAILURE(d3dtest::expect_sets_match_scalar(sets, ss, k.rgb565, t, p, rows, dst, zbuf));
    }
  }
}

}  // namespace

// Short rows two to a step, rows of every length up to a vector, and planes whose row starts reach
// the clamps or leave the lanes part-way down a primitive: the vector shaders take each row's
// start from the planes by plain steps only while no row of the primitive needs a clamp.
namespace {

constexpr int64_t kTexMax = static_cast<int64_t>(kTexLimit * 65536.0);

struct PlaneCase {
  const char* name;
  int64_t u, uDown, du;
  int64_t z, zDown, dz;
  int32_t c, cDown, dc;
};

const PlaneCase kPlaneCases[] = {
    {"ordinary", 40 << 16, 3 << 16, 1 << 15, 30000ll << 16, 7 << 16, -(3 << 16), 100 << 16, 3 << 16, -(5 << 16)},
    {"texel co-ordinates reach the upper clamp part-way down", kTexMax - 9 * (1ll << 24), 1ll << 24, 1 << 17,
     1000ll << 16, 1 << 16, 1 << 14, 10 << 16, 1 << 16, 1 << 16},
    {"texel co-ordinates reach the lower clamp part-way down", -kTexMax + 9 * (1ll << 24), -(1ll << 24), -(1 << 17),
     1000ll << 16, 1 << 16, 1 << 14, 10 << 16, 1 << 16, 1 << 16},
    {"texel co-ordinates beyond 32 bits", (1ll << 33) + 12345, -(5 << 16), 3 << 16, 5ll << 16, 0, 1 << 15, 0, 0, 0},
    {"texel co-ordinates crossing the 32-bit edge down the rows", (1ll << 31) - (20ll << 16), 3 << 16, 1 << 16,
     5ll << 16, 0, 1 << 15, 0, 0, 0},
    {"depth falls below 0 between rows", 5 << 16, 1 << 16, 1 << 16, 60ll << 16, -(9 << 16), -(1 << 16), 0, 0, 0},
    {"depth passes 65535 within a row", 5 << 16, 1 << 16, 1 << 16, 65530ll << 16, 1 << 14, 3 << 16, 0, 0, 0},
    {"depth and colours exactly at their limits", 0, 0, 0, 65535ll << 16, 0, 0, 512 << 16, 0, 0},
    {"colours pass the clamp of ±512 part-way down", 0, 1 << 16, 1 << 16, 200ll << 16, 1 << 16, 0, 480 << 16, 9 << 16,
     1 << 16},
    {"colours fall below −512", 0, 1 << 16, 1 << 16, 200ll << 16, 1 << 16, 0, -(480 << 16), -(9 << 16), -(1 << 16)},
};

struct RowLayout {
  const char* name;
  int32_t (*count)(int row);  // pixels of a row, 0 for none
  int32_t (*room)(int row);   // pixels between its last and the clip's right edge
};

const RowLayout kRowLayouts[] = {
    {"every length from 1 to 8 in turn", [](int r) { return 1 + r % 8; }, [](int r) { return r % 5; }},
    {"single pixels", [](int) { return 1; }, [](int r) { return r % 3; }},
    {"rows of 4 and empty rows between", [](int r) { return r % 3 == 1 ? 0 : 4; }, [](int) { return 9; }},
    {"rows of 1 to 4 against the clip's edge", [](int r) { return 1 + (r * 3) % 4; }, [](int) { return 0; }},
    {"short and long rows mixed", [](int r) { return r % 2 ? 2 + r % 3 : 9 + r % 7; }, [](int r) { return r % 4; }},
};

struct ShortKind {
  const char* name;
  bool rgb565;
  BlendMode blend;
  int width, height;  // 0: untextured
  bool bilinear, wrap, key, gouraud;
  Depth depth;
  Source colour, alpha;
};

const ShortKind kShortKinds[] = {
    {"bilinear wrapped power of two, modulated Gouraud, z", true, BlendMode::Alpha, 64, 32, true, true, false, true,
     Depth::TestAndWrite, Source::Modulate, Source::Modulate},
    {"bilinear wrapped odd size, one colour", false, BlendMode::Alpha, 37, 5, true, true, false, false, Depth::Off,
     Source::Texture, Source::Texture},
    {"point clamped keyed, z without writing", false, BlendMode::Opaque, 37, 5, false, false, true, false,
     Depth::TestOnly, Source::Texture, Source::Texture},
    {"point wrapped power of two, Gouraud", true, BlendMode::Add, 16, 16, false, true, false, true, Depth::Off,
     Source::Modulate, Source::Texture},
    {"untextured Gouraud, z", true, BlendMode::Alpha, 0, 0, false, false, false, true, Depth::TestAndWrite,
     Source::Diffuse, Source::Diffuse},
};

TEST(VectorSpans, ShortRowsAndExtremePlanesMatchTheScalarReference) {
  std::mt19937 rng(815);
  const std::vector<SpanIsa> sets = d3dtest::vector_sets();
  for (const ShortKind& k : kShortKinds) {
    SCOPED_TRACE(k.name);
    const size_t n = static_cast<size_t>(k.width) * k.height;
    std::vector<uint32_t> texels(n);
    std::vector<uint8_t> keyed(n);
    for (size_t i = 0; i < n; ++i) {
      keyed[i] = k.key && rng() % 4 == 0;
      texels[i] = keyed[i] || rng() % 9 == 0 ? 0u : static_cast<uint32_t>(rng());
    }
    RasterState s;
    s.blend = k.blend;
    s.colour = k.colour;
    s.alpha = k.alpha;
    if (n) {
      s.tex.texels = texels.data();
      s.tex.keyed = k.key ? keyed.data() : nullptr;
      s.tex.width = k.width;
      s.tex.height = k.height;
    }
    s.bilinear = k.bilinear;
    s.wrapU = s.wrapV = k.wrap;
    s.colorKey = k.key;
    s.zTest = k.depth != Depth::Off;
    s.zWrite = k.depth == Depth::TestAndWrite;
    for (const PlaneCase& pc : kPlaneCases)
      for (const RowLayout& layout : kRowLayouts) {
        SCOPED_TRACE(std::string(pc.name) + ", " + layout.name);
        s.zFunc = static_cast<uint32_t>(rng() % 9);
        const SpanSetup ss = make_span_setup(s);
        SpanPlanes p;
        p.x0 = 7;
        p.y0 = 2;
        p.gouraud = k.gouraud;
        p.colour = static_cast<uint32_t>(rng());
        // v runs across u's direction so that the two axes differ.
        p.u = pc.u, p.uDown = pc.uDown, p.du = pc.du;
        p.v = pc.u / 3, p.vDown = pc.du, p.dv = -pc.uDown / 5;
        p.z = pc.z, p.zDown = pc.zDown, p.dz = pc.dz;
        for (int c = 0; c < 4; ++c) {
          p.c[c] = pc.c - c * (7 << 16);
          p.cDown[c] = pc.cDown + c * (1 << 14);
          p.dc[c] = pc.dc - c * (1 << 13);
        }
        constexpr int kRows = 24, kWidth = 48;
        RasterTarget t;
        t.pitch = kWidth * 2;
        t.zPitch = kWidth;
        t.clipRight = kWidth;
        t.clipBottom = 4 + kRows;
        std::vector<int32_t> xl(kRows), xr(kRows);
        for (int row = 0; row < kRows; ++row) {
          xr[row] = kWidth - 1 - layout.room(row);
          xl[row] = xr[row] - layout.count(row) + 1;
        }
        const SpanRows rows{4, kRows, xl.data(), xr.data()};
        const size_t frame = static_cast<size_t>(kWidth) * (4 + kRows);
        std::vector<uint16_t> dst(frame), zbuf(frame);
        for (auto& px : dst) px = static_cast<uint16_t>(rng());
        // Stored depths close to the drawn ones, so that every order occurs.
        for (int row = 0; row < kRows; ++row)
          for (int x = 0; x < kWidth; ++x) {
            const int64_t here = row_start(p, rows.y + row, x).z >> 16;
            zbuf[static_cast<size_t>(rows.y + row) * kWidth + x] =
                static_cast<uint16_t>(std::clamp<int64_t>(here + static_cast<int64_t>(rng() % 3) - 1, 0, 65535));
          }
        ASSERT_NO_FATAL_FAILURE(d3dtest::expect_sets_match_scalar(sets, ss, k.rgb565, t, p, rows, dst, zbuf));
      }
  }
}

}  // namespace
}  // namespace span_test
