// The level's troops loaded against their unit types: the unit type is the master of every value,
// and the level keeps only what places the troop (position, facing, formations, side, text, event
// code, a few tactical values) and its figure numbers and places. Each troop then gets its graphics
// window, its bound animations and its start values.
#pragma once

// Loads troop slots first..last (inclusive); empty slots are passed over. Reports progress lines
// and advances the load progress by 100 points over the range.
void load_unit_graphics(int first, int last);
