// The set-up of the rasteriser's primitives (internal to raster*.cpp): positions snapped to 1/16
// pixel, the edges and the row walk that give each row's columns, the attribute planes in fixed
// point, and the checks the shortcuts for tiny triangles and screen rectangles rest on. A primitive
// is drawn whole (raster.cpp) or a tile at a time (raster_tile.cpp) from the very same set-up.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "platform/d3d/raster_span.h"
#include "platform/d3d/snap.h"

namespace plat::d3d::setup {

constexpr float kGuard = 16384.0f;  // larger positions are clipped geometrically first

// Whole pixels of a 1/16-pixel position, rounded down or up (an arithmetic shift rounds down).
constexpr int64_t floor16(int64_t a) { return a >> 4; }
constexpr int64_t ceil16(int64_t a) { return (a + 15) >> 4; }

// ceil(a / b) for b > 0 from a floating estimate (inv = 1 / b), corrected to the exact value by
// its remainder, which `rem` receives: q·b − a, 0 ≤ rem < b. The truncated estimate mostly lies
// one below, so that step is taken without a branch; the loops are for the rare rest.
inline int64_t ceil_div_est(int64_t a, int64_t b, double inv, int64_t& rem) {
  int64_t q = static_cast<int64_t>(static_cast<double>(a) * inv);
  int64_t r = q * b - a;
  const int64_t below = r < 0;
  q += below;
  r += b & -below;
  for (; r < 0; r += b) ++q;
  for (; r >= b; r -= b) --q;
  rem = r;
  return q;
}

inline bool finite_vertex(const RVertex& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) && std::isfinite(v.rhw) && std::isfinite(v.u) &&
         std::isfinite(v.v);
}

inline RVertex lerp_vertex(const RVertex& a, const RVertex& b, float t) {
  // Texture co-ordinates follow the perspective (through rhw); the rest is linear on screen.
  RVertex o;
  o.x = a.x + (b.x - a.x) * t;
  o.y = a.y + (b.y - a.y) * t;
  o.z = a.z + (b.z - a.z) * t;
  o.rhw = a.rhw + (b.rhw - a.rhw) * t;
  o.a = a.a + (b.a - a.a) * t;
  o.r = a.r + (b.r - a.r) * t;
  o.g = a.g + (b.g - a.g) * t;
  o.b = a.b + (b.b - a.b) * t;
  if (o.rhw != 0.0f) {
    o.u = (a.u * a.rhw + (b.u * b.rhw - a.u * a.rhw) * t) / o.rhw;
    o.v = (a.v * a.rhw + (b.v * b.rhw - a.v * a.rhw) * t) / o.rhw;
  } else {
    o.u = a.u + (b.u - a.u) * t;
    o.v = a.v + (b.v - a.v) * t;
  }
  return o;
}

// Clips a polygon against one side of the guard band: keep where sign × coordinate ≤ limit.
inline int clip_side(const RVertex* in, int n, RVertex* out, bool useX, float sign, float limit) {
  int m = 0;
  for (int i = 0; i < n; ++i) {
    const RVertex& a = in[i];
    const RVertex& b = in[(i + 1) % n];
    float da = sign * (useX ? a.x : a.y) - limit;
    float db = sign * (useX ? b.x : b.y) - limit;
    if (da <= 0) out[m++] = a;
    if ((da <= 0) != (db <= 0)) out[m++] = lerp_vertex(a, b, da / (da - db));
  }
  return m;
}

// The three vertices of a triangle, taken where they lie (a quad's two triangles share two).
struct Tri {
  const RVertex* v[3];
  const RVertex& operator[](int i) const { return *v[i]; }
};

// Vertex positions snapped to 1/16 pixel, in the caller's order.
struct Snapped {
  int64_t x[3], y[3];
  bool clockwise;  // on the screen, where y grows downwards
};

// Of snapped positions: false when the triangle has no area or its winding is culled.
inline bool cull_snapped(int cull, Snapped& p) {
  const int64_t area = snapped_area(p.x[0], p.y[0], p.x[1], p.y[1], p.x[2], p.y[2]);
  if (area_culled(area, cull)) return false;
  p.clockwise = area > 0;
  return true;
}

// Snaps the positions; false when the snapped triangle has no area or its winding is culled.
inline bool snap_and_cull(const Tri& v, int cull, Snapped& p) {
  for (int i = 0; i < 3; ++i) {
    p.x[i] = snap16(v[i].x);
    p.y[i] = snap16(v[i].y);
  }
  return cull_snapped(cull, p);
}

