/*
 * Defines the shared atomic words; the reset stores their starting values one at a time, not as
 * one step.
 */
#include "view/view_inputs.h"

std::atomic<uint32_t> fogOfWar{0};
std::atomic<int32_t> selectedTroop{-1};
std::atomic<int32_t> pendingOrderKind{0};
std::atomic<int32_t> leftButtonHeld{0};

void reset_view_inputs() {
  fogOfWar = 0;
  selectedTroop = -1;
  pendingOrderKind = 0;
  leftButtonHeld = 0;
}
