/*
 * Draws quads and beams in screen space through the display driver's Direct3D device. A draw call
 * gets the device, sets the render states and texture, overrides texture stage 0 if its colouring
 * needs it, fills a static vertex array and issues one triangle strip. Whatever it overrides is
 * put back afterwards, because the next drawer counts on the stage 0 defaults. The vertex arrays
 * are shared between calls, so two draws must not overlap.
 */
#include "gfx3d/effect_draw.h"

#include <cmath>

#include "base/shared_flags.h"
#include "display/dxdriver.h"
#include "display/frame_present.h"
#include "gfx3d/texture.h"
#include "platform/sys/thread.h"

using namespace plat::d3d;

// There is no second alpha argument here: SELECTARG1 ignores it, so a drawer may leave its own
// value behind.
const EffectStageState effectDrawState{D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_DIFFUSE, D3DTOP_SELECTARG1, D3DTA_TEXTURE};

// The pass is opened before the driver is looked at, so a null result can still leave the pass
// open.
Device* effect_device() {
  if (!plat::flags_test(runFlags, RF_3D_PASS)) begin_3d_pass();
  return dxDispDev ? dxDispDev->getD3DDevice() : nullptr;
}

void set_effect_states(Device* device, int blend) {
  device->SetLightState(D3DLIGHTSTATE_MATERIAL, 0);
  device->SetRenderState(D3DRENDERSTATE_TEXTUREMAG, D3DFILTER_LINEAR);
  device->SetRenderState(D3DRENDERSTATE_TEXTUREMIN, D3DFILTER_LINEAR);
  device->SetRenderState(D3DRENDERSTATE_ZENABLE, 0);
  device->SetRenderState(D3DRENDERSTATE_CULLMODE, D3DCULL_NONE);
  const bool blending = blend != kBlendOpaque;
  device->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, blending ? 1 : 0);
  device->SetRenderState(D3DRENDERSTATE_COLORKEYENABLE, blending ? 1 : 0);
  // The blend factors keep their old values here, which has no effect while blending is off.
  if (!blending) return;
  const bool additive = blend == kBlendAdditive;
  device->SetRenderState(D3DRENDERSTATE_SRCBLEND, additive ? D3DBLEND_ONE : D3DBLEND_SRCALPHA);
  device->SetRenderState(D3DRENDERSTATE_DESTBLEND, additive ? D3DBLEND_ONE : D3DBLEND_INVSRCALPHA);
}

void restore_effect_draw_state(Device* device) {
  const EffectStageState& s = effectDrawState;
  device->SetTextureStageState(0, D3DTSS_COLOROP, s.colourOp);
  device->SetTextureStageState(0, D3DTSS_COLORARG1, s.colourArg1);
  device->SetTextureStageState(0, D3DTSS_COLORARG2, s.colourArg2);
  device->SetTextureStageState(0, D3DTSS_ALPHAOP, s.alphaOp);
  device->SetTextureStageState(0, D3DTSS_ALPHAARG1, s.alphaArg1);
}

Texture* slot_texture(int slot) {
  return slot >= 0 && slot < kTextureSlots ? textureSlots[slot].GetTexture() : nullptr;
}

namespace {

constexpr uint32_t kNoColour = 0xFFFFFFFF;

// The quad's static corners: positions (−1, −1), (1, −1), (−1, 1), (1, 1), z −25, rhw 1.
D3DTLVERTEX quadVertices[4] = {
    {-1, -1, -25, 1, kNoColour, 0, 0, 0},
    {1, -1, -25, 1, kNoColour, 0, 1, 0},
    {-1, 1, -25, 1, kNoColour, 0, 0, 1},
    {1, 1, -25, 1, kNoColour, 0, 1, 1},
};
D3DTLVERTEX beamVertices[6];

}  // namespace

void draw_textured_quad(int left, int top, int right, int bottom, Texture* texture, int blend, uint32_t colour,
                        int shear) {
  Device* device = effect_device();
  if (!device) return;
  device->SetRenderState(D3DRENDERSTATE_TEXTUREFACTOR, colour);
  set_effect_states(device, blend);
  device->SetTexture(0, texture);
  const bool tinted = colour != kNoColour;
  // The default stage already multiplies the colour by the diffuse but takes alpha from the
  // texture alone. Alpha blending needs the tint's alpha too: 0x80FFFFFF draws the texture at
  // about half its opacity.
  if (tinted && blend == kBlendAlpha) {
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
  }
  // Corners go in strip order, the bottom pair first. With left 10, right 20 and shear 4 the top
  // corners stand at x 6 and 16.
  const float xs[4] = {static_cast<float>(left), static_cast<float>(right), static_cast<float>(left - shear),
                       static_cast<float>(right - shear)};
  const float ys[4] = {static_cast<float>(bottom), static_cast<float>(bottom), static_cast<float>(top),
                       static_cast<float>(top)};
  for (int i = 0; i < 4; ++i) {
    quadVertices[i].sx = xs[i];
    quadVertices[i].sy = ys[i];
    quadVertices[i].color = colour;
  }
  device->DrawPrimitive(D3DPT_TRIANGLESTRIP, D3DFVF_TLVERTEX, quadVertices, 4, kEffectDrawFlags);
  if (tinted) restore_effect_draw_state(device);
}

void draw_beam(int x0, int y0, int x1, int y1, uint32_t colour0, uint32_t colour1, float halfWidth) {
  const float dx = static_cast<float>(x1 - x0), dy = static_cast<float>(y1 - y0);
  const float length = std::sqrt(dx * dx + dy * dy);
  // Tested before effect_device so that an empty beam does not open the 3D pass, and so that the
  // divisions by length below are defined.
  if (!(length > 0)) return;
  Device* device = effect_device();
  if (!device) return;
  set_effect_states(device, kBlendAlpha);
  device->SetTexture(0, nullptr);
  device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
  device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE);
  device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
  device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_DIFFUSE);
  // (px, py) is the beam's direction turned by a right angle and scaled to halfWidth. A beam from
  // (0, 0) to (10, 0) with halfWidth 3 gives (0, −3), so its rows lie at y −3, 0 and 3.
  const float px = halfWidth * dy / length, py = -halfWidth * dx / length;
  const float fx[2] = {static_cast<float>(x0), static_cast<float>(x1)};
  const float fy[2] = {static_cast<float>(y0), static_cast<float>(y1)};
  const uint32_t colours[2] = {colour0, colour1};
  const float side[3] = {1, 0, -1};
  for (int row = 0; row < 3; ++row) {
    for (int end = 0; end < 2; ++end) {
      D3DTLVERTEX& v = beamVertices[2 * row + end];
      v = D3DTLVERTEX{fx[end] + side[row] * px, fy[end] + side[row] * py, 0, 1, colours[end], 0, 0, 0};
      // The outer rows lose only their alpha. They keep the RGB of the centre, so the beam fades
      // out without darkening toward its edges.
      if (row != 1) v.color &= 0x00FFFFFF;
    }
  }
  device->DrawPrimitive(D3DPT_TRIANGLESTRIP, D3DFVF_TLVERTEX, beamVertices, 6, kEffectDrawFlags);
  restore_effect_draw_state(device);
}
