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

}  // namespace d3dtest
