#include "render/blit/sprite_draw_table.h"

#include "render/blit/default_sprite_drawer.h"
#include "render/blit/ground_sprite_drawer.h"
#include "render/blit/level_sprite_drawer.h"
#include "render/blit/palette_sprite_drawer.h"
#include "render/blit/quarter_blend_sprite_drawer.h"
#include "render/blit/raster_quarter_blend_drawer.h"
#include "render/blit/raster_solid_sprite_drawer.h"
#include "render/blit/raster_sprite_drawer.h"
#include "render/blit/shadow_layer_sprite_drawer.h"
#include "render/blit/shadowless_quarter_blend_drawer.h"
#include "render/blit/shadowless_sprite_drawer.h"
#include "render/primitives/pixel_format.h"

namespace {

constexpr SpriteDrawer kNone = &draw_no_sprite;

// Row A: default drawing, slots 0 to 15.
constexpr std::array<SpriteDrawer, kSpriteDrawSlots> kRowDefault = {
    &draw_default_sprite_555,               // type 0, 5-5-5
    &draw_default_sprite_565,               // type 0, 5-6-5
    &draw_palette_sprite_555,               // type 1, 5-5-5
    &draw_palette_sprite_565,               // type 1, 5-6-5
    &draw_quarter_blend_sprite_555,         // type 2, 5-5-5
    &draw_quarter_blend_sprite_565,         // type 2, 5-6-5
    kNone,                                  // type 3, 5-5-5
    kNone,                                  // type 3, 5-6-5
    &draw_raster_sprite_555,                // raster half, type 0, 5-5-5
    &draw_raster_sprite_565,                // raster half, type 0, 5-6-5
    &draw_palette_sprite_555,               // raster half, type 1, 5-5-5
    &draw_palette_sprite_565,               // raster half, type 1, 5-6-5
    &draw_raster_quarter_blend_sprite_555,  // raster half, type 2, 5-5-5
    &draw_raster_quarter_blend_sprite_565,  // raster half, type 2, 5-6-5
    kNone,                                  // raster half, type 3, 5-5-5
    kNone,                                  // raster half, type 3, 5-6-5
};

// Row B: without the shadow layer, slots 0 to 15.
constexpr std::array<SpriteDrawer, kSpriteDrawSlots> kRowShadowless = {
    &draw_shadowless_sprite_555,                // type 0, 5-5-5
    &draw_shadowless_sprite_565,                // type 0, 5-6-5
    &draw_palette_sprite_555,                   // type 1, 5-5-5
    &draw_palette_sprite_565,                   // type 1, 5-6-5
    &draw_shadowless_quarter_blend_sprite_555,  // type 2, 5-5-5
    &draw_shadowless_quarter_blend_sprite_565,  // type 2, 5-6-5
    kNone,                                      // type 3, 5-5-5
    kNone,                                      // type 3, 5-6-5
    &draw_raster_solid_sprite,                  // raster half, type 0, 5-5-5
    &draw_raster_solid_sprite,                  // raster half, type 0, 5-6-5
    &draw_palette_sprite_555,                   // raster half, type 1, 5-5-5
    &draw_palette_sprite_565,                   // raster half, type 1, 5-6-5
    &draw_shadowless_quarter_blend_sprite_555,  // raster half, type 2, 5-5-5
    &draw_shadowless_quarter_blend_sprite_565,  // raster half, type 2, 5-6-5
    kNone,                                      // raster half, type 3, 5-5-5
    kNone,                                      // raster half, type 3, 5-6-5
};

// Row C: the shadow layer over the ground picture, slots 0 to 15.
constexpr std::array<SpriteDrawer, kSpriteDrawSlots> kRowShadowLayer = {
    &draw_shadow_layer_sprite,                    // type 0, 5-5-5
    &draw_shadow_layer_sprite,                    // type 0, 5-6-5
    &draw_palette_sprite_555,                     // type 1, 5-5-5
    &draw_palette_sprite_565,                     // type 1, 5-6-5
    &draw_shadow_layer_quarter_blend_sprite_555,  // type 2, 5-5-5
    &draw_shadow_layer_quarter_blend_sprite_565,  // type 2, 5-6-5
    kNone,                                        // type 3, 5-5-5
    kNone,                                        // type 3, 5-6-5
    &draw_raster_solid_sprite,                    // raster half, type 0, 5-5-5
    &draw_raster_solid_sprite,                    // raster half, type 0, 5-6-5
    &draw_palette_sprite_555,                     // raster half, type 1, 5-5-5
    &draw_palette_sprite_565,                     // raster half, type 1, 5-6-5
    &draw_raster_quarter_blend_sprite_555,        // raster half, type 2, 5-5-5
    &draw_raster_quarter_blend_sprite_565,        // raster half, type 2, 5-6-5
    kNone,                                        // raster half, type 3, 5-5-5
    kNone,                                        // raster half, type 3, 5-6-5
};

// Row D: fainter by a level threshold, slots 0 to 15.
constexpr std::array<SpriteDrawer, kSpriteDrawSlots> kRowLevel = {
    &draw_level_sprite,                     // type 0, 5-5-5
    &draw_level_sprite,                     // type 0, 5-6-5
    &draw_palette_sprite_555,               // type 1, 5-5-5
    &draw_palette_sprite_565,               // type 1, 5-6-5
    &draw_level_quarter_blend_sprite,       // type 2, 5-5-5
    &draw_level_quarter_blend_sprite,       // type 2, 5-6-5
    kNone,                                  // type 3, 5-5-5
    kNone,                                  // type 3, 5-6-5
    &draw_raster_solid_sprite,              // raster half, type 0, 5-5-5
    &draw_raster_solid_sprite,              // raster half, type 0, 5-6-5
    &draw_palette_sprite_555,               // raster half, type 1, 5-5-5
    &draw_palette_sprite_565,               // raster half, type 1, 5-6-5
    &draw_raster_quarter_blend_sprite_555,  // raster half, type 2, 5-5-5
    &draw_raster_quarter_blend_sprite_565,  // raster half, type 2, 5-6-5
    kNone,                                  // raster half, type 3, 5-5-5
    kNone,                                  // raster half, type 3, 5-6-5
};

// Behind row D: the ground-buffer drawers, which no slot reaches.
constexpr SpriteDrawer kGroundType0 = &draw_ground_shadow_sprite;
constexpr SpriteDrawer kGroundType2 = &draw_ground_quarter_blend_sprite;

constexpr std::array<SpriteDrawer, kSpriteDrawEntries> build_table() {
  std::array<SpriteDrawer, kSpriteDrawEntries> t{};
  for (SpriteDrawer& e : t) e = kNone;
  for (int slot = 0; slot < kSpriteDrawSlots; ++slot) {
    t[SDT_ROW_DEFAULT + slot] = kRowDefault[slot];
    t[SDT_ROW_SHADOWLESS + slot] = kRowShadowless[slot];
    t[SDT_ROW_SHADOW_LAYER + slot] = kRowShadowLayer[slot];
    t[SDT_ROW_LEVEL + slot] = kRowLevel[slot];
  }
  t[kSpriteDrawGroundType0] = kGroundType0;
  t[kSpriteDrawGroundType2] = kGroundType2;
  return t;
}

}  // namespace

const std::array<SpriteDrawer, kSpriteDrawEntries> spriteDrawTable = build_table();

SpriteDrawer sprite_drawer(int row, const RleSprite& sprite) {
  return spriteDrawTable[row + sprite_draw_slot(renderFlags.load(std::memory_order_relaxed), sprite.type)];
}

void draw_no_sprite(int32_t, int32_t, const RleSprite*, uint32_t) {}

int32_t spriteX = 0;
int32_t spriteY = 0;
const RleSprite* spritePtr = nullptr;
uint32_t spriteParam = 31;
uint32_t spriteParam2 = 8;

void reset_sprite_call_words() {
  spriteX = 0;
  spriteY = 0;
  spritePtr = nullptr;
  spriteParam = 31;
  spriteParam2 = 8;
}
