#include "platform/d3d/raster.h"

#include <algorithm>
#include <cmath>

#include "platform/d3d/raster_setup.h"
#include "platform/d3d/raster_span.h"
#include "platform/d3d/snap.h"

namespace plat::d3d {
namespace {

using namespace setup;

// The rows of one triangle, a batch at a time: the planes are set up while the first batch's
// lines are fetched.
template <bool kClip>
void fill_rows(const RasterPass& pass, const Tri& v, const Snapped& p, const Edges& e, int64_t rowFirst,
               int64_t rowLast) {
  const RasterTarget& t = pass.target;
  const bool depth = pass.span.state.zTest && t.z;
  RowWalk rows(e, t, depth, rowFirst);
  int32_t xl[kRowBatch], xr[kRowBatch];
  bool filled;
  int m = walk_rows<kClip>(rows, rowFirst, rowLast, xl, xr, filled);
  // A sliver whose rows (all in the first batch) hold no pixel centre needs no planes.
  if (!filled && rowLast - rowFirst < kRowBatch) return;
  const Planes pl = setup_planes(pass.span.state, depth, v, p);
  const SpanPlanes f = fixed_planes(pl, vertex_argb(v[0]), floor16(p.x[0]), rowFirst);
  for (int64_t y = rowFirst; m > 0; y += m, m = walk_rows<kClip>(rows, y, rowLast, xl, xr, filled)) {
    if (!pl.perspective) {
      pass.shader(pass.span, t, f, SpanRows{y, m, xl, xr});
      continue;
    }
    for (int i = 0; i < m; ++i)
      if (xl[i] <= xr[i]) draw_perspective_row(pass, pl, f, y + i, xl[i], xr[i]);
  }
}

// The rows first..last of a tiny triangle, whose columns lie in xLo..xHi (cut to the clip). Each
// row's columns are those centres of the box where all three edge functions are >= 0, the very
// test RowWalk answers by division: a centre outside the box lies outside the triangle, and a
// horizontal edge holds every centre of the rows row_range leaves, so testing it too changes
// nothing.
void fill_tiny(const RasterPass& pass, const Tri& v, const Snapped& p, const Edges& e, int64_t first, int64_t last,
               int64_t xLo, int64_t xHi) {
  const RasterTarget& t = pass.target;
  const int m = static_cast<int>(last - first + 1), w = static_cast<int>(xHi - xLo + 1);
  int32_t at[3], down[3], across[3];
  for (int i = 0; i < 3; ++i) {
    at[i] = static_cast<int32_t>(e.A[i] * 16 * xLo + e.B[i] * 16 * first + e.C[i]);
    down[i] = static_cast<int32_t>(16 * e.B[i]);
    across[i] = static_cast<int32_t>(16 * e.A[i]);
  }
  uint32_t cols[kTinyBox];
  tiny_columns(at, across, down, w, m, cols);
  int32_t xl[kTinyBox], xr[kTinyBox];
  uint32_t any = 0;
  for (int i = 0; i < m; ++i) {
    // No column: xl = xLo + kTinyBox > xr = xLo.
    xl[i] = static_cast<int32_t>(xLo + __builtin_ctz(cols[i] | 1u << kTinyBox));
    xr[i] = static_cast<int32_t>(xLo + 31 - __builtin_clz(cols[i] | 1u));
    if (cols[i]) prefetch_row(pass, first + i, xl[i]);
    any |= cols[i];
  }
  if (!any) return;
  const Planes pl = setup_planes(pass.span.state, pass.span.state.zTest && t.z, v, p);
  const SpanPlanes f = fixed_planes(pl, vertex_argb(v[0]), floor16(p.x[0]), first);
  if (!pl.perspective) {
    pass.shader(pass.span, t, f, SpanRows{first, m, xl, xr});
    return;
  }
  for (int i = 0; i < m; ++i)
    if (xl[i] <= xr[i]) draw_perspective_row(pass, pl, f, first + i, xl[i], xr[i]);
}

// One triangle inside the guard band: snapped and culled, then drawn row by row. A triangle whose
// bounding box holds no pixel centre inside the clip (most faces of a distant model) is dropped
// before its edges are set up; a tiny one takes its columns from its box's centres. Rows are cut
// to the clip once; columns only where the triangle reaches past its left or right edge.
void fill_triangle(const RasterPass& pass, const Tri& v, int cull) {
  Snapped p;
  if (!snap_and_cull(v, cull, p)) return;
  const Box box = pixel_box(p);
  const Reach reach = bounding_reach(box, pass.target);
  if (reach == Reach::None) return;
  Edges e = setup_edges(p);
  int64_t rowFirst, rowLast;
  if (!row_range(e, pass.target, rowFirst, rowLast)) return;
  if (box.xHi - box.xLo < kTinyBox && box.yHi - box.yLo < kTinyBox) {
    const RasterTarget& t = pass.target;
    fill_tiny(pass, v, p, e, rowFirst, rowLast, std::max<int64_t>(box.xLo, t.clipLeft),
              std::min<int64_t>(box.xHi, t.clipRight - 1));
    return;
  }
  set_inverses(e);
  if (reach == Reach::Inside)
    fill_rows<false>(pass, v, p, e, rowFirst, rowLast);
  else
    fill_rows<true>(pass, v, p, e, rowFirst, rowLast);
}

// A strip's quad drawn as whole rows where it is one rectangle with one plane (setup_rectangle);
// false, having drawn nothing, for any other quad.
bool fill_rectangle(const RasterPass& pass, const RVertex& q0, const RVertex& q1, const RVertex& q2, const RVertex& q3,
                    int cull) {
  RectangleSetup r;
  const RectForm form = setup_rectangle(pass, q0, q1, q2, q3, cull, r);
  if (form != RectForm::Rows) return form == RectForm::Empty;
  int32_t xl[kRowBatch], xr[kRowBatch];
  for (int64_t y = r.first; y <= r.last; y += kRowBatch) {
    const int m = static_cast<int>(std::min<int64_t>(kRowBatch, r.last - y + 1));
    for (int i = 0; i < m; ++i) {
      xl[i] = static_cast<int32_t>(r.left);
      xr[i] = static_cast<int32_t>(r.right);
      prefetch_row(pass, y + i, r.left);
    }
    pass.shader(pass.span, pass.target, r.f, SpanRows{y, m, xl, xr});
  }
  return true;
}

// The planes of one line pixel that do not step: the colour of c, depth and texture co-ordinates
// of p, anchored at (x, y).
inline SpanPlanes line_planes(const RasterState& s, const RVertex& c, const RVertex& p, int64_t x, int64_t y) {
  SpanPlanes pp;
  pp.x0 = x;
  pp.y0 = y;
  pp.colour = vertex_argb(c);
  pp.z = to_fixed(std::clamp(static_cast<double>(p.z), 0.0, 1.0) * 65535.0, 1e6);
  if (s.tex.texels) {
    pp.u = to_fixed(p.u * static_cast<double>(s.tex.width), kTexLimit);
    pp.v = to_fixed(p.v * static_cast<double>(s.tex.height), kTexLimit);
  }
  return pp;
}

// Whether every pixel of a line from v0 to v1 takes the same values the shader reads: each
// interpolant that is read has equal ends, so lerp_vertex gives it the same value anywhere along
// the line (texture co-ordinates also need equal rhw, which they are divided by).
inline bool line_values_constant(const RasterPass& pass, const RVertex& v0, const RVertex& v1) {
  const RasterState& s = pass.span.state;
  const bool colour = s.flat || (v0.a == v1.a && v0.r == v1.r && v0.g == v1.g && v0.b == v1.b);
  const bool depth = !(s.zTest && pass.target.z) || v0.z == v1.z;
  const bool texture = !s.tex.texels || (v0.u == v1.u && v0.v == v1.v && v0.rhw == v1.rhw);
  return colour && depth && texture;
}

// The pixels of a line gathered into runs of rows, each run drawn with one shader call: row k of
// a run lies at y0 + k·dir and holds the columns xl[k]..xr[k]. A pixel extends the run when it
// lies next to the run's last row's columns on that row, or alone on the row after it; any other
// (a pixel drawn twice, a gap) starts a new run, so each run's pixels are distinct and the runs
// keep the line's order.
class LineRuns {
 public:
  LineRuns(const RasterPass& pass, const SpanPlanes& planes, int dir) : pass_(pass), planes_(planes), dir_(dir) {}

