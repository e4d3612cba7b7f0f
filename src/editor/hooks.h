// What the editor library calls in the window layer above it: the message box that carries every
// editor message, the file chooser behind the editor's file dialogs and the minimap's cell update.
// The editor program wires them to its windows; until then messages go to the platform's message
// box (so the dialog recorder of tests sees them), every file dialog is cancelled and the minimap
// update does nothing. The map document's hooks do nothing by default (no undo step, a library
// window at 0, 0, 0, 0; the map view's scroll position is set directly).
#pragma once

#include <cstdint>
#include <string>

#include "editor/file_dialog_types.h"

struct UserLibrary;

struct EditorHooks {
  // Shows a message box; the answer (plat::IDOK, ...) as plat::MessageBox gives it.
  int (*messageBox)(const std::string& text, const std::string& caption, uint32_t flags);
  // Lets the user choose a file; `path` holds the caller's proposal on entry and the chosen path on
  // return. False when the user cancelled (path then unchanged).
  bool (*chooseFile)(const FileDialogRequest& request, std::string& path);
  // Recolours one cell of the minimap after its events changed.
  void (*updateMinimapCell)(int32_t col, int32_t row);

  // Map document
  // Saves a cell into the open undo step before an editing function changes it.
  void (*saveUndoCell)(int32_t col, int32_t row);
  // The screen rectangle of a user library's window; false when the window has none.
  bool (*getLibraryWindowRect)(const UserLibrary& library, int32_t rect[4]);
  // Moves a user library's window to a screen rectangle (left, top, right, bottom) and repaints it.
  void (*moveLibraryWindow)(const UserLibrary& library, const int32_t rect[4]);
  // Scrolls the map view so that a cell is in its middle.
  void (*scrollMapView)(int32_t col, int32_t row);
};
extern EditorHooks editorHooks;

// Every hook back to its default.
void reset_editor_hooks();
