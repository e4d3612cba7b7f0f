// Where the editor's configuration comes from at start-up: the start folder, "GrimEd.ini" in it
// (editor_ini.h) and the game's data folders in the settings store (editor_paths.h).
#pragma once

// The game's key in the settings store, which the editor only reads.
extern const char* const editorRegistryKey;

// startFolder = the current folder; "GrimEd.ini" from it (without the file, the four dialog folders
// become the start folder and the options keep their values); then graphicsFolder, artFolder and
// saveFolder from the values "GH2_GRF", "GH2_ART" and "GH2_SAVE", each followed by a backslash, or
// empty when the value is missing. Nothing is created in the store.
void read_editor_paths();
