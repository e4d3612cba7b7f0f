#include "battle/troops/state_handlers.h"

void move_troop_on_path(int, int) {}
void move_troop_in_formation(int, int) {}
void melee_fight_tick(int, int) {}
void wheel_troop_tick(int, int) {}
void smt_move_tick(int, int) {}
void smt_go_tick(int, int) {}
