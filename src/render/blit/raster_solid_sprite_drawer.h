// The raster half of rows B, C and D for encoding type 0 sprites: the sprite in plain palette
// colours, with no blend and no dot raster. Its solid runs are drawn, its translucent fills, shadows
// and faint block pixels left out; the target, the ground picture and the parameter are never read.
#pragma once

#include <cstdint>

#include "render/blit/rle_sprite.h"

// Slots 8 (5-5-5) and 9 (5-6-5) of rows B, C and D; both formats behave alike.
void draw_raster_solid_sprite(int32_t x, int32_t y, const RleSprite* sprite, uint32_t param);
