#include "render/primitives/alpha_triangles.h"

#include <algorithm>
#include <array>

#include "render/primitives/alpha_primitives.h"
#include "render/primitives/fog_span.h"
#include "render/primitives/render_target.h"

namespace {

constexpr int64_t kOne = 1024;

struct Vertex {
  int64_t x, y, u, v;
};

// Clip rectangle in fixed point, closed: a vertex on the right or bottom line is inside, and the scan
// conversion then leaves out the pixels from that line on.
struct ClipRect {
  int64_t left, top, right, bottom;
};

// One horizontal span for the filler: pixel row, first pixel, pixel count, and the map coordinates
// at the first pixel with their steps per pixel.
struct Span {
  int32_t row, x, count;
  int32_t u, v, du, dv;
};

using SpanSink = void (*)(const Span& span, const void* context);

int64_t floor_div(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }
int64_t ceil_div(int64_t a, int64_t b) { return -floor_div(-a, b); }

bool same_point(const Vertex& a, const Vertex& b) { return a.x == b.x && a.y == b.y; }

bool degenerate(const Vertex t[3]) {
  return same_point(t[0], t[1]) || same_point(t[1], t[2]) || same_point(t[0], t[2]);
}

// The clip lines: which coordinate, the line's value, and whether inside means at or above it.
struct ClipLine {
  bool onX;
  int64_t value;
  bool keepAbove;
};

bool inside(const Vertex& p, const ClipLine& line) {
  const int64_t c = line.onX ? p.x : p.y;
  return line.keepAbove ? c >= line.value : c <= line.value;
}

// The point where the edge a-b crosses the line, the other coordinate and the map coordinates
// interpolated linearly (in floating point, truncated back to fixed point).
Vertex cut(const Vertex& a, const Vertex& b, const ClipLine& line) {
  const double ca = static_cast<double>(line.onX ? a.x : a.y);
  const double cb = static_cast<double>(line.onX ? b.x : b.y);
  const double t = (static_cast<double>(line.value) - ca) / (cb - ca);
  const auto lerp = [t](int64_t p, int64_t q) {
    return static_cast<int64_t>(static_cast<double>(p) + t * static_cast<double>(q - p));
  };
  Vertex r{lerp(a.x, b.x), lerp(a.y, b.y), lerp(a.u, b.u), lerp(a.v, b.v)};
  (line.onX ? r.x : r.y) = line.value;
  return r;
}

// Value of an attribute along the edge a-b at height y (a.y <= y <= b.y, a.y < b.y).
int64_t along(int64_t pa, int64_t pb, const Vertex& a, const Vertex& b, int64_t y) {
  return pa + (pb - pa) * (y - a.y) / (b.y - a.y);
}

struct EdgePoint {
  int64_t x, u, v;
};

EdgePoint on_edge(const Vertex& a, const Vertex& b, int64_t y) {
  return {along(a.x, b.x, a, b, y), along(a.u, b.u, a, b, y), along(a.v, b.v, a, b, y)};
}

// Scans a triangle that lies inside the clip, row by row from its top vertex. A pixel (px, py) is
// covered when its corner (px, py) x 1024 lies inside, top and left edges included.
void scan_triangle(const Vertex t[3], const ClipRect& clip, SpanSink sink, const void* context) {
  std::array<Vertex, 3> s{t[0], t[1], t[2]};
  std::sort(s.begin(), s.end(), [](const Vertex& p, const Vertex& q) { return p.y < q.y; });
  const Vertex& a = s[0];
  const Vertex& b = s[1];
  const Vertex& c = s[2];
  if (c.y == a.y) return;

  const int64_t firstRow = std::max(ceil_div(a.y, kOne), ceil_div(clip.top, kOne));
  const int64_t endRow = std::min(ceil_div(c.y, kOne), ceil_div(clip.bottom, kOne));
  const int64_t firstColumn = ceil_div(clip.left, kOne);
  const int64_t endColumn = ceil_div(clip.right, kOne);
  for (int64_t row = firstRow; row < endRow; ++row) {
    const int64_t y = row * kOne;
    EdgePoint left = on_edge(a, c, y);
    EdgePoint right = y < b.y ? on_edge(a, b, y) : on_edge(b, c, y);
    if (right.x < left.x) std::swap(left, right);
    if (right.x == left.x) continue;
    const int64_t x0 = std::max(ceil_div(left.x, kOne), firstColumn);
    const int64_t x1 = std::min(ceil_div(right.x, kOne), endColumn);
    if (x1 <= x0) continue;
    const int64_t du = (right.u - left.u) * kOne / (right.x - left.x);
    const int64_t dv = (right.v - left.v) * kOne / (right.x - left.x);
    const int64_t lead = x0 * kOne - left.x;  // from the edge to the first pixel, fixed point
    const Span span{static_cast<int32_t>(row),
                    static_cast<int32_t>(x0),
                    static_cast<int32_t>(x1 - x0),
                    static_cast<int32_t>(left.u + du * lead / kOne),
                    static_cast<int32_t>(left.v + dv * lead / kOne),
                    static_cast<int32_t>(du),
                    static_cast<int32_t>(dv)};
    sink(span, context);
  }
}

constexpr int kMaxCutDepth = 8;  // four clip lines; each cut settles one of them

// Fills the triangle, first cutting it at the first clip line a vertex lies beyond and filling the
// parts inside one by one.
int fill_clipped(const Vertex t[3], const ClipRect& clip, SpanSink sink, const void* context, int depth) {
  if (degenerate(t)) return kDegenerateTriangle;
  if (depth > kMaxCutDepth) return 0;
  const ClipLine lines[4] = {
      {true, clip.left, true}, {false, clip.top, true}, {true, clip.right, false}, {false, clip.bottom, false}};
  for (const ClipLine& line : lines) {
    if (inside(t[0], line) && inside(t[1], line) && inside(t[2], line)) continue;
    // The part on the inside of the line: a triangle or a quadrilateral, or nothing.
    Vertex part[4];
    int n = 0;
    for (int i = 0; i < 3; ++i) {
      const Vertex& p = t[i];
      const Vertex& q = t[(i + 1) % 3];
      const bool pIn = inside(p, line);
      const bool qIn = inside(q, line);
      if (pIn) part[n++] = p;
      if (pIn != qIn) part[n++] = cut(p, q, line);
    }
    for (int i = 1; i + 1 < n; ++i) {
      const Vertex piece[3] = {part[0], part[i], part[i + 1]};
      fill_clipped(piece, clip, sink, context, depth + 1);
    }
    return 0;
  }
  scan_triangle(t, clip, sink, context);
  return 0;
}

// The clip of the primitives, narrowed to the render target so that no pixel outside it is written.
bool target_clip(ClipRect& out) {
  const RenderTarget& rt = renderTarget;
  if (rt.renderPixels == nullptr) return false;
  const PrimitiveClip& pc = primitiveClipFixed;
  out.left = std::max<int64_t>({pc.left, int64_t{rt.clipLeft} * kOne, 0});
  out.top = std::max<int64_t>({pc.top, int64_t{rt.clipTop} * kOne, 0});
  out.right = std::min<int64_t>(pc.right, int64_t{rt.clipRight} * kOne);
  out.bottom = std::min<int64_t>({pc.bottom, int64_t{rt.clipBottom} * kOne, int64_t{rt.height} * kOne});
  // Whole pixels only, so that the closed rectangle covers exactly the pixels of the clip.
  out.left = ceil_div(out.left, kOne) * kOne;
  out.top = ceil_div(out.top, kOne) * kOne;
  out.right = floor_div(out.right, kOne) * kOne;
  out.bottom = floor_div(out.bottom, kOne) * kOne;
  return out.right > out.left && out.bottom > out.top;
}

int fill(const Vertex t[3], SpanSink sink, const void* context) {
  if (degenerate(t)) return kDegenerateTriangle;
  ClipRect clip{};
  if (!target_clip(clip)) return 0;
  return fill_clipped(t, clip, sink, context, 0);
}

void fog_span_sink(const Span& s, const void* /*context*/) {
  fogSpan.u = s.u;
  fogSpan.v = s.v;
  fogSpan.du = s.du;
  fogSpan.dv = s.dv;
  uint16_t* start = render_pixel(s.x, s.row);
  draw_fog_span(start, start + s.count);
}

struct LevelSpans {
  SpanFill fill;
  uint16_t colour;
};

void level_span_sink(const Span& s, const void* context) {
  const auto* level = static_cast<const LevelSpans*>(context);
  level->fill(render_pixel(s.x, s.row), s.count, level->colour);
}

}  // namespace

int fill_triangle_alpha(const FixedVertex vertices[3], const FogMapCoord coords[3]) {
  Vertex t[3];
  for (int i = 0; i < 3; ++i) t[i] = Vertex{vertices[i].x, vertices[i].y, coords[i].u, coords[i].v};
  return fill(t, fog_span_sink, nullptr);
}

int fill_polygon_alpha(const FixedVertex vertices[3], uint16_t colour, int level) {
  const int k = level < 0 ? 0 : (level > 16 ? 16 : level);
  LevelSpans spans{spanFills[k], colour};
  spanFills[16 - k](&spans.colour, 1, 0);
  Vertex t[3];
  for (int i = 0; i < 3; ++i) t[i] = Vertex{vertices[i].x, vertices[i].y, 0, 0};
  return fill(t, level_span_sink, &spans);
}