// The edges of the triangle taken clockwise, as E(x, y) = A·x + B·y + C over 1/16-pixel
// positions: a pixel centre is drawn where all three are ≥ 0. Integers throughout, so shared
// edges split their pixels exactly.
struct Edges {
  int64_t A[3], B[3], C[3];
  double inv[3];             // about 1 / (16 |A|): the estimate that ceil_div_est corrects
  int64_t yTop[3], yEnd[3];  // each edge's upper and lower end, 1/16 pixel
  int64_t yMin, yMax;        // 1/16 pixel
  bool openBottom = false;   // a horizontal bottom edge: the row on it is not drawn
};

inline Edges setup_edges(const Snapped& p) {
  int order[3] = {0, 1, 2};
  if (!p.clockwise) std::swap(order[1], order[2]);
  int64_t ex[3], ey[3];
  for (int i = 0; i < 3; ++i) {
    ex[i] = p.x[order[i]];
    ey[i] = p.y[order[i]];
  }
  Edges e;
  for (int i = 0; i < 3; ++i) {
    int j = (i + 1) % 3;
    e.A[i] = ey[i] - ey[j];
    e.B[i] = ex[j] - ex[i];
    e.C[i] = -(e.A[i] * ex[i] + e.B[i] * ey[i]);
    bool top = e.A[i] == 0 && e.B[i] > 0;
    bool left = e.A[i] > 0;
    if (!top && !left) e.C[i] -= 1;  // other edges own no pixel centre lying on them
    e.yTop[i] = std::min(ey[i], ey[j]);
    e.yEnd[i] = std::max(ey[i], ey[j]);
    if (e.A[i] == 0 && e.B[i] < 0 && (ey[i] & 15) == 0) e.openBottom = true;
  }
  e.yMin = std::min({ey[0], ey[1], ey[2]});
  e.yMax = std::max({ey[0], ey[1], ey[2]});
  return e;
}

// The estimates RowWalk divides by, which a tiny triangle does without. The three from one
// division: 1 / d_i = (product of the other two) / (product of all three), a few units in the last
// place off, which ceil_div_est corrects like any estimate.
inline void set_inverses(Edges& e) {
  double d[3];
  for (int i = 0; i < 3; ++i) d[i] = e.A[i] != 0 ? static_cast<double>(16 * (e.A[i] > 0 ? e.A[i] : -e.A[i])) : 1.0;
  const double d01 = d[0] * d[1], all = 1.0 / (d01 * d[2]);
  e.inv[0] = e.A[0] != 0 ? d[1] * d[2] * all : 0.0;
  e.inv[1] = e.A[1] != 0 ? d[0] * d[2] * all : 0.0;
  e.inv[2] = e.A[2] != 0 ? d01 * all : 0.0;
}

// Rows first..last that may hold pixel centres of the triangle inside the clip; false when none.
inline bool row_range(const Edges& e, const RasterTarget& t, int64_t& first, int64_t& last) {
  first = std::max<int64_t>(ceil16(e.yMin), t.clipTop);
  last = std::min<int64_t>(floor16(e.yMax) - e.openBottom, t.clipBottom - 1);
  return first <= last;
}

// Columns xl..xr of each row whose centres lie inside all three edges and the clip, walked row by
// row. Edge i bounds row y on one side at ceil(n / D) with n = −(16·B·y + C) and D = 16·|A| (a
// left edge from below, a right edge, negated, from above). Each such bound is kept exactly as
// n = q·D − r with 0 ≤ r < D, so a row costs an add and a carry instead of a division.
//
// Each side of the triangle is one edge, or two that meet at a vertex; of two, the upper one alone
// bounds the rows above that vertex and the lower one those below it (the triangle is convex). On
// the row through the vertex both give the same bound: both lines pass through it and both edges
// of a side own their pixel centres alike (left edges do, right ones do not). So a row steps two
// bounds, one a side. Horizontal edges bound no column: they only end the rows (row_range).
class RowWalk {
 public:
  // depth: the depths of the rows are read, and requested with their pixels.
  RowWalk(const Edges& e, const RasterTarget& t, bool depth, int64_t y)
      : e_(e), t_(t), z_(depth ? t.z : nullptr), clipLeft_(t.clipLeft), clipRight_(t.clipRight - 1), y_(y) {
    int left[2], right[2], nl = 0, nr = 0;
    for (int i = 0; i < 3; ++i) {
      if (e.A[i] > 0) left[nl++] = i;
      if (e.A[i] < 0) right[nr++] = i;
    }
    side_[0].init(e, left, nl, y);
    side_[1].init(e, right, nr, y);
  }

