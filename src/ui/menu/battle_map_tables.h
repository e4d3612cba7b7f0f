// The view window and the neighbour steps of a new battle map, and their parts of a save game. The
// whole map is the playable area (playArea: first column and row 0, last column and row the map's
// width and height); the battle view rectangle keeps the same window with its width and height, and
// the neighbour steps follow the map's width.
#pragma once

#include <cstdint>

// The window as the save game keeps it: left, top, width, height, right, bottom.
constexpr int kViewRectWords = 6;
extern int32_t battleViewRect[kViewRectWords];
constexpr int kViewRectBytes = kViewRectWords * 4;
// For each of the 12 directions: the cell step of even and odd rows, then the byte steps of both.
constexpr int kNeighbourStepBytes = 12 * 4 * 4;

// Sets the play area, the view rectangle, the neighbour steps and the minimap (size and place in the
// screen's bottom-right corner) for the loaded map.
void set_battle_map_tables();
// The minimap alone, for the map in place: one pixel a cell, in the screen's bottom-right corner.
void place_minimap();

// The save game's parts. A part of another size is left alone; a loaded view rectangle places the
// minimap for the loaded map. The neighbour steps are a function of
// the map's width: they are saved as computed from it, and a loaded save computes them again from the
// loaded map's width, so a file cannot give steps that walk off the cell table.
void save_view_rect(uint8_t* bytes, int size);
void load_view_rect(const uint8_t* bytes, int size);
void save_neighbour_steps(uint8_t* bytes, int size);
void load_neighbour_steps(const uint8_t* bytes, int size);

void reset_battle_map_tables();
