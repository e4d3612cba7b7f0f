/*
 * Sets up the first branch of a bolt, has step_lightning turn it into lightningSegments, and draws
 * those segments with a glow strip around them. start_lightning has to run before draw_lightning,
 * because the drawing reads the shared segment list, which the next bolt refills. The ends passed
 * to draw_lightning shape only the glow; the segments carry their own coordinates. draw_lightning
 * limits the count and the colour index, and both drawers rely on that when they index the lists.
 */
#include "gfx3d/lightning.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "base/int_math.h"
#include "gfx3d/effect_colours.h"
#include "gfx3d/effect_draw.h"
#include "gfx3d/own_scene.h"
#include "platform/sys/crt_rand.h"
#include "render/primitives/lightning_walk.h"

using namespace plat::d3d;

int32_t lightningTablesBuilt = 0;
int32_t lightningSegmentCount = 0;
D3DTLVERTEX glowStrips[kGlowStrips][6];
int32_t glowStripCount = 0;

namespace {

constexpr int kGlowTexture = 35;
constexpr int kEnergyPerLevel = 16;

D3DTLVERTEX glowVertices[6];
D3DTLVERTEX lineVertices[2 * kLightningBatch];

// Gives 31 to 127, against 15 to 31 for narrow(); both fit a byte, so argb can join the channels
// without masks.
int wide() { return plat::rand() % 97 + 31; }
int narrow() { return plat::rand() % 17 + 15; }

uint32_t argb(int a, int r, int g, int b) {
  return static_cast<uint32_t>(a) << 24 | static_cast<uint32_t>(r) << 16 | static_cast<uint32_t>(g) << 8 |
         static_cast<uint32_t>(b);
}

// The channels are drawn alpha, red, green, blue; which of them is the narrow one is drawn first.
uint32_t random_glow() {
  // The tests give each outcome about a quarter of the calls: 1/4 narrow red, 3/4 x 1/3 narrow
  // green, then half of the remaining half with no narrow channel and half with narrow blue. The
  // channels are drawn into variables first because C++ does not fix the order in which call
  // arguments are evaluated.
  if ((plat::rand() & 3) == 0) {
    const int a = wide(), r = narrow(), g = wide(), b = wide();
    return argb(a, r, g, b);
  }
  if (plat::rand() % 3 == 0) {
    const int a = wide(), r = wide(), g = narrow(), b = wide();
    return argb(a, r, g, b);
  }
  if ((plat::rand() & 1) == 0) {
    const int a = wide(), r = wide(), g = wide(), b = wide();
    return argb(a, r, g, b);
  }
  const int a = wide(), r = wide(), g = wide(), b = narrow();
  return argb(a, r, g, b);
}

int32_t segment_limit(int32_t count) {
  if (count < 0) return 0;
  return count > kLightningSegmentCapacity ? kLightningSegmentCapacity : count;
}

int32_t column(int32_t colourIndex) { return colourIndex >= 0 && colourIndex < kEffectColourIndices ? colourIndex : 0; }

void draw_direct3d(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t count, int32_t colourIndex, uint32_t glow) {
  Device* device = driver_device();
  if (!device) return;
  // Kept in a variable so that the scene ended below is one begun here; an open shared pass is
  // left open.
  const bool ownScene = !shared_pass_open();
  if (ownScene) begin_own_scene(device, true);
  device->SetLightState(D3DLIGHTSTATE_MATERIAL, 0);
  device->SetRenderState(D3DRENDERSTATE_ZENABLE, 0);
  device->SetRenderState(D3DRENDERSTATE_CULLMODE, D3DCULL_NONE);
  device->SetTexture(0, slot_texture(kGlowTexture));
  device->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, 1);
  device->SetRenderState(D3DRENDERSTATE_SRCBLEND, D3DBLEND_ONE);
  device->SetRenderState(D3DRENDERSTATE_DESTBLEND, D3DBLEND_ONE);
  glow_strip(glowVertices, x0, y0, x1, y1, glow);
  // glow_strip has already replaced a zero colour, and random channels stay at or below 127, so
  // only a caller's own kNoGlow skips the strip.
  if (glowVertices[0].color != kNoGlow)
    device->DrawPrimitive(D3DPT_TRIANGLESTRIP, D3DFVF_TLVERTEX, glowVertices, 6, D3DDP_WAIT);
  device->SetTexture(0, nullptr);
  device->SetRenderState(D3DRENDERSTATE_SRCBLEND, D3DBLEND_SRCALPHA);
  device->SetRenderState(D3DRENDERSTATE_DESTBLEND, D3DBLEND_INVSRCALPHA);