  // The columns of the next m rows (a row without any has xl > xr), with the pixel (and depth)
  // where each row starts requested as soon as it is known; true when any row has a column. The
  // two bounds are stepped in locals, so that they stay in registers, through runs of rows up to
  // the next vertex where a side changes its edge. kClip: the triangle may reach past the clip's
  // left or right edge, so the columns are cut to it; a triangle whose columns lie inside it needs
  // no cut (the columns of a row without any then still lie next to the triangle's box). Without
  // kPrefetch no pixel is requested: a tile requests the first of its own columns instead.
  template <bool kClip, bool kPrefetch = true>
  bool walk(int m, int32_t* xl, int32_t* xr) {
    Bound l = side_[0].cur, r = side_[1].cur;
    int64_t widest = -1;  // the largest xr − xl
    int64_t at = y_ * t_.pitch, zAt = y_ * t_.zPitch;
    for (int i = 0; i < m;) {
      int run = m - i;
      for (const Side& s : side_)
        if (s.switchRow > y_ && s.switchRow - y_ < run) run = static_cast<int>(s.switchRow - y_);
      for (const int end = i + run; i < end; ++i) {
        const int64_t a = kClip ? std::max(clipLeft_, l.q) : l.q, b = kClip ? std::min(clipRight_, -r.q) : -r.q;
        xl[i] = static_cast<int32_t>(a);
        xr[i] = static_cast<int32_t>(b);
        widest = std::max(widest, b - a);
        if (kPrefetch) {
          __builtin_prefetch(t_.pixels + at + a * 2, 1);
          if (z_) __builtin_prefetch(z_ + zAt + a, 1);
        }
        at += t_.pitch;
        zAt += t_.zPitch;
        l.next();
        r.next();
      }
      y_ += run;
      if (y_ == side_[0].switchRow) l.start(e_, side_[0].lower, y_);
      if (y_ == side_[1].switchRow) r.start(e_, side_[1].lower, y_);
    }
    side_[0].cur = l;
    side_[1].cur = r;
    return widest >= 0;
  }

 private:
  struct Bound {
    int64_t q = 0, r = 0, D = 1;  // n = q·D − r
    int64_t dq = 0, dr = 0;       // a row adds dq·D + dr to n
    void start(const Edges& e, int i, int64_t y) {
      const int64_t n = -(e.B[i] * 16 * y + e.C[i]), step = -16 * e.B[i];
      D = 16 * (e.A[i] > 0 ? e.A[i] : -e.A[i]);
      q = ceil_div_est(n, D, e.inv[i], r);
      dq = -ceil_div_est(-step, D, e.inv[i], dr);  // floor(step / D) without a 64-bit division
    }
    void next() {
      q += dq;
      r -= dr;
      const int64_t borrow = r < 0;  // without a branch: the carries of a slope follow no pattern
      r += D & -borrow;
      q += borrow;
    }
  };
  struct Side {
    Bound cur;
    int lower = -1;                 // the lower of two edges, else −1
    int64_t switchRow = INT64_MIN;  // the first row below the vertex the two share
    void init(const Edges& e, const int* edge, int n, int64_t y) {
      int upper = edge[0];
      if (n == 2) {
        upper = e.yTop[edge[0]] <= e.yTop[edge[1]] ? edge[0] : edge[1];
        lower = upper == edge[0] ? edge[1] : edge[0];
        switchRow = floor16(e.yEnd[upper]) + 1;
      }
      cur.start(e, lower >= 0 && y >= switchRow ? lower : upper, y);
    }
  };
  const Edges& e_;
  const RasterTarget& t_;
  const uint16_t* const z_;
  const int64_t clipLeft_, clipRight_;
  int64_t y_;
  Side side_[2];  // left, right
};

// One attribute as a plane over the screen: its value c at the first vertex and its gradients.
struct Plane {
  double c, dx, dy;  // unset until setup_planes sets it: clearing every plane cost a triangle more than using one
  // The value at an offset (ox, oy) in pixels from the first vertex.
  double at(double ox, double oy) const { return c + dx * ox + dy * oy; }
};

