// The drawers of encoding type 1 sprites (8-bit palette pixels, 16 opacity levels), which serve the
// type 1 slots of every row and of both halves of the draw table alike.
#pragma once

#include <cstdint>

#include "render/blit/rle_sprite.h"

// Slots 3 and 11 of every row (5-6-5 pixels), slots 2 and 10 (5-5-5). The parameter is not read.
void draw_palette_sprite_565(int32_t x, int32_t y, const RleSprite* sprite, uint32_t param);
void draw_palette_sprite_555(int32_t x, int32_t y, const RleSprite* sprite, uint32_t param);
