// What the battle start calls that tests replace: the game's deployment and battle loops and the
// Shift key's state (the keyboard's).
#pragma once

struct BattleStartCalls {
  void (*runDeploymentLoop)(int slot);
  void (*runBattleLoop)(int slot);
  bool (*shiftHeld)();
};
extern BattleStartCalls battleStartCalls;

// The game's own loops and the keyboard.
void reset_battle_start_calls();