// The attributes of one triangle. Texture co-ordinates are in texels; under perspective u and v
// hold u·rhw and v·rhw and q holds rhw. The depth plane is set only under the depth test, colour
// planes only when the colour varies, u and v only when textured, q only under perspective; the
// others are never read (their runs stay zero).
struct Planes {
  double x0 = 0, y0 = 0;  // the first vertex's snapped position, where every plane is anchored
  bool depth = false, textured = false, perspective = false, constColour = true;
  Plane z, colour[4], u, v, q;  // colour: a, r, g, b
};

// The colour of a vertex as ARGB, channels clamped to 0..255.
inline uint32_t vertex_argb(const RVertex& c) {
  return (static_cast<uint32_t>(std::clamp(c.a, 0.0f, 255.0f)) << 24) |
         (static_cast<uint32_t>(std::clamp(c.r, 0.0f, 255.0f)) << 16) |
         (static_cast<uint32_t>(std::clamp(c.g, 0.0f, 255.0f)) << 8) |
         static_cast<uint32_t>(std::clamp(c.b, 0.0f, 255.0f));
}

inline bool same_colour(const Tri& v) {
  return v[0].a == v[1].a && v[1].a == v[2].a && v[0].r == v[1].r && v[1].r == v[2].r && v[0].g == v[1].g &&
         v[1].g == v[2].g && v[0].b == v[1].b && v[1].b == v[2].b;
}

// The planes through the vertices' attributes at their snapped positions.
inline Planes setup_planes(const RasterState& s, bool depth, const Tri& v, const Snapped& p) {
  double xs[3], ys[3];
  for (int i = 0; i < 3; ++i) {
    xs[i] = p.x[i] / 16.0;
    ys[i] = p.y[i] / 16.0;
  }
  const double dx1 = xs[1] - xs[0], dy1 = ys[1] - ys[0], dx2 = xs[2] - xs[0], dy2 = ys[2] - ys[0];
  const double inv = 1.0 / (dx1 * dy2 - dx2 * dy1);  // one division for all the planes
  auto plane = [&](double a0, double a1, double a2) {
    Plane pl;
    pl.c = a0;
    pl.dx = ((a1 - a0) * dy2 - (a2 - a0) * dy1) * inv;
    pl.dy = ((a2 - a0) * dx1 - (a1 - a0) * dx2) * inv;
    return pl;
  };
  Planes pl;
  pl.x0 = xs[0];
  pl.y0 = ys[0];
  pl.depth = depth;
  pl.textured = s.tex.texels != nullptr;
  pl.perspective =
      pl.textured && !(v[0].rhw == v[1].rhw && v[1].rhw == v[2].rhw) && v[0].rhw > 0 && v[1].rhw > 0 && v[2].rhw > 0;
  pl.constColour = s.flat || same_colour(v);
  if (pl.depth) pl.z = plane(v[0].z, v[1].z, v[2].z);
  if (!pl.constColour) {
    pl.colour[0] = plane(v[0].a, v[1].a, v[2].a);
    pl.colour[1] = plane(v[0].r, v[1].r, v[2].r);
    pl.colour[2] = plane(v[0].g, v[1].g, v[2].g);
    pl.colour[3] = plane(v[0].b, v[1].b, v[2].b);
  }
  const double tw = s.tex.width, th = s.tex.height;
  if (pl.perspective) {
    pl.q = plane(v[0].rhw, v[1].rhw, v[2].rhw);
    pl.u = plane(v[0].u * v[0].rhw * tw, v[1].u * v[1].rhw * tw, v[2].u * v[2].rhw * tw);
    pl.v = plane(v[0].v * v[0].rhw * th, v[1].v * v[1].rhw * th, v[2].v * v[2].rhw * th);
  } else if (pl.textured) {
    pl.u = plane(v[0].u * tw, v[1].u * tw, v[2].u * tw);
    pl.v = plane(v[0].v * th, v[1].v * th, v[2].v * th);
  }
  return pl;
}

inline int64_t to_fixed(double v, double limit) {
  v = std::clamp(v, -limit, limit);
  return round_half_away(v * 65536.0);
}

