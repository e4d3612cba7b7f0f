// The settings screen "I_PREFS": it edits the network game's own settings (`GameSettings`) in
// place. Its entry and "OK" are named actions, the three ally buttons too; every other button has a
// click callback and five frames have painters, all bound by name in the menus' callback table.
#pragma once

#include <cstdint>

#include "ui/menu/menu_callbacks.h"

// The player (0..2) whose gold, unit limit and unit classes the left frame shows; kept between
// visits.
extern int32_t settingsPlayer;

int EnterIPrefs();
// Checks and stores gold, unit limit, start time and realms, then rebuilds `allyRealms`: 1, or 0
// after the message of the first failing check (what passed before it stays stored).
int OnPrefsOK();
int OnPrefsVerbundeteP1();
int OnPrefsVerbundeteP2();
int OnPrefsVerbundeteP3();

// The screen's callbacks into their rows of `menuCallbacks` (the rows keep their names).
void bind_prefs_callbacks();
// The five frame painters by name, for the binding (prefs_painters.cpp).
struct PrefsCallback {
  const char* name;
  MenuCallback function;
};
extern const PrefsCallback prefsPainters[5];

// settingsPlayer back to 0.
void reset_prefs_screen();
