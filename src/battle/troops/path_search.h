// Route planning on the hex map: a cheapest-first search over a remaining-budget map, steered by
// the hex distance to the target, a trace-back and a path writer that merges two neighbouring
// steps into one second-ring step.
//
// find_troop_path plans the one TroopPath of a troop that moves as a block; find_figure_path the
// FigureMotion route of one member of a formation troop. Both hold pathSearchLock for the whole
// search, use the work maps of path_work_maps.h and keep their open entries in one fixed pool guarded
// by that lock (no allocation, nothing on the thread stack). They answer 1 when a path was written
// (or the mover already stands on the target), 0 when there is no route and -1 when the trace-back
// failed; callers treat -1 like 0 or retry later. Any exit gives the moving figure back its own
// figureFlags.
#pragma once

#include <cstdint>

#include "battle/troops/path_search_types.h"

int find_troop_path(int fromCol, int fromRow, int toCol, int toRow, int troop, int flags);
int find_figure_path(int fromCol, int fromRow, int toCol, int toRow, int troop, int member, int flags);

// The figure search's generation stamp (added to after every figure search; 0 clears the stamps).
extern uint8_t figureSearchStamp;

// Stamp back to 0.
void reset_path_search();
