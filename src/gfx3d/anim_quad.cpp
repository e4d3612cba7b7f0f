/*
 * Draws textured quads given directly in screen points. Both entry points follow the same path:
 * quad_device supplies the device, or the call ends without drawing; set_quad_states prepares
 * blending and texture; place_corners fills a static vertex array; draw_strip submits it. The
 * arrays keep their depth and rhw from one call to the next, so just the fields that change are
 * written. The factor given to set_quad_states must also go to draw_strip, which decides by it
 * whether to restore the texture stage.
 */
#include "gfx3d/anim_quad.h"

#include <cmath>

#include "base/shared_flags.h"
#include "core/game_clock.h"
#include "display/dxdriver.h"
#include "display/frame_present.h"
#include "gfx3d/effect_draw.h"
#include "platform/sys/thread.h"

using namespace plat::d3d;

namespace {

D3DTLVERTEX animQuad[4] = {
    {0, 0, -25, 1, kAnimQuadPlain, 0, 1, 0},
    {0, 0, -25, 1, kAnimQuadPlain, 0, 0, 0},
    {0, 0, -25, 1, kAnimQuadPlain, 0, 1, 1},
    {0, 0, -25, 1, kAnimQuadPlain, 0, 0, 1},
};
D3DTLVERTEX scrollingQuad[4] = {
    {0, 0, -25, 1, kAnimQuadPlain, 0, 0, 0},
    {0, 0, -25, 1, kAnimQuadPlain, 0, 1, 0},
    {0, 0, -25, 1, kAnimQuadPlain, 0, 0, 1},
    {0, 0, -25, 1, kAnimQuadPlain, 0, 1, 1},
};

// Opens a missing pass (clearing the z-buffer when asked) and returns the driver's device.
Device* quad_device(bool clearDepth) {
  // Depth is cleared only in a pass opened here; one that is already open keeps what earlier
  // drawing left in it.
  if (!plat::flags_test(runFlags, RF_3D_PASS)) {
    begin_3d_pass();
    if (clearDepth && dxDispDev) dxDispDev->clearZBuffer();
  }
  return dxDispDev ? dxDispDev->getD3DDevice() : nullptr;
}

void set_quad_states(Device* device, Texture* texture, uint32_t factor) {
  device->SetRenderState(D3DRENDERSTATE_ZENABLE, 0);
  device->SetLightState(D3DLIGHTSTATE_MATERIAL, 0);
  device->SetRenderState(D3DRENDERSTATE_TEXTUREFACTOR, factor);
  device->SetRenderState(D3DRENDERSTATE_TEXTUREMAG, D3DFILTER_LINEAR);
  device->SetRenderState(D3DRENDERSTATE_TEXTUREMIN, D3DFILTER_LINEAR);
  device->SetRenderState(D3DRENDERSTATE_CULLMODE, D3DCULL_NONE);
  device->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, 1);
  device->SetRenderState(D3DRENDERSTATE_COLORKEYENABLE, 1);
  device->SetRenderState(D3DRENDERSTATE_SRCBLEND, D3DBLEND_SRCALPHA);
  device->SetRenderState(D3DRENDERSTATE_DESTBLEND, D3DBLEND_INVSRCALPHA);
  device->SetTexture(0, texture);
  // Multiplying by opaque white would change nothing, so the texture stage is left alone, and
  // draw_strip skips the restore for the same value.
  if (factor == kAnimQuadPlain) return;
  device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
  device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
  device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
  device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
  device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
  device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
}

void place_corners(D3DTLVERTEX* v, const int32_t (&xy)[8]) {
  for (int i = 0; i < 4; ++i) {
    v[i].sx = static_cast<float>(xy[2 * i]);
    v[i].sy = static_cast<float>(xy[2 * i + 1]);
  }
}

void draw_strip(Device* device, D3DTLVERTEX* v, uint32_t factor) {
  // The strip forms the triangles 0-1-2 and 1-2-3, so corners must come in zigzag order; going
  // round the outline would fold the quad.
  device->DrawPrimitive(D3DPT_TRIANGLESTRIP, D3DFVF_TLVERTEX, v, 4, kEffectDrawFlags);
  if (factor != kAnimQuadPlain) restore_effect_draw_state(device);
}

}  // namespace

void draw_anim_quad(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3,
                    Texture* texture, uint32_t colour) {
  Device* device = quad_device(true);
  if (!device) return;
  set_quad_states(device, texture, colour);
  place_corners(animQuad, {x0, y0, x1, y1, x2, y2, x3, y3});
  // Written on each call, since the static vertices still hold the colour of the previous quad.
  for (D3DTLVERTEX& v : animQuad) v.color = colour;
  draw_strip(device, animQuad, colour);
}

void draw_scrolling_quad(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3,
                         Texture* texture, uint32_t alphas) {
  Device* device = quad_device(false);
  if (!device) return;
  set_quad_states(device, texture, alphas);
  place_corners(scrollingQuad, {x0, y0, x1, y1, x2, y2, x3, y3});
  const double ticks = gameClock.GetTicks();
  // One full sway takes about 63 ticks (2π / 0.1).
  const float du = static_cast<float>(0.05 * std::sin(ticks * 0.1));
  const float dv = static_cast<float>(ticks * 0.001);
  for (int i = 0; i < 4; ++i) {
    D3DTLVERTEX& v = scrollingQuad[i];
    // Bit 0 of the index picks the texture column and bit 1 the row, so corner 2 starts from (0,
    // 1). Both are set afresh from the clock, so no rounding error builds up over time.
    v.tu = static_cast<float>(i & 1) + du;
    v.tv = static_cast<float>(i >> 1) - dv;
    // With alphas 0xFF804020, corner 1 is shifted down by 16 bits, gives 0x80 and becomes
    // 0x80FFFFFF.
    v.color = (alphas >> (24 - 8 * i) & 0xFFu) << 24 | 0xFFFFFFu;
  }
  draw_strip(device, scrollingQuad, alphas);
}
