// The game's file chooser over the saved-game folder, as the menus' load and save commands open it.
#pragma once

#include <cstddef>

// Reads the folder from the registry value "GH2_SAVEGAMES", makes it the current folder and opens
// the chooser titled `title` for the pattern (`typing`: a new name may be typed). True with the
// chosen path when it was confirmed with a path that does not begin with '0'; a path that does not
// fit `size` counts as cancelled rather than naming another file.
bool choose_save_file(const char* title, const char* pattern, bool typing, char* path, size_t size);
