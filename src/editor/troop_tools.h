// The unit tool: placing a copy of the unit palette's troop (editorFrame.troopTemplate with its
// figure records troopTemplateFigures) with its anchor on a cell. Each figure stands on the cell
// that the troop rule of the hex grid gives for its offsets (col, row) from the anchor.
#pragma once

#include <cstdint>

// 1 when every figure of the palette's troop would stand inside the map, on a cell without a troop
// and on walkable terrain (the cell's terrain override unless it is 255, else its terrain type);
// else 0.
int can_place_troop(int32_t col, int32_t row);

// The unit tool's button down over cell (col, row). Draw mode: when the palette has a troop of a
// chosen unit type, it can stand here and the document has room for one more troop and its figures
// (at most 499 troops and 1999 figures), opens an undo step (which saves no cell: undo does not
// remove a troop), appends the troop with copies of its figures in new figure slots, marks it on
// the map and recolours its cells on the minimap. Otherwise nothing happens, silently. Select mode:
// starts a unit selection rectangle.
void place_troop(int32_t col, int32_t row, int32_t x, int32_t y);
