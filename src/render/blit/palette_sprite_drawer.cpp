/*
 * Draws palette sprites through run handlers fixed to one pixel format, so the caller must choose
 * the matching entry point.
 */
#include "render/blit/palette_sprite_drawer.h"

#include "render/blit/palette_sprite_runs.h"

void draw_palette_sprite_565(int32_t x, int32_t y, const RleSprite* sprite, uint32_t param) {
  walk_sprite<PaletteSpriteRuns<true>>(x, y, sprite, param);
}

void draw_palette_sprite_555(int32_t x, int32_t y, const RleSprite* sprite, uint32_t param) {
  walk_sprite<PaletteSpriteRuns<false>>(x, y, sprite, param);
}
