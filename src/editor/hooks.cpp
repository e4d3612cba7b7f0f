/*
 * Keeps one global table of callbacks into the window layer, filled with defaults that let editor
 * code call a hook without testing for null. Resetting copies the whole default table back, which
 * drops every hook installed since.
 */
#include "editor/hooks.h"

#include "editor/view_grid.h"
#include "platform/sys/dialog.h"

namespace {

bool cancel_file_dialog(const FileDialogRequest&, std::string&) { return false; }
bool no_window_rect(const UserLibrary&, int32_t rect[4]) {
  // Zeroed so that a caller that ignores the false still reads defined values.
  for (int i = 0; i < 4; ++i) rect[i] = 0;
  return false;
}
void no_window_move(const UserLibrary&, const int32_t*) {}
void no_status(int32_t, const std::string&) {}
void no_cursor(bool) {}
void no_check(int32_t, bool) {}
void no_repaint() {}
void scroll_view_grid(int32_t col, int32_t row) {
  viewScrollX = col;
  viewScrollY = row;
}
void no_mode_change() {}
void no_library_repaint(const UserLibrary&) {}
void no_title(const std::string&) {}

// Filled by position, so the order must follow the fields of EditorHooks; neighbours with the same
// signature could be swapped without a compile error.
constexpr EditorHooks kDefaults{plat::MessageBox, cancel_file_dialog, no_window_rect, no_window_move, scroll_view_grid,
                                // Selection editing and transition pieces
                                no_repaint, no_mode_change, no_mode_change, no_library_repaint, no_title,
                                // Whole-map pictures and minimap
                                no_status, no_cursor, no_check, no_repaint};

}  // namespace

EditorHooks editorHooks = kDefaults;

void reset_editor_hooks() { editorHooks = kDefaults; }
