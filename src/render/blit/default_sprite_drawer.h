// Row A's drawers of encoding type 0 sprites, the per-run colour maths of type0_selectors.h.
#pragma once

#include <cstdint>

#include "render/blit/rle_sprite.h"

// Slot 1 of row A (5-6-5 pixels) and slot 0 (5-5-5). The parameter is not read.
void draw_default_sprite_565(int32_t x, int32_t y, const RleSprite* sprite, uint32_t param);
void draw_default_sprite_555(int32_t x, int32_t y, const RleSprite* sprite, uint32_t param);
