// The per-cell work maps that the path searches share, their lock and their statistics. The maps
// live on the level heap and are (re)allocated by the level load for `workMapCells` cells; a
// search refuses to run unless that count is the current map's.
#pragma once

#include <atomic>
#include <cstdint>

#include "platform/sys/thread.h"

constexpr uint16_t kPathBudget = 8096;  // budget of the start cell
constexpr uint8_t kRouteMark = 255;     // pathBackDirs value of a marked route cell

// Remaining budget per reached cell.
extern uint16_t* pathDistanceMap;
// Per cell 1 << d, d the direction back to the cell it was reached from; 255 on a marked route.
extern uint8_t* pathBackDirs;
// 2 * workMapCells bytes: the figure search's generation stamps, then the troop search's.
extern uint8_t* pathVisitMap;
// kRouteMark on the cells of the routes that route-marking searches found since the marks were
// last cleared (the deployment screen's path preview); the flood never writes it, so the marks
// stay while other searches run.
extern uint8_t* pathMarks;
// Cell count the maps were made for (0 = none).
extern int workMapCells;

// Held for the whole of either search; guards the maps, the stamps and the frontier.
extern plat::CriticalSection pathSearchLock;

// Statistics, read and reset by the debug overlay. Counting may lose an increment when two threads
// count at once; nothing depends on the exact figures.
extern std::atomic<int32_t> pathStatSearches;
extern std::atomic<int32_t> pathStatNeighbourTests;
extern std::atomic<int32_t> pathStatStepCosts;
inline void count_stat(std::atomic<int32_t>& counter) {
  counter.store(counter.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
}

// Every path mark back to 0, under pathSearchLock.
void clear_path_marks();

// Forgets the maps (they belong to the level heap), the stamps and the statistics.
void reset_path_work_maps();
