// Lines between two cells for aiming. Both walk the cells of an error-term line on the offset grid
// from the start cell to the end cell, with a height that climbs evenly from the start height
// ((elevation + the troop's size) * 34 + the cell's cover) to the end height. Terrain 24 blocks,
// and reaching a figure of the end troop answers true at once.
//
// line_of_sight: a figure taller than 3 or a fifth figure in the way blocks, and so does ground
//                (with its cover) at or above the line.
// line_of_fire:  figures block only by their height: the last figure of the cell that does not
//                belong to the start troop adds its height * 34 to the ground the line must clear.
//
// Cells off the map give false; the same cell twice gives true.
#pragma once

#include <cstdint>

constexpr int kBlockingTerrain = 24;

bool line_of_sight(int col1, int row1, int troop1, int col2, int row2, int troop2);
bool line_of_fire(int col1, int row1, int troop1, int col2, int row2, int troop2);

// Cover a cell gives to sight lines: its structure's cover unless there is none or it is destroyed.
int sight_cover(int cell);
