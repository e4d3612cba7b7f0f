// Two developer dialogs that nothing in the game opens: "Einheiten Werte" (226) edits the fighting
// values of the selected troop and can reload the unit archive, and "KI Type einstellen" (238) sets
// the behaviour of the computer player (controller id 2).
#pragma once

#include "core/options_dialog_box.h"

enum : int { DLG_TROOP_VALUES = 226, DLG_AI_TYPE = 238 };

// Edit fields and buttons of the troop values dialog.
enum : int {
  TV_NAME = 2001,
  TV_TEXT,
  TV_WEAPON1,
  TV_WEAPON2,
  TV_WEAPON3,
  TV_MELEE_TIMER,
  TV_SHORT_RANGE,
  TV_SHORT_VALUE,
  TV_LONG_RANGE,
  TV_LONG_VALUE,
  TV_RANGED_TIMER,
  TV_AMMO,
  TV_HIT_POINTS,
  TV_MAGIC,
  TV_MAGIC_TIMER,
  TV_OK,
  TV_CANCEL,
  TV_RELOAD,
};
// Buttons of the AI type dialog: the mode each one sets is its id less AI_MODE_BUTTON.
constexpr int AI_MODE_BUTTON = 3000;

// Opens the troop values dialog; null when no troop is selected (it ends at once).
DialogBox* open_troop_values_dialog();
int troop_values_dialog_proc(DialogBox& dialog, int message, int id);
DialogBox* open_ai_type_dialog();
int ai_type_proc(DialogBox& dialog, int message, int id);
