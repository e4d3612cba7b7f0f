/*
 * Draws lines into the 16-bit render target, either blended at a chosen level or plain and opaque.
 * For a blended line, select_line_format fills lineLoops, set_line_level picks the loop and scales
 * the colour, the caller puts the end points into lineState, clip_line may shorten them, and
 * draw_line derives the steps and runs the loop. These calls share lineState, lineColour and
 * lineLoop. draw_line16 uses none of them and tests each point against the target instead.
 */
#include "render/primitives/lines.h"

#include <algorithm>
#include <utility>

#include "render/primitives/alpha_primitives.h"
#include "render/primitives/blend_levels.h"
#include "render/primitives/render_target.h"

namespace {

template <int K, bool Is565>
void line_loop() {
  // K is the share of the destination that stays, in sixteenths, so K = 16 leaves the pixels alone
  // and needs no loop.
  if constexpr (K != 16) {
    const LineState& s = lineState;
    const intptr_t majorStep = s.yMajor ? s.yStep : s.xStep;
    const intptr_t minorStep = s.yMajor ? s.xStep : s.yStep;
    const uint32_t colour = lineColour;
    uint8_t* px = s.pixel;
    uint32_t acc = 0x80000000u;  // one half
    for (int32_t i = 0; i < s.length; ++i) {
      const uint32_t next = acc + s.fraction;
      // Stepping before writing leaves out the start pixel and includes the end pixel, so joined
      // segments do not blend their shared point twice.
      px += majorStep;
      if (next < acc) px += minorStep;  // the accumulator carried: step the minor axis too
      acc = next;
      uint16_t* p = reinterpret_cast<uint16_t*>(px);
      if constexpr (K == 0) {
        *p = static_cast<uint16_t>(colour);
      } else {
        *p = static_cast<uint16_t>(blend_part<K, Is565>(*p) + colour);
      }
    }
  }
}

template <bool Is565, int... K>
constexpr std::array<LineLoop, 17> line_loop_table(std::integer_sequence<int, K...>) {
  return {&line_loop<K, Is565>...};
}

template <bool Is565>
constexpr std::array<LineLoop, 17> kLineLoopTable = line_loop_table<Is565>(std::make_integer_sequence<int, 17>{});

int clamp_level(int level) { return level < 0 ? 0 : (level > 16 ? 16 : level); }

// a x b / c truncated toward zero, without overflow for any 32-bit coordinates.
int64_t mul_div(int64_t a, int64_t b, int64_t c) { return static_cast<int64_t>(static_cast<__int128>(a) * b / c); }

// 64-bit copies of the end points, so that differences of two 32-bit coordinates cannot overflow.
struct ClipPoints {
  int64_t sx, sy, ex, ey;
};

// The eight clipping steps once; false when a step finds the line wholly outside one edge.
bool clip_pass(ClipPoints& p, const PrimitiveClip& c) {
  const int64_t L = c.left, T = c.top, R = c.right, B = c.bottom;
  if (p.sx < L) {
    // With the other end on the inner side of the edge, the two x values differ and the division
    // below cannot be by zero. The same test guards each step.
    if (p.ex < L) return false;
    // With L = 0, the line (-10,0) to (10,20) gets sy = 20 - 10 x 20 / 20 = 10, so it now starts
    // at (0,10).
    p.sy = p.ey - mul_div(p.ex - L, p.ey - p.sy, p.ex - p.sx);
    p.sx = L;
  }
  if (p.sy < T) {
    if (p.ey < T) return false;
    p.sx = p.ex - mul_div(p.ey - T, p.ex - p.sx, p.ey - p.sy);
    p.sy = T;
  }
  if (p.ex >= R) {
    if (p.sx >= R) return false;
    // Right and bottom are exclusive, hence the - 1: with R = 100, the line (90,0) to (110,20)
    // ends at (99,9).
    p.ey = p.sy + mul_div(R - p.sx - 1, p.ey - p.sy, p.ex - p.sx);
    p.ex = R - 1;
  }
  if (p.ey >= B) {
    if (p.sy >= B) return false;
    p.ex = p.sx + mul_div(B - p.sy - 1, p.ex - p.sx, p.ey - p.sy);
    p.ey = B - 1;
  }
  if (p.ex < L) {
    if (p.sx < L) return false;
    p.ey = p.sy - mul_div(p.sx - L, p.sy - p.ey, p.sx - p.ex);
    p.ex = L;
  }
  if (p.ey < T) {
    if (p.sy < T) return false;
    p.ex = p.sx - mul_div(p.sy - T, p.sx - p.ex, p.sy - p.ey);
    p.ey = T;
  }
  if (p.sx >= R) {
    if (p.ex >= R) return false;
    p.sy = p.ey + mul_div(R - p.ex - 1, p.sy - p.ey, p.sx - p.ex);
    p.sx = R - 1;
  }
  if (p.sy >= B) {
    if (p.ey >= B) return false;
    p.sx = p.ex + mul_div(B - p.ey - 1, p.sx - p.ex, p.sy - p.ey);
    p.sy = B - 1;
  }
  return true;
}

bool inside(const PrimitiveClip& c, int64_t x, int64_t y) {
  return x >= c.left && x < c.right && y >= c.top && y < c.bottom;
}

bool in_target(int64_t x, int64_t y) { return in_render_clip(x, y) && y >= 0 && y < renderTarget.height; }

int64_t abs64(int64_t v) { return v < 0 ? -v : v; }

}  // namespace

std::array<LineLoop, 17> lineLoops = kLineLoopTable<false>;
LineState lineState{};
uint16_t lineColour = 0;
LineLoop lineLoop = kLineLoopTable<false>[16];

