/*
 * Lays the light map over the frame and draws a scrolling textured quad over the view. Both draw
 * functions ask direct3d_path first: on that path they set stage 0 and the blend states themselves
 * and draw screen-space vertices; off it the overlay goes to darken_by_light_map and the quad is
 * not drawn. The overlay's data runs from lightMap through lightSurface into the overlay texture,
 * which is unlocked and committed before it is bound. Between calls the quad keeps only its scroll
 * values.
 */
#include "gfx3d/light_overlay.h"

#include <algorithm>
#include <cstring>

#include "base/screen_mode.h"
#include "base/shared_flags.h"
#include "battle/troops/hooks.h"
#include "display/cdisplay.h"
#include "display/frame_present.h"
#include "gfx3d/effect_draw.h"
#include "gfx3d/hooks.h"
#include "gfx3d/light_map.h"
#include "gfx3d/texture.h"
#include "platform/sys/thread.h"
#include "render/primitives/render_target.h"

using namespace plat::d3d;

plat::d3d::Texture* lightSurface = nullptr;
float overlayScrollU = 0, overlayScrollV = 0;

namespace {

constexpr int kOverlaySlot = 999;
D3DTLVERTEX overlayQuad[4];

bool direct3d_path() { return d3dMode == 4 && (renderOptions.load() & (RO_FRAME_BUFFER | RO_NO_3D)) == 0; }

// The overlay quad for this frame's clip; a mode other than 1024 or 800 pixels wide keeps the last.
void place_overlay_quad() {
  if (screenWidth != 1024 && screenWidth != 800) return;
  const float right = static_cast<float>(renderTarget.clipRight);
  const float bottom = static_cast<float>(renderTarget.clipBottom);
  // The map spans 1024 x 768 pixels, so a smaller view shows only part of the texture: at 800 x
  // 600 with the clip at full height, v1 is 1 x 0.78125, which is 100 of the 128 rows of cells,
  // and u1 is 0.99 x 0.78125, about 0.773.
  float u1 = 0.99f, v1 = bottom / static_cast<float>(screenHeight);
  if (screenWidth == 800) {
    u1 *= 800.0f / 1024.0f;
    v1 *= 800.0f / 1024.0f;
  }
  const float xs[4] = {0, right, 0, right}, ys[4] = {0, 0, bottom, bottom};
  const float us[4] = {0.01f, u1, 0.01f, u1}, vs[4] = {0.01f, 0.01f, v1, v1};
  for (int i = 0; i < 4; ++i) {
    overlayQuad[i] = D3DTLVERTEX{};
    overlayQuad[i].sx = xs[i];
    overlayQuad[i].sy = ys[i];
    overlayQuad[i].tu = us[i];
    overlayQuad[i].tv = vs[i];
  }
}

void draw_overlay_texture() {
  CTexture& overlay = textureSlots[kOverlaySlot];
  // Without the flag, the surface or the map, or when the lock fails, the texels stay as they were
  // and the overlay is still drawn with them.
  if ((uiFlags.load() & kLightTexels16) != 0 && lightSurface && lightMap) {
    TextureLock lock;
    if (lightSurface->Lock(&lock) == D3D_OK) {
      // The pitch tells the texel size: 128 one-byte texels fit in 128 bytes, while 16-bit texels
      // need 256.
      if (lock.pitch > kLightMapSide)
        light_map_to_texels16(lightMap, lock);
      else
        light_map_to_texels8(lightMap, lock);
      lightSurface->Unlock();
    }
  }
  overlay.Commit();
  Device* device = effect_device();
  if (!device) return;
  device->SetLightState(D3DLIGHTSTATE_MATERIAL, 0);
  device->SetTexture(0, nullptr);
  device->SetRenderState(D3DRENDERSTATE_TEXTUREMAG, D3DFILTER_LINEAR);
  device->SetRenderState(D3DRENDERSTATE_TEXTUREMIN, D3DFILTER_LINEAR);
  device->SetRenderState(D3DRENDERSTATE_ZENABLE, 0);
  device->SetRenderState(D3DRENDERSTATE_CULLMODE, D3DCULL_NONE);
  device->SetRenderState(D3DRENDERSTATE_COLORKEYENABLE, 0);
  device->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, 1);
  device->SetRenderState(D3DRENDERSTATE_SRCBLEND, D3DBLEND_SRCALPHA);
  device->SetRenderState(D3DRENDERSTATE_DESTBLEND, D3DBLEND_INVSRCALPHA);
  // A texture the device refuses is committed again and bound once more; the second result is not
  // checked.
  if (device->SetTexture(0, overlay.GetTexture()) != D3D_OK) {
    overlay.Commit();
    device->SetTexture(0, overlay.GetTexture());
  }
  place_overlay_quad();
  device->DrawPrimitive(D3DPT_TRIANGLESTRIP, D3DFVF_TLVERTEX, overlayQuad, 4, 1);
}

}  // namespace