  for (int32_t first = 0; first < count; first += kLightningBatch) {
    // A count of 50 goes out as 24, 24 and 2 segments, which keeps the vertices within
    // lineVertices.
    const int32_t n = count - first < kLightningBatch ? count - first : kLightningBatch;
    for (int32_t i = 0; i < n; ++i) {
      const LightningSegment& s = lightningSegments[first + i];
      const uint32_t colour =
          static_cast<uint32_t>(s.alpha & 15) << 28 | (levelColours32[s.level & 15][colourIndex] & 0xFFFFFF);
      lineVertices[2 * i] = D3DTLVERTEX{static_cast<float>(s.x0), static_cast<float>(s.y0), 0, 1, colour, 0, 0, 0};
      lineVertices[2 * i + 1] = D3DTLVERTEX{static_cast<float>(s.x1), static_cast<float>(s.y1), 0, 1, colour, 0, 0, 0};
    }
    device->DrawPrimitive(D3DPT_LINELIST, D3DFVF_TLVERTEX, lineVertices, static_cast<uint32_t>(2 * n), D3DDP_WAIT);
  }
  if (ownScene) end_own_scene(device, true);
}

void draw_software(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t count, int32_t colourIndex, uint32_t glow) {
  glow_strip(glowVertices, x0, y0, x1, y1, glow);
  // With the queue full the strip is dropped, while the segments below are still drawn. kNoGlow is
  // not tested on this path.
  if (glowStripCount >= 0 && glowStripCount < kGlowStrips) {
    std::memcpy(glowStrips[glowStripCount], glowVertices, sizeof glowVertices);
    ++glowStripCount;
  }
  for (int32_t i = 0; i < count; ++i) {
    const LightningSegment& s = lightningSegments[i];
    const LineColourState& line = levelLineStates[s.level & 15][colourIndex];
    lineColour = line.colour;
    lineLoop = line.loop;
    lineState.startX = s.x0;
    lineState.startY = s.y0;
    lineState.endX = s.x1;
    lineState.endY = s.y1;
    if (clip_line() && lineLoop) draw_line();
  }
}

}  // namespace

void init_lightning_tables() {
  // Both divisions drop the fraction: i = 5 gives 256 / 11 = 23, then 23 / 8 = 2.
  for (int i = 0; i < kBranchChanceEntries; ++i) branchChanceTable[i] = (256 / (16 - i)) / 8;
  // Row 0 is set apart because a remainder by zero is undefined; row 5 holds values from 0 to 4.
  for (int r = 0; r < kJitterRows; ++r)
    for (int c = 0; c < kJitterColumns; ++c)
      lightningRandTable[r * kJitterColumns + c] = static_cast<uint8_t>(r == 0 ? 0 : plat::rand() % r);
  for (int i = kJitterRows * kJitterColumns; i < kLightningRandTableBytes; ++i)
    lightningRandTable[i] = static_cast<uint8_t>(plat::rand() % 256);
}

