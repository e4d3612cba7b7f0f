// What the flat pass and the draw-list passes share: checked lookups of the things an entry names
// (its map object, a frame of an object graphic row, an art archive graphic) and one drawer call.
// Every index read from a map object is checked here: outside its table the lookup gives null and
// the entry draws nothing.
#pragma once

#include <cstdint>

#include "battle/troops/map_records.h"
#include "render/blit/rle_sprite.h"

struct LevelObject;

// The map object of an entry, null outside the table.
MapObject* pass_object(int32_t index);
// True when the object is the type-25 object of a building.
bool is_building_object(const MapObject* o);
// True when it is that of a gate.
bool is_gate_object(const MapObject* o);

// Frame `frame` of object graphic row `graphic`; null when the row, the frame or its sprite is
// missing (a frame at or past the row's frame count or its 15 slots).
const RleSprite* obj_frame(int32_t graphic, int32_t frame);
// The frame number an object of graphic row `row` shows (the rule of `object_phase_sprite` and
// `object_frame`); -1 for a missing object on a row of 2 or more frames. The number may lie past the
// row's count or its slots: callers bound it.
int32_t object_phase(const LevelObject& row, const MapObject* o, int32_t step, bool everyBuilding);
// The frame a flat or see-through object shows: a row of fewer than 2 frames its first; a part of a
// gate (`partShowsP1`: of any building) frame p1; a row with flag bit 7 frame p1 mod the count;
// otherwise frame (p1 + step) mod the count.
const RleSprite* object_frame(int32_t graphic, const MapObject* o, int32_t step, bool anyBuildingPart);

// Member `member` of the art archive, null when it is missing.
const RleSprite* art_sprite(int32_t member);

// Draws with the drawer of `row` (an SDT_ROW_ value) at (x, y), hot spot subtracted; a null sprite
// draws nothing. With `secondHalf` the drawer comes from the second half of the row while runFlags
// RF_VIEW_OPTION is set.
void draw_pass_sprite(int row, const RleSprite* sprite, int32_t x, int32_t y, uint32_t param, bool secondHalf = false);
