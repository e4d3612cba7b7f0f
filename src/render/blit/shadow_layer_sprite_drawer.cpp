/*
 * Draws only the shadow runs of a sprite, by two routes that both go through walk_sprite. Type 0
 * sprites use GroundShadowRuns and need a ground picture. Type 2 sprites use
 * ShadowLayerQuarterBlendRuns, whose prepare must set shadowLayerColours before fill or literal
 * looks up a colour. Both pixel formats share that pointer, so it holds one sprite's slice at a
 * time.
 */
#include "render/blit/shadow_layer_sprite_drawer.h"

#include "render/blit/channel_mask_format.h"
#include "render/blit/ground_shadow_runs.h"
#include "render/blit/quarter_blend.h"

namespace {

constexpr uint8_t kShadowLayerSelectorBit = 0x20;

// The sprite slice of the sprite being drawn, set once per sprite of a chain.
const uint8_t* shadowLayerColours = nullptr;

template <bool Is565>
struct ShadowLayerQuarterBlendRuns {
  static constexpr bool kBlockRuns = false;

  static void prepare() { shadowLayerColours = qblend::sprite_slice_colours(); }

  template <RunPath P>
  static void fill(uint8_t* dst, int32_t n, uint8_t colourByte, uint8_t selector) {
    // Selector 0x25 passes (0x25 & 0x20 = 0x20); 0x05 gives 0, and its pixels keep the target's
    // colours.
    if ((selector & kShadowLayerSelectorBit) == 0) return;
    qblend::blend_fill<Is565>(dst, n, palette_colour(shadowLayerColours, colourByte), qblend::blend_code(selector));
  }

  template <RunPath P>
  static void literal(uint8_t* dst, int32_t n, const uint8_t* pixels, uint8_t selector) {
    if ((selector & kShadowLayerSelectorBit) == 0) return;
    qblend::blend_literal<Is565>(dst, n, pixels, shadowLayerColours, qblend::blend_code(selector));
  }

  template <RunPath P>
  static void block(uint8_t*, int32_t, const uint8_t*) {}
};

}  // namespace

void draw_shadow_layer_sprite(int32_t x, int32_t y, const RleSprite* sprite, uint32_t param) {
  // The ground picture does not exist until the battle view first points it at its ground cache.
  if (renderTarget.groundBuffer == nullptr) return;
  // The draw table holds this one function in both type 0 slots, so the pixel format is chosen
  // here at each call.
  if (channel_masks_565()) {
    walk_sprite<GroundShadowRuns<true>>(x, y, sprite, param);
  } else {
    walk_sprite<GroundShadowRuns<false>>(x, y, sprite, param);
  }
}

void draw_shadow_layer_quarter_blend_sprite_565(int32_t x, int32_t y, const RleSprite* sprite, uint32_t param) {
  walk_sprite<ShadowLayerQuarterBlendRuns<true>>(x, y, sprite, param);
}

void draw_shadow_layer_quarter_blend_sprite_555(int32_t x, int32_t y, const RleSprite* sprite, uint32_t param) {
  walk_sprite<ShadowLayerQuarterBlendRuns<false>>(x, y, sprite, param);
}
