// What the battle start calls that tests replace: the deployment and battle loops (stand-ins that
// end at once) and the Shift key's state.
#pragma once

struct BattleStartCalls {
  void (*runDeploymentLoop)(int slot);
  void (*runBattleLoop)(int slot);
  bool (*shiftHeld)();
};
extern BattleStartCalls battleStartCalls;

// The game's own loops and the keyboard.
void reset_battle_start_calls();
