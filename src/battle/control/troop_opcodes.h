// The orders of a troop's own script and the instructions of map events, as far as they are built:
// GOTO, which moves the troop and is cut out once the move took. Scripts give at most four move
// and formation orders between two troop-update ticks (`scriptMovesThisPass`, reset by the tick):
// an order past the fourth ends the run and stays for a later one. Every other instruction here
// moves on unchanged.
#pragma once

#include "battle/control/microcode_types.h"
#include "battle/control/script_player.h"

constexpr int kScriptMovesPerTick = 4;

MicrocodeStep run_troop_opcode(MicrocodeRun& run);

// Takes one of the tick's script moves; false when none is left.
bool take_script_move();

// Whether a troop's state after `set_move_target` shows that the move took.
bool move_took(int troop);

// The members of the battle group that `leader` leads (its link names itself as leader), each
// given its place around (col, row) and the same move; nothing for a troop that leads no group.
void move_group_followers(int leader, int col, int row, int facing, int state);
