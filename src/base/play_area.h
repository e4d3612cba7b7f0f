// The playable part of the battle map in cells: first column, first row, last column, last row.
// The battle start sets the whole map (the last column and row to the map's width and height) and
// the event code narrows it; every reader clamps to the map's own last cell before it indexes.
// Written by the timer and control threads, read by any thread: each value is one atomic word.
#pragma once

#include <atomic>
#include <cstdint>

enum : int { PA_FIRST_COL = 0, PA_FIRST_ROW = 1, PA_LAST_COL = 2, PA_LAST_ROW = 3 };
extern std::atomic<int32_t> playArea[4];

// All four values back to 0.
void reset_play_area();