  void add(int32_t x, int64_t y) {
    if (n_ > 0) {
      const int k = n_ - 1;
      if (y == y0_ + int64_t{k} * dir_) {
        if (x == xr_[k] + 1) {
          xr_[k] = x;
          return;
        }
        if (x == xl_[k] - 1) {
          xl_[k] = x;
          return;
        }
      } else if (y == y0_ + int64_t{n_} * dir_ && n_ < kRows) {
        xl_[n_] = xr_[n_] = x;
        ++n_;
        return;
      }
      flush();
    }
    y0_ = y;
    xl_[0] = xr_[0] = x;
    n_ = 1;
  }

  void flush() {
    if (n_ == 0) return;
    int64_t top = y0_;
    if (dir_ < 0) {  // the shader takes rows downwards
      std::reverse(xl_, xl_ + n_);
      std::reverse(xr_, xr_ + n_);
      top = y0_ - (n_ - 1);
    }
    for (int k = 0; k < n_; ++k) prefetch_row(pass_, top + k, xl_[k]);
    pass_.shader(pass_.span, pass_.target, planes_, SpanRows{top, n_, xl_, xr_});
    n_ = 0;
  }

 private:
  static constexpr int kRows = 64;
  const RasterPass& pass_;
  const SpanPlanes& planes_;
  const int dir_;
  int64_t y0_ = 0;
  int n_ = 0;
  int32_t xl_[kRows], xr_[kRows];
};

}  // namespace

uint16_t pack_colour(D3DCOLOR argb, bool rgb565) {
  uint32_t r = (argb >> 16) & 255, g = (argb >> 8) & 255, b = argb & 255;
  if (rgb565) return static_cast<uint16_t>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
  return static_cast<uint16_t>(((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3));
}

RasterPass prepare_raster(const RasterTarget& t, const RasterState& s) {
  RasterPass p;
  p.target = t;
  p.span = make_span_setup(s);
  p.shader = select_span(s, t.rgb565);
  return p;
}

void draw_triangle(const RasterPass& pass, const RVertex& v0, const RVertex& v1, const RVertex& v2, int cull) {
  const RasterTarget& t = pass.target;
  if (!t.pixels || t.clipLeft >= t.clipRight || t.clipTop >= t.clipBottom) return;
  if (!finite_vertex(v0) || !finite_vertex(v1) || !finite_vertex(v2)) return;
  auto near = [](const RVertex& v) { return std::fabs(v.x) <= kGuard && std::fabs(v.y) <= kGuard; };
  if (near(v0) && near(v1) && near(v2)) {
    fill_triangle(pass, Tri{{&v0, &v1, &v2}}, cull);
    return;
  }
  // Far outside: clip to the guard band, keeping the winding, and draw the polygon as a fan.
  RVertex a[9], b[9];
  int n = 3;
  a[0] = v0;
  a[1] = v1;
  a[2] = v2;
  n = clip_side(a, n, b, true, 1.0f, kGuard);
  n = clip_side(b, n, a, true, -1.0f, kGuard);
  n = clip_side(a, n, b, false, 1.0f, kGuard);
  n = clip_side(b, n, a, false, -1.0f, kGuard);
  for (int i = 1; i + 1 < n; ++i) {
    fill_triangle(pass, Tri{{&a[0], &a[i], &a[i + 1]}}, cull);
  }
}

void draw_quad(const RasterPass& pass, const RVertex& v0, const RVertex& v1, const RVertex& v2, const RVertex& v3,
               int cull) {
  if (drawable(pass.target) && inside_guard(v0) && inside_guard(v1) && inside_guard(v2) && inside_guard(v3) &&
      fill_rectangle(pass, v0, v1, v2, v3, cull))
    return;
  draw_triangle(pass, v0, v1, v2, cull);
  draw_triangle(pass, v2, v1, v3, cull);
}

namespace {

// Calls visit(i, steps, x, y) for step i of the `steps` steps of the line from v0 to v1 whose pixel
// (x, y) lies inside the clip, in the line's order.
template <class Visit>
inline void walk_line(const RasterTarget& t, const RVertex& v0, const RVertex& v1, Visit visit) {
  const double dx = static_cast<double>(v1.x) - v0.x, dy = static_cast<double>(v1.y) - v0.y;
  const double len = std::max(std::fabs(dx), std::fabs(dy));
  if (len < 0.5 || len > 1e5) return;
  const int steps = static_cast<int>(std::lround(len));
  for (int i = 0; i < steps; ++i) {
    const int64_t px = round_half_away(static_cast<double>(v0.x) + dx * i / steps);
    const int64_t py = round_half_away(static_cast<double>(v0.y) + dy * i / steps);
    if (px < t.clipLeft || px >= t.clipRight || py < t.clipTop || py >= t.clipBottom) continue;
    visit(i, steps, px, py);
  }
}

}  // namespace

void draw_line_pixels(const RasterPass& pass, const RVertex& v0, const RVertex& v1) {
  const RasterTarget& t = pass.target;
  const RasterState& s = pass.span.state;
  if (!t.pixels || !finite_vertex(v0) || !finite_vertex(v1)) return;
  walk_line(t, v0, v1, [&](int i, int steps, int64_t px, int64_t py) {
    const RVertex p = lerp_vertex(v0, v1, static_cast<float>(i) / static_cast<float>(steps));
    const SpanPlanes pp = line_planes(s, s.flat ? v0 : p, p, px, py);
    const auto x = static_cast<int32_t>(px);
    pass.shader(pass.span, t, pp, SpanRows{py, 1, &x, &x});
  });
}

void draw_line(const RasterPass& pass, const RVertex& v0, const RVertex& v1) {
  const RasterTarget& t = pass.target;
  const RasterState& s = pass.span.state;
  if (!t.pixels || !finite_vertex(v0) || !finite_vertex(v1)) return;
  if (!line_values_constant(pass, v0, v1)) {
    draw_line_pixels(pass, v0, v1);
    return;
  }
  // Every pixel takes the values of the first: one set of planes that does not step.
  const RVertex p = lerp_vertex(v0, v1, 0.0f);
  const SpanPlanes pp = line_planes(s, s.flat ? v0 : p, p, 0, 0);
  LineRuns runs(pass, pp, v1.y < v0.y ? -1 : 1);
  walk_line(t, v0, v1, [&](int, int, int64_t px, int64_t py) { runs.add(static_cast<int32_t>(px), py); });
  runs.flush();
}

}  // namespace plat::d3d
