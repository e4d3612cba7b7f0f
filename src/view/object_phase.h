// The frame an object graphic row shows in the main pass and the late passes: a row of fewer than
// 2 frames its first; a building object (type 25) its first parameter as the frame number, not
// reduced by the row's frame count (any of the row's 15 slots) - in the main pass only a gate,
// with `everyBuilding` every building; a row with flag bit 7 frame p1 mod the count; otherwise
// frame (p1 + step) mod the count. Null for a missing row, object or sprite, or a frame number
// past the 15 slots.
#pragma once

#include <cstdint>

#include "battle/troops/map_records.h"
#include "render/blit/rle_sprite.h"

const RleSprite* object_phase_sprite(int32_t graphic, const MapObject* o, int32_t step, bool everyBuilding);
