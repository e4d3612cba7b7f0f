/*
 * Keeps the view's input words and the per-player area masks, and reads the masks through
 * range-checked getters. A player number outside the table yields 0, a mask that matches no area.
 */
#include "render/view/view_inputs.h"

#include <algorithm>
#include <iterator>

std::atomic<uint32_t> fogOfWar{0};
std::atomic<int32_t> selectedTroop{-1};
std::atomic<int32_t> pendingOrderKind{0};
std::atomic<int32_t> leftButtonHeld{0};
uint16_t standInDeployMask[kDeployPlayers];
uint16_t standInPlayerWord[kDeployPlayers];
int32_t mapAreaCol = 0, mapAreaRow = 0;

uint16_t GetDeployMask(int player) { return player >= 0 && player < kDeployPlayers ? standInDeployMask[player] : 0; }

uint16_t GetPlayerWord(int player) { return player >= 0 && player < kDeployPlayers ? standInPlayerWord[player] : 0; }

void reset_view_inputs() {
  fogOfWar = 0;
  // Troop 0 is a valid selection, so "none" is -1 here, unlike the words around it.
  selectedTroop = -1;
  pendingOrderKind = 0;
  leftButtonHeld = 0;
  std::fill(std::begin(standInDeployMask), std::end(standInDeployMask), 0);
  std::fill(std::begin(standInPlayerWord), std::end(standInPlayerWord), 0);
  mapAreaCol = mapAreaRow = 0;
}
