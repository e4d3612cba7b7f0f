/*
 * Runs the shared sprite walk with run handlers compiled separately for each pixel format.
 */
#include "render/blit/default_sprite_drawer.h"

#include "render/blit/default_sprite_runs.h"

void draw_default_sprite_565(int32_t x, int32_t y, const RleSprite* sprite, uint32_t param) {
  walk_sprite<DefaultSpriteRuns<true>>(x, y, sprite, param);
}

// Nothing here checks the target's format; the caller must choose.
void draw_default_sprite_555(int32_t x, int32_t y, const RleSprite* sprite, uint32_t param) {
  walk_sprite<DefaultSpriteRuns<false>>(x, y, sprite, param);
}
