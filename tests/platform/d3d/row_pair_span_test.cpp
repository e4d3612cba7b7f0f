// Consecutive short rows that the eight-lane shader draws two in one step (the lanes of the first
// row from lane 0, those of the next row after them) against the scalar reference: row lengths of
// 1..8 pixels in pairs that fill the lanes, leave lanes over or just do not fit, with single rows,
// empty rows and long rows between, and rows without room to the right at the clip's edge; for
// each kind of span (those that draw one row a step included), under texture steps that read
// texels 1:1, shrunk (as small triangles of a large texture do), enlarged and rotated. The same
// pixels and depths must come out, and the pixels right of each row that a shader borrows must
// come back unchanged.
#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/d3d/raster_span.h"
#include "span_compare.h"

using namespace plat::d3d;

namespace {

using d3dtest::Kind;
using d3dtest::Tex;

const Kind kKinds[] = {
    {"particle: bilinear keyed alpha", true, BlendMode::Alpha, Tex::WrapPow2, true, true, false, false, false,
     Source::Texture, Source::Texture},
    {"particle: bilinear modulated alpha, 555", false, BlendMode::Alpha, Tex::WrapPow2, true, false, false, false,
     false, Source::Modulate, Source::Modulate},
    {"glyph: point keyed, modulated alpha", true, BlendMode::Alpha, Tex::WrapPow2, false, true, false, false, false,
     Source::Modulate, Source::Modulate},
    {"spark: point additive texel colour, 555", false, BlendMode::Add, Tex::WrapPow2, false, false, false, false, false,
     Source::Texture, Source::Diffuse},
    {"decal: opaque bilinear odd wrap", true, BlendMode::Opaque, Tex::WrapOdd, true, false, false, false, false,
     Source::Texture, Source::Texture},
    {"marker: point clamped keyed, additive", true, BlendMode::Add, Tex::Clamp, false, true, false, false, false,
     Source::Modulate, Source::Texture},
    {"drop: untextured additive Gouraud", false, BlendMode::Add, Tex::None, false, false, true, false, false,
     Source::Diffuse, Source::Diffuse},
    {"flat face: untextured one colour alpha, z", true, BlendMode::Alpha, Tex::None, false, false, false, true, true,
     Source::Diffuse, Source::Diffuse},
    {"mesh face: point modulated Gouraud, z", true, BlendMode::Opaque, Tex::WrapPow2, false, false, true, true, true,
     Source::Modulate, Source::Modulate},
    {"mesh face: bilinear Gouraud keyed, z without writing, 555", false, BlendMode::Alpha, Tex::WrapPow2, true, true,
     true, true, false, Source::Modulate, Source::Texture},
    {"shadow: bilinear clamped Gouraud alpha, z", false, BlendMode::Alpha, Tex::Clamp, true, false, true, true, true,
     Source::Diffuse, Source::Modulate},
};

using d3dtest::Step;

const Step kSteps[] = {
    {"1:1 along the rows", 1 << 16, 0, 0, 1 << 16},
    {"shrunk about twenty times", 20 * 65536 + 3001, 700, -900, 19 * 65536 + 4000},
    {"enlarged four times", 1 << 14, 0, 0, 1 << 14},
    {"rotated and shrunk a little", 50000, 41000, -41000, 50000},
    {"mirrored and rotated a quarter", 0, -(1 << 16), -(1 << 16), 0},
};

// Where a row lies in a frame kWidth wide whose clip ends at its right edge.
enum class At {
  Left,       // at column 1: room to spare
  Right,      // against the clip's right edge: no room
  ShortRoom,  // one pixel less room than a whole vector of eight needs
  JustRoom,   // exactly the room a whole vector of eight needs
};

struct Row {
  int count;  // 0: an empty row
  At at;
};

// Sequences of rows, drawn in one call.
struct Layout {
  const char* name;
  std::vector<Row> rows;
};

constexpr At L = At::Left, R = At::Right, S = At::ShortRoom, J = At::JustRoom;

const Layout kLayouts[] = {
    {"pairs that fill the eight lanes",
     {{1, L}, {7, L}, {7, J}, {1, L}, {4, J}, {4, J}, {2, L}, {6, L}, {5, L}, {3, J}}},
    {"pairs with lanes to spare", {{1, L}, {1, L}, {2, J}, {3, L}, {3, L}, {2, L}, {4, L}, {1, J}, {1, L}, {5, L}}},
    {"neighbours that just do not fit", {{5, L}, {4, L}, {8, L}, {1, L}, {1, L}, {8, L}, {6, L}, {3, L}, {2, L}}},
    {"single rows, empty rows and long rows between",
     {{3, L}, {12, L}, {2, L}, {0, L}, {4, L}, {20, L}, {1, L}, {9, L}, {1, L}, {1, L}, {0, L}, {7, L}}},
    {"rows without room at the clip's right edge",
     {{3, R}, {4, L}, {2, L}, {5, R}, {1, R}, {1, R}, {6, L}, {2, S}, {2, L}, {3, S}, {8, R}}},
    {"lengths rising one by one", {{1, L}, {2, L}, {3, L}, {4, L}, {5, L}, {6, L}, {7, L}, {8, L}}},
    {"lengths falling one by one, just in the room", {{7, J}, {6, J}, {5, J}, {4, J}, {3, J}, {2, J}, {1, J}}},
};

constexpr int kWidth = 40, kTop = 3;

int32_t left_column(const Row& row) {
  switch (row.at) {
    case At::Right: return kWidth - row.count;
    case At::ShortRoom: return kWidth - 8 + 1;
    case At::JustRoom: return kWidth - 8;
    case At::Left: break;
  }
  return 1;
}

TEST(RowPairSpans, ConsecutiveShortRowsMatchTheScalarReference) {
  std::mt19937 rng(7802);
  const std::vector<SpanIsa> sets = d3dtest::vector_sets();
  for (const Kind& k : kKinds) {
    SCOPED_TRACE(k.name);
    const int tw = k.tex == Tex::WrapOdd ? 19 : k.tex == Tex::Clamp ? 24 : 256;
    const int th = k.tex == Tex::WrapOdd ? 7 : k.tex == Tex::Clamp ? 16 : 256;
    std::vector<uint32_t> texels(static_cast<size_t>(tw) * th);
    std::vector<uint8_t> keyed(texels.size());
    for (size_t i = 0; i < texels.size(); ++i) {
      keyed[i] = k.key && rng() % 4 == 0;
      // Keyed texels are transparent black; some unkeyed ones are too.
      texels[i] = keyed[i] || rng() % 11 == 0 ? 0u : static_cast<uint32_t>(rng());
    }
    RasterState s = d3dtest::kind_state(k, texels.data(), keyed.data(), tw, th);
    s.zWrite = k.zWrite;
    for (const Step& step : kSteps)
      for (const Layout& layout : kLayouts) {
        if (k.tex == Tex::None && &step != kSteps) continue;  // no texture: the steps are not read
        SCOPED_TRACE(std::string(step.name) + ", " + layout.name);
        s.zFunc = static_cast<uint32_t>(rng() % 9);
        const SpanSetup ss = make_span_setup(s);
        SpanPlanes p;
        p.x0 = 0;
        p.y0 = kTop;
        p.gouraud = k.gouraud;
        p.colour = rng() % 3 == 0 ? 0xFFFFFFFFu : static_cast<uint32_t>(rng());
        p.u = (5 << 16) + static_cast<int64_t>(rng() % 65536), p.v = (9 << 16) + static_cast<int64_t>(rng() % 65536);
        p.du = step.du, p.dv = step.dv, p.uDown = step.uDown, p.vDown = step.vDown;
        p.z = 30000ll << 16, p.dz = static_cast<int64_t>(rng() % 4096) - 2048, p.zDown = 1 << 16;
        for (int c = 0; c < 4; ++c) {
          p.c[c] = (c * 70 - 20) << 16;
          p.dc[c] = static_cast<int32_t>(rng() % (1 << 19)) - (1 << 18);
          p.cDown[c] = static_cast<int32_t>(rng() % (1 << 18)) - (1 << 17);
        }
        const int n = static_cast<int>(layout.rows.size());
        std::vector<int32_t> xl(static_cast<size_t>(n)), xr(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) {
          xl[i] = left_column(layout.rows[i]);
          xr[i] = xl[i] + layout.rows[i].count - 1;
        }
        RasterTarget t;
        t.pitch = kWidth * 2;
        t.zPitch = kWidth;
        t.clipRight = kWidth;
        t.clipBottom = kTop + n;
        const SpanRows rows{kTop, n, xl.data(), xr.data()};
        const size_t frame = static_cast<size_t>(kWidth) * static_cast<size_t>(kTop + n);
        std::vector<uint16_t> dst(frame), zbuf(frame);
        for (auto& px : dst) px = static_cast<uint16_t>(rng());
        d3dtest::depths_near_rows(zbuf, kWidth, p, rows, [&] { return static_cast<int64_t>(rng() % 5) - 2; });
        ASSERT_NO_FATAL_FAILURE(d3dtest::expect_sets_match_scalar(sets, ss, k.rgb565, t, p, rows, dst, zbuf));
      }
  }
}

}  // namespace
