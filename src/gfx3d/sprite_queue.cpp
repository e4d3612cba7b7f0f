/*
 * Draws the frame's queued screen sprites in one pass over parallel row arrays. draw_sprite_queue
 * fetches the rows, sets the common effect states once and shares one SpriteQueuePass among the
 * row drawers; its key remembers what is bound, so a drawer that changes the texture must update
 * the key with it. The building bar also changes texture stage states and calls
 * restore_effect_draw_state before returning.
 */
#include "gfx3d/sprite_queue.h"

#include "gfx3d/effect_draw.h"
#include "gfx3d/gfx3d_inputs.h"
#include "gfx3d/hooks.h"
#include "gfx3d/screen_quad.h"
#include "gfx3d/sprite_queue_pass.h"
#include "gfx3d/texture_cache.h"
#include "gfx3d/troop_marker.h"

using namespace plat::d3d;

namespace {

constexpr int kFirstFire = 1398, kLastFire = 1437;
enum : uint16_t { kRing = 1, kFire = 2, kMarker = 3, kBuildingBar = 4, kDeployLocal = 89, kDeployOther = 90 };

D3DTLVERTEX barEnds[4];

void set_blend(Device* device, uint32_t source, uint32_t destination) {
  device->SetRenderState(D3DRENDERSTATE_SRCBLEND, source);
  device->SetRenderState(D3DRENDERSTATE_DESTBLEND, destination);
}

// The id doubles as the pass key; the range keeps it clear of 33 for the glow, 0 for no texture
// and −1 at the start.
void draw_fire(SpriteQueuePass& pass, int id, int x, int y) {
  if (id < kFirstFire || id > kLastFire) return;
  TextureSizes sizes{};
  // Fetched even when the texture is already bound, because the sizes are needed for each sprite.
  Texture* texture = textureCache.GetTexture(id, nullptr, &sizes);
  if (!texture) return;
  if (pass.key != id) {
    pass.key = id;
    pass.device->SetTexture(0, texture);
    set_blend(pass.device, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA);
  }
  const int half = sizes.width / 2;
  // v runs from 0 at y up to 1 at y − h.
  pass.quad->DrawRect(pass.device, static_cast<float>(x - half), static_cast<float>(y), static_cast<float>(x + half),
                      static_cast<float>(y - sizes.height), 0xFFFFFFFF);
}

void draw_building_bar(SpriteQueuePass& pass, int value, int x, int y) {
  if (value <= 0) return;
  pass.Unbind();
  const float fx = static_cast<float>(x), fy = static_cast<float>(y);
  // Multiplied before dividing: value 9 fills all 32 pixels and value 5 gives 160 / 9 = 17.
  pass.quad->DrawRect(pass.device, fx, fy, static_cast<float>(x + value * 32 / 9), fy + 1, 0x4F004F00);
  pass.device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
  pass.device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE);
  // Two vertical lines, points 0 and 1 at x and points 2 and 3 at x + 32.
  const float xs[4] = {fx, fx, fx + 32, fx + 32};
  const float ys[4] = {fy - 1, fy + 3, fy - 1, fy + 3};
  for (int i = 0; i < 4; ++i) barEnds[i] = D3DTLVERTEX{xs[i], ys[i], -25, 1, 0x7F7F7F7F, 0, 0, 0};
  pass.device->DrawPrimitive(D3DPT_LINELIST, D3DFVF_TLVERTEX, barEnds, 4, kEffectDrawFlags);
  restore_effect_draw_state(pass.device);
}

}  // namespace

void draw_sprite_queue() {
  static ScreenQuad quad(0x70008F00);
  SpriteQueueView rows;
  if (!gfx3dHooks.spriteQueue(&rows) || rows.count <= 0) return;
  if (!rows.type || !rows.aux || !rows.id || !rows.x || !rows.y) return;
  Device* device = effect_device();
  if (!device) return;
  set_effect_states(device, kBlendAdditive);
  device->SetTexture(0, nullptr);
  // Key −1 differs from 33, 0 and the fire ids, so the first such row always sets its texture.
  SpriteQueuePass pass{device, &quad, -1};
  for (int i = 0; i < rows.count; ++i) {
    const int x = rows.x[i], y = rows.y[i], id = rows.id[i];
    switch (rows.type[i]) {
      case kRing:
        pass.BindGlow();
        quad.DrawSquare(device, static_cast<float>(x), static_cast<float>(y), static_cast<float>(id * 32 / 9),
                        0x70008F00);
        break;
      case kDeployLocal:
      case kDeployOther:
        pass.BindGlow();
        quad.DrawSquare(device, static_cast<float>(x + 20), static_cast<float>(y - 20), 32,
                        rows.type[i] == kDeployLocal ? 0x70000070 : 0x70700000);
        break;
      case kFire: draw_fire(pass, id, x, y); break;
      case kMarker: draw_troop_marker(pass, id, rows.aux[i], x, y); break;
      case kBuildingBar: draw_building_bar(pass, rows.aux[i], x, y); break;
      default: break;
    }
  }
}
