// The battle messages as a peer's changes: each calls the game function that made the change on
// the sending machine with the actor marked as remote (-1 - troop, -2 without an actor, -1 for a
// flock, a negated object index), or copies record fields directly. The game functions are reached
// through `battleCalls`, one static table whose defaults are the real functions, so that tests can
// record the remote marks.
#pragma once

struct BattleCalls {
  int (*fireShot)(int troop, int member, int target, int kind);
  int (*makeBurnMark)(int actor, int col, int row, int strength, int kind, int variant);
  int (*setFormation)(int troop, int code, int facing, int col, int row, int mode);
  int (*setTroopState)(int troop, int state, int actor);
  int (*createMapObject)(int type, int p1, int p2, int p3, int graphic, int mode, int col, int row, int extra);
  void (*removeMapObject)(int col, int row, int index, int mode);
  int (*joinBattleGroup)(int a, int b);
  void (*leaveBattleGroup)(int troop);
  int (*makeCrater)(int actor, int col, int row);
  void (*withdrawTroop)(int troop);
  void (*launchBirds)(int troop, int col, int row, int n, int fromCol, int fromRow);
  void (*launchBats)(int troop, int col, int row, int n);
  void (*clearTroopMicrocode)(int troop);
  void (*placeTroop)(int troop, int col, int row);
  int (*removeTroopFromMap)(int troop);
};
extern BattleCalls battleCalls;
void reset_battle_calls();

// Applies a resting troop's cells that waited for this copy's figure list to hold as many figures
// as the owner's did (its peers' death messages arrive in their own order); drops those of a troop
// that walks or fights again, or that lost more figures here than there (its owner sends anew).
void apply_waiting_rest_cells();
// Keeps each troop's living figures under its count, before and after a pass's batch: cells an owner
// sent before it heard of a kill here go to the figures they named.
void note_troop_lists();
void forget_waiting_rest_cells();  // a new battle
