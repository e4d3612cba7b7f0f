// The editor's seven file dialogs. Each starts in its remembered folder with the caller's proposal in
// `path`, offers its file type and "All Files (*.*)", and returns true when the user chose a file,
// whose path then stands in `path`: a name typed without an extension gets the dialog's default
// extension. After a choice the dialog's folder becomes the chosen path up to its file name (the
// separator included), except for the batch list, which only starts in the library folder. A
// cancelled dialog returns false and changes neither the path nor a folder. The save dialogs ask
// before overwriting an existing file. The window itself is editorHooks.chooseFile.
#pragma once

#include <string>

bool ask_open_map_file(std::string& path);      // "*.map", mapFolder
bool ask_open_library_file(std::string& path);  // "*.pat", libraryFolder
bool ask_open_batch_list(std::string& path);    // "*.txt", starts in libraryFolder, which stays
bool ask_save_tga_file(std::string& path);      // "*.tga", imageFolder
bool ask_save_level_file(std::string& path);    // "*.gh2", levelFolder
bool ask_save_map_file(std::string& path);      // "*.map", mapFolder
bool ask_save_library_file(std::string& path);  // "*.pat", libraryFolder
