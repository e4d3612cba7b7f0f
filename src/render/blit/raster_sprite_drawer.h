// The raster half of row A for encoding type 0 sprites: nothing is blended; every run is reduced by
// its selector to nothing, a dot raster of its colour or its solid colour.
#pragma once

#include <cstdint>

#include "render/blit/rle_sprite.h"

// Type 0: slot 9 of row A (5-6-5 pixels) and slot 8 (5-5-5). The parameter is not read.
void draw_raster_sprite_565(int32_t x, int32_t y, const RleSprite* sprite, uint32_t param);
void draw_raster_sprite_555(int32_t x, int32_t y, const RleSprite* sprite, uint32_t param);
