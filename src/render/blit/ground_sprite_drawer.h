// The two drawers behind row D of the draw table, which no slot selects: both take the pixel under
// the sprite from the ground picture (renderTarget.groundBuffer) and write into the target. Each
// serves both pixel formats (the format of channelMasks); neither reads the parameter. Without a
// ground picture they draw nothing.
#pragma once

#include <cstdint>

#include "render/blit/rle_sprite.h"

// Encoding type 0: the shadow layer shaded from the ground picture, as row C draws it.
void draw_ground_shadow_sprite(int32_t x, int32_t y, const RleSprite* sprite, uint32_t param);

// Encoding type 2: the runs whose selector has bit 5 set, blended by their blend code over the
// ground pixels under them; the other runs are left out.
void draw_ground_quarter_blend_sprite(int32_t x, int32_t y, const RleSprite* sprite, uint32_t param);
