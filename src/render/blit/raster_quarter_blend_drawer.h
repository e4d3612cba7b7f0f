// The raster half of rows A, C and D for encoding type 2 sprites: the partial blend codes become a
// dot raster of the run's colour, the opaque code stays solid; the target is never read. A sprite
// cut at a side edge is drawn on the complementary raster.
#pragma once

#include <cstdint>

#include "render/blit/rle_sprite.h"

// Slot 13 of rows A, C and D (5-6-5 pixels) and slot 12 (5-5-5). The parameter is not read.
void draw_raster_quarter_blend_sprite_565(int32_t x, int32_t y, const RleSprite* sprite, uint32_t param);
void draw_raster_quarter_blend_sprite_555(int32_t x, int32_t y, const RleSprite* sprite, uint32_t param);
