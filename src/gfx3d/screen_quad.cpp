/*
 * Sends four ready-transformed vertices to the device as one triangle strip. DrawSquare() only
 * works out the edges for DrawRect(), which rewrites position and colour; depth, rhw and texture
 * corners stay as constructed.
 */
#include "gfx3d/screen_quad.h"

#include "gfx3d/effect_draw.h"

using namespace plat::d3d;

ScreenQuad::ScreenQuad(uint32_t colour)
    : v_{{-1, -1, -25, 1, colour, 0, 0, 0},
         {1, -1, -25, 1, colour, 0, 1, 0},
         {-1, 1, -25, 1, colour, 0, 0, 1},
         {1, 1, -25, 1, colour, 0, 1, 1}} {}

void ScreenQuad::DrawSquare(Device* device, float cx, float cy, float h, uint32_t colour) {
  DrawRect(device, cx - h, cy - h, cx + h, cy + h, colour);
}

void ScreenQuad::DrawRect(Device* device, float left, float top, float right, float bottom, uint32_t colour) {
  // The corner order must match the texture corners set in the constructor.
  const float xs[4] = {left, right, left, right};
  const float ys[4] = {top, top, bottom, bottom};
  for (int i = 0; i < 4; ++i) {
    v_[i].sx = xs[i];
    v_[i].sy = ys[i];
    v_[i].color = colour;
  }
  device->DrawPrimitive(D3DPT_TRIANGLESTRIP, D3DFVF_TLVERTEX, v_, 4, kEffectDrawFlags);
}
