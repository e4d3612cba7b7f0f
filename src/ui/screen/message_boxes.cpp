/*
 * Two dialog procedures that share one drawing routine and differ in their buttons and in what
 * counts as a click. For each event they test the mouse against the buttons first, then either end
 * the dialog or work out the hovered button and redraw the whole box. The redraw has to be
 * complete because the runner puts the frozen picture back before every pass.
 */
#include "ui/screen/message_boxes.h"

#include "base/shared_flags.h"
#include "display/display_fonts.h"
#include "ui/screen/dialog_canvas.h"
#include "ui/screen/frame_box.h"
#include "ui/screen/modal_dialog.h"

namespace {

constexpr int32_t kNoButton = -1;
constexpr int kTextFont = 12;

// The box and its text area.
constexpr int32_t kBoxLeft = 362, kBoxTop = 259, kBoxRight = 662, kBoxBottom = 509;
constexpr int32_t kBoxFrame = 5, kBoxFill = 3;
// Inside the box by 8 pixels on each side (362 + 8 = 370, 662 - 8 = 654), and ending 20 above the
// buttons' top at 450.
constexpr plat::RECT kTextArea{370, 300, 654, 430};

struct Button {
  DialogButton area;
  plat::RECT heavyLabel;  // the label's second pass
};
constexpr Button kConfirmOk{{391, 450, 491, 480}, {392, 450, 491, 481}};
constexpr Button kConfirmCancel{{533, 450, 633, 480}, {534, 450, 634, 480}};
constexpr Button kMessageOk{{462, 450, 562, 480}, {463, 450, 563, 481}};

// The value is an index into the button and label arrays handed to draw_box, so their order must
// match it.
int32_t confirmHover = kNoButton;  // 0 "OK", 1 "Abbrechen"
int32_t messageHover = kNoButton;  // 0 "OK"

plat::RECT label_rect(const DialogButton& b) { return plat::RECT{b.left, b.top, b.right, b.bottom}; }

// Clearing the bit makes the runner's loop stop after this pass. The callers return without
// drawing, so the last frame shown is the frozen picture without the box.
void end_dialog(int32_t result) {
  dialogResult = result;
  plat::flags_clear(uiFlags, UF_MODAL_DIALOG);
}

// The box, its buttons, the text and the labels. A failed lock skips the boxes, not the texts.
void draw_box(const char* text, const Button* const* buttons, const char* const* labels, int count, int32_t hover) {
  if (lock_dialog_canvas()) {
    draw_frame_box(kBoxLeft, kBoxTop, kBoxRight, kBoxBottom, kBoxFrame, kBoxFill);
    // With kNoButton (-1) no index matches and no button is drawn as hovered.
    for (int i = 0; i < count; ++i) draw_dialog_button(buttons[i]->area, hover == i);
    // The lock ends before the device context is fetched for the texts.
    unlock_dialog_canvas();
  }
  plat::gdi::HDC dc = dialog_dc();
  if (!dc) return;
  plat::gdi::SetTextColor(dc, 0);
  plat::gdi::SetBkMode(dc, plat::gdi::TRANSPARENT);
  plat::gdi::SelectObject(dc, fonts[kTextFont]);
  // DrawText takes a writable rectangle, so it gets a copy of the constant.
  plat::RECT area = kTextArea;
  if (text) plat::gdi::DrawText(dc, text, -1, &area, plat::gdi::DT_CENTER | plat::gdi::DT_WORDBREAK);
  for (int i = 0; i < count; ++i)
    draw_button_label(dc, labels[i], label_rect(buttons[i]->area), buttons[i]->heavyLabel);
  release_dialog_dc(dc);
}

}  // namespace

void confirm_box_proc(int type, int, int32_t event, void* text) {
  if (type == DIALOG_OPEN) {
    // Stands as the answer if the runner stops the dialog early, which then reads like
    // "Abbrechen".
    dialogResult = 0;
    confirmHover = kNoButton;
    return;
  }
  if (type != DIALOG_EVENT) return;
  const int32_t x = mouseX.load(), y = mouseY.load();
  // The runner's first pass carries IE_NONE and so cannot answer the box, even with the button
  // still down.
  if (event == IE_MOUSE && leftButton.load()) {
    if (kConfirmOk.area.contains(x, y)) return end_dialog(1);
    if (kConfirmCancel.area.contains(x, y)) return end_dialog(0);
  }
  confirmHover = kConfirmOk.area.contains(x, y) ? 0 : kConfirmCancel.area.contains(x, y) ? 1 : kNoButton;
  static constexpr const Button* kButtons[] = {&kConfirmOk, &kConfirmCancel};
  static constexpr const char* kLabels[] = {"OK", "Abbrechen"};
  draw_box(static_cast<const char*>(text), kButtons, kLabels, 2, confirmHover);
}

void message_box_proc(int type, int, int32_t event, void* text) {
  if (type == DIALOG_OPEN) {
    dialogResult = 0;
    messageHover = kNoButton;
    return;
  }
  if (type != DIALOG_EVENT) return;
  const int32_t x = mouseX.load(), y = mouseY.load();
  // The runner's first pass only draws (no event): the press that opened the box must not end it.
  if (event != IE_NONE && leftButton.load() && kMessageOk.area.contains(x, y)) return end_dialog(1);
  messageHover = kMessageOk.area.contains(x, y) ? 0 : kNoButton;
  static constexpr const Button* kButtons[] = {&kMessageOk};
  static constexpr const char* kLabels[] = {"OK"};
  draw_box(static_cast<const char*>(text), kButtons, kLabels, 1, messageHover);
}

void reset_message_boxes() {
  confirmHover = kNoButton;
  messageHover = kNoButton;
}
