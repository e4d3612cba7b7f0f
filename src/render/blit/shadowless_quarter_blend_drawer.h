// Row B's drawers of encoding type 2 sprites (quarter-blend sprites), in both halves of the row:
// the opaque runs only; the runs of 25, 50 and 75 % strength are left out.
#pragma once

#include <cstdint>

#include "render/blit/rle_sprite.h"

// Slots 5 and 13 of row B (5-6-5 pixels) and slots 4 and 12 (5-5-5). No colour arithmetic is done,
// so both entries write the same palette colours; the parameter is not read.
void draw_shadowless_quarter_blend_sprite_565(int32_t x, int32_t y, const RleSprite* sprite, uint32_t param);
void draw_shadowless_quarter_blend_sprite_555(int32_t x, int32_t y, const RleSprite* sprite, uint32_t param);
