// The per-tick handlers of the troop states that the troop tick dispatches to: marching along a
// path or in formation, melee, ranged fight, shelling, wheeling and direct moves. Each takes the
// troop and the pass's ticks. They are filled in with the movement and combat code; until then they
// leave the troop as it is.
#pragma once

#include "battle/troops/ranged_handlers.h"

void move_troop_on_path(int troop, int ticks);
void move_troop_in_formation(int troop, int ticks);
void melee_fight_tick(int troop, int ticks);
void wheel_troop_tick(int troop, int ticks);
void smt_move_tick(int troop, int ticks);
void smt_go_tick(int troop, int ticks);
