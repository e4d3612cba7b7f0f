// The three figure slots of a cell (slot 0 the cell's main place, slots 1 and 2 its side places at
// pixel offsets (14, 0) and (-14, 0)) and the cover a cell gives. A figure's recorded `cell` is
// row * mapWidth + column. Every operation ignores figures, troops and cells that do not exist.
#pragma once

constexpr int kSideSlotPixels = 14;
constexpr int kWallTerrain = 19;  // "MAUER"

// Clears the slot of the figure's recorded cell that holds it; when none does, the slot that holds
// it in the cell at its column and row.
void leave_cell(int figure);
// Writes the figure into the first free slot of its recorded cell; nothing when all are taken.
void enter_cell(int figure);
// Moves the figure to the first neighbour (directions 0..5) on the map whose second slot is free
// and whose step cost for it is at most 24: column, row, cell and facing follow, the pixel offset
// keeps it where it was drawn. 1 when it moved.
int step_out_of_cell(int troop, int figure);
// Cover 0..255 of a cell: an intact structure's cover when its height class is 1..47, 170 on a
// wall of no structure, else 0 (also off the map).
int cell_cover(int cell);
// Slot 0..2 of the cell that holds the figure, -1 for none.
int figure_slot_in_cell(int cell, int figure);
// Writes the figure into the first free slot of the given cell: 1, or 0 when all three are taken
// or the cell does not exist.
int add_figure_to_cell(int cell, int figure);
// Clears the slot of the given cell that holds the figure; when none does, the first slot holding
// it in any other cell but `skip` (a receiver's figure may stand where this machine did not put
// it). 1 when a slot was cleared, 0 when the figure is nowhere.
int remove_figure_from_cell(int cell, int figure, int skip);
