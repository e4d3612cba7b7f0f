/*
 * Collects the frame's light sources and draws a chain of additive quads for each.
 * add_flare_source appends to flareSources, and draw_lens_flares reads that list without emptying
 * it. The count must therefore be cleared between frames, or old sources are drawn again and keep
 * their places.
 */
#include "gfx3d/lens_flares.h"

#include "base/screen_mode.h"
#include "battle/troops/hex_geometry.h"
#include "gfx3d/effect_draw.h"

FlareSources flareSources;

namespace {

constexpr int kGlowTexture = 100;
constexpr int kFlareTexture = 33;
constexpr int kGlowHalf = 80;

struct FlareQuad {
  float along;  // position on the line from the source through the centre
  uint32_t colour;
  int half;
};
constexpr FlareQuad kFlareQuads[3] = {{0.4f, 0x666688, 40}, {0.7f, 0x606077, 100}, {1.0f, 0x555581, 70}};

// Scales the three colour bytes separately, leaving the top byte 0: 0x66 at brightness 128 gives
// 102 * 128 / 255 = 51.
uint32_t scaled(uint32_t colour, int brightness) {
  uint32_t out = 0;
  for (int shift = 0; shift <= 16; shift += 8)
    out |= (((colour >> shift) & 0xFF) * static_cast<uint32_t>(brightness) / 255) << shift;
  return out;
}

}  // namespace

void reset_lens_flares() { flareSources = FlareSources{}; }

void add_flare_source(int x, int y) {
  if (flareSources.count < 0 || flareSources.count >= kFlareSources) return;
  FlareSource& s = flareSources.source[flareSources.count];
  const int d = cell_distance(x, y, screenWidth / 2, screenHeight / 2);
  // Written before the range test, but a rejected source does not raise the count, so the next one
  // reuses this entry.
  s.distance = static_cast<int16_t>(d > kFlareReach ? kFlareReach + 1 : d);
  if (d > kFlareReach) return;
  s.x = static_cast<int16_t>(x);
  s.y = static_cast<int16_t>(y);
  ++flareSources.count;
}

void draw_lens_flares() {
  const auto w = static_cast<float>(screenWidth), h = static_cast<float>(screenHeight);
  for (int i = 0; i < flareSources.count && i < kFlareSources; ++i) {
    const FlareSource& s = flareSources.source[i];
    // Distance 150 gives 255 - 127 = 128.
    const int b = 255 - s.distance * 255 / kFlareReach;
    const uint32_t grey = static_cast<uint32_t>(b) * 0x01010101u;
    draw_textured_quad(s.x - kGlowHalf, s.y - kGlowHalf, s.x + kGlowHalf, s.y + kGlowHalf, slot_texture(kGlowTexture),
                       kBlendAdditive, grey, 0);
    for (const FlareQuad& q : kFlareQuads) {
      // Along 0 is the source, 0.5 the centre and 1 the mirrored point: with w = 1024 and x = 400,
      // 0.7 gives 556 and 1 gives 624.
      const float lean = 2 * q.along - 1;
      const int cx = static_cast<int>(w * q.along - lean * static_cast<float>(s.x));
      const int cy = static_cast<int>(h * q.along - lean * static_cast<float>(s.y));
      draw_textured_quad(cx - q.half, cy - q.half, cx + q.half, cy + q.half, slot_texture(kFlareTexture),
                         kBlendAdditive, scaled(q.colour, b), 0);
    }
  }
}