// The planes in 16.16 fixed point, anchored at column x0 of row y0: evaluated once there and then
// stepped exactly by the shader, instead of evaluating and rounding every row. Values and steps
// stay within 2^46 and offsets and rows within 2^15, so every sum stays inside 64 bits.
inline SpanPlanes fixed_planes(const Planes& pl, uint32_t colour, int64_t x0, int64_t y0) {
  const double ox = static_cast<double>(x0) - pl.x0, oy = static_cast<double>(y0) - pl.y0;
  int64_t z = 0, dz = 0, zDown = 0, c[4] = {}, cDown[4] = {}, u = 0, v = 0, du = 0, dv = 0, uDown = 0, vDown = 0;
  int32_t dc[4] = {};
  if (pl.depth) {
    z = to_fixed(pl.z.at(ox, oy) * 65535.0, 1e6);
    dz = to_fixed(pl.z.dx * 65535.0, 1e6);
    zDown = to_fixed(pl.z.dy * 65535.0, 1e6);
  }
  if (!pl.constColour)
    for (int k = 0; k < 4; ++k) {
      c[k] = to_fixed(pl.colour[k].at(ox, oy), 512.0);
      dc[k] = static_cast<int32_t>(to_fixed(pl.colour[k].dx, 512.0));
      cDown[k] = to_fixed(pl.colour[k].dy, 512.0);
    }
  if (pl.textured && !pl.perspective) {
    u = to_fixed(pl.u.at(ox, oy), kTexLimit);
    v = to_fixed(pl.v.at(ox, oy), kTexLimit);
    du = to_fixed(pl.u.dx, kTexLimit);
    dv = to_fixed(pl.v.dx, kTexLimit);
    uDown = to_fixed(pl.u.dy, kTexLimit);
    vDown = to_fixed(pl.v.dy, kTexLimit);
  }
  // Every field named once: clearing the whole record first took a string store that cost a small
  // triangle more than its planes.
  return SpanPlanes{.x0 = x0,
                    .y0 = y0,
                    .gouraud = !pl.constColour,
                    .colour = colour,
                    .u = u,
                    .v = v,
                    .z = z,
                    .c = {c[0], c[1], c[2], c[3]},
                    .du = du,
                    .dv = dv,
                    .dz = dz,
                    .dc = {dc[0], dc[1], dc[2], dc[3]},
                    .uDown = uDown,
                    .vDown = vDown,
                    .zDown = zDown,
                    .cDown = {cDown[0], cDown[1], cDown[2], cDown[3]}};
}

// The exact texture co-ordinates under perspective at an offset from the first vertex.
inline void perspective_uv(const Planes& pl, double ox, double oy, double& u, double& v) {
  double q = pl.q.at(ox, oy);
  if (q <= 1e-12) q = 1e-12;
#ifdef __SSE2__
  // u and v side by side: each lane takes the very operations of Plane::at and the division.
  const __m128d c = _mm_set_pd(pl.v.c, pl.u.c), dx = _mm_set_pd(pl.v.dx, pl.u.dx), dy = _mm_set_pd(pl.v.dy, pl.u.dy);
  const __m128d at = _mm_add_pd(_mm_add_pd(c, _mm_mul_pd(dx, _mm_set1_pd(ox))), _mm_mul_pd(dy, _mm_set1_pd(oy)));
  const __m128d uv = _mm_div_pd(at, _mm_set1_pd(q));
  u = _mm_cvtsd_f64(uv);
  v = _mm_cvtsd_f64(_mm_unpackhi_pd(uv, uv));
#else
  u = pl.u.at(ox, oy) / q;
  v = pl.v.at(ox, oy) / q;
#endif
}

// A perspective row xl..xr as sub-spans of up to 16 pixels counted from xl: exact co-ordinates at
// their ends, linear in between. Each sub-span is a row of its own whose texture planes run along
// it alone. Calls draw(planes, x, last) for each sub-span x..last that reaches into columns
// cl..cr, in order. Sub-spans left of cl are passed over without their co-ordinates: those at a
// sub-span's start are the very ones the sub-span before it ends with.
template <class Draw>
inline void walk_perspective_row(const Planes& pl, SpanPlanes f, int64_t y, int32_t xl, int32_t xr, int32_t cl,
                                 int32_t cr, Draw&& draw) {
  if (xr < cl || xl > cr) return;
  const double oy = static_cast<double>(y) - pl.y0;
  int32_t x = cl > xl ? xl + (cl - xl) / 16 * 16 : xl;
  double u0, v0;
  perspective_uv(pl, x - pl.x0, oy, u0, v0);
  while (x <= xr && x <= cr) {
    const int32_t n = std::min(16, xr - x + 1), last = x + n - 1;
    double u1, v1;
    perspective_uv(pl, x + n - pl.x0, oy, u1, v1);
    f.du = to_fixed((u1 - u0) / n, kTexLimit);
    f.dv = to_fixed((v1 - v0) / n, kTexLimit);
    f.u = to_fixed(u0, kTexLimit) - (x - f.x0) * f.du;
    f.v = to_fixed(v0, kTexLimit) - (x - f.x0) * f.dv;
    f.uDown = f.vDown = 0;
    draw(static_cast<const SpanPlanes&>(f), x, last);
    x += n;
    u0 = u1;
    v0 = v1;
  }
}