int32_t start_lightning(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t thickness, int32_t spread,
                        uint32_t seed) {
  if (!lightningTablesBuilt) {
    init_lightning_tables();
    lightningTablesBuilt = 1;
  }
  // The remainders below divide by 2 x spread, which must not be zero. A spread of 10 moves the
  // target by -10 to 9.
  if (spread < 1) spread = 1;
  lightningLevelBase = thickness + 10;
  // Clears what the last bolt left in the branches; it has to come before branch 0 gets its
  // energy.
  for (LightningBranch& b : lightningBranches) b.energy = 0;
  lightningSeed = seed;
  lightningFreeBranches = 6;

  LightningBranch& main = lightningBranches[0];
  main.x = x0 + plat::rand() % 9 - 4;
  main.y = y0 + plat::rand() % 9 - 4;
  main.targetX = x1 + plat::rand() % (2 * spread) - spread;
  main.targetY = y1 + plat::rand() % (2 * spread) - spread;
  main.stepX = (main.targetX - main.x) / 64;
  main.stepY = (main.targetY - main.y) / 64;
  main.prevStepX = main.prevStepY = 0;
  main.lastX = main.x;
  main.lastY = main.y;
  main.energyCap = (thickness + 8) * kEnergyPerLevel;
  // A thickness of 4 gives a cap of 12 x 16 = 192 and a start of 192 / 4 + 16 = 64.
  main.energy = main.energyCap / 4 + 16;
  main.lengthLeft = std::abs(main.targetX - main.x) + std::abs(main.targetY - main.y);

  lightningSpreadSq = 2 * spread * spread;
  // The count is worked out from the bytes after the walk, so the total must start at zero.
  lightningSegmentBytes = 0;
  step_lightning();
  lightningSegmentCount = lightningSegmentBytes / static_cast<int32_t>(sizeof(LightningSegment));
  return lightningSegmentCount;
}

void glow_strip(D3DTLVERTEX out[6], int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t glow) {
  const uint32_t colour = glow != kRandomGlow ? glow : random_glow();
  // 64-bit differences keep the squares from overflowing; integer_sqrt is given an int, so a
  // larger sum goes through double.
  const int64_t ex = static_cast<int64_t>(x0) - x1, ey = static_cast<int64_t>(y0) - y1;
  const int64_t squared = ex * ex + ey * ey;
  const double root = squared <= 0x7FFFFFFF ? integer_sqrt(static_cast<int>(squared))
                                            : std::round(std::sqrt(static_cast<double>(squared)));
  // The offsets below count in sixtieths of the bolt's length: for 600 pixels l is 10, so the
  // strip runs from -300 to 900 along the bolt and 300 to each side.
  const float l = static_cast<float>(root) / 60;
  // A vertical bolt gets a tiny dx, which avoids a division by zero and puts the angle close to a
  // quarter turn.
  const float dx = x1 == x0 ? 0.01f : static_cast<float>(x1 - x0);
  const float dy = static_cast<float>(y1 - y0);
  float theta = std::atan(dy / dx);
  // atan covers only the right half plane, so a bolt to the left is turned by half a circle; the
  // other case just keeps the angle positive.
  if (dx < 0) {
    theta += 3.1415f;
  } else if (dy < 0) {
    theta += 6.283f;
  }
  const float c = std::cos(theta), s = std::sin(theta);
  constexpr float kAlong[6] = {-30, -30, 30, 30, 90, 90};
  constexpr float kAcross[6] = {30, -30, 30, -30, 30, -30};
  constexpr float kUV[6][2] = {{0, 0.5f}, {0, 0}, {0.5f, 0.5f}, {0.5f, 0}, {1, 0.5f}, {1, 0}};
  for (int i = 0; i < 6; ++i) {
    const float a = kAlong[i] * l, b = kAcross[i] * l;
    out[i] = D3DTLVERTEX{static_cast<float>(x0) + a * c - b * s,
                         static_cast<float>(y0) + a * s + b * c,
                         0,
                         1,
                         colour,
                         0,
                         kUV[i][0],
                         kUV[i][1]};
  }
}

void draw_lightning(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t count, int32_t colourIndex, uint32_t glow) {
  if (direct3d_path()) {
    draw_direct3d(x0, y0, x1, y1, segment_limit(count), column(colourIndex), glow);
  } else {
    draw_software(x0, y0, x1, y1, segment_limit(count), column(colourIndex), glow);
  }
}

void reset_lightning() {
  // The next start_lightning builds the tables again, which draws new values from rand().
  lightningTablesBuilt = 0;
  lightningSegmentCount = 0;
  std::memset(glowStrips, 0, sizeof glowStrips);
  glowStripCount = 0;
}
