/*
 * Draws sprites whose runs mix with the ground picture instead of with what the target already
 * holds. Each entry point gives up without a ground buffer, picks the pixel format once per call
 * and hands walk_sprite a matching handler type. For the blend drawer, prepare has to store the
 * sprite's colours in groundBlendColours before a run arrives; fill and literal then filter by
 * selector and share blend_over_ground.
 */
#include "render/blit/ground_sprite_drawer.h"

#include "render/blit/channel_mask_format.h"
#include "render/blit/ground_shadow_runs.h"
#include "render/blit/quarter_blend.h"

namespace {

constexpr uint8_t kGroundLayerSelectorBit = 0x20;

// The sprite slice of the type 2 sprite being drawn, set once per sprite of a chain.
const uint8_t* groundBlendColours = nullptr;

template <bool Is565>
void blend_over_ground(uint8_t* dst, int32_t n, int code, const uint8_t* pixels, uint32_t fillColour) {
  for (int32_t i = 0; i < n; ++i) {
    uint8_t* q = dst + 2 * i;
    // A null pixels pointer marks a fill run, whose single colour was looked up by the caller.
    const uint32_t c = pixels != nullptr ? palette_colour(groundBlendColours, pixels[i]) : fillColour;
    px::store_pixel(q, qblend::blend_pixel<Is565>(px::load_pixel(ground_under(q)), c, code));
  }
}

// Unclipped rows and the clipped-row path draw alike.
template <bool Is565>
struct GroundQuarterBlendRuns {
  static constexpr bool kBlockRuns = false;

  static void prepare() { groundBlendColours = qblend::sprite_slice_colours(); }

  template <RunPath P>
  static void fill(uint8_t* dst, int32_t n, uint8_t colourByte, uint8_t selector) {
    // Selector 0x24 passes and blends at code 1, half colour and half ground; 0x04 carries the
    // same code but is dropped.
    if ((selector & kGroundLayerSelectorBit) == 0) return;
    blend_over_ground<Is565>(dst, n, qblend::blend_code(selector), nullptr,
                             palette_colour(groundBlendColours, colourByte));
  }

  template <RunPath P>
  static void literal(uint8_t* dst, int32_t n, const uint8_t* pixels, uint8_t selector) {
    if ((selector & kGroundLayerSelectorBit) == 0) return;
    blend_over_ground<Is565>(dst, n, qblend::blend_code(selector), pixels, 0);
  }

  template <RunPath P>
  static void block(uint8_t*, int32_t, const uint8_t*) {}
};

}  // namespace

void draw_ground_shadow_sprite(int32_t x, int32_t y, const RleSprite* sprite, uint32_t param) {
  if (renderTarget.groundBuffer == nullptr) return;
  if (channel_masks_565()) {
    walk_sprite<GroundShadowRuns<true>>(x, y, sprite, param);
  } else {
    walk_sprite<GroundShadowRuns<false>>(x, y, sprite, param);
  }
}

void draw_ground_quarter_blend_sprite(int32_t x, int32_t y, const RleSprite* sprite, uint32_t param) {
  // This has to precede the walk, since blend_over_ground reads the ground for each pixel without
  // testing for it.
  if (renderTarget.groundBuffer == nullptr) return;
  if (channel_masks_565()) {
    walk_sprite<GroundQuarterBlendRuns<true>>(x, y, sprite, param);
  } else {
    walk_sprite<GroundQuarterBlendRuns<false>>(x, y, sprite, param);
  }
}
