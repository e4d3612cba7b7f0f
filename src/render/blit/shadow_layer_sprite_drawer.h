// Row C of the draw table: the shadow layer of a sprite alone, drawn before the sprite's body.
#pragma once

#include <cstdint>

#include "render/blit/rle_sprite.h"

// Slots 0 and 1 of row C: the shadow layer of an encoding type 0 sprite (fills of selectors 48 to
// 63, literals of 48 to 62, block pixels with level bit 5), shaded from the ground picture under
// it, for both pixel formats (the format of channelMasks). Without a ground picture
// (renderTarget.groundBuffer null) nothing is drawn. The parameter is not read.
void draw_shadow_layer_sprite(int32_t x, int32_t y, const RleSprite* sprite, uint32_t param);

// Slots 5 (5-6-5) and 4 (5-5-5) of row C: the runs of an encoding type 2 sprite whose selector has
// bit 5 set, blended with the target by their blend code; the other runs are left out. The ground
// picture is not read, nor the parameter.
void draw_shadow_layer_quarter_blend_sprite_565(int32_t x, int32_t y, const RleSprite* sprite, uint32_t param);
void draw_shadow_layer_quarter_blend_sprite_555(int32_t x, int32_t y, const RleSprite* sprite, uint32_t param);