// A whole perspective row xl..xr, each sub-span one shader call.
inline void draw_perspective_row(const RasterPass& pass, const Planes& pl, const SpanPlanes& f, int64_t y, int32_t xl,
                                 int32_t xr) {
  walk_perspective_row(pl, f, y, xl, xr, xl, xr, [&](const SpanPlanes& g, int32_t x, int32_t last) {
    pass.shader(pass.span, pass.target, g, SpanRows{y, 1, &x, &last});
  });
}

// The rows of a small triangle lie a frame's pitch apart, each in a cache line of its own: the
// rows' column ranges are found first, a batch of rows at a time, and the pixels (and depths) where
// each row starts are requested then, so that the fetches overlap each other and the set-up instead
// of each row waiting for its own.
constexpr int kRowBatch = 32;
inline void prefetch_row(const RasterPass& pass, int64_t y, int64_t x) {
  const RasterTarget& t = pass.target;
  __builtin_prefetch(t.pixels + y * t.pitch + x * 2, 1);
  if (pass.span.state.zTest && t.z) __builtin_prefetch(t.z + y * t.zPitch + x, 1);  // depths only where tested
}

// The column ranges of up to kRowBatch rows from the walk's current one, y (a row without any has
// xl > xr), with the start of each row requested; `filled` tells whether any of them has a column.
template <bool kClip>
inline int walk_rows(RowWalk& rows, int64_t y, int64_t last, int32_t* xl, int32_t* xr, bool& filled) {
  const int m = static_cast<int>(std::min<int64_t>(kRowBatch, last - y + 1));
  filled = false;
  if (m <= 0) return 0;
  filled = rows.walk<kClip>(m, xl, xr);
  return m;
}

// The pixel centres of a snapped triangle's bounding box: columns xLo..xHi, rows yLo..yHi.
struct Box {
  int64_t xLo, xHi, yLo, yHi;
};
inline Box pixel_box(const Snapped& p) {
  return Box{ceil16(std::min({p.x[0], p.x[1], p.x[2]})), floor16(std::max({p.x[0], p.x[1], p.x[2]})),
             ceil16(std::min({p.y[0], p.y[1], p.y[2]})), floor16(std::max({p.y[0], p.y[1], p.y[2]}))};
}

// Where the pixel centres of a snapped triangle's bounding box lie against the clip.
enum class Reach : uint8_t {
  None,     // no centre of the box lies inside the clip: the triangle draws nothing
  Inside,   // every column of the box lies inside the clip's left and right edges
  Crosses,  // the box reaches past the clip's left or right edge
};
inline Reach bounding_reach(const Box& b, const RasterTarget& t) {
  if (std::max<int64_t>(b.yLo, t.clipTop) > std::min<int64_t>(b.yHi, t.clipBottom - 1) ||
      std::max<int64_t>(b.xLo, t.clipLeft) > std::min<int64_t>(b.xHi, t.clipRight - 1))
    return Reach::None;
  return b.xLo >= t.clipLeft && b.xHi < t.clipRight ? Reach::Inside : Reach::Crosses;
}

// A triangle whose box of pixel centres spans at most this many columns and rows is tiny: its
// columns are found by testing each centre of the box instead of walking its edges.
constexpr int kTinyBox = 16;
static_assert(kTinyBox <= kRowBatch && kTinyBox % 4 == 0);

