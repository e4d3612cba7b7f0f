// Dialog procedures of run_modal_dialog for one question each: a longer text to edit, the allied
// realms of a network player, the deployment conditions of the network game's level, and the duel of
// the two armies' best heroes before a battle, fought inside the dialog when it is accepted. Buttons
// follow the confirmation box: frame style 6 under the mouse, labels in font 12 drawn twice.
#pragma once

#include <cstdint>

// Text argument: the caller's buffer of at least kEditTextSize characters, edited in place on
// "Ändern" (dialogResult 1); "Abbrechen" or Escape give 0 and leave it.
constexpr int kEditTextSize = 500;
void edit_text_proc(int type, int reserved, int32_t event, void* text);

// Text argument: an int32_t packing the allies chosen so far (bits 0-7, bit i = row i), the player's
// index (bits 8-15) and the rows that may not be chosen (bits 16-23). dialogResult: the ally bits
// after "OK" (without the rows of realms that a player of the game commands), -1 after "Abbrechen".
void realm_allies_proc(int type, int reserved, int32_t event, void* text);
// The realm code of each row of the realm dialog.
extern const int allyRowRealms[8];

// No argument: the preview, description and deployment limits of the network game's level for the
// party of this machine's seat; dialogResult 1 when closed with "OK".
void deploy_conditions_proc(int type, int reserved, int32_t event, void* text);

// Text argument: an int32_t direction, 0 the player challenges, 1 the enemy does. dialogResult -1
// when either army has no hero, else A * 65536 + B (the heroes' troop slots); duelState then tells
// whether the duel was fought (1) or refused (2). Sets runFlags' timer-event bit after every call.
enum : int { DUEL_ASKING = 0, DUEL_FIGHTING = 1, DUEL_REFUSED = 2 };
void duel_challenge_proc(int type, int reserved, int32_t event, void* text);
int duel_state();

// Each dialog's state back to its start (reset_battle_ui_state).
void reset_edit_text_dialog();
void reset_realm_allies_dialog();
void reset_deploy_conditions_dialog();
void reset_duel_dialog();
