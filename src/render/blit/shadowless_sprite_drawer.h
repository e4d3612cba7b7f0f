// Row B's drawers of encoding type 0 sprites: the sprite without its shadow layer and without its
// half-transparent fills.
#pragma once

#include <cstdint>

#include "render/blit/rle_sprite.h"

// Slot 1 of row B (5-6-5 pixels) and slot 0 (5-5-5). The parameter is not read.
void draw_shadowless_sprite_565(int32_t x, int32_t y, const RleSprite* sprite, uint32_t param);
void draw_shadowless_sprite_555(int32_t x, int32_t y, const RleSprite* sprite, uint32_t param);