void light_map_to_texels16(const uint8_t* map, const TextureLock& lock) {
  const int32_t rows = std::min(lock.height, kLightMapSide), cols = std::min(lock.width, kLightMapSide);
  for (int32_t j = 0; j < rows; ++j) {
    uint8_t* line = lock.pixels + static_cast<size_t>(j) * lock.pitch;
    for (int32_t i = 0; i < cols; ++i) {
      uint16_t t;
      std::memcpy(&t, line + i * 2, 2);
      // The top four bits of the brightness are taken from full alpha: 0 leaves 0xF000, and 200
      // gives 0xF000 - 12 x 0x1000 = 0x3000. They are at most 15, so the difference never wraps.
      // Brightness 255 gives 0, which the next test raises to 0x3000 for a texel with colour.
      uint32_t alpha = 0xF000u - static_cast<uint32_t>(map[j * kLightMapSide + i] >> 4) * 0x1000u;
      const uint32_t colour = t & 0x0FFFu;
      if (alpha < 0x3000u && colour != 0) alpha = 0x3000u;
      t = static_cast<uint16_t>(alpha | colour);
      std::memcpy(line + i * 2, &t, 2);
    }
  }
}

void light_map_to_texels8(const uint8_t* map, const TextureLock& lock) {
  static constexpr uint8_t kLevels[8] = {0, 36, 73, 109, 146, 182, 219, 255};
  const size_t count = std::min(static_cast<size_t>(lock.pitch) * static_cast<size_t>(std::max(lock.height, 0)),
                                static_cast<size_t>(kLightMapBytes));
  // The top three bits pick the level: brightness 100 gives 100 >> 5 = 3, stored as 109.
  for (size_t k = 0; k < count; ++k) lock.pixels[k] = kLevels[map[k] >> 5];
}

void draw_light_map_overlay(int32_t, int32_t) {
  if ((gfx3dHooks.fogOfWar() & 1u) != 0) return;
  if (direct3d_path()) {
    draw_overlay_texture();
    return;
  }
  // An open 3D pass is ended before the frame's pixels are changed in memory.
  if (plat::flags_test(runFlags, RF_3D_PASS)) end_3d_pass();
  darken_by_light_map(lightMap);
}

void draw_fullscreen_quad(int32_t, int32_t, int32_t, uint32_t colour, Texture* texture, int32_t mode) {
  if (direct3d_path()) {
    if (Device* device = effect_device()) {
      device->SetLightState(D3DLIGHTSTATE_MATERIAL, 0);
      device->SetTexture(0, nullptr);
      device->SetRenderState(D3DRENDERSTATE_TEXTUREMAG, D3DFILTER_LINEAR);
      device->SetRenderState(D3DRENDERSTATE_TEXTUREMIN, D3DFILTER_LINEAR);
      device->SetRenderState(D3DRENDERSTATE_ZENABLE, 0);
      device->SetRenderState(D3DRENDERSTATE_CULLMODE, D3DCULL_NONE);
      device->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, 1);
      device->SetRenderState(D3DRENDERSTATE_COLORKEYENABLE, 1);
      if (!texture || mode == 0) {
        device->SetRenderState(D3DRENDERSTATE_SRCBLEND, D3DBLEND_ONE);
        device->SetRenderState(D3DRENDERSTATE_DESTBLEND, D3DBLEND_ONE);
      } else if (mode == 1) {
        device->SetRenderState(D3DRENDERSTATE_SRCBLEND, D3DBLEND_SRCALPHA);
        device->SetRenderState(D3DRENDERSTATE_DESTBLEND, D3DBLEND_INVSRCALPHA);
        device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
        device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
        device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
      }
      device->SetTexture(0, texture);
      const float right = static_cast<float>(renderTarget.clipRight);
      const float bottom = static_cast<float>(screenHeight - 1);
      const float u = overlayScrollU, v = overlayScrollV;
      // The texture lies turned by a quarter over the view.
      const float corners[4][4] = {
          {right, 0, u, v}, {right, bottom, u + 1, v}, {0, 0, u + 1, v + 1}, {0, bottom, u, v + 1}};
      D3DTLVERTEX quad[4];
      for (int i = 0; i < 4; ++i) {
        quad[i].sx = corners[i][0];
        quad[i].sy = corners[i][1];
        quad[i].tu = corners[i][2];
        quad[i].tv = corners[i][3];
        quad[i].color = colour;
      }
      // Each half goes out as a strip of its own, vertices 0 to 2 and 1 to 3. The two wind in
      // opposite directions, so culling has to be off for both to appear.
      device->DrawPrimitive(D3DPT_TRIANGLESTRIP, D3DFVF_TLVERTEX, quad, 3, 1);
      device->DrawPrimitive(D3DPT_TRIANGLESTRIP, D3DFVF_TLVERTEX, quad + 1, 3, 1);
      // Stage 0 is left with colour as texture x diffuse and alpha from the texture alone, so the
      // alpha modulation of mode 1 does not reach later draws.
      device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
      device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
      device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
      device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
      device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    }
  }
  if (!texture) return;
  const float ticks = static_cast<float>(troopsHooks.passTicks());
  // Advanced after the draw, so the new offset shows in the next call; 100 ticks add 0.1 to u and
  // 0.14 to v.
  overlayScrollU += ticks * 0.001f;
  overlayScrollV += ticks * 0.0014f;
}

void reset_light_overlay() {
  // Only the pointer is dropped; the surface is not released here.
  lightSurface = nullptr;
  overlayScrollU = overlayScrollV = 0;
  for (D3DTLVERTEX& v : overlayQuad) v = D3DTLVERTEX{};
}
