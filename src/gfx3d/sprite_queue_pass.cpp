/*
 * Keeps the texture key of the sprite pass and the colours its markers use. BindGlow and Unbind
 * touch the device only when the key changes; the health colours are computed once and kept until
 * forgotten.
 */
#include "gfx3d/sprite_queue_pass.h"

#include "gfx3d/effect_draw.h"

using namespace plat::d3d;

uint32_t healthColours[kHealthLevels];
const uint32_t sideMarkerColours[kMarkerSides] = {0x4F0F0F00, 0x4F4F0000, 0x4F0F0F00, 0x4F4F4F00,
                                                  0x4F004F00, 0x4F004F00, 0x4F4F4F4F, 0x4F000000,
                                                  0x4F0F0F00, 0x4F00004F, 0x4F0F0F00, 0x4F4F004F};

namespace {

constexpr int kGlowSlot = 33;
bool healthBuilt = false;

}  // namespace

void build_health_colours() {
  if (healthBuilt) return;
  for (int k = 0; k < kHealthLevels; ++k) {
    // The mask drops the fraction that would run into the green byte: k = 3 gives 0x54AAAA, kept
    // as 0x540000, and with green 0x1A00 the colour 0x4F541A00.
    const uint32_t red = (0x7F0000u * static_cast<uint32_t>(9 - k) / 9) & 0xFF0000u;
    const uint32_t green = (0x4F00u * static_cast<uint32_t>(k) / 9) & 0xFF00u;
    healthColours[k] = red | green | 0x4F000000u;
  }
  healthBuilt = true;
}

void forget_health_colours() {
  healthBuilt = false;
  for (uint32_t& c : healthColours) c = 0;
}

void SpriteQueuePass::BindGlow() {
  if (key == kGlowSlot) return;
  key = kGlowSlot;
  device->SetTexture(0, slot_texture(kGlowSlot));
  device->SetRenderState(D3DRENDERSTATE_SRCBLEND, D3DBLEND_ONE);
  device->SetRenderState(D3DRENDERSTATE_DESTBLEND, D3DBLEND_ONE);
}

void SpriteQueuePass::Unbind() {
  if (key == 0) return;
  key = 0;
  device->SetTexture(0, nullptr);
}

void reset_sprite_queue() { forget_health_colours(); }
