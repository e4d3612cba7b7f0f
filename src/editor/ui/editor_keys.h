// The key handling of every editor window. Keys are the editor's own key codes (the values below;
// letters are their upper-case character codes). A key goes to exactly one of three tables: the
// Ctrl table while ctrlHeld is set, else the Shift table while shiftHeld is set, else the plain
// table; a key missing from the table in use does nothing. So with Ctrl held, Shift does not set
// shiftHeld, and with Shift held the arrows and the mode letters do nothing. Ctrl+H and Ctrl+O clear
// ctrlHeld themselves, because the key's release goes to the dialog they open.
#pragma once

#include <cstdint>

enum EditorKey : int32_t {
  kKeyNone = 0,
  kKeyBackspace = 8,
  kKeyShift = 16,
  kKeyCtrl = 17,
  kKeyEscape = 27,
  kKeyLeft = 37,
  kKeyUp = 38,
  kKeyRight = 39,
  kKeyDown = 40,
  kKeyF1 = 112,  // F1 .. F12: 112 .. 123
};

void handle_editor_key(int32_t key);
// Shift clears shiftHeld, Ctrl clears ctrlHeld; other keys do nothing.
void handle_editor_key_up(int32_t key);
