/*
 * Lays a chain of textured squares along a line between two map points. draw_segment_beam() works
 * out one step vector and the two starting edge points, and each draw_segment() call draws one
 * square and leaves Edges advanced for the next.
 */
#include "gfx3d/segment_beam.h"

#include <cmath>

#include "base/int_math.h"
#include "core/game_clock.h"
#include "gfx3d/effect_draw.h"
#include "gfx3d/texture_cache.h"
#include "platform/sys/crt_rand.h"

using namespace plat::d3d;

namespace {

constexpr int kFirstGraphic = 1380, kMiddleGraphic = 1386, kLastGraphic = 1392;

// Vertices newP, newQ, oldP, oldQ with texture co-ordinates (0, 1), (1, 1), (0, 0), (1, 0).
D3DTLVERTEX beam[4] = {
    {0, 0, -25, 1, 0xFFFFFFFF, 0, 0, 1},
    {0, 0, -25, 1, 0xFFFFFFFF, 0, 1, 1},
    {0, 0, -25, 1, 0xFFFFFFFF, 0, 0, 0},
    {0, 0, -25, 1, 0xFFFFFFFF, 0, 1, 0},
};

struct Edges {
  int px, py, qx, qy;  // the two edges' current ends
  int stepX, stepY;
};

void draw_segment(Device* device, Edges& e) {
  beam[2].sx = static_cast<float>(e.px);
  beam[2].sy = static_cast<float>(e.py);
  beam[3].sx = static_cast<float>(e.qx);
  beam[3].sy = static_cast<float>(e.qy);
  // The old ends are stored above before this step, so neighbouring segments share their ends
  // without a gap.
  e.px += e.stepX;
  e.py += e.stepY;
  e.qx += e.stepX;
  e.qy += e.stepY;
  beam[0].sx = static_cast<float>(e.px);
  beam[0].sy = static_cast<float>(e.py);
  beam[1].sx = static_cast<float>(e.qx);
  beam[1].sy = static_cast<float>(e.qy);
  device->DrawPrimitive(D3DPT_TRIANGLESTRIP, D3DFVF_TLVERTEX, beam, 4, kEffectDrawFlags);
}

double beam_angle(int dx, int dy) {
  // The arctangent covers only directions to the right, so a leftward beam is turned by half a
  // circle: dx = -10, dy = 0 gives 3.1415.
  if (dx != 0) return std::atan(static_cast<double>(dy) / dx) + (dx < 0 ? 3.1415 : 0.0);
  if (dy >= 1) return 1.57;
  if (dy < 0) return -1.57;
  return (plat::rand() % 181) / 3.14;
}

}  // namespace

void draw_segment_beam(int x0, int y0, int x1, int y1, int scrollX, int scrollY, float scale) {
  const int w = static_cast<int>(scale * 64);
  // A width of 0 would also keep the middle loop from ever ending.
  if (w <= 0) return;
  Device* device = effect_device();
  if (!device) return;
  set_effect_states(device, kBlendAlpha);

  const int dx = x1 - x0, dy = y1 - y0;
  const int length = integer_sqrt(dx * dx + dy * dy);
  const double a = beam_angle(dx, dy);
  const int phase = gameClock.GetTenths() % 6;
  Edges e{};
  e.stepX = static_cast<int>(std::cos(a) * w);
  e.stepY = static_cast<int>(std::sin(a) * w);
  e.px = x0 - scrollX + static_cast<int>(std::cos(a + 1.57) * (w >> 1));
  e.py = y0 - scrollY + static_cast<int>(std::sin(a + 1.57) * (w >> 1));
  // The second edge is the first moved by the step turned a quarter circle: step (64, 0) puts q 64
  // pixels above p.
  e.qx = e.px + e.stepY;
  e.qy = e.py - e.stepX;

  device->SetTexture(0, textureCache.GetTexture(kFirstGraphic + phase, nullptr, nullptr));
  draw_segment(device, e);
  device->SetTexture(0, textureCache.GetTexture(kMiddleGraphic + phase, nullptr, nullptr));
  // For length 300 and w = 64, rest runs 236, 172, 108 and stops at 44: three middle segments,
  // five in all, 320 pixels long.
  for (int rest = length - w; w < rest; rest -= w) draw_segment(device, e);
  device->SetTexture(0, textureCache.GetTexture(kLastGraphic + phase, nullptr, nullptr));
  draw_segment(device, e);
}
