// The queued moves of a troop's script: GOTO, GEHEZU (walk and engage), PATROUILLE (walk a
// loop of points for the rest of the battle), FORMATION and DIR (re-form or turn in place). Each
// takes one of the tick's script moves and ends the run; a move that took is cut out, except the
// patrol, which stays. Scripts give at most four such orders between two troop-update ticks
// (`scriptMovesThisPass`, reset by the tick): an order past the fourth ends the run and stays for
// a later one. Without an acting troop these instructions move on unchanged.
#pragma once

#include "battle/control/microcode_types.h"

constexpr int kPatrolEnemyRange = 8;
constexpr int kScriptMovesPerTick = 4;

// Takes one of the tick's script moves; false when none is left.
bool take_script_move();

// Whether a troop's state after `set_move_target` shows that the move took.
bool move_took(int troop);

// The members of the battle group that `leader` leads (its link names itself as leader), each
// given its place around (col, row) and the same move; nothing for a troop that leads no group.
void move_group_followers(int leader, int col, int row, int facing, int state);

// GOTO c, r: a negative coordinate is the complement of a running target (the player's
// Ctrl-waypoints). The run ends in any case; the order is cut out once the move took.
MicrocodeStep run_goto(MicrocodeRun& run);

MicrocodeStep run_gehezu(MicrocodeRun& run);
MicrocodeStep run_patrol(MicrocodeRun& run);
// FORMATION f (`turn` false) and DIR d (`turn` true); both wait while the leader's cooldown is 2
// or more and then give the leader a new cooldown in [reformDelay / 2, reformDelay].
MicrocodeStep run_formation(MicrocodeRun& run, bool turn);
