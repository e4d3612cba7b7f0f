// Kind 47: an opened gate-like structure that sends out twelve pieces of shrapnel (kind 10), one in
// each of the twelve hex directions, every 3000 ticks. Fields:
//   owner      -1
//   step       tick accumulator, starting at 2800 (the first burst once more than 200 ticks passed)
//   x, y       the emission point: 42 (c + 7) + 41 - (21 when r + 7 is odd), 34 (r + 7) - 19
//   distX/Y    the structure's anchor cell
// The slot never ends by itself: the structure's destruction ends it (end_structure_burst).
#pragma once

constexpr int kEffectStructureBurst = 47;

// Nothing for a cell off the map or when no slot is free; the slot or -1.
int start_structure_burst(int col, int row);
void tick_structure_burst(int ticks, int passCount, int slot);
// Frees the first kind-47 slot anchored at the cell.
void end_structure_burst(int col, int row);
