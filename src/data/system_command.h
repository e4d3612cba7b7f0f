// System commands: the negative codes of inputEvent that the game loops (and, for -4 and -5, the
// main window procedure) hand to run_system_command. Each command parks the worker threads with
// the pause hand-shake (except -4 and -12), switches to the menu screen with the menu colour
// tables where it shows a dialog, runs the dialog on the calling thread and switches back:
//   -1 / -2   save or load dialog         -12  mission end: the referee's verdict
//   -3        options screen ("OPTIONEN") -20 / -21  battle won or lost: message, end of battle
//   -4 / -5   restore / minimise          -114 autosave into the save games folder
// Any other code does nothing. At the end of every command but -5 the pause request and the
// player's pause bit are cleared, so a battle the player had paused runs again; a minimised game
// stays paused until -4. A save that fails is reported by save_game; a battle load that failed
// after the old level was gone ends the battle, so the game returns to the menus.
#pragma once

#include <cstdint>

constexpr uint32_t kMessageClose = 0x0010;    // WM_CLOSE
constexpr uint32_t kMessageMinimised = 1029;  // posted after the window was minimised

void run_system_command(int code);

// The 1 MB colour table parked in a temporary file while a command shows the menu screen, and
// brought back whole; nothing happens when the file cannot be written or read.
extern const char* const kParkedPaletteFile;
void park_palette_banks();
void restore_palette_banks();
// The menu screen's colour table (menu.dat, opened mapped whole) in place of the battle's, and the
// battle's own tables back from its archives and the parked table.
void use_menu_colours();
void use_battle_colours();

// The system's open (mode 0) or save (mode 1) dialog over `file` (room for 250 characters). A start
// folder, when given, becomes the last folder, where the dialog opens; a confirmed choice makes its
// folder the last one. Returns `file` with the chosen path, or null when the user cancels or the
// mode is another value (then no dialog is shown).
char* choose_file(char* file, const char* filter, int mode, void* owner, const char* startFolder);
// The folder the next dialog opens in.
const char* last_chosen_folder();
void reset_chosen_folder();
