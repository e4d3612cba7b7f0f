// The silhouette of a sprite in one colour laid over the target at a level of sixteenths.
#pragma once

#include <cstdint>

#include "render/blit/rle_sprite.h"

// tint: bits 0-15 the colour (a pixel of the target's format), bits 16-20 the level L (0..16; the
// invalid 17..31 count as 16). Every pixel of the sprite's body (fill runs of selectors 1 to 16,
// literal runs of 0 to 16, block runs) becomes L/16 of the colour plus (16 - L)/16 of the target
// pixel; other runs leave the target unchanged. The sprite's own colours are never read. The
// appended sprite takes the same tint.
void draw_sprite_tinted(int32_t x, int32_t y, const RleSprite* sprite, uint32_t tint);
