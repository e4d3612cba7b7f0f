/*
 * Lets the player type a troop's name in a modal dialog. DIALOG_OPEN copies the present name into
 * a file buffer, key events edit that buffer, and the troop itself changes only when Enter writes
 * it back with result 1. Escape, or a slot without a troop, ends with 0. The buffer is shared
 * between the calls, so DIALOG_OPEN has to come before the events.
 */
#include <cstring>

#include "base/shared_flags.h"
#include "battle/troops/troop_tables.h"
#include "campaign/camp_input.h"
#include "display/display_fonts.h"
#include "platform/window/input.h"
#include "render/primitives/lines.h"
#include "ui/screen/dialog_canvas.h"
#include "ui/screen/frame_box.h"
#include "ui/screen/modal_dialog.h"

namespace {

constexpr int kTextFont = 12;
constexpr size_t kMaxNameLength = 79;
constexpr int32_t kKeyEnter = 13, kKeyEscape = 27, kKeyBackspace = 8;
constexpr int32_t kBoxFrame = 3, kBoxFill = 3;
constexpr plat::gdi::COLORREF kBlack = 0x000000;
constexpr plat::RECT kPrompt{300, 340, 724, 400};
constexpr plat::RECT kText{300, 410, 724, 450};
constexpr const char* kPromptText = "Geben Sie der Einheit einen Namen";

char name[kMaxNameLength + 1] = {};

bool key_held(int vk) { return (plat::GetAsyncKeyState(vk) & 0x8000) != 0; }

// `data` points to a 32-bit slot number; null or a number outside 0..kRegimentSlots-1 gives no
// troop.
Troop* named_troop(void* data) {
  if (!data) return nullptr;
  int32_t slot = 0;
  std::memcpy(&slot, data, sizeof slot);
  return slot >= 0 && slot < kRegimentSlots ? troop_at(slot) : nullptr;
}

// Letters of the 8-bit character set, ASCII and Latin-1 (without the multiplication and division signs).
uint8_t to_case(uint8_t c, bool upper) {
  // 0xE4 and 0xC4 turn into each other, 0x20 apart. 0xDF and 0xFF are in neither range and stay as
  // they are.
  const bool lowerLetter = (c >= 'a' && c <= 'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7);
  const bool upperLetter = (c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7);
  if (upper && lowerLetter) return static_cast<uint8_t>(c - 0x20);
  if (!upper && upperLetter) return static_cast<uint8_t>(c + 0x20);
  return c;
}

void end_dialog(int32_t result) {
  dialogResult = result;
  plat::flags_clear(uiFlags, UF_MODAL_DIALOG);
}

void draw_text(plat::gdi::HDC dc, const char* text, const plat::RECT& area) {
  plat::RECT r = area;
  plat::gdi::DrawText(dc, text, -1, &r, plat::gdi::DT_CENTER | plat::gdi::DT_WORDBREAK);
}

void draw_dialog() {
  if (lock_dialog_canvas()) {
    draw_frame_box(300, 350, 724, 450, kBoxFrame, kBoxFill);
    draw_line16(305, 400, 719, 400, 0);
    unlock_dialog_canvas();
  }
  plat::gdi::HDC dc = dialog_dc();
  if (!dc) return;
  plat::gdi::SetBkMode(dc, plat::gdi::TRANSPARENT);
  plat::gdi::SelectObject(dc, fonts[kTextFont]);
  plat::gdi::SetTextColor(dc, kBlack);
  draw_text(dc, kPromptText, kPrompt);
  // Room for 79 characters, the cursor mark and the ending zero.
  char shown[kMaxNameLength + 2];
  std::memcpy(shown, name, sizeof name);
  std::strcat(shown, "_");
  draw_text(dc, shown, kText);
  release_dialog_dc(dc);
}

void key(int32_t code, Troop& t) {
  const size_t length = std::strlen(name);
  if (code == kKeyEnter) {
    // Cleared first because the copy brings no ending zero and a shorter name would leave the tail
    // of the old one.
    std::memset(t.text, 0, sizeof t.text);
    std::memcpy(t.text, name, length);
    return end_dialog(1);
  }
  if (code == kKeyEscape || key_held(plat::VK_ESCAPE)) return end_dialog(0);
  if (code == kKeyBackspace || key_held(plat::VK_BACK)) {
    if (length > 0) name[length - 1] = 0;
    return;
  }
  // At 79 characters further input is ignored, which keeps the last byte for the zero.
  if (code >= 32 && code <= 255 && length < kMaxNameLength) {
    // Shift alone decides the case of a letter: code 'A' without Shift is stored as 'a'.
    name[length] = static_cast<char>(to_case(static_cast<uint8_t>(code), shiftDown.load() != 0));
    name[length + 1] = 0;
  }
}

}  // namespace

void naming_dialog_proc(int type, int, int32_t event, void* troopSlot) {
  Troop* t = named_troop(troopSlot);
  if (type == DIALOG_OPEN) {
    dialogResult = 0;
    std::memset(name, 0, sizeof name);
    if (t) std::memcpy(name, t->text, strnlen(t->text, kMaxNameLength));
    return;
  }
  if (type != DIALOG_EVENT) return;
  if (!t) return end_dialog(0);
  if (event == IE_KEY) key(lastKey.load(), *t);
  // The key may just have ended the dialog; the cleared flag then prevents another drawing.
  if (plat::flags_test(uiFlags, UF_MODAL_DIALOG)) draw_dialog();
}