// The columns of the rows of a tiny triangle's box, bit k of cols[i] for column xLo + k of row
// first + i: those where all three edge functions are >= 0, from their values e at the box's first
// centre and their steps a column and a row. Each value lies within a few pixels' reach of the
// triangle's corners, |E| < 2·(16·(kTinyBox + 4))² + 1 at every centre of the box and the few
// columns past it that a vector takes, so 32 bits hold it. e0 | e1 | e2 is negative exactly when
// one of them is.
inline void tiny_columns(const int32_t* e, const int32_t* across, const int32_t* down, int w, int m, uint32_t* cols) {
#ifdef __SSE2__
  const __m128i d0 = _mm_set1_epi32(down[0]), d1 = _mm_set1_epi32(down[1]), d2 = _mm_set1_epi32(down[2]);
  // Four columns of every row; the first four set each row's bits, the others add theirs.
  auto four = [&](int k, bool firstFour) {
    auto lanes = [&](int i) {
      const int32_t a = across[i], at = e[i] + k * a;
      return _mm_setr_epi32(at, at + a, at + 2 * a, at + 3 * a);
    };
    __m128i v0 = lanes(0), v1 = lanes(1), v2 = lanes(2);
    for (int i = 0; i < m; ++i) {
      const __m128i any = _mm_or_si128(_mm_or_si128(v0, v1), v2);
      const uint32_t outside = static_cast<uint32_t>(_mm_movemask_ps(_mm_castsi128_ps(any))) << k;
      cols[i] = firstFour ? outside : cols[i] | outside;
      v0 = _mm_add_epi32(v0, d0);
      v1 = _mm_add_epi32(v1, d1);
      v2 = _mm_add_epi32(v2, d2);
    }
  };
  four(0, true);
  for (int k = 4; k < w; k += 4) four(k, false);
  for (int i = 0; i < m; ++i) cols[i] = ~cols[i] & ((1u << w) - 1);
#else
  for (int i = 0; i < m; ++i) {
    int32_t e0 = e[0] + i * down[0], e1 = e[1] + i * down[1], e2 = e[2] + i * down[2];
    cols[i] = 0;
    for (int k = 0; k < w; ++k) {
      cols[i] |= static_cast<uint32_t>((e0 | e1 | e2) >= 0) << k;
      e0 += across[0];
      e1 += across[1];
      e2 += across[2];
    }
  }
#endif
}

// Which of the texture and depth planes a pair set up alike holds (colour planes: `gouraud`):
// fixed_planes leaves the others zero in both, where they are equal and inside every limit, so
// the checks below pass them over.
struct PlanesSet {
  bool texture, depth;
};

// Whether two planes in fixed point are one and the same plane: the same steps, and the second's
// values at its anchor those of the first there.
inline bool same_plane(const SpanPlanes& a, const SpanPlanes& b, PlanesSet set) {
  if (a.gouraud != b.gouraud || (!a.gouraud && a.colour != b.colour)) return false;
  const int64_t j = b.y0 - a.y0, k = b.x0 - a.x0;
  if (set.texture && (a.du != b.du || a.dv != b.dv || a.uDown != b.uDown || a.vDown != b.vDown ||
                      a.u + j * a.uDown + k * a.du != b.u || a.v + j * a.vDown + k * a.dv != b.v))
    return false;
  if (set.depth && (a.dz != b.dz || a.zDown != b.zDown || a.z + j * a.zDown + k * a.dz != b.z)) return false;
  if (a.gouraud)
    for (int c = 0; c < 4; ++c)
      if (a.dc[c] != b.dc[c] || a.cDown[c] != b.cDown[c] || a.c[c] + j * a.cDown[c] + k * a.dc[c] != b.c[c])
        return false;
  return true;
}

// Whether a plane stays inside the limits row_start clamps to at a pixel, so that a row starting
// anywhere gives each pixel the same value.
inline bool unclamped_at(const SpanPlanes& p, PlanesSet set, int64_t y, int64_t x) {
  constexpr int64_t kZMax = int64_t{65535} << 16, kCMax = int64_t{512} << 16;
  constexpr auto kTMax = static_cast<int64_t>(kTexLimit * 65536.0);
  const int64_t j = y - p.y0, k = x - p.x0;
  if (set.texture) {
    const int64_t u = p.u + j * p.uDown + k * p.du, v = p.v + j * p.vDown + k * p.dv;
    if (u < -kTMax || u > kTMax || v < -kTMax || v > kTMax) return false;
  }
  if (set.depth) {
    const int64_t z = p.z + j * p.zDown + k * p.dz;
    if (z < 0 || z > kZMax) return false;
  }
  if (p.gouraud)
    for (int c = 0; c < 4; ++c) {
      const int64_t cv = p.c[c] + j * p.cDown[c] + k * p.dc[c];
      if (cv < -kCMax || cv > kCMax) return false;
    }
  return true;
}

