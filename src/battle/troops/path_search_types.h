// What the path search and its trace-back and path writer share: the search flags, the limits of a
// written path and the state of one search.
#pragma once

#include <cstdint>

enum : int {
  PATH_MARK_ROUTE = 0x100,     // find the route, mark it with 255 in pathBackDirs and pathMarks, write no path
  PATH_IGNORE_TARGET = 0x200,  // figures of other troops on the target cell do not refuse it
};

constexpr int kFrontierEntries = 16384;  // open entries a search may hold at once
constexpr int kTroopPathLimit = 28;      // directions a troop path keeps
constexpr int kTraceCapacity = 8192;     // a route never has more steps than the start budget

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
