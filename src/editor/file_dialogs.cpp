/*
 * Runs the editor's file choosers through one shared routine. Each public function pairs a fixed
 * description of the file type with the remembered folder it starts in, and the routine builds the
 * request, calls the window layer's hook and checks the answer. Path and folder are written only
 * after the checks have passed, so a refused or cancelled choice leaves both as they were.
 */
#include "editor/file_dialogs.h"

#include "editor/editor_paths.h"
#include "editor/hooks.h"

namespace {

struct DialogKind {
  bool save;
  const char* description;
  const char* pattern;
  const char* extension;
};

constexpr DialogKind kOpenMap{false, "MAP Files (*.MAP)", "*.map", "map"};
constexpr DialogKind kOpenLibrary{false, "PAT Files (*.PAT)", "*.pat", "pat"};
constexpr DialogKind kOpenBatchList{false, "TXT Files (*.TXT)", "*.txt", "txt"};
constexpr DialogKind kSaveTga{true, "TGA Files (*.TGA)", "*.tga", "tga"};
constexpr DialogKind kSaveLevel{true, "GH2 Files (*.GH2)", "*.gh2", "gh2"};
constexpr DialogKind kSaveMap{true, "MAP Files (*.MAP)", "*.map", "map"};
constexpr DialogKind kSaveLibrary{true, "PAT Files (*.PAT)", "*.pat", "pat"};

// Runs the chooser in `folder`; after a choice `folder` becomes the chosen file's folder unless
// `remember` is false. A chosen path without a folder part leaves the folder as it was.
bool ask(const DialogKind& kind, std::string& folder, bool remember, std::string& path) {
  FileDialogRequest request;
  request.save = kind.save;
  request.filters[0] = {kind.description, kind.pattern};
  request.filters[1] = {"All Files (*.*)", "*.*"};
  request.defaultExtension = kind.extension;
  request.folder = folder;
  // The hook works on a copy that starts as the caller's proposal, so whatever it writes there
  // before a cancel does not reach the caller.
  std::string chosen = path;
  if (!editorHooks.chooseFile(request, chosen) || chosen.empty()) return false;
  const size_t name = file_name_start(chosen);
  if (name == chosen.size()) return false;  // a folder, no file
  // The search starts at the file name, so a dot in a folder name does not count as an extension:
  // "maps.old/first" still gets ".map" in a map dialog.
  if (chosen.find('.', name) == std::string::npos) chosen += std::string(".") + kind.extension;
  // The part before the name keeps its separator, so a file name can be appended to the folder
  // directly.
  if (remember && name > 0) folder = chosen.substr(0, name);
  path = chosen;
  return true;
}

}  // namespace

bool ask_open_map_file(std::string& path) { return ask(kOpenMap, mapFolder, true, path); }
bool ask_open_library_file(std::string& path) { return ask(kOpenLibrary, libraryFolder, true, path); }
bool ask_open_batch_list(std::string& path) { return ask(kOpenBatchList, libraryFolder, false, path); }
bool ask_save_tga_file(std::string& path) { return ask(kSaveTga, imageFolder, true, path); }
bool ask_save_level_file(std::string& path) { return ask(kSaveLevel, levelFolder, true, path); }
bool ask_save_map_file(std::string& path) { return ask(kSaveMap, mapFolder, true, path); }
bool ask_save_library_file(std::string& path) { return ask(kSaveLibrary, libraryFolder, true, path); }
