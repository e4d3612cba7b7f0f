// What the editor library calls in the window layer above it: the message box that carries every
// editor message and the file chooser behind the editor's file dialogs. The editor program wires
// both to its windows; until then messages go to the platform's message box (so the dialog recorder
// of tests sees them) and every file dialog is cancelled.
#pragma once

#include <cstdint>
#include <string>

#include "editor/file_dialog_types.h"

struct EditorHooks {
  // Shows a message box; the answer (plat::IDOK, ...) as plat::MessageBox gives it.
  int (*messageBox)(const std::string& text, const std::string& caption, uint32_t flags);
  // Lets the user choose a file; `path` holds the caller's proposal on entry and the chosen path on
  // return. False when the user cancelled (path then unchanged).
  bool (*chooseFile)(const FileDialogRequest& request, std::string& path);
};
extern EditorHooks editorHooks;

// Both hooks back to their defaults.
void reset_editor_hooks();
