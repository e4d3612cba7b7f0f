// The game program's life: WinMain takes it from the command line to its running threads, pumps
// the main thread's messages until the window is destroyed, and hands a downloaded update to the
// updater. Its steps are separate functions so that tests drive them one by one.
#pragma once

#include <string>

#include "core/startup_globals.h"
#include "platform/window/window_types.h"

// The game's entry: always 0. `commandLine` holds the words after the program's name.
int WinMain(const char* commandLine, int showCommand);

// The one top-level window "GH2_MAIN" (pop-up at (0, 0), screen-sized, icon 102) with the main
// window procedure. 1 at once when *window already holds one; 0 when it cannot be created.
int create_main_window(int showCommand, plat::HWND* window);

// The display on the window and the colour tables of its pixel format; with sound on (low byte of
// the flag) the sound device and its 16 sample handles. 0 only when the display fails.
int init_display_and_sound(plat::HWND window, int soundOn);

// ---- Steps of WinMain ----

// The display mode, full screen and the run flags from the command line words "window", "low",
// "high", "nosound" and "Reload" (each found anywhere, also inside a longer word).
void apply_command_line(const char* commandLine);
// The three language file names: "deu.lng", "deu1.lng", "deu2.lng", or those of "GH2_LNG:" (the
// rest of the line is the name; x.lng gives x1.lng and x2.lng).
void language_file_names(const char* commandLine, std::string names[3]);
// Sets captureFolderNumber to the first of at most 100 capture folders that is missing.
void find_capture_folder();
// The logos and, once per installation, the long intro; Esc during a logo skips what follows.
void play_intro(int (*player)(const char* name) = nullptr);  // null: play_video
// Starts the menu music "brave_ok.mp3" from the data folder or the search folders.
void start_menu_music();

// ---- The main thread's messages ----

// Installs the window procedure that wndProcRequest asks for and clears the request; false when
// there was none.
bool install_requested_window_proc(plat::HWND window);
// Pumps messages until the quit message, installing requested procedures between messages.
void run_message_loop(plat::HWND window);
