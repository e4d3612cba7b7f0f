// Scorched ground: a cell takes the base graphic of a terrain set and becomes burnt ground, and
// its neighbours are re-tiled with transition pieces (type-1 map objects) so the new ground blends
// into the old. The tables of the four sets are filled when a level's tiles are built.
//
// A transition table is indexed by a 6-bit mask whose bit j says that the neighbour in direction j
// shows the set's base graphic; 0 means no single piece exists for that mask. Neighbours are found
// by column and row, so nothing on the map's far edge is touched.
#pragma once

#include <cstdint>

constexpr int kTerrainSets = 4;
constexpr int kTransitionMasks = 64;

// Tile element index of each set's base graphic, and of its transition piece per mask.
extern uint16_t transitionBaseTiles[kTerrainSets];
extern uint16_t transitionTiles[kTerrainSets][kTransitionMasks];

// Scorches the cell at (col, row) with set `set` (0..3); the cell index names it when col and row
// do not lie on the map. Water and cells already showing the set's base graphic stay as they are.
void set_cell_terrain(int col, int row, int cell, int set);

// Removes type-1 objects from the cell's chain: all = 1 every one of a non-zero graphic, all = 0
// those whose graphic is one of the set's transition pieces.
void remove_transitions(int cell, int all, int set);

// Clears the set tables.
void reset_transition_tables();
