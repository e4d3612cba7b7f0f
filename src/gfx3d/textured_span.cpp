/*
 * Draws one row of a triangle by walking the filler texture and mixing the colour into the target
 * by each texel's level. The texture co-ordinates come from the shared edgeA and edgeB, so both
 * must stand on the row before draw_textured_span is called. The span is first put in
 * left-to-right order, then cut to filler_clip, and TextureWalk is stepped by a 16.16 fraction as
 * the pixels advance.
 */
#include "gfx3d/textured_span.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "base/screen_mode.h"
#include "gfx3d/edge_walk.h"
#include "gfx3d/filler_texture.h"
#include "gfx3d/shade_colour.h"
#include "render/primitives/render_target.h"

namespace {

constexpr int kFullLevel = 16;

// The Bresenham walk over the texture from (u0, v0) to (u1, v1), one texel a step.
struct TextureWalk {
  int32_t u, v;
  int32_t du, dv;  // absolute differences
  int32_t stepU, stepV;
  int32_t steps;
  int32_t error;

  TextureWalk(int32_t u0, int32_t v0, int32_t u1, int32_t v1)
      : u(u0), v(v0), du(std::abs(u1 - u0)), dv(std::abs(v1 - v0)), stepU(u1 < u0 ? -1 : 1), stepV(v1 < v0 ? -1 : 1),
        steps(std::max(du, dv)), error(steps / 2) {}

  // The longer axis moves on every step and the shorter when the error runs below 0. With du = 4
  // and dv = 2 the error starts at 2 and v moves on steps 2 and 4.
  void step() {
    if (du >= dv) {
      u += stepU;
      error -= dv;
      if (error < 0) {
        error += steps;
        v += stepV;
      }
    } else {
      v += stepV;
      error -= du;
      if (error < 0) {
        error += steps;
        u += stepU;
      }
    }
  }
};

}  // namespace

FillerClip filler_clip() {
  return {std::max(0, renderTarget.clipLeft), std::max(0, renderTarget.clipTop),
          std::min(screenWidth, renderTarget.clipRight), std::min(screenHeight, renderTarget.clipBottom)};
}

void draw_textured_span(int32_t x, int32_t y, int32_t length, uint16_t colour) {
  int32_t u0 = edgeA.u, v0 = edgeA.v, u1 = edgeB.u, v1 = edgeB.v;
  // 64 bits keep left + count from overflowing for extreme positions and lengths.
  int64_t left = x;
  int64_t count = length;
  if (count < 0) {
    left += count;
    count = -count;
    std::swap(u0, u1);
    std::swap(v0, v1);
  }
  if (count == 0 || !renderTarget.renderPixels || !fillerTexture) return;
  const FillerClip clip = filler_clip();
  if (y < clip.top || y >= clip.bottom || left >= clip.right || left + count <= clip.left) return;

  TextureWalk walk(u0, v0, u1, v1);
  // Texture steps per pixel, rounded down: 10 steps over 4 pixels give 163840, or 2.5 steps.
  const int64_t advance = (static_cast<int64_t>(walk.steps) << 16) / count;
  // Pixels left of the clip only move the texture walk.
  const int64_t first = std::max<int64_t>(0, clip.left - left);
  int64_t fraction = first * advance;
  for (int64_t n = fraction >> 16; n > 0; --n) walk.step();
  fraction &= 0xFFFF;

  const int64_t end = std::min<int64_t>(count, clip.right - left);
  // The row pointer is taken for x = 0, so it is indexed with the screen column left + i.
  uint16_t* row = render_pixel(0, y);
  for (int64_t i = first; i < end; ++i) {
    int level = fillerTexture[static_cast<int64_t>(walk.v) * fillerTextureWidth + walk.u];
    if (level > 0) {
      if (level > kFullLevel) level = kFullLevel;
      uint16_t& pixel = row[left + i];
      pixel = static_cast<uint16_t>(level_colour(pixel, kFullLevel - level) + level_colour(colour, level));
    }
    fraction += advance;
    for (; fraction >= 0x10000; fraction -= 0x10000) walk.step();
  }
}
