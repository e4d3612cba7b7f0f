#include "platform/d3d/raster_tile.h"

#include <algorithm>

namespace plat::d3d {
namespace {

using namespace setup;

// Divisions of a by b > 0 rounded down and up.
constexpr int64_t floor_div(int64_t a, int64_t b) { return a / b - (a % b != 0 && a < 0); }
constexpr int64_t ceil_div(int64_t a, int64_t b) { return a / b + (a % b != 0 && a > 0); }

// The values a row that starts at column xs gives at column x > xs as the shaders step them, into
// `at`; true when the planes' own values at x (where a shader starts a row at x) are the same for
// every interpolant the pass reads, so that a row cut at x draws what the whole row draws there.
inline bool same_start(const RasterPass& pass, const SpanPlanes& f, int64_t y, int64_t xs, int64_t x, RowStart& at) {
  const RowStart a = row_start(f, y, xs), b = row_start(f, y, x);
  const int64_t k = x - xs;
  at.u = a.u + k * f.du;
  at.v = a.v + k * f.dv;
  at.z = a.z + k * f.dz;
  for (int c = 0; c < 4; ++c) at.c[c] = static_cast<int32_t>(a.c[c] + k * f.dc[c]);  // the 32-bit steps of a run
  const RasterState& s = pass.span.state;
  if (s.tex.texels && (at.u != b.u || at.v != b.v)) return false;
  if (s.zTest && pass.target.z && at.z != b.z) return false;
  if (f.gouraud)
    for (int c = 0; c < 4; ++c)
      if (at.c[c] != b.c[c]) return false;
  return true;
}

// Columns a..b of row y of a span that starts at column xs ≤ a, into the tile.
inline void draw_span_part(const RasterPass& tile, const SpanPlanes& f, int64_t y, int32_t xs, int32_t a, int32_t b) {
  RowStart at;
  if (a > xs && !same_start(tile, f, y, xs, a, at)) {
    select_span_run(tile.span.state, tile.target.rgb565)(tile.span, tile.target, f, at, y, a, b - a + 1);
    return;
  }
  tile.shader(tile.span, tile.target, f, SpanRows{y, 1, &a, &b});
}

// A perspective row's sub-spans as draw_perspective_row cuts them from the row's first column xl,
// those that reach into the tile's columns, each cut to them.
void draw_perspective_tile(const RasterPass& tile, const Planes& pl, const SpanPlanes& f, int64_t y, int32_t xl,
                           int32_t xr) {
  const int32_t cl = tile.target.clipLeft, cr = tile.target.clipRight - 1;
  walk_perspective_row(pl, f, y, xl, xr, cl, cr, [&](const SpanPlanes& g, int32_t x, int32_t last) {
    draw_span_part(tile, g, y, x, std::max(x, cl), std::min(last, cr));
  });
}

// The rows of one primitive inside a tile, a batch at a time: each row comes with the columns the
// whole primitive draws, is cut to the tile's and goes to the shader with its batch, or alone
// where its start differs.
class TileRows {
 public:
  TileRows(const RasterPass& tile, const TriangleSetup& s)
      : tile_(tile), s_(s), cl_(tile.target.clipLeft), cr_(tile.target.clipRight - 1) {}

  // Row y's columns xl..xr (none where xl > xr); rows come in order, one after the other.
  void add(int64_t y, int32_t xl, int32_t xr) {
    if (s_.pl.perspective) {
      if (xl <= xr) draw_perspective_tile(tile_, s_.pl, s_.f, y, xl, xr);
      return;
    }
    if (n_ == 0) y0_ = y;
    int32_t a = std::max(xl, cl_), b = std::min(xr, cr_);
    if (a <= b && a > xl && !unclamped()) {
      RowStart at;
      if (!same_start(tile_, s_.f, y, xl, a, at)) {
        const SpanRunFn run = select_span_run(tile_.span.state, tile_.target.rgb565);
        run(tile_.span, tile_.target, s_.f, at, y, a, b - a + 1);
        a = b + 1;  // drawn: the batch leaves the row out
      }
    }
    if (a <= b) {
      prefetch_row(tile_, y, a);
      any_ = true;
    }
    xl_[n_] = a;
    xr_[n_] = b;
    if (++n_ == kRowBatch) flush();
  }
  void flush() {
    if (any_) tile_.shader(tile_.span, tile_.target, s_.f, SpanRows{y0_, n_, xl_, xr_});
    n_ = 0;
    any_ = false;
  }

