/*
 * Runs the question box as a dialog procedure: DIALOG_OPEN resets the result and the selection,
 * and each DIALOG_EVENT reads the record afresh, handles the mouse or key and redraws the box
 * unless an answer was given. An answer goes through end_dialog, which stores it in dialogResult
 * and clears UF_MODAL_DIALOG. The selection and the last button state live in file variables
 * between the calls, so one box can run at a time.
 */
#include "campaign/decision_box.h"

#include <cstring>

#include "base/shared_flags.h"
#include "campaign/position_code.h"
#include "display/display_fonts.h"
#include "platform/window/input.h"
#include "render/primitives/lines.h"
#include "ui/screen/dialog_canvas.h"
#include "ui/screen/frame_box.h"
#include "ui/screen/modal_dialog.h"

namespace {

constexpr int kTextFont = 12;
constexpr int32_t kKeyEnter = 13;
constexpr int32_t kBoxFrame = 3, kBoxFill = 3;
constexpr plat::gdi::COLORREF kBlack = 0x000000, kWhite = 0xFFFFFF;
// The areas: the question, the first and the second answer (x inclusive, y strictly inside).
constexpr plat::RECT kQuestion{300, 250, 724, 400};
constexpr DialogButton kFirst{300, 400, 724, 460};
constexpr DialogButton kSecond{300, 460, 724, 518};

int32_t selected = 0;    // 0 the first answer, 1 the second
int32_t leftBefore = 0;  // the left button at the previous event

// Offset 0 marks a missing text; the null it gives makes draw_text draw nothing.
const char* text_at(const uint8_t* record, int32_t offset) {
  return offset ? reinterpret_cast<const char*>(record + offset) : nullptr;
}

// The high bit tells that the key is down now.
bool key_held(int vk) { return (plat::GetAsyncKeyState(vk) & 0x8000) != 0; }

void end_dialog(int32_t result) {
  dialogResult = result;
  plat::flags_clear(uiFlags, UF_MODAL_DIALOG);
}

void draw_text(plat::gdi::HDC dc, const char* text, const plat::RECT& area, plat::gdi::COLORREF colour) {
  if (!text) return;
  plat::RECT r = area;
  plat::gdi::SetTextColor(dc, colour);
  plat::gdi::DrawText(dc, text, -1, &r, plat::gdi::DT_CENTER | plat::gdi::DT_WORDBREAK);
}

plat::RECT rect_of(const DialogButton& b) { return plat::RECT{b.left, b.top, b.right, b.bottom}; }

void draw_box(const uint8_t* record, const DecisionHead& head) {
  // With one answer the frame ends at 450 and has no second dividing line.
  const bool two = head.noOffset != 0;
  if (lock_dialog_canvas()) {
    draw_frame_box(kFirst.left, kQuestion.top, kFirst.right, two ? kSecond.bottom : 450, kBoxFrame, kBoxFill);
    draw_line16(305, 400, 719, 400, 0);
    if (two) draw_line16(305, 460, 719, 460, 0);
    unlock_dialog_canvas();
  }
  // The text comes after the frame, whose fill would otherwise cover it.
  plat::gdi::HDC dc = dialog_dc();
  if (!dc) return;
  plat::gdi::SetBkMode(dc, plat::gdi::TRANSPARENT);
  plat::gdi::SelectObject(dc, fonts[kTextFont]);
  draw_text(dc, text_at(record, head.questionOffset), kQuestion, kBlack);
  draw_text(dc, text_at(record, head.yesOffset), rect_of(kFirst), selected == 0 ? kWhite : kBlack);
  if (two) draw_text(dc, text_at(record, head.noOffset), rect_of(kSecond), selected == 1 ? kWhite : kBlack);
  release_dialog_dc(dc);
}

}  // namespace

void decision_box_proc(int type, int, int32_t event, void* data) {
  if (type == DIALOG_OPEN) {
    dialogResult = 0;
    selected = 0;
    return;
  }
  if (type != DIALOG_EVENT || !data) return;
  const auto* record = static_cast<const uint8_t*>(data);
  // Copied out because the record lies at any byte offset in the code and may not be aligned for
  // the head's 32-bit fields.
  DecisionHead head;
  std::memcpy(&head, record, sizeof head);
  const bool two = head.noOffset != 0;
  const int32_t x = mouseX.load(), y = mouseY.load();
  const int32_t left = leftButton.load();
  // A click is the release: the button is up now and was down at the previous event. Released at
  // (500, 430) it gives 1, at (500, 490) 0 if there is a second answer.
  const bool click = event == IE_MOUSE && !left && leftBefore;
  // The runner's first pass only draws (no event): a release after it ends no press it saw.
  if (event != IE_NONE) leftBefore = left;
  if (click && kFirst.contains(x, y)) return end_dialog(1);
  if (click && two && kSecond.contains(x, y)) return end_dialog(0);
  if (event == IE_KEY) {
    if (lastKey.load() == kKeyEnter) return end_dialog(selected == 0 ? 1 : 0);
    if (key_held(plat::VK_UP)) selected = 0;
    if (two && key_held(plat::VK_DOWN)) selected = 1;
    if (two && key_held(plat::VK_TAB)) selected ^= 1;
  }
  // Only mouse events select by pointer, so a mouse resting on one answer does not undo a choice
  // made with the keys.
  if (event == IE_MOUSE && kFirst.contains(x, y)) selected = 0;
  if (event == IE_MOUSE && two && kSecond.contains(x, y)) selected = 1;
  draw_box(record, head);
}

void reset_decision_box() {
  selected = 0;
  leftBefore = 0;
}
