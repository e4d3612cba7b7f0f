// What the executor's records do, one function per action that is more than a line; shared by the
// executor's files. Each says whether the run goes on with the next record or stops.
#pragma once

#include <cstdint>

enum class Step : uint8_t { NEXT, STOP };

// The 196-character buffer of the executor: RETURN's help text, the chosen model file.
constexpr int kActionTextSize = 196;
extern char actionText[kActionTextSize];

// The play modes: the session cleared (not for SET_MULTI), settingsFlags bit 0x80 set and 0x100
// cleared and saved as "EINST", playMode set.
void set_play_mode(int32_t mode);
// STARTLEVEL: the battle of selectedLevelPath, or of the network session's level.
Step start_level();
// LOAD_GAME: a battle save chosen in the saved-game folder, then as STARTLEVEL; a cancel stops.
Step load_battle_save();
// KAMPA_NEW and KAMPA_LOAD.
void start_new_campaign();
void load_campaign_save();
// STARTGHHEROS: game mode 16 with the menu stack kept.
void start_mode16();

// CALL: a program of the game's program folder, run while the display and the menu archive are
// given up.
void call_program(const char* program);

// CALLBACK: a named action with its wait and stop rule, else the callback-table rows of that name.
Step run_named_callback(const char* name);

// TRUVER: the troop management screen runs until it changes the game mode.
void run_troop_management();
// The poll of a side screen's input loop: cursor, buttons and the mouse event.
void poll_side_screen_input();

// LOAD_MESH, LOAD_TGAT: a model or its texture chosen with the system's open dialog.
void load_menu_mesh();
void load_menu_mesh_texture();
// DIALOG: the modal dialog of a callback-table row (row + 1; 0 does nothing).
void run_menu_dialog(int32_t callbackRef);
