/*
 * Simulates and draws a sheet of water with two height grids that change roles every frame. Draw
 * disturbs the current grid, computes the next heights into the previous one, shows the current
 * one and then swaps, so a step's result appears one frame later. Init has to run first, since it
 * alone sets the points' screen positions.
 */
#include "gfx3d/water_surface.h"

#include <utility>

#include "gfx3d/effect_draw.h"
#include "platform/sys/crt_rand.h"

using namespace plat::d3d;

// A damping of 32 takes 1/32 off each new height.
CWaterSurface waterSurface(32);

namespace {

constexpr int N = kWaterGridSide;
constexpr uint32_t kHalfWhite = 0x7FFFFFFF;
constexpr float kTexStep = 0.05263158f;  // 1 / 19

// Scratch vertices shared by all strips, refilled before every DrawPrimitive call.
D3DTLVERTEX strip[4];

// The vertex is already in screen space (depth 0, reciprocal w 1), so the slant that makes heights
// visible is worked out here.
D3DTLVERTEX screen_point(const D3DVECTOR& p, int row, int col) {
  return D3DTLVERTEX{p.x + p.y / 4,
                     p.z + p.y / 2,
                     0,
                     1,
                     kHalfWhite,
                     0,
                     static_cast<float>(col) * kTexStep,
                     static_cast<float>(row) * kTexStep};
}

void set_water_states(Device* device, Texture* texture) {
  device->SetLightState(D3DLIGHTSTATE_MATERIAL, 0);
  device->SetRenderState(D3DRENDERSTATE_TEXTUREMAG, D3DFILTER_LINEAR);
  device->SetRenderState(D3DRENDERSTATE_TEXTUREMIN, D3DFILTER_LINEAR);
  // Without a depth test, later strips simply blend over earlier ones.
  device->SetRenderState(D3DRENDERSTATE_ZENABLE, 0);
  device->SetRenderState(D3DRENDERSTATE_CULLMODE, D3DCULL_NONE);
  device->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, 1);
  device->SetRenderState(D3DRENDERSTATE_COLORKEYENABLE, 1);
  device->SetRenderState(D3DRENDERSTATE_SRCBLEND, D3DBLEND_SRCALPHA);
  device->SetRenderState(D3DRENDERSTATE_DESTBLEND, D3DBLEND_INVSRCALPHA);
  device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
  device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
  device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
  device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
  device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
  device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
  device->SetTexture(0, texture);
}

}  // namespace

void CWaterSurface::Init(int32_t x, int32_t y, int32_t width, int32_t height) {
  waterPhase = 0;
  // Twenty steps span the rectangle but the grid has only nineteen, so a width of 640 gives a step
  // of 32 and a last column at x + 608.
  const float sx = static_cast<float>(width) / 20.0f, sy = static_cast<float>(height) / 20.0f;
  for (int i = 0; i < N; ++i)
    for (int j = 0; j < N; ++j)
      waterGrid[i * N + j] = waterPrevGrid[i * N + j] = D3DVECTOR{static_cast<float>(x) + static_cast<float>(j) * sx, 0,
                                                                  static_cast<float>(y) + static_cast<float>(i) * sy};
}

void CWaterSurface::Drop() {
  // Separate calls fix the order in which the random numbers are used.
  const int r1 = plat::rand(), r2 = plat::rand(), r3 = plat::rand();
  const int v = r1 % 191;
  waterGrid[(r2 % N) * N + r3 % N].y = static_cast<float>(v + 10) / 2.0f - 50;
}

void CWaterSurface::Step() {
  // Leaving out the border keeps all four neighbour indices inside the grid.
  for (int i = 1; i < N - 1; ++i)
    for (int j = 1; j < N - 1; ++j) {
      const int at = i * N + j;
      // Neighbours come from the current grid only, so writing the previous grid in place does not
      // affect later points. A lone height of 40 over flat water gives 10 at its point and each
      // inner neighbour, 9.6875 after damping by 32.
      const float h =
          (waterGrid[at].y + waterGrid[at - 1].y + waterGrid[at + 1].y + waterGrid[at - N].y + waterGrid[at + N].y) /
              4 -
          waterPrevGrid[at].y;
      waterPrevGrid[at].y = h - h / static_cast<float>(waterDamping);
    }
}

void CWaterSurface::SwapGrids() {
  for (int i = 0; i < kWaterPoints; ++i) std::swap(waterGrid[i], waterPrevGrid[i]);
}

void CWaterSurface::Splash() {
  waterGrid[1 * N + 1].y = -20.0f;
  waterGrid[10 * N + 10].y = -30.0f;
}

void CWaterSurface::Draw(Device* device, Texture* texture) {
  // The drop and the step run even without a device, so the water keeps moving while nothing is
  // drawn.
  Drop();
  Step();
  if (device) {
    set_water_states(device, texture);
    for (int i = 0; i < N - 1; ++i)
      for (int j = 0; j < N - 1; ++j) {
        strip[0] = screen_point(waterGrid[(i + 1) * N + j], i + 1, j);
        strip[1] = screen_point(waterGrid[i * N + j], i, j);
        strip[2] = screen_point(waterGrid[(i + 1) * N + j + 1], i + 1, j + 1);
        strip[3] = screen_point(waterGrid[i * N + j + 1], i, j + 1);
        device->DrawPrimitive(D3DPT_TRIANGLESTRIP, D3DFVF_TLVERTEX, strip, 4, 0);
      }
    restore_effect_draw_state(device);
  }
  SwapGrids();
}
