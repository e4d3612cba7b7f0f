// Sprites painted in one colour of the caller's in place of the colours of their translucent runs.
#pragma once

#include <cstdint>

#include "render/blit/rle_sprite.h"

// Draws the whole sprite: a translucent run of selector s (fill runs 1 to 13, literal runs 0 to 14)
// keeps (15 - s)/16 of the target and adds (s + 1)/16 of `colour` (low 16 bits: a pixel of the
// target's format), whatever colour bytes it carries; opaque, brightening and block runs are drawn
// as their selectors say; shadow runs draw nothing. The appended sprite takes the same colour.
void draw_sprite_recoloured(int32_t x, int32_t y, const RleSprite* sprite, uint32_t colour);

// The overlay form, called after the same sprite was drawn through the draw table at the same
// place: as draw_sprite_recoloured, but opaque runs (selector 15) leave the target unchanged.
void draw_sprite_recoloured2(int32_t x, int32_t y, const RleSprite* sprite, uint32_t colour);
