// What the editor library calls in the window layer above it: the message box that carries every
// editor message, the file chooser behind the editor's file dialogs, the status bar, cursor, menu
// checks and minimap repaint of the pictures. The editor program wires them to its windows; until
// then messages go to the platform's message box (so the dialog recorder of tests sees them) and
// every file dialog is cancelled. The map document's hooks do nothing by default (a library window at
// 0, 0, 0, 0; the map view's scroll position is set directly), and so do those of the
// pictures (no status text, cursor, check mark or repaint) and of selection editing (no repaint,
// mode change or title).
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

  // Map document
  // The screen rectangle of a user library's window; false when the window has none.
  bool (*getLibraryWindowRect)(const UserLibrary& library, int32_t rect[4]);
  // Moves a user library's window to a screen rectangle (left, top, right, bottom) and repaints it.
  void (*moveLibraryWindow)(const UserLibrary& library, const int32_t rect[4]);
  // Scrolls the map view so that a cell is in its middle.
  void (*scrollMapView)(int32_t col, int32_t row);

  // Selection editing and transition pieces
  // Repaints the map view from the document.
  void (*repaintMapView)();
  // Select mode: drawMode 0 with the select button (1116) shown pressed.
  void (*enterSelectMode)();
  // After a copy: draw mode and edit mode 4, so that the next click pastes the copy buffer.
  void (*enterPasteMode)();
  // Erases and repaints the window of a user library, as after an item was added.
  void (*repaintLibraryWindow)(const UserLibrary& library);
  // Sets the main window's title text.
  void (*setMainWindowTitle)(const std::string& text);

  // Whole-map pictures and minimap
  // Shows a text in a part (0..2) of the main window's status bar.
  void (*setStatusText)(int32_t part, const std::string& text);
  // Shows the wait cursor (true) while a long drawing runs, and the normal cursor again (false).
  void (*setWaitCursor)(bool waiting);
  // Sets or clears the check mark of a main menu item.
  void (*checkMenuItem)(int32_t id, bool checked);
  // Repaints the minimap window from minimapPicture.
  void (*repaintMinimap)();
};
extern EditorHooks editorHooks;

// Every hook back to its default.
void reset_editor_hooks();
