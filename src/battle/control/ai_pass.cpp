/*
 * Gives one computer player its AI step per control pass; the flag thirdsTurn carries the turn
 * from one pass to the next.
 */
#include "battle/control/ai_pass.h"

#include "battle/control/ai_module.h"
#include "battle/control/player_table.h"

namespace {

bool thirdsTurn = false;  // this pass belongs to controller id 3

}  // namespace

void step_ai_for_pass() {
  int id = thirdsTurn ? 3 : 2;
  thirdsTurn = !thirdsTurn;
  if (id == 2 && playerTable.IndexOf(2) < 0) id = 3;
  step_ai_player(id);
}

bool step_ai_player(int controllerId) {
  const int p = playerTable.IndexOf(controllerId);
  if (p < 0 || p >= kPlayerSlots) return false;
  // A player without a module still counts as found, so the result is true.
  if (playerTable.aiModules[p]) playerTable.aiModules[p]->Step();
  return true;
}

void reset_ai_pass() { thirdsTurn = false; }
