/*
 * Folds a battle die roll into an inclusive range by remainder.
 */
#include "battle/control/random_draw.h"

#include "battle/troops/battle_dice.h"

int random_upto(int n) { return n > 0 ? battle_die() % (n + 1) : 0; }

int random_between(int lo, int hi) { return lo + random_upto(hi - lo); }
