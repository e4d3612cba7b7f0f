// The editor's modal dialogs by their numbers: editorUiHooks.runDialog opens them over the main
// window. Each dialog is a QDialog class of its own file that tests build and drive directly; its
// run function builds it over the main window and returns 1 after OK, 0 otherwise.
#pragma once

#include <cstdint>

// The dialog `dialog` (its template number), run modally; 0 for a number with no dialog.
int run_editor_dialog(int32_t dialog);
