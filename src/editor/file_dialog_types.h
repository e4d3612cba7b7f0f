// What an editor file dialog asks of the window layer's file chooser.
#pragma once

#include <string>

struct FileFilter {
  const char* description;  // "MAP Files (*.MAP)"
  const char* pattern;      // "*.map"
};

struct FileDialogRequest {
  bool save = false;                  // a save dialog, which asks before overwriting an existing file
  FileFilter filters[2]{};            // the file type's filter, then "All Files (*.*)"
  const char* defaultExtension = "";  // added to a name typed without one ("map")
  std::string folder;                 // the folder the dialog starts in: a game path (plat::host_path gives the host's)
};