LineLoop get_line_loop(int level, int format) {
  const int k = clamp_level(level);
  return format == 565 ? kLineLoopTable<true>[k] : kLineLoopTable<false>[k];
}

void select_line_format(int format) { lineLoops = format == 565 ? kLineLoopTable<true> : kLineLoopTable<false>; }

void set_line_level(int level, uint16_t colour) {
  const int k = clamp_level(level);
  // lineLoops is indexed by the destination's share, the reverse of the level: level 16 takes loop
  // 0, which overwrites. The loop is copied here, so a later select_line_format takes effect only
  // at the next call.
  lineLoop = lineLoops[16 - k];
  uint16_t scaled = colour;
  // Filling with colour 0 at level k leaves k/16 of the colour, the part the loop adds to each
  // pixel.
  spanFills[k](&scaled, 1, 0);
  lineColour = scaled;
}

int clip_line() {
  const PrimitiveClip& c = primitiveClip;
  ClipPoints p{lineState.startX, lineState.startY, lineState.endX, lineState.endY};
  // A line passing a corner can leave a point outside after one pass; the next pass either brings
  // it onto the edge or finds the line outside.
  bool ok = c.right > c.left && c.bottom > c.top;
  // An empty clip skips the loop. A line that still has a point outside after four passes counts
  // as a miss; lineState is written only once the result is known.
  for (int pass = 0; ok && pass < 4; ++pass) {
    ok = clip_pass(p, c);
    if (ok && inside(c, p.sx, p.sy) && inside(c, p.ex, p.ey)) {
      lineState.startX = static_cast<int32_t>(p.sx);
      lineState.startY = static_cast<int32_t>(p.sy);
      lineState.endX = static_cast<int32_t>(p.ex);
      lineState.endY = static_cast<int32_t>(p.ey);
      return 1;
    }
  }
  lineState.startX = lineState.startY = lineState.endX = lineState.endY = 0;
  return 0;
}

void draw_line() {
  LineState& s = lineState;
  if (renderTarget.renderPixels == nullptr) return;
  // Every pixel of the line lies in the box of its end points, so end points inside the target keep
  // the whole line inside.
  if (!in_target(s.startX, s.startY) || !in_target(s.endX, s.endY)) return;

  const int32_t dx = s.endX - s.startX;
  const int32_t dy = s.endY - s.startY;
  // A zero difference gets a negative step, which is never taken: the fraction is then 0xFFFF, and
  // 32767 such steps add less than the half needed for a carry.
  s.xStep = dx > 0 ? 2 : -2;
  s.yStep = dy > 0 ? renderTarget.pitch : -renderTarget.pitch;
  const int32_t adx = dx < 0 ? -dx : dx;
  const int32_t ady = dy < 0 ? -dy : dy;
  s.yMajor = ady >= adx ? 1 : 0;
  const int32_t major = s.yMajor ? ady : adx;
  const int32_t minor = s.yMajor ? adx : ady;
  s.length = major;
  // The fraction accumulator reaches the end point exactly only up to 32767 steps.
  if (major == 0 || major > 0x7FFF) return;
  if (minor == major) {
    // A true diagonal would need 0x10000 per step, which the shift below would push out of 32
    // bits. This value carries on every step instead.
    s.fraction = 0xFFFFFFFFu;
  } else {
    // For 4 steps across and 1 down, perStep is 0x4000 and the fraction 0x4000FFFF. Starting from
    // one half, the accumulator carries once, on the second pixel.
    const uint32_t perStep = static_cast<uint32_t>((static_cast<uint64_t>(minor) << 16) / static_cast<uint64_t>(major));
    s.fraction = (perStep << 16) | 0xFFFFu;
  }
  s.pixel = reinterpret_cast<uint8_t*>(render_pixel(s.startX, s.startY));
  lineLoop();
}

void draw_line16(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint16_t colour) {
  if (renderTarget.renderPixels == nullptr) return;
  const RenderTarget& t = renderTarget;
  // A line whose box misses the clip plots nothing; skip its walk.
  if (std::max(x0, x1) < t.clipLeft || std::min(x0, x1) >= t.clipRight || std::max(y0, y1) < t.clipTop ||
      std::min(y0, y1) >= t.clipBottom) {
    return;
  }
  const int64_t dx = static_cast<int64_t>(x1) - x0;
  const int64_t dy = static_cast<int64_t>(y1) - y0;
  const int64_t sx = dx < 0 ? -1 : 1;
  const int64_t sy = dy < 0 ? -1 : 1;
  const int64_t adx = abs64(dx);
  const int64_t ady = abs64(dy);
  const int64_t n = std::max(adx, ady);
  // error decides when the minor axis moves, while the major axis moves on every pass. From (0,0)
  // to (4,2) it starts at 2, and the points after the start are (1,1), (2,1), (3,2) and (4,2).
  int64_t error = n / 2;
  int64_t x = x0;
  int64_t y = y0;
  if (in_target(x, y)) *render_pixel(static_cast<int32_t>(x), static_cast<int32_t>(y)) = colour;
  for (int64_t i = 0; i < n; ++i) {
    if (error < adx) {
      error += ady;
      x += sx;
    }
    if (error >= adx) {
      error -= adx;
      y += sy;
    }
    // The walk runs from the real start and only the writes are tested, so clipping does not shift
    // the visible points.
    if (in_target(x, y)) *render_pixel(static_cast<int32_t>(x), static_cast<int32_t>(y)) = colour;
  }
}

void reset_lines() {
  lineLoops = kLineLoopTable<false>;
  lineState = LineState{};
  lineColour = 0;
  lineLoop = kLineLoopTable<false>[16];
}