// The two triangles of a strip's quad, (q0, q1, q2) and (q2, q1, q3), when they make one rectangle
// on the screen grid with q1 and q2 at opposite corners and share one plane without perspective:
// the pixels both draw are then the rectangle's centres under the top-left rule (the shared
// diagonal splits them between the two), each with the very values the triangle that owns it
// gives, so whole rows can go to the shader at once: rows first..last by columns left..right
// inside the clip, with the planes f, inside their limits at all four corners.
struct RectangleSetup {
  int64_t first = 0, last = 0, left = 0, right = 0;
  SpanPlanes f;
};
enum class RectForm : uint8_t {
  Other,  // not such a rectangle: its triangles are drawn as triangles
  Empty,  // such a rectangle without a centre inside the clip: neither triangle draws
  Rows,   // its rows are set
};
inline RectForm setup_rectangle(const RasterPass& pass, const RVertex& q0, const RVertex& q1, const RVertex& q2,
                                const RVertex& q3, int cull, RectangleSetup& out) {
  const RasterTarget& t = pass.target;
  const int64_t x0 = snap16(q0.x), x1 = snap16(q1.x), x2 = snap16(q2.x), x3 = snap16(q3.x);
  const int64_t y0 = snap16(q0.y), y1 = snap16(q1.y), y2 = snap16(q2.y), y3 = snap16(q3.y);
  const bool rect = (x0 == x2 && x1 == x3 && y0 == y1 && y2 == y3) || (x0 == x1 && x2 == x3 && y0 == y2 && y1 == y3);
  if (!rect) return RectForm::Other;
  Snapped a{{x0, x1, x2}, {y0, y1, y2}, false}, b{{x2, x1, x3}, {y2, y1, y3}, false};
  if (!cull_snapped(cull, a) || !cull_snapped(cull, b)) return RectForm::Other;
  // Left and top sides own their centres, right and bottom ones do not.
  const int64_t first = std::max<int64_t>(ceil16(std::min(y0, y3)), t.clipTop);
  const int64_t last = std::min<int64_t>(ceil16(std::max(y0, y3)) - 1, t.clipBottom - 1);
  const int64_t left = std::max<int64_t>(ceil16(std::min(x0, x3)), t.clipLeft);
  const int64_t right = std::min<int64_t>(ceil16(std::max(x0, x3)) - 1, t.clipRight - 1);
  if (first > last || left > right) return RectForm::Empty;
  const Tri ta{{&q0, &q1, &q2}}, tb{{&q2, &q1, &q3}};
  // Each triangle's planes as it sets them up itself: anchored at its first vertex's column and
  // its first row (a triangle without rows draws nothing, whatever its anchor).
  const int64_t firstA = std::max<int64_t>(ceil16(std::min({y0, y1, y2})), t.clipTop);
  const int64_t firstB = std::max<int64_t>(ceil16(std::min({y1, y2, y3})), t.clipTop);
  const bool depth = pass.span.state.zTest && t.z;
  const Planes pa = setup_planes(pass.span.state, depth, ta, a), pb = setup_planes(pass.span.state, depth, tb, b);
  if (pa.perspective || pb.perspective) return RectForm::Other;
  const SpanPlanes fa = fixed_planes(pa, vertex_argb(ta[0]), floor16(a.x[0]), firstA);
  const SpanPlanes fb = fixed_planes(pb, vertex_argb(tb[0]), floor16(b.x[0]), firstB);
  // Texture planes are set for both or neither (no perspective), depth alike.
  const PlanesSet set{pa.textured, depth};
  if (!same_plane(fa, fb, set)) return RectForm::Other;
  for (const int64_t y : {first, last})
    for (const int64_t x : {left, right})
      if (!unclamped_at(fa, set, y, x)) return RectForm::Other;
  out.first = first;
  out.last = last;
  out.left = left;
  out.right = right;
  out.f = fa;
  return RectForm::Rows;
}

inline bool drawable(const RasterTarget& t) { return t.pixels && t.clipLeft < t.clipRight && t.clipTop < t.clipBottom; }
inline bool inside_guard(const RVertex& v) {
  return finite_vertex(v) && std::fabs(v.x) <= kGuard && std::fabs(v.y) <= kGuard;
}

}  // namespace plat::d3d::setup
