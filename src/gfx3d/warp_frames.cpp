/*
 * Owns the warp tables and moves displacements between the float working field and the byte
 * frames. A build clears everything with begin_warp_build, then repeatedly fills the field and
 * stores it; blending goes the other way, from two stored frames back into the field.
 */
#include "gfx3d/warp_frames.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/int_math.h"

float warpField[2][kWarpGrid][kWarpGrid];
int8_t warpFrames[kWarpMaxFrames][kWarpCells][2];
uint8_t warpShading[kWarpMaxFrames][kWarpCells];
int32_t warpFrameCount = 0;
int32_t warpShadingOn = 0;

namespace {

bool valid_frame(int n) { return n >= 0 && n < kWarpMaxFrames; }

// v ± 0.5 (away from zero), limited to what a signed byte holds; non-finite values are 0.
float rounded(float v) {
  if (!std::isfinite(v)) return 0.0f;
  const float r = v >= 0.0f ? v + 0.5f : v - 0.5f;
  // Clamping keeps the later cast to int8_t in range; the cast truncates, so 2.6 becomes 3.1 and
  // then 3.
  return std::clamp(r, -128.0f, 127.0f);
}

uint8_t shading_value(float x, float y) {
  const float t = -x - y;
  const float m = static_cast<float>(std::sqrt(static_cast<double>(x * x + y * y)));
  // 1.4 is slightly under √2, so b can just pass 1 and the result is capped at 5. For x = −3.5, y
  // = 0.5, b is about 0.61 and the value 3.
  const float b = t / (1.4f * m);
  if (!(b >= 0.0f)) return 0;  // negative, or no direction at all
  return static_cast<uint8_t>(std::min(5.0f, 5.0f * std::max(b, 0.2f)));
}

}  // namespace

int warp_cell_distance(int row, int col) {
  const int dx = col - kWarpCentre, dy = row - kWarpCentre;
  return integer_sqrt(dx * dx + dy * dy);
}

void begin_warp_build(int32_t frameCount) {
  warpFrameCount = frameCount;
  // A build that wants shading must set the flag after this call and before storing.
  warpShadingOn = 0;
  std::memset(warpField, 0, sizeof warpField);
  std::memset(warpFrames, 0, sizeof warpFrames);
  std::memset(warpShading, 0, sizeof warpShading);
}

void store_warp_frame(int n) {
  if (!valid_frame(n)) return;
  for (int row = 0; row < kWarpGrid; ++row) {
    for (int col = 0; col < kWarpGrid; ++col) {
      const int cell = row * kWarpGrid + col;
      const float x = rounded(warpField[kWarpX][row][col]);
      const float y = rounded(warpField[kWarpY][row][col]);
      warpFrames[n][cell][kWarpX] = static_cast<int8_t>(x);
      warpFrames[n][cell][kWarpY] = static_cast<int8_t>(y);
      if (warpShadingOn) warpShading[n][cell] = shading_value(x, y);
    }
  }
}

void blend_warp_frames(int a, int b) {
  if (!valid_frame(a) || !valid_frame(b)) return;
  for (int row = 0; row < kWarpGrid; ++row) {
    for (int col = 0; col < kWarpGrid; ++col) {
      const int cell = row * kWarpGrid + col;
      for (int axis : {kWarpX, kWarpY}) {
        const float va = warpFrames[a][cell][axis];
        const float vb = warpFrames[b][cell][axis];
        // Halves survive here until the store rounds them: 3 and 4 give 3.5, stored as 4.
        warpField[axis][row][col] = va + (vb - va) / 2.0f;
      }
    }
  }
}

void reset_warp_frames() { begin_warp_build(0); }
