// The multiplayer screen's player list and ally buttons, and the test for two seats on one realm.
#pragma once

#include "platform/gdi/gdi.h"

// The title, the column heads and one row per expected seat; an absent seat shows "-". A realm
// that another seat also chose is red; the states "Fertig" are green.
void draw_mp_player_list(plat::gdi::HDC hdc, const plat::RECT& rect);
// Buttons 4..9: hidden, then with own settings on one shown per ally realm of the own slot.
void fill_mp_ally_buttons();
// 1 when another present seat plays the same realm slot as `seat`, else 0.
int is_realm_taken(int seat);
// The name of a LevelInfo realm value; null for a value without one.
const char* realm_name(int realm);
