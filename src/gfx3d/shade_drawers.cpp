/*
 * Lights flat triangles and blends them, and single lines, into the 16-bit render target.
 * fill_shaded_triangle culls, asks face_shade_level for the brightness, then walks two sides of
 * the triangle downwards through the shared walkers edgeA and edgeB and passes each row to
 * draw_shade_span, which clips and blends it. The walkers are global state, so one triangle must
 * be finished before the next begins. draw_blend_line does not use them and clips pixel by pixel.
 */
#include "gfx3d/shade_drawers.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "base/int_math.h"
#include "core/game_clock.h"
#include "gfx3d/edge_walk.h"
#include "gfx3d/shade_colour.h"
#include "gfx3d/textured_span.h"
#include "render/primitives/render_target.h"

namespace {

constexpr int32_t kFrameDither[8] = {0, 1, 2, 3, 4, 3, 2, 1};

int32_t clamp_level(int32_t level) { return level < 0 ? 0 : (level > 15 ? 15 : level); }

// |n| rounded; integer_sqrt where the square fits its argument.
int64_t normal_length(int64_t squared) {
  if (squared <= 0x7FFFFFFF) return integer_sqrt(static_cast<int>(squared));
  return std::llround(std::sqrt(static_cast<double>(squared)));
}

}  // namespace

int32_t face_shade_level(const int32_t xs[3], const int32_t ys[3], const int32_t zs[3]) {
  const int64_t xa = xs[0], ya = ys[0], za = zs[0], xb = xs[1], yb = ys[1], zb = zs[1], xc = xs[2], yc = ys[2],
                zc = zs[2];
  const int64_t nx = (yb - ya) * (zc - zb) - (yc - yb) * (zb - za);
  const int64_t ny = (zb - za) * (xc - xb) - (zc - zb) * (xb - xa);
  const int64_t w = (xb - xa) * (yc - yb) - (xc - xb) * (yb - ya);
  const int64_t length = normal_length(nx * nx + ny * ny + w * w);
  if (length == 0) return -1;
  // A face flat to the viewer has |w| = |n| and s = 0; edge-on, w = 0 gives s = 15, so s / 2 is 7
  // and the largest dither of 4 makes k 11 at most.
  const int64_t s = 15 - std::llabs(15 * w) / length;
  // Unsigned before the modulo, so a negative count still indexes 0..7.
  const int32_t d = kFrameDither[static_cast<uint32_t>(gameClock.GetFrameCount2()) % 8];
  return d + static_cast<int32_t>(s / 2);
}

int fill_shaded_triangle(int32_t x, int32_t y, int32_t cullSign, uint16_t colour, const int32_t xs[3],
                         const int32_t ys[3], const int32_t zs[3]) {
  const int64_t w = (static_cast<int64_t>(xs[1]) - xs[0]) * (static_cast<int64_t>(ys[2]) - ys[1]) -
                    (static_cast<int64_t>(xs[2]) - xs[1]) * (static_cast<int64_t>(ys[1]) - ys[0]);
  if ((cullSign > 0 && w < 0) || (cullSign < 0 && w > 0)) return 0;
  const int32_t k = face_shade_level(xs, ys, zs);
  if (k < 0) return 0;
  const uint16_t lit = level_colour(colour, clamp_level(k) + 1);
  const int32_t spanLevel = 15 - clamp_level(k);

  int top = 0;
  for (int i = 1; i < 3; ++i)
    if (ys[i] < ys[top]) top = i;
  const int endA = top == 0 ? 1 : 0;
  const int endB = top == 2 ? 1 : 2;
  const int32_t endRow = ys[endA] > ys[endB] ? ys[endA] : ys[endB];
  start_flat_edge_a(xs[top], ys[top], xs[endA], ys[endA]);
  start_flat_edge_b(xs[top], ys[top], xs[endB], ys[endB]);
  // The count bounds the loop whatever the walkers return. The row reached when it ends is drawn
  // by the call after the loop.
  for (int64_t rows = static_cast<int64_t>(endRow) - ys[top] + 1; rows > 0; --rows) {
    draw_shade_span(x + edgeA.x, y + edgeA.y, edgeB.x - edgeA.x, lit, spanLevel);
    // A true result sends side A on from its own corner towards side B's, so the side that runs
    // out first turns the bend at the middle corner.
    if (step_flat_edge_a()) {
      start_flat_edge_a(xs[endA], ys[endA], xs[endB], ys[endB]);
      step_flat_edge_a();
    }
    if (step_flat_edge_b()) {
      start_flat_edge_b(xs[endB], ys[endB], xs[endA], ys[endA]);
      step_flat_edge_b();
    }
    if (edgeA.y >= endRow) break;
  }
  draw_shade_span(x + edgeA.x, y + edgeA.y, edgeB.x - edgeA.x, lit, spanLevel);
  return 1;
}

