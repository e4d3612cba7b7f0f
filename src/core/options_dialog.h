// The options dialogs: a chooser (211) that opens the game options (210: sound classes, volumes,
// autoscroll, night, command bar, minimap), the system options (212: drawing and debug switches) or
// the cheat options (213: sight and the peace between realms). Opening pauses the battle; closing
// any of them ("Ende", "Abbrechen", "OK") ends the pause. Every control reads and writes a global
// setting; the dialogs keep no state of their own. Nothing in the game opens them.
#pragma once

#include <cstdint>

#include "core/options_dialog_box.h"

// Dialog resources.
enum : int { DLG_GAME_OPTIONS = 210, DLG_OPTIONS_CHOOSER = 211, DLG_SYSTEM_OPTIONS = 212, DLG_CHEATS = 213 };
constexpr int kCloseButton = 1007;

// fogOfWar bits that the cheat dialog shows.
enum : uint32_t {
  FOW_SIGHT_SCREEN = 0x1,
  FOW_HIDDEN_TROOPS = 0x2,
  FOW_ENEMY_SIGHT = 0x4,
  FOW_HIDDEN_OBJECTS = 0x8,
  FOW_PEACE_IMPERIUM = 0x100,
  FOW_PEACE_ORCS = 0x200,
  FOW_PEACE_DWARVES = 0x400,
  FOW_PEACE_NEUTRALS = 0x800,
  FOW_PEACE_MONSTERS = 0x1000,
};

// Pauses the battle and shows the chooser, or brings the open options dialog to the front.
void open_options_dialog();
// The options dialog open now (the chooser or the one it opened), or null.
DialogBox* current_options_dialog();

int options_chooser_proc(DialogBox& dialog, int message, int id);
int game_options_proc(DialogBox& dialog, int message, int id);
int system_options_proc(DialogBox& dialog, int message, int id);
int cheat_options_proc(DialogBox& dialog, int message, int id);

// The seats of the peace choice: seat 0 takes the first realm marked for peace (Imperium, orcs,
// dwarves, neutrals, monsters; Imperium when none), seat 1 the Imperium unless it is marked, else
// the first realm not marked (orcs when all are).
struct PeaceSeats {
  int seat0;
  int seat1;
};
PeaceSeats peace_seats(uint32_t fogOfWarWord);
// Applies the peace choice of the fogOfWar word: seat realms, realm hostility, the player table.
void apply_peace_choice(uint32_t fogOfWarWord);

// No dialog stored (tests).
void reset_options_dialog();
