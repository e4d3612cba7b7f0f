/*
 * Gives the melee tick an empty body, leaving the troop unchanged.
 */
#include "battle/troops/state_handlers.h"

void melee_fight_tick(int, int) {}