void draw_shade_span(int32_t x, int32_t y, int32_t length, uint16_t colour, int32_t level) {
  int64_t left = x, right = static_cast<int64_t>(x) + length;
  // With x = 10 and length −3 the pixels are 7, 8 and 9: x itself is left out.
  if (length < 0) {
    left = right;
    right = x;
  }
  const FillerClip clip = filler_clip();
  if (!renderTarget.renderPixels || y < clip.top || y >= clip.bottom) return;
  if (left < clip.left) left = clip.left;
  if (right > clip.right) right = clip.right;
  const int32_t pixelLevel = clamp_level(level) + 1;
  for (int64_t px = left; px < right; ++px) {
    uint16_t* p = render_pixel(static_cast<int32_t>(px), y);
    *p = static_cast<uint16_t>(level_colour(*p, pixelLevel) + colour);
  }
}

void draw_blend_line(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t word) {
  const FillerClip clip = filler_clip();
  if (!renderTarget.renderPixels) return;
  // Drops only lines whose bounding box misses the clip; a line partly inside is still walked from
  // end to end, so its steps stay those of the unclipped line.
  if (std::max(x0, x1) < clip.left || std::min(x0, x1) >= clip.right || std::max(y0, y1) < clip.top ||
      std::min(y0, y1) >= clip.bottom)
    return;
  const int32_t opacity = clamp_level(static_cast<int32_t>((word >> 16) & 0xFF));
  const uint16_t colour = level_colour(static_cast<uint16_t>(word), opacity + 1);
  const int64_t dx = std::llabs(static_cast<int64_t>(x1) - x0), dy = std::llabs(static_cast<int64_t>(y1) - y0);
  const int32_t sx = x1 >= x0 ? 1 : -1, sy = y1 >= y0 ? 1 : -1;
  const bool xMajor = dx >= dy;
  const int64_t longer = xMajor ? dx : dy, shorter = xMajor ? dy : dx;
  // From (0, 0) to (4, 2) the error starts at 2 and drops below 0 after the second and fourth
  // pixels, giving rows 0, 0, 1, 1, 2.
  int64_t error = longer / 2;
  int64_t px = x0, py = y0;
  for (int64_t i = 0; i <= longer; ++i) {
    if (px >= clip.left && px < clip.right && py >= clip.top && py < clip.bottom) {
      uint16_t* p = render_pixel(static_cast<int32_t>(px), static_cast<int32_t>(py));
      // Level 16 − 15 would leave 1/16 of the pixel, so full opacity takes black instead.
      const uint16_t under = opacity == 15 ? 0 : level_colour(*p, 16 - opacity);
      *p = static_cast<uint16_t>(under + colour);
    }
    error -= shorter;
    if (error < 0) {
      error += longer;
      if (xMajor) {
        py += sy;
      } else {
        px += sx;
      }
    }
    if (xMajor) {
      px += sx;
    } else {
      py += sy;
    }
  }
}
