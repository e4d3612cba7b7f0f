#include "platform/d3d/raster.h"

#include <algorithm>
#include <cmath>

#include "platform/d3d/raster_span.h"

namespace plat::d3d {
namespace {

constexpr float kGuard = 16384.0f;   // larger positions are clipped geometrically first

int64_t floor_div(int64_t a, int64_t b) {   // b > 0
  int64_t q = a / b;
  return (a % b != 0 && a < 0) ? q - 1 : q;
}
int64_t ceil_div(int64_t a, int64_t b) { return -floor_div(-a, b); }

// ceil(a / b) for b > 0 from a floating estimate (inv = 1 / b), corrected to the exact value.
inline int64_t ceil_div_est(int64_t a, int64_t b, double inv) {
  int64_t q = static_cast<int64_t>(static_cast<double>(a) * inv);
  while (q * b < a) ++q;
  while ((q - 1) * b >= a) --q;
  return q;
}

// std::llround for finite values below 2^62 without the library call: truncation, then the
// exactly computed fraction decides.
inline int64_t round_half_away(double v) {
  if (!(std::fabs(v) < 0x1p62)) return std::llround(v);
  int64_t i = static_cast<int64_t>(v);
  double f = v - static_cast<double>(i);
  if (f >= 0.5) ++i;
  else if (f <= -0.5) --i;
  return i;
}

bool finite_vertex(const RVertex& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) && std::isfinite(v.rhw) &&
         std::isfinite(v.u) && std::isfinite(v.v);
}

RVertex lerp_vertex(const RVertex& a, const RVertex& b, float t) {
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
int clip_side(const RVertex* in, int n, RVertex* out, bool useX, float sign, float limit) {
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

struct Plane {
  double c = 0, dx = 0, dy = 0;   // value at (x0, y0) and the gradients
  double at(double x, double y, double x0, double y0) const { return c + dx * (x - x0) + dy * (y - y0); }
};

Plane make_plane(const double* xs, const double* ys, double a0, double a1, double a2, double det) {
  double dx1 = xs[1] - xs[0], dy1 = ys[1] - ys[0], dx2 = xs[2] - xs[0], dy2 = ys[2] - ys[0];
  Plane p;
  p.c = a0;
  p.dx = ((a1 - a0) * dy2 - (a2 - a0) * dy1) / det;
  p.dy = ((a2 - a0) * dx1 - (a1 - a0) * dx2) / det;
  return p;
}

int64_t to_fixed(double v, double limit) {
  v = std::clamp(v, -limit, limit);
  return round_half_away(v * 65536.0);
}

void fill_triangle(const RasterTarget& t, const RasterState& s, const RVertex* v, int cull) {
  int64_t X[3], Y[3];
  for (int i = 0; i < 3; ++i) {
    X[i] = round_half_away(static_cast<double>(v[i].x) * 16.0);
    Y[i] = round_half_away(static_cast<double>(v[i].y) * 16.0);
  }
  int64_t area = (X[1] - X[0]) * (Y[2] - Y[0]) - (X[2] - X[0]) * (Y[1] - Y[0]);
  if (area == 0) return;
  // Positive area: clockwise on the screen (y grows downwards).
  if ((cull > 0 && area > 0) || (cull < 0 && area < 0)) return;
  int order[3] = {0, 1, 2};
  if (area < 0) {
    std::swap(order[1], order[2]);
    area = -area;
  }
  int64_t ex[3], ey[3];
  for (int i = 0; i < 3; ++i) {
    ex[i] = X[order[i]];
    ey[i] = Y[order[i]];
  }
  int64_t A[3], B[3], C[3];
  double inv[3];
  for (int i = 0; i < 3; ++i) {
    int j = (i + 1) % 3;
    A[i] = ey[i] - ey[j];
    B[i] = ex[j] - ex[i];
    C[i] = -(A[i] * ex[i] + B[i] * ey[i]);
    bool top = A[i] == 0 && B[i] > 0;
    bool left = A[i] > 0;
    if (!top && !left) C[i] -= 1;   // other edges own no pixel centre lying on them
    inv[i] = A[i] != 0 ? 1.0 / static_cast<double>(16 * (A[i] > 0 ? A[i] : -A[i])) : 0.0;
  }
  int64_t ymin = std::min({ey[0], ey[1], ey[2]}), ymax = std::max({ey[0], ey[1], ey[2]});
  int64_t rowFirst = std::max<int64_t>(ceil_div(ymin, 16), t.clipTop);
  int64_t rowLast = std::min<int64_t>(floor_div(ymax, 16), t.clipBottom - 1);
  if (rowFirst > rowLast) return;

  // Attribute planes over the snapped positions.
  double xs[3], ys[3];
  for (int i = 0; i < 3; ++i) {
    xs[i] = X[i] / 16.0;
    ys[i] = Y[i] / 16.0;
  }
  double det = (xs[1] - xs[0]) * (ys[2] - ys[0]) - (xs[2] - xs[0]) * (ys[1] - ys[0]);
  auto plane = [&](double a0, double a1, double a2) { return make_plane(xs, ys, a0, a1, a2, det); };

  SpanSetup ss;
  ss.state = &s;
  ss.target = &t;
  const bool textured = s.tex.texels != nullptr;
  const bool perspective = textured && !(v[0].rhw == v[1].rhw && v[1].rhw == v[2].rhw) &&
                           v[0].rhw > 0 && v[1].rhw > 0 && v[2].rhw > 0;
  const double tw = s.tex.width, th = s.tex.height;
  Plane pz = plane(v[0].z, v[1].z, v[2].z);
  Plane pc[4];
  bool constColour = s.flat || (v[0].a == v[1].a && v[1].a == v[2].a && v[0].r == v[1].r &&
                                v[1].r == v[2].r && v[0].g == v[1].g && v[1].g == v[2].g &&
                                v[0].b == v[1].b && v[1].b == v[2].b);
  if (!constColour) {
    pc[0] = plane(v[0].a, v[1].a, v[2].a);
    pc[1] = plane(v[0].r, v[1].r, v[2].r);
    pc[2] = plane(v[0].g, v[1].g, v[2].g);
    pc[3] = plane(v[0].b, v[1].b, v[2].b);
  }
  ss.constColour = constColour;
  ss.colour = (static_cast<uint32_t>(std::clamp(v[0].a, 0.0f, 255.0f)) << 24) |
              (static_cast<uint32_t>(std::clamp(v[0].r, 0.0f, 255.0f)) << 16) |
              (static_cast<uint32_t>(std::clamp(v[0].g, 0.0f, 255.0f)) << 8) |
              static_cast<uint32_t>(std::clamp(v[0].b, 0.0f, 255.0f));
  Plane pu, pv, pq;
  if (textured) {
    if (perspective) {
      pq = plane(v[0].rhw, v[1].rhw, v[2].rhw);
      pu = plane(v[0].u * v[0].rhw * tw, v[1].u * v[1].rhw * tw, v[2].u * v[2].rhw * tw);
      pv = plane(v[0].v * v[0].rhw * th, v[1].v * v[1].rhw * th, v[2].v * v[2].rhw * th);
    } else {
      pu = plane(v[0].u * tw, v[1].u * tw, v[2].u * tw);
      pv = plane(v[0].v * th, v[1].v * th, v[2].v * th);
    }
  }
  constexpr double kTexLimit = 1e9;   // texel units; far beyond any sane co-ordinate
  SpanFn fn = select_span(s, t.rgb565);

  for (int64_t y = rowFirst; y <= rowLast; ++y) {
    int64_t xl = t.clipLeft, xr = t.clipRight - 1;
    bool empty = false;
    for (int i = 0; i < 3 && !empty; ++i) {
      int64_t K = B[i] * 16 * y + C[i];
      if (A[i] > 0) {
        xl = std::max(xl, ceil_div_est(-K, 16 * A[i], inv[i]));
      } else if (A[i] < 0) {
        xr = std::min(xr, -ceil_div_est(-K, -16 * A[i], inv[i]));
      } else if (K < 0) {
        empty = true;
      }
    }
    if (empty || xl > xr) continue;
    const int x0 = static_cast<int>(xl);
    const int count = static_cast<int>(xr - xl + 1);
    const double fx = static_cast<double>(x0), fy = static_cast<double>(y);
    Run run;
    run.z = to_fixed(std::clamp(pz.at(fx, fy, xs[0], ys[0]), 0.0, 1.0) * 65535.0, 1e6);
    run.dz = to_fixed(pz.dx * 65535.0, 1e6);
    if (!constColour) {
      for (int c = 0; c < 4; ++c) {
        run.c[c] = static_cast<int32_t>(to_fixed(pc[c].at(fx, fy, xs[0], ys[0]), 512.0));
        run.dc[c] = static_cast<int32_t>(to_fixed(pc[c].dx, 512.0));
      }
    }
    uint16_t* dst = reinterpret_cast<uint16_t*>(t.pixels + y * t.pitch) + x0;
    uint16_t* zrow = t.z ? t.z + y * t.zPitch + x0 : nullptr;
    if (!textured || !perspective) {
      if (textured) {
        run.u = to_fixed(pu.at(fx, fy, xs[0], ys[0]), kTexLimit);
        run.v = to_fixed(pv.at(fx, fy, xs[0], ys[0]), kTexLimit);
        run.du = to_fixed(pu.dx, kTexLimit);
        run.dv = to_fixed(pv.dx, kTexLimit);
      }
      fn(ss, run, dst, zrow, count);
      continue;
    }
    // Perspective: exact co-ordinates every 16 pixels, linear in between.
    auto exact = [&](double px, double* u, double* vv) {
      double q = pq.at(px, fy, xs[0], ys[0]);
      if (q <= 1e-12) q = 1e-12;
      *u = pu.at(px, fy, xs[0], ys[0]) / q;
      *vv = pv.at(px, fy, xs[0], ys[0]) / q;
    };
    double u0, v0;
    exact(fx, &u0, &v0);
    for (int done = 0; done < count;) {
      int n = std::min(16, count - done);
      double u1, v1;
      exact(fx + done + n, &u1, &v1);
      run.u = to_fixed(u0, kTexLimit);
      run.v = to_fixed(v0, kTexLimit);
      run.du = to_fixed((u1 - u0) / n, kTexLimit);
      run.dv = to_fixed((v1 - v0) / n, kTexLimit);
      fn(ss, run, dst + done, zrow ? zrow + done : nullptr, n);
      done += n;
      u0 = u1;
      v0 = v1;
    }
  }
}

}  // namespace

uint16_t pack_colour(D3DCOLOR argb, bool rgb565) {
  uint32_t r = (argb >> 16) & 255, g = (argb >> 8) & 255, b = argb & 255;
  if (rgb565) return static_cast<uint16_t>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
  return static_cast<uint16_t>(((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3));
}

void draw_triangle(const RasterTarget& t, const RasterState& s, const RVertex& v0, const RVertex& v1,
                   const RVertex& v2, int cull) {
  if (!t.pixels || t.clipLeft >= t.clipRight || t.clipTop >= t.clipBottom) return;
  if (!finite_vertex(v0) || !finite_vertex(v1) || !finite_vertex(v2)) return;
  RVertex tri[3] = {v0, v1, v2};
  bool inside = true;
  for (const RVertex& v : tri)
    if (std::fabs(v.x) > kGuard || std::fabs(v.y) > kGuard) inside = false;
  if (inside) {
    fill_triangle(t, s, tri, cull);
    return;
  }
  // Far outside: clip to the guard band, keeping the winding, and draw the polygon as a fan.
  RVertex a[9], b[9];
  int n = 3;
  std::copy(tri, tri + 3, a);
  n = clip_side(a, n, b, true, 1.0f, kGuard);
  n = clip_side(b, n, a, true, -1.0f, kGuard);
  n = clip_side(a, n, b, false, 1.0f, kGuard);
  n = clip_side(b, n, a, false, -1.0f, kGuard);
  for (int i = 1; i + 1 < n; ++i) {
    RVertex f[3] = {a[0], a[i], a[i + 1]};
    fill_triangle(t, s, f, cull);
  }
}

void draw_line(const RasterTarget& t, const RasterState& s, const RVertex& v0, const RVertex& v1) {
  if (!t.pixels || !finite_vertex(v0) || !finite_vertex(v1)) return;
  double dx = static_cast<double>(v1.x) - v0.x, dy = static_cast<double>(v1.y) - v0.y;
  double len = std::max(std::fabs(dx), std::fabs(dy));
  if (len < 0.5 || len > 1e5) return;
  int steps = static_cast<int>(std::lround(len));
  SpanSetup ss;
  ss.state = &s;
  ss.target = &t;
  SpanFn fn = select_span(s, t.rgb565);
  const double tw = s.tex.width, th = s.tex.height;
  for (int i = 0; i < steps; ++i) {
    float f = static_cast<float>(i) / static_cast<float>(steps);
    RVertex p = lerp_vertex(v0, v1, f);
    int64_t px = std::llround(static_cast<double>(v0.x) + dx * i / steps);
    int64_t py = std::llround(static_cast<double>(v0.y) + dy * i / steps);
    if (px < t.clipLeft || px >= t.clipRight || py < t.clipTop || py >= t.clipBottom) continue;
    RVertex c = s.flat ? v0 : p;
    ss.constColour = true;
    ss.colour = (static_cast<uint32_t>(std::clamp(c.a, 0.0f, 255.0f)) << 24) |
                (static_cast<uint32_t>(std::clamp(c.r, 0.0f, 255.0f)) << 16) |
                (static_cast<uint32_t>(std::clamp(c.g, 0.0f, 255.0f)) << 8) |
                static_cast<uint32_t>(std::clamp(c.b, 0.0f, 255.0f));
    Run run;
    run.z = to_fixed(std::clamp(static_cast<double>(p.z), 0.0, 1.0) * 65535.0, 1e6);
    if (s.tex.texels) {
      run.u = to_fixed(p.u * tw, 1e9);
      run.v = to_fixed(p.v * th, 1e9);
    }
    uint16_t* dst = reinterpret_cast<uint16_t*>(t.pixels + py * t.pitch) + px;
    uint16_t* zp = t.z ? t.z + py * t.zPitch + px : nullptr;
    fn(ss, run, dst, zp, 1);
  }
}

}  // namespace plat::d3d
