// The parts of a building (a type-25 map object) that the cell pass collects. The object's graphic
// id is the building's complex index; its p2 (low byte) and p3 give the definition index. The
// parts of the building's state are visited in order: the first at its own offset from the cell's
// anchor, the others at their offsets plus the first part's. Flat parts (kind 2) go to the flat
// queue; battlement parts (class 4, kinds 4 and 13) become drawList kind 4; the parts of an open
// building that is no gate, and kind 12, kind 28; the rest kind 0. A destroyed building adds ruin
// parts 0 and 1 of its state 5 wherever ruin_part_visible allows, 42 pixels higher.
#pragma once

#include <cstdint>

#include "battle/troops/map_records.h"

void collect_building(const MapObject& o, int32_t object, int32_t col, int32_t row, int32_t x, int32_t y, int32_t cell);
