#include "render/blit/sprite_draw_table.h"

#include "render/blit/default_sprite_drawer.h"
#include "render/display/pixel_format.h"

namespace {

constexpr SpriteDrawer kNone = &draw_no_sprite;

// Row A, slots 0 to 15.
constexpr std::array<SpriteDrawer, kSpriteDrawSlots> kRowDefault = {
    &draw_default_sprite_555, &draw_default_sprite_565, kNone, kNone,  // type 0, type 1
    kNone, kNone, kNone, kNone,                                        // type 2, type 3
    kNone, kNone, kNone, kNone,                                        // raster half: type 0, type 1
    kNone, kNone, kNone, kNone,                                        // raster half: type 2, type 3
};

constexpr std::array<SpriteDrawer, kSpriteDrawEntries> build_table() {
  std::array<SpriteDrawer, kSpriteDrawEntries> t{};
  for (SpriteDrawer& e : t) e = kNone;
  for (int slot = 0; slot < kSpriteDrawSlots; ++slot) t[SDT_ROW_DEFAULT + slot] = kRowDefault[slot];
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
