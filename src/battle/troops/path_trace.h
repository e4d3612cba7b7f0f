// The two ends of a path search after the flood: the trace-back from the target to the start over
// the back-direction map, and the path writer that stores the route in the mover's records.
#pragma once

#include <cstdint>

#include "battle/troops/path_search_types.h"

// Follows the back directions from the target to the start and fills `dirs` with the forward
// directions 0..5 in order from the start. The step count, or -1 when a cell has no way back.
// With PATH_MARK_ROUTE every cell of the route gets 255 in pathBackDirs.
int trace_route(const PathSearch& s, uint8_t* dirs, int capacity);

// Stores a traced route (count >= 1 directions) in the troop's TroopPath or the member's
// FigureMotion, merging neighbouring steps where the figure's animations allow it.
void write_troop_path(const PathSearch& s, const uint8_t* dirs, int count);
void write_figure_path(const PathSearch& s, const uint8_t* dirs, int count);
