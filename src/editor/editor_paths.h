// The editor's folders: where it started, the remembered folders of its file dialogs, and the data
// folders of the game taken from the settings store (read by read_editor_paths, editor_config.h). A folder taken from a
// dialog ends with a path separator; one copied from startFolder does not; a data folder is the stored value followed
// by a backslash, or empty when the value is missing.
#pragma once

#include <string>
#include <string_view>

constexpr size_t kEditorPathSize = 260;  // folder and path limit, terminating zero included

extern std::string startFolder;     // the current folder when the editor started
extern std::string mapFolder;       // .MAP dialogs
extern std::string libraryFolder;   // .PAT dialogs and the batch list dialog
extern std::string levelFolder;     // the save dialog of compiled levels
extern std::string imageFolder;     // the TGA export dialog
extern std::string graphicsFolder;  // "GH2_GRF": the graphics archive
extern std::string artFolder;       // "GH2_ART": the art, object, patch and unit archives
extern std::string saveFolder;      // "GH2_SAVE": extra unit files

// Every folder empty.
void reset_editor_paths();

// Makes startFolder + "\" + name the current folder (the empty name: the start folder itself).
// A folder that does not exist leaves the current folder unchanged; false then.
bool enter_data_folder(std::string_view name);

// Where the file name of a path starts: after its last separator ("\\" or "/"), else 0.
size_t file_name_start(std::string_view path);

// The path with everything after the last "." of its file name replaced by the extension (the dot
// stays); a file name without a dot gets "." and the extension.
std::string replace_extension(std::string_view path, std::string_view extension);
