/*
 * Lets the player edit a text in a modal box, working on a private copy so that cancelling leaves
 * the caller's buffer untouched. Opening loads the copy; each event then handles a click first,
 * then a key, and redraws the box if the dialog is still open. Only the change button writes the
 * copy back. The caller's buffer must have room for kEditTextSize bytes, since the text may have
 * grown to that size with its terminating zero.
 */
#include <cstdio>
#include <cstring>

#include "base/shared_flags.h"
#include "display/display_fonts.h"
#include "platform/window/input.h"
#include "ui/battle/choice_dialogs.h"
#include "ui/screen/dialog_canvas.h"
#include "ui/screen/frame_box.h"
#include "ui/screen/modal_dialog.h"

namespace {

constexpr int kNone = -1;
constexpr int kMaxLength = kEditTextSize - 1;
constexpr int kTextFont = 1, kLabelFont = 12;
constexpr int32_t kEnter = 13;
constexpr DialogButton kChange{391, 480, 491, 510};
constexpr DialogButton kCancel{533, 480, 633, 510};

struct EditText {
  char copy[kEditTextSize] = {};
  int hover = kNone;
};
EditText edit;

void end_dialog(int32_t result) {
  // Result 1 means changed, 0 cancelled. It is stored before the flag drops, so code waiting on
  // the flag finds it ready.
  dialogResult = result;
  plat::flags_clear(uiFlags, UF_MODAL_DIALOG);
}

// Shift alone decides the case of A to Z: 'Q' without shift becomes 'q'. Other codes, umlauts
// included, pass unchanged.
char cased(int32_t key) {
  const bool upper = shiftDown.load() != 0;
  if (upper && key >= 'a' && key <= 'z') return static_cast<char>(key - 'a' + 'A');
  if (!upper && key >= 'A' && key <= 'Z') return static_cast<char>(key - 'A' + 'a');
  return static_cast<char>(key);
}

void type_key(int32_t key) {
  const size_t length = std::strlen(edit.copy);
  // Enter does not close the dialog; it is stored as character 13 like any other key.
  if ((key >= 32 && key <= 255) || key == kEnter) {
    // At most kMaxLength characters fit, which leaves the last byte for the zero; further keys are
    // dropped.
    if (length < kMaxLength) {
      edit.copy[length] = cased(key);
      edit.copy[length + 1] = '\0';
    }
    return;
  }
  // Reached only by codes below 32 other than Enter, or above 255. A held backspace counts too,
  // but one call removes at most one character.
  const bool backspace = key == plat::VK_BACK || (plat::GetAsyncKeyState(plat::VK_BACK) & 0x8000) != 0;
  if (backspace && length > 0) edit.copy[length - 1] = '\0';
}

void draw() {
  if (lock_dialog_canvas()) {
    draw_frame_box(317, 275, 707, 545, 5, 3);
    draw_frame_box(342, 300, 682, 435, 5, 3);
    draw_dialog_button(kChange, edit.hover == 0);
    draw_dialog_button(kCancel, edit.hover == 1);
    unlock_dialog_canvas();
  }
  plat::gdi::HDC dc = dialog_dc();
  if (!dc) return;
  plat::gdi::SetTextColor(dc, 0);
  plat::gdi::SetBkMode(dc, plat::gdi::TRANSPARENT);
  plat::gdi::SelectObject(dc, fonts[kTextFont]);
  // One byte more than the copy, for the "_" cursor behind a text of full length.
  char shown[kEditTextSize + 1];
  std::snprintf(shown, sizeof shown, "%s_", edit.copy);
  plat::RECT area{346, 304, 678, 431};
  plat::gdi::DrawText(dc, shown, -1, &area, plat::gdi::DT_WORDBREAK);
  plat::gdi::SelectObject(dc, fonts[kLabelFont]);
  draw_button_label(dc, "\xC4ndern", plat::RECT{391, 480, 491, 510}, plat::RECT{392, 480, 491, 511});
  draw_button_label(dc, "Abbrechen", plat::RECT{533, 480, 633, 510}, plat::RECT{534, 480, 634, 510});
  release_dialog_dc(dc);
}

}  // namespace

void edit_text_proc(int type, int, int32_t event, void* text) {
  char* caller = static_cast<char*>(text);
  if (type == DIALOG_OPEN) {
    dialogResult = 0;
    edit.hover = kNone;
    edit.copy[0] = '\0';
    // A longer text is cut to fit the copy; a null one starts empty.
    if (caller) std::snprintf(edit.copy, sizeof edit.copy, "%s", caller);
    return;
  }
  if (type != DIALOG_EVENT) return;
  const int32_t x = mouseX.load(), y = mouseY.load();
  if (event == IE_MOUSE && leftButton.load()) {
    if (kChange.contains(x, y)) {
      if (caller) std::memcpy(caller, edit.copy, std::strlen(edit.copy) + 1);
      return end_dialog(1);
    }
    if (kCancel.contains(x, y)) return end_dialog(0);
  }
  if (event == IE_KEY) {
    if (lastKey.load() == plat::VK_ESCAPE) return end_dialog(0);
    type_key(lastKey.load());
  }
  edit.hover = kChange.contains(x, y) ? 0 : kCancel.contains(x, y) ? 1 : kNone;
  draw();
}

void reset_edit_text_dialog() { edit = EditText{}; }
