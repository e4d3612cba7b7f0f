#include "battle/troops/state_handlers.h"

void move_troop_in_formation(int, int) {}
void melee_fight_tick(int, int) {}
