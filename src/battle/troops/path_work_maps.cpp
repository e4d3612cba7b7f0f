/*
 * Holds the path searches' shared maps and their lock, plus counters kept outside it. Marks are
 * wiped under the lock; the reset takes no lock and frees nothing, so no search may be running
 * when it is called.
 */
#include "battle/troops/path_work_maps.h"

#include <cstring>

uint16_t* pathDistanceMap = nullptr;
uint8_t* pathBackDirs = nullptr;
uint8_t* pathVisitMap = nullptr;
uint8_t* pathMarks = nullptr;
int workMapCells = 0;

plat::CriticalSection pathSearchLock;

std::atomic<int32_t> pathStatSearches{0};
std::atomic<int32_t> pathStatNeighbourTests{0};
std::atomic<int32_t> pathStatStepCosts{0};

void clear_path_marks() {
  pathSearchLock.Enter();
  if (pathMarks != nullptr && workMapCells > 0) std::memset(pathMarks, 0, static_cast<size_t>(workMapCells));
  pathSearchLock.Leave();
}

void reset_path_work_maps() {
  pathDistanceMap = nullptr;
  pathMarks = nullptr;
  pathBackDirs = nullptr;
  pathVisitMap = nullptr;
  workMapCells = 0;
  pathStatSearches.store(0);
  pathStatNeighbourTests.store(0);
  pathStatStepCosts.store(0);
}
