// The duel of commanders between deployment and battle: a level's mission program asks for it with
// its two chances (duelWord: first * 65536 + second, in percent); the dialog asks the player or
// reports the enemy's challenge and plays the duel, and its outcome lifts the morale of the side
// that lost its hero or costs a declining hero experience.
#pragma once

#include <cstdint>

// Who challenges: 0 the player is asked (a draw 0..100 not above the first chance), 1 the enemy
// challenges (a second draw not above the second chance), else a coin decides.
int duel_direction(uint32_t word);
// With a duel request: the dialog, then its outcome. Without one nothing happens.
void run_battle_duel();
// The outcome of a dialog that ended with heroes A and B (result A * 65536 + B; 0 or less: no duel):
// one hero fallen: his side's troops gain 1 morale and the player hears "YOULOSE" or "YOUWIN"; both
// alive (declined): "NIXDUELL" when the first hero is the player's, and the second keeps 85 % of his
// experience; both fallen: nothing.
void settle_duel(int32_t result);
