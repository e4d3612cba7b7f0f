// One step of a figure in formation from its cell to a neighbour, taken at once in the records:
// `can_step` says whether the step is possible, `enter_next_cell` moves the figure into the next
// cell's slot (its pixel offset keeps it drawn where it stood), sets up the pixel line that the
// step animation counts down and the pace of the step; `try_step` adds the footprint to the trail.
//
// The pace Q is the troop's walking value (speed x 5) or running value (speed2 x 5, while it runs
// or flees), the slowest of a battle group's chain; it is cut by the target cell's terrain, slope,
// slowing structure and heavy weather, doubled for a lone figure with effect 9 or a usable item 37,
// and a third for a troop in KARREE.
#pragma once

#include <atomic>

#include "battle/troops/troop_records.h"

// The weather intensity that slows steps; the formation mover refreshes it every tenth call.
extern std::atomic<int> weatherIntensity;

constexpr int kWeatherSlowFrom = 251;  // intensity from which steps slow down
constexpr int kTrailEntries = 8;

// May the figure step from (col, row) = fromCell in direction k onto (toCol, toRow) = toCell? A
// second-ring step (k 6..11) also needs one of the two cells it passes between to be passable.
bool can_step(int troop, int figure, int col, int row, int fromCell, int k, int toCol, int toRow, int toCell);

// Moves the figure from `fromCell` into the neighbour `toCell` in direction k. 0 when it may not
// enter (level or terrain), when the target's three slots are taken (it stays in its old cell),
// or when it was not in its cell's slots: then it is found in whichever cell holds it, its records
// follow that cell and it counts as arrived. 1 when it stepped.
int enter_next_cell(int fromCell, int toCell, int k, int troop, int figure);

// The pace of a step of the figure onto `toCell` (see above).
int step_pace(int troop, int figure, int fromCell, int toCell);

// A step in direction k: -1 as fromCol takes the figure's cell, -1 as toCol the neighbour in the
// direction, -1 as a cell index the index of its column and row. 1 when taken (the start cell
// becomes the figure's `slotCol`/`slotRow` and the newest trail entry), 0 when refused or off the
// map.
int try_step(int figure, int k, int troop, int fromCol = -1, int fromRow = -1, int fromCell = -1, int toCol = -1,
             int toRow = -1, int toCell = -1);

// Trail entry v (0 newest) of a motion record: start column, row and step direction.
struct TrailEntry {
  int col, row, dir;
};
TrailEntry trail_entry(const FigureMotion& m, int v);
