// Rows of every length from 1 to 20 in one call, in a jumbled order, through the vector span
// shaders against the scalar reference: the short rows, the middle ones and the long ones of one
// primitive go to shaders of different widths in a single pass, so each row must be drawn once and
// only once (blending twice would show). Textures shrunk many times (drops and sparks drawn far
// away), so that each lane reads its own texels, and steps on either side of the point where a
// step's lanes stop sharing a few texel columns; rows that cross the texture's wrap edge, rows
// clipped against either edge of the target, and rows whose last step holds only a few pixels.
#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/d3d/raster_span.h"
#include "span_compare.h"

namespace mixed_row_span_test {

using namespace plat::d3d;

namespace {

using d3dtest::Tex;

struct Kind {
  const char* name;
  bool rgb565;
  BlendMode blend;
  Tex tex;
  bool bilinear, key, gouraud, zTest;
  Source colour, alpha;
};

const Kind kKinds[] = {
    {"drop: bilinear alpha, one colour", true, BlendMode::Alpha, Tex::WrapPow2, true, false, false, false,
     Source::Modulate, Source::Modulate},
    {"spark: bilinear keyed additive, Gouraud, 555", false, BlendMode::Add, Tex::WrapPow2, true, true, true, false,
     Source::Modulate, Source::Texture},
    {"mesh face: bilinear modulated Gouraud, z", true, BlendMode::Opaque, Tex::WrapPow2, true, false, true, true,
     Source::Modulate, Source::Modulate},
    {"mesh face: point modulated Gouraud, z", true, BlendMode::Alpha, Tex::WrapPow2, false, false, true, true,
     Source::Modulate, Source::Texture},
    {"mesh face: untextured Gouraud, z", true, BlendMode::Opaque, Tex::None, false, false, true, true, Source::Diffuse,
     Source::Diffuse},
    {"smoke: untextured additive, one colour, 555", false, BlendMode::Add, Tex::None, false, false, false, false,
     Source::Diffuse, Source::Diffuse},
    {"banner: bilinear odd wrap, alpha, z", false, BlendMode::Alpha, Tex::WrapOdd, true, false, false, true,
     Source::Texture, Source::Texture},
    {"shadow: bilinear clamped, Gouraud alpha", true, BlendMode::Alpha, Tex::Clamp, true, false, true, false,
     Source::Diffuse, Source::Modulate},
    {"marker: point clamped keyed, one colour", true, BlendMode::Add, Tex::Clamp, false, true, false, false,
     Source::Texture, Source::Diffuse},
};

using d3dtest::Step;

const Step kSteps[] = {
    {"shrunk twenty-three times along the rows", 23 << 16, 1500, 3000, 13 << 16},
    {"shrunk twenty times, mirrored", -(20 << 16), 0, 0, 11 << 16},
    {"shrunk and turned", 9 << 16, -(7 << 16), 7 << 16, 9 << 16},
    {"two and a quarter texels a pixel", (9 << 16) / 4, 0, 0, 2 << 16},
    {"just over two texels a pixel", (2 << 16) + 300, 3000, 0, 2 << 16},
    {"1:1 along the rows", 1 << 16, 0, 0, 1 << 16},
    {"enlarged three times, turned a little", 20000, 3000, -3000, 20000},
};

// Where the rows start: the texture's co-ordinates at the anchor.
struct Start {
  const char* name;
  int64_t u, v;
};

const Start kStarts[] = {
    {"inside the texture", (5 << 16) + 12345, (3 << 16) + 999},
    {"a texel short of the wrap edge", (63 << 16) + 0x9000, (31 << 16) + 0x7000},
    {"left of and above the texture", -(77 << 16) + 4321, -(40 << 16) + 77},
};

// The row lengths of one call, jumbled: short, middle and long ones interleave.
constexpr int kLengths[] = {3, 17, 1, 9, 20, 4, 12, 2, 16, 7, 11, 5, 19, 8, 13, 6, 15, 10, 18, 14};
constexpr int kRows = static_cast<int>(std::size(kLengths));
constexpr int kWidth = 48, kTop = 1;
constexpr int32_t kClipLeft = 3, kClipRight = 45;

// Row i's first column: against the clip's left edge, in the middle, against its right edge (no
// room to borrow) or a few pixels short of it.
int32_t left_of(int row, int count) {
  switch (row % 4) {
    case 0: return kClipLeft;
    case 1: return kClipLeft + 7;
    case 2: return kClipRight - count;
    default: return kClipRight - count - 3;
  }
}

TEST(MixedRowSpans, EveryLengthInOneCallMatchesTheScalarReference) {
  std::mt19937 rng(7812);
  const std::vector<SpanIsa> sets = d3dtest::vector_sets();
  for (const Kind& k : kKinds) {
    SCOPED_TRACE(k.name);
    const int tw = k.tex == Tex::WrapOdd ? 37 : k.tex == Tex::Clamp ? 24 : 64;
    const int th = k.tex == Tex::WrapOdd ? 23 : k.tex == Tex::Clamp ? 16 : 32;
    std::vector<uint32_t> texels(static_cast<size_t>(tw) * th);
    std::vector<uint8_t> keyed(texels.size());
    for (size_t i = 0; i < texels.size(); ++i) {
      keyed[i] = k.key && rng() % 5 == 0;
      texels[i] = keyed[i] || rng() % 9 == 0 ? 0u : static_cast<uint32_t>(rng());
    }
    RasterState s = d3dtest::kind_state(k, texels.data(), keyed.data(), tw, th);
    s.zWrite = k.zTest && rng() % 4 != 0;
    for (const Step& step : kSteps)
      for (const Start& start : kStarts) {
        if (k.tex == Tex::None && (&step != kSteps || &start != kStarts)) continue;  // no texture to read
        SCOPED_TRACE(std::string(step.name) + ", " + start.name);
        s.zFunc = k.zTest ? static_cast<uint32_t>(2 + rng() % 6) : 0u;  // the ordering functions
        const SpanSetup ss = make_span_setup(s);
        SpanPlanes p;
        p.x0 = kClipLeft;
        p.y0 = kTop;
        p.gouraud = k.gouraud;
        p.colour = rng() % 3 == 0 ? 0xFFFFFFFFu : static_cast<uint32_t>(rng()) | 0x20000000u;
        p.u = start.u, p.v = start.v, p.du = step.du, p.dv = step.dv, p.uDown = step.uDown, p.vDown = step.vDown;
        p.z = 31000ll << 16, p.dz = 5000, p.zDown = -(3 << 16);
        d3dtest::random_colour_planes(p, [&](uint32_t n) { return rng() % n; });
        RasterTarget t;
        t.pitch = kWidth * 2;
        t.zPitch = kWidth;
        t.clipLeft = kClipLeft;
        t.clipRight = kClipRight;
        t.clipBottom = kTop + kRows;
        std::vector<int32_t> xl(kRows), xr(kRows);
        for (int row = 0; row < kRows; ++row) {
          xl[row] = left_of(row, kLengths[row]);
          xr[row] = xl[row] + kLengths[row] - 1;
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

// A primitive whose rows are all long, or all of one step or less, takes one shader alone; the
// rows of a call that are empty (right end left of the left) draw nothing.
TEST(MixedRowSpans, CallsOfOneWidthAndEmptyRowsMatchTheScalarReference) {
  struct Rows {
    const char* name;
    std::vector<int> lengths;  // 0: an empty row
  };
  const Rows kCalls[] = {
      {"only long rows", {16, 33, 20, 41}},
      {"only rows of one step", {8, 1, 5, 8, 2}},
      {"only rows of four pixels or fewer", {4, 3, 1, 2, 4}},
      {"empty rows between drawn ones", {0, 6, 0, 0, 18, 0, 3}},
      {"nothing but empty rows", {0, 0}},
  };
  std::mt19937 rng(447);
  const std::vector<SpanIsa> sets = d3dtest::vector_sets();
  std::vector<uint32_t> texels(64 * 32);
  for (auto& tx : texels) tx = static_cast<uint32_t>(rng());
  for (const bool textured : {false, true})
    for (const Rows& call : kCalls) {
      SCOPED_TRACE(std::string(call.name) + (textured ? ", bilinear shrunk" : ", untextured"));
      RasterState s;
      s.blend = BlendMode::Alpha;
      s.colour = s.alpha = textured ? Source::Modulate : Source::Diffuse;
      if (textured) {
        s.tex.texels = texels.data();
        s.tex.width = 64;
        s.tex.height = 32;
        s.bilinear = true;
      }
      const SpanSetup ss = make_span_setup(s);
      SpanPlanes p;
      p.gouraud = true;
      p.u = 3 << 16, p.v = 2 << 16, p.du = 19 << 16, p.dv = 1 << 12, p.vDown = 7 << 16;
      d3dtest::random_colour_planes(p, [&](uint32_t n) { return rng() % n; });
      const int n = static_cast<int>(call.lengths.size());
      RasterTarget t;
      t.pitch = kWidth * 2;
      t.zPitch = kWidth;
      t.clipRight = kWidth;
      t.clipBottom = n;
      std::vector<int32_t> xl(static_cast<size_t>(n)), xr(static_cast<size_t>(n));
      for (int row = 0; row < n; ++row) {
        xl[row] = 2 + row;
        xr[row] = xl[row] + call.lengths[row] - 1;  // one left of xl for an empty row
      }
      const SpanRows rows{0, n, xl.data(), xr.data()};
      std::vector<uint16_t> dst(static_cast<size_t>(kWidth) * n), zbuf(dst.size());
      for (auto& px : dst) px = static_cast<uint16_t>(rng());
      ASSERT_NO_FATAL_FAILURE(d3dtest::expect_sets_match_scalar(sets, ss, true, t, p, rows, dst, zbuf));
    }
}

}  // namespace
}  // namespace mixed_row_span_test
