// The span shaders' comparison with the scalar reference: rows drawn by each shader set into copies
// of one frame and its depth rows, with stored depths close to the rows' own so that every depth
// order (equality included) occurs.
#pragma once

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/d3d/raster_span.h"

namespace d3dtest {

using plat::d3d::SpanIsa;

// The vector sets this CPU runs.
inline std::vector<SpanIsa> vector_sets() {
  std::vector<SpanIsa> sets;
  for (SpanIsa isa : {SpanIsa::Vector, SpanIsa::Avx2})
    if (plat::d3d::span_isa_available(isa)) sets.push_back(isa);
  return sets;
}

// The texture of a table's kind: none, wrapping at a power of two or at an odd size, or clamped.
enum class Tex { None, WrapPow2, WrapOdd, Clamp };

// A kind of span in a comparison table that fixes depth writes per kind.
struct Kind {
  const char* name;
  bool rgb565;
  plat::d3d::BlendMode blend;
  Tex tex;
  bool bilinear, key, gouraud;
  bool zTest, zWrite;
  plat::d3d::Source colour, alpha;
};

// A table's texture steps one pixel right (du, dv) and one row down, in 16.16 texels.
struct Step {
  const char* name;
  int64_t du, dv, uDown, vDown;
};

// The state of a comparison table's kind over a texture of tw × th texels (keyed: one byte a texel),
// for tables whose kinds name blend, colour, alpha, tex (an enum with None and Clamp), bilinear, key
// and zTest; what else a table varies (depth writes, the depth function, flat shading) its test sets.
template <typename Kind>
plat::d3d::RasterState kind_state(const Kind& k, const uint32_t* texels, const uint8_t* keyed, int tw, int th) {
  using Tex = decltype(k.tex);
  plat::d3d::RasterState s;
  s.blend = k.blend;
  s.colour = k.colour;
  s.alpha = k.alpha;
  if (k.tex != Tex::None) {
    s.tex.texels = texels;
    s.tex.keyed = k.key ? keyed : nullptr;
    s.tex.width = tw;
    s.tex.height = th;
  }
  s.bilinear = k.bilinear;
  s.wrapU = s.wrapV = k.tex != Tex::Clamp;
  s.colorKey = k.key;
  s.zTest = k.zTest;
  return s;
}

// Pixels and depths after a draw.
using Drawn = std::pair<std::vector<uint16_t>, std::vector<uint16_t>>;

// Depth rows for `rows` of a frame `width` pixels wide: each pixel the row's depth at that column
// (from the row start at column 0) plus jitter().
template <class Jitter>
void depths_near_rows(std::vector<uint16_t>& zbuf, int width, const plat::d3d::SpanPlanes& p,
                      const plat::d3d::SpanRows& rows, Jitter jitter) {
  for (int row = 0; row < rows.n; ++row) {
    const plat::d3d::RowStart start = plat::d3d::row_start(p, rows.y + row, 0);
    for (int x = 0; x < width; ++x) {
      const int64_t here = (start.z + x * p.dz) >> 16;
      zbuf[static_cast<size_t>(rows.y + row) * static_cast<size_t>(width) + static_cast<size_t>(x)] =
          static_cast<uint16_t>(std::clamp<int64_t>(here + jitter(), 0, 65535));
    }
  }
}

// The rows drawn by the shader of `isa` into copies of dst and zbuf.
inline Drawn draw_copies(SpanIsa isa, const plat::d3d::SpanSetup& ss, bool rgb565, const plat::d3d::RasterTarget& t,
                         const plat::d3d::SpanPlanes& p, const plat::d3d::SpanRows& rows,
                         const std::vector<uint16_t>& dst, const std::vector<uint16_t>& zbuf) {
  Drawn out{dst, zbuf};
  plat::d3d::RasterTarget into = t;
  into.pixels = reinterpret_cast<uint8_t*>(out.first.data());
  into.z = out.second.data();
  plat::d3d::select_span(ss.state, rgb565, isa)(ss, into, p, rows);
  return out;
}

// Each of `sets` draws the same pixels and depths as the scalar reference.
inline void expect_sets_match_scalar(const std::vector<SpanIsa>& sets, const plat::d3d::SpanSetup& ss, bool rgb565,
                                     const plat::d3d::RasterTarget& t, const plat::d3d::SpanPlanes& p,
                                     const plat::d3d::SpanRows& rows, const std::vector<uint16_t>& dst,
                                     const std::vector<uint16_t>& zbuf) {
  const Drawn expect = draw_copies(SpanIsa::Scalar, ss, rgb565, t, p, rows, dst, zbuf);
  for (SpanIsa isa : sets) {
    SCOPED_TRACE(isa == SpanIsa::Avx2 ? "avx2" : "vector");
    const Drawn got = draw_copies(isa, ss, rgb565, t, p, rows, dst, zbuf);
    ASSERT_EQ(got.first, expect.first);
    ASSERT_EQ(got.second, expect.second);
  }
}

// Colour planes beyond 0..255 at either end, clamped per pixel; steps small enough for rows of
// over a thousand pixels to stay inside 32 bits.
template <class Rnd>
void random_colour_planes(plat::d3d::SpanPlanes& p, Rnd&& rnd) {
  for (int c = 0; c < 4; ++c) {
    p.c[c] = static_cast<int32_t>(rnd(400 << 16)) - (70 << 16);
    p.dc[c] = static_cast<int32_t>(rnd(1 << 17)) - (1 << 16);
    p.cDown[c] = static_cast<int32_t>(rnd(40 << 16)) - (20 << 16);
  }
}

// Random planes for a long row: one colour or Gouraud, texture co-ordinates within ±2^(uvBits−1)
// in 16.16 texels stepping by the given texels a pixel and a row, depths near the middle.
template <class Rnd, class Rng>
plat::d3d::SpanPlanes random_long_row_planes(bool gouraud, int frameW, int uvBits, double du, double dv, double uDown,
                                             double vDown, Rnd&& rnd, Rng& rng) {
  plat::d3d::SpanPlanes p;
  p.gouraud = gouraud;
  p.colour = rnd(2) == 0 ? 0xFFFFFFFFu : static_cast<uint32_t>(rng());
  p.x0 = rnd(frameW);
  p.y0 = rnd(16);
  auto fixed = [](double texels) { return static_cast<int64_t>(texels * 65536.0); };
  p.u = static_cast<int64_t>(rnd(1u << uvBits)) - (int64_t{1} << (uvBits - 1));
  p.v = static_cast<int64_t>(rnd(1u << uvBits)) - (int64_t{1} << (uvBits - 1));
  p.du = fixed(du);
  p.dv = fixed(dv);
  p.uDown = fixed(uDown);
  p.vDown = fixed(vDown) + rnd(64);
  random_colour_planes(p, rnd);
  p.z = static_cast<int64_t>(rnd(65536)) << 16 | rnd(65536);
  p.dz = static_cast<int64_t>(rnd(1 << 12)) - (1 << 11);
  p.zDown = static_cast<int64_t>(rnd(1 << 16)) - (1 << 15);
  return p;
}

// Long rows against the scalar reference: `rowCount` rows in a frame `frameW` wide with a clip a
// little inside it, the first the shortest long row, the second about a thousand pixels, the sixth
// a short one and the rest 16..16 + middle pixels, at odd columns; random pixels, depths near the
// rows' own.
template <class Rnd, class Rng>
void expect_long_rows_match_scalar(const std::vector<SpanIsa>& sets, const plat::d3d::SpanSetup& ss, bool rgb565,
                                   const plat::d3d::SpanPlanes& p, int frameW, int rowCount, uint32_t middle, Rnd&& rnd,
                                   Rng& rng) {
  plat::d3d::RasterTarget t;
  t.pitch = frameW * 2;
  t.zPitch = frameW;
  t.clipLeft = static_cast<int32_t>(rnd(40));
  t.clipRight = frameW - static_cast<int32_t>(rnd(40));
  std::vector<int32_t> xl(static_cast<size_t>(rowCount)), xr(static_cast<size_t>(rowCount));
  for (int row = 0; row < rowCount; ++row) {
    const int room = t.clipRight - t.clipLeft;
    const int count = row == 0   ? 16 + static_cast<int>(rnd(3))
                      : row == 1 ? std::min(room, 1000 + static_cast<int>(rnd(101)))
                      : row == 5 ? 1 + static_cast<int>(rnd(15))
                                 : std::min(room, 16 + static_cast<int>(rnd(middle)));
    xl[row] = t.clipLeft + static_cast<int32_t>(rnd(static_cast<uint32_t>(room - count + 1)));
    xr[row] = xl[row] + count - 1;
  }
  const plat::d3d::SpanRows rows{p.y0 + rnd(16), rowCount, xl.data(), xr.data()};
  t.clipBottom = static_cast<int32_t>(rows.y) + rowCount;
  const size_t frame = static_cast<size_t>(frameW) * static_cast<size_t>(t.clipBottom);
  std::vector<uint16_t> dst(frame), zbuf(frame);
  for (auto& px : dst) px = static_cast<uint16_t>(rng());
  depths_near_rows(zbuf, frameW, p, rows, [&] { return static_cast<int64_t>(rnd(5)) - 2; });
  expect_sets_match_scalar(sets, ss, rgb565, t, p, rows, dst, zbuf);
}

}  // namespace d3dtest
