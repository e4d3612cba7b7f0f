// Row A's drawers of encoding type 2 sprites: every run's colour from the sprite slice, laid over
// the target at the strength of its blend code (quarter_blend.h).
#pragma once

#include <cstdint>

#include "render/blit/rle_sprite.h"

// Slot 5 of row A (5-6-5 pixels) and slot 4 (5-5-5). The parameter is not read.
void draw_quarter_blend_sprite_565(int32_t x, int32_t y, const RleSprite* sprite, uint32_t param);
void draw_quarter_blend_sprite_555(int32_t x, int32_t y, const RleSprite* sprite, uint32_t param);