 private:
  // Whether the planes stay inside their limits over the triangle's box of rows and columns, so
  // that a row cut anywhere starts with the values the whole row steps to there: they are linear,
  // so the box's corners tell. Asked once, at the first row that starts left of the tile.
  bool unclamped() {
    if (unclamped_ < 0) {
      const PlanesSet set{s_.pl.textured, s_.pl.depth};
      unclamped_ = 1;
      for (const int64_t y : {s_.rowFirst, s_.rowLast})
        for (const int64_t x : {s_.box.xLo, s_.box.xHi})
          if (!unclamped_at(s_.f, set, y, x)) unclamped_ = 0;
    }
    return unclamped_ != 0;
  }

  const RasterPass& tile_;
  const TriangleSetup& s_;
  const int32_t cl_, cr_;
  int64_t y0_ = 0;
  int n_ = 0;
  bool any_ = false;
  int unclamped_ = -1;  // not asked yet
  int32_t xl_[kRowBatch], xr_[kRowBatch];
};

// The rows first..last of a tiny triangle: its columns from the centres of its box inside the
// pass's clip, as fill_tiny finds them.
void tiny_tile_rows(const RasterPass& pass, const TriangleSetup& s, int64_t first, int64_t last, TileRows& out) {
  const RasterTarget& t = pass.target;
  const int64_t xLo = std::max<int64_t>(s.box.xLo, t.clipLeft), xHi = std::min<int64_t>(s.box.xHi, t.clipRight - 1);
  const int m = static_cast<int>(last - first + 1), w = static_cast<int>(xHi - xLo + 1);
  int32_t at[3], down[3], across[3];
  for (int i = 0; i < 3; ++i) {
    at[i] = static_cast<int32_t>(s.e.A[i] * 16 * xLo + s.e.B[i] * 16 * first + s.e.C[i]);
    down[i] = static_cast<int32_t>(16 * s.e.B[i]);
    across[i] = static_cast<int32_t>(16 * s.e.A[i]);
  }
  uint32_t cols[kTinyBox];
  tiny_columns(at, across, down, w, m, cols);
  for (int i = 0; i < m; ++i)
    out.add(first + i, static_cast<int32_t>(xLo + __builtin_ctz(cols[i] | 1u << kTinyBox)),
            static_cast<int32_t>(xLo + 31 - __builtin_clz(cols[i] | 1u)));
}

// The rows first..last of a triangle walked along its edges against the pass's clip.
template <bool kClip>
void walk_tile_rows(const RasterPass& pass, const TriangleSetup& s, int64_t first, int64_t last, TileRows& out) {
  const RasterTarget& t = pass.target;
  RowWalk rows(s.e, t, false, first);
  int32_t xl[kRowBatch], xr[kRowBatch];
  for (int64_t y = first; y <= last;) {
    const int m = static_cast<int>(std::min<int64_t>(kRowBatch, last - y + 1));
    rows.walk<kClip, false>(m, xl, xr);
    for (int i = 0; i < m; ++i) out.add(y + i, xl[i], xr[i]);
    y += m;
  }
}

// Narrows rows first..last to those where every edge lets some column cl..cr hold a pixel centre:
// rows outside them hold none of the tile's, so a tile that the triangle's box only partly covers
// walks neither the rows above or below the triangle's part nor any row at all where that part is
// empty. Edge i at row y is largest at the column its A favours; the rows where that stays ≥ 0 are
// a half-line (B ≠ 0), all rows or none (B = 0).
bool edge_rows(const Edges& e, int64_t cl, int64_t cr, int64_t& first, int64_t& last) {
  for (int i = 0; i < 3; ++i) {
    const int64_t k = 16 * e.A[i] * (e.A[i] > 0 ? cr : cl) + e.C[i], b = 16 * e.B[i];  // E = k + b·y
    if (b == 0) {
      if (k < 0) return false;
    } else if (b > 0) {
      first = std::max(first, ceil_div(-k, b));
    } else {
      last = std::min(last, floor_div(k, -b));
    }
  }
  return first <= last;
}

}  // namespace

RasterPass tile_pass(const RasterPass& pass, const TileRect& tile) {
  RasterPass p = pass;
  RasterTarget& t = p.target;
  t.clipLeft = std::max(t.clipLeft, tile.left);
  t.clipTop = std::max(t.clipTop, tile.top);
  t.clipRight = std::max(t.clipLeft, std::min(t.clipRight, tile.right));
  t.clipBottom = std::max(t.clipTop, std::min(t.clipBottom, tile.bottom));
  return p;
}

bool setup_triangle(const RasterPass& pass, const RVertex& v0, const RVertex& v1, const RVertex& v2, int cull,
                    TriangleSetup& out) {
  const Tri v{{&v0, &v1, &v2}};
  const RasterTarget& t = pass.target;
  if (!snap_and_cull(v, cull, out.p)) return false;
  out.box = pixel_box(out.p);
  out.reach = bounding_reach(out.box, t);
  if (out.reach == Reach::None) return false;
  out.e = setup_edges(out.p);
  if (!row_range(out.e, t, out.rowFirst, out.rowLast)) return false;
  out.tiny = out.box.xHi - out.box.xLo < kTinyBox && out.box.yHi - out.box.yLo < kTinyBox;
  if (!out.tiny) set_inverses(out.e);
  const bool depth = pass.span.state.zTest && t.z;
  out.pl = setup_planes(pass.span.state, depth, v, out.p);
  out.f = fixed_planes(out.pl, vertex_argb(v[0]), floor16(out.p.x[0]), out.rowFirst);
  return true;
}

void draw_triangle_tile(const RasterPass& pass, const RasterPass& tile, const TriangleSetup& s) {
  const RasterTarget& c = tile.target;
  int64_t first = std::max<int64_t>(s.rowFirst, c.clipTop), last = std::min<int64_t>(s.rowLast, c.clipBottom - 1);
  if (first > last || s.box.xHi < c.clipLeft || s.box.xLo >= c.clipRight) return;
  const bool part =
      s.box.xLo < c.clipLeft || s.box.xHi >= c.clipRight || s.box.yLo < c.clipTop || s.box.yHi >= c.clipBottom;
  if (part && !edge_rows(s.e, std::max<int64_t>(s.box.xLo, c.clipLeft), std::min<int64_t>(s.box.xHi, c.clipRight - 1),
                         first, last))
    return;
  TileRows rows(tile, s);
  if (s.tiny)
    tiny_tile_rows(pass, s, first, last, rows);
  else if (s.reach == Reach::Inside)
    walk_tile_rows<false>(pass, s, first, last, rows);
  else
    walk_tile_rows<true>(pass, s, first, last, rows);
  rows.flush();
}

void setup_quad(const RasterPass& pass, const RVertex& v0, const RVertex& v1, const RVertex& v2, const RVertex& v3,
                int cull, QuadSetup& out) {
  out.form = setup_rectangle(pass, v0, v1, v2, v3, cull, out.rect);
  if (out.form != RectForm::Other) return;
  out.draws[0] = setup_triangle(pass, v0, v1, v2, cull, out.tri[0]);
  out.draws[1] = setup_triangle(pass, v2, v1, v3, cull, out.tri[1]);
}

void draw_quad_tile(const RasterPass& pass, const RasterPass& tile, const QuadSetup& s) {
  if (s.form == RectForm::Other) {
    for (int k = 0; k < 2; ++k)
      if (s.draws[k]) draw_triangle_tile(pass, tile, s.tri[k]);
    return;
  }
  if (s.form != RectForm::Rows) return;
  // The plane stays inside its limits at the rectangle's corners, so anywhere inside it: a row
  // cut at the tile starts with the values the whole row has there.
  const RasterTarget& c = tile.target;
  const int64_t first = std::max<int64_t>(s.rect.first, c.clipTop),
                last = std::min<int64_t>(s.rect.last, c.clipBottom - 1);
  const auto left = static_cast<int32_t>(std::max<int64_t>(s.rect.left, c.clipLeft));
  const auto right = static_cast<int32_t>(std::min<int64_t>(s.rect.right, c.clipRight - 1));
  if (first > last || left > right) return;
  int32_t xl[kRowBatch], xr[kRowBatch];
  for (int64_t y = first; y <= last; y += kRowBatch) {
    const int m = static_cast<int>(std::min<int64_t>(kRowBatch, last - y + 1));
    for (int i = 0; i < m; ++i) {
      xl[i] = left;
      xr[i] = right;
      prefetch_row(tile, y + i, left);
    }
    tile.shader(tile.span, c, s.rect.f, SpanRows{y, m, xl, xr});
  }
}

void draw_line_tile(const RasterPass& tile, const RVertex& v0, const RVertex& v1) {
  if (tile.target.clipLeft < tile.target.clipRight && tile.target.clipTop < tile.target.clipBottom)
    draw_line(tile, v0, v1);
}

}  // namespace plat::d3d
