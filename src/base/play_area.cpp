/*
 * Resets each bound separately; the four do not change as one unit.
 */
#include "base/play_area.h"

std::atomic<int32_t> playArea[4];

void reset_play_area() {
  for (std::atomic<int32_t>& v : playArea) v.store(0);
}
