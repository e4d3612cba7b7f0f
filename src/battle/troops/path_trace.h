// The two ends of a path search after the flood: the trace-back from the target to the start over
// the back-direction map, and the path writer that stores the route in the mover's records.
#pragma once

#include <cstdint>

// What one search works on; filled by the search before the flood.
struct PathSearch {
  int troop;
  int member;  // 0 for the troop search
  int figure;  // the moving figure
  bool troopSearch;
  int fromCol, fromRow, toCol, toRow;  // target possibly moved off a crowded cell
  int start, target;                   // cell indexes
  int flags;                           // PATH_MARK_ROUTE, PATH_IGNORE_TARGET
  uint8_t stamp;                       // current generation stamp
  uint8_t* stamps;                     // the search's half of pathVisitMap
  uint8_t ownFlags;                    // the moving figure's figureFlags before the search
};

constexpr int kTraceCapacity = 8192;  // a route never has more steps than the start budget

// Follows the back directions from the target to the start and fills `dirs` with the forward
// directions 0..5 in order from the start. The step count, or -1 when a cell has no way back.
// With PATH_MARK_ROUTE every cell of the route gets 255 in pathBackDirs.
int trace_route(const PathSearch& s, uint8_t* dirs, int capacity);

// Stores a traced route (count >= 1 directions) in the troop's TroopPath or the member's
// FigureMotion, merging neighbouring steps where the figure's animations allow it.
void write_troop_path(const PathSearch& s, const uint8_t* dirs, int count);
void write_figure_path(const PathSearch& s, const uint8_t* dirs, int count);
