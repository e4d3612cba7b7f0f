/*
 * Runs the modal dialog that ticks the allied realms of one player, held as a mask with one bit
 * per row. Opening unpacks the start value into `dlg`; each later event handles a new press,
 * recomputes the hover and redraws. "OK" leaves the mask in `dialogResult` and "Abbrechen" leaves
 * -1, and both clear the modal flag. Drawing and hit testing share the same row filter and box
 * positions, so a hidden row cannot be clicked.
 */
#include <cstdio>

#include "base/shared_flags.h"
#include "display/display_fonts.h"
#include "render/primitives/lines.h"
#include "ui/battle/choice_dialogs.h"
#include "ui/battle/hooks.h"
#include "ui/screen/dialog_canvas.h"
#include "ui/screen/frame_box.h"
#include "ui/screen/modal_dialog.h"

// Indexed by row, in the same order as `kRowNames`. The masks use the row as bit number, not the
// side code: row 3 is side code 10 but bit 3.
const int allyRowRealms[8] = {1, 4, 3, 10, 11, 2, 9, 8};

namespace {

constexpr int kRows = 8;
constexpr int kNone = -1;
constexpr int kLabelFont = 12;
constexpr int kNetPlayers = 3;
constexpr const char* kRowNames[kRows] = {"Imperium", "Orks",    "Zwerge",     "R\xE4uber",
                                          "Amazonen", "Monster", "D\xE4monen", "Untote"};
// "OK" and "Abbrechen" take a press on their whole height.
constexpr int32_t kButtonTop = 451, kButtonBottom = 479;
constexpr int32_t kOkLeft = 391, kOkRight = 491, kCancelLeft = 533, kCancelRight = 633;
// Rows of side codes 1, 4 and 3 (rows 0, 1, 2) that "OK" clears while a player commands them.
constexpr int kClearedRows[] = {0, 2, 1};

// `allies` and `locked` hold one bit per row; `hover` holds an item number as `item_at` returns
// it.
struct RealmAllies {
  uint32_t allies = 0;
  int player = 0;
  uint32_t locked = 0;
  bool clickHandled = false;
  int hover = kNone;
};
RealmAllies dlg;

// Asks the hook afresh on each call, so a row disappears or returns while the dialog is open if a
// player's realm changes.
bool a_player_commands(int realm) {
  for (int p = 0; p < kNetPlayers; ++p)
    if (battleUiHooks.netPlayerRealm(p) == realm) return true;
  return false;
}

bool offered(int row) { return !(dlg.locked & (1u << row)) && !a_player_commands(allyRowRealms[row]); }

DialogButton check_box(int row) { return DialogButton{387, 130 + 50 * row, 407, 150 + 50 * row}; }

// Both edges count as inside. The height tested, 451 to 479, is one pixel short of the drawn frame
// at top and bottom.
bool in_button(int32_t x, int32_t y, int32_t left, int32_t right) {
  return x >= left && x <= right && y >= kButtonTop && y <= kButtonBottom;
}

// 0 "OK", 1 "Abbrechen", row + 2 the check box of an offered row, -1 nothing.
int item_at(int32_t x, int32_t y) {
  if (in_button(x, y, kOkLeft, kOkRight)) return 0;
  if (in_button(x, y, kCancelLeft, kCancelRight)) return 1;
  for (int row = 0; row < kRows; ++row)
    if (offered(row) && check_box(row).contains(x, y)) return row + 2;
  return kNone;
}

void end_dialog(int32_t result) {
  dialogResult = result;
  plat::flags_clear(uiFlags, UF_MODAL_DIALOG);
}

// An item of -1 passes all three tests and does nothing. Rows that are not offered cannot be
// toggled, so their bits go back as they came in, except the three that "OK" may clear.
void click(int item) {
  if (item == 0) {
    for (const int row : kClearedRows)
      if (a_player_commands(allyRowRealms[row])) dlg.allies &= ~(1u << row);
    return end_dialog(static_cast<int32_t>(dlg.allies));
  }
  // The mask has only eight bits, so -1 cannot be mistaken for a choice, not even for the empty
  // one, 0.
  if (item == 1) return end_dialog(-1);
  if (item >= 2) dlg.allies ^= 1u << (item - 2);
}

// The cross of a chosen row: two diagonals, each three times one pixel apart.
void draw_cross(int row) {
  const int32_t y = 130 + 50 * row;
  for (int k = 0; k < 3; ++k) {
    draw_line16(388 + k, y + 1, 406 + k, y + 19, 0);
    draw_line16(388 + k, y + 18, 406 + k, y, 0);
  }
}

// Works in two passes: frames and crosses on the locked canvas, then the text through a device
// context once the canvas is unlocked. Both passes skip the same rows, and a skipped row leaves a
// gap because positions follow the row number.
void draw() {
  if (lock_dialog_canvas()) {
    draw_frame_box(362, 209, 662, 509, 5, 3);
    draw_dialog_button(DialogButton{391, 450, 491, 480}, dlg.hover == 0);
    draw_dialog_button(DialogButton{533, 450, 633, 480}, dlg.hover == 1);
    for (int row = 0; row < kRows; ++row) {
      if (!offered(row)) continue;
      const DialogButton box = check_box(row);
      const int style = dlg.hover == row + 2 ? 6 : 5;
      draw_frame_box(box.left, box.top, box.right, box.bottom, style, style);
      if (dlg.allies & (1u << row)) draw_cross(row);
    }
    unlock_dialog_canvas();
  }
  plat::gdi::HDC dc = dialog_dc();
  if (!dc) return;
  plat::gdi::SetTextColor(dc, 0);
  plat::gdi::SetBkMode(dc, plat::gdi::TRANSPARENT);
  plat::gdi::SelectObject(dc, fonts[kLabelFont]);
  char title[40];
  std::snprintf(title, sizeof title, "Verb\xFCndete von Spieler %i", dlg.player + 1);
  draw_button_label(dc, title, plat::RECT{362, 220, 662, 250}, plat::RECT{363, 220, 663, 250});
  for (int row = 0; row < kRows; ++row) {
    if (!offered(row)) continue;
    plat::RECT name{430, 125 + 50 * row, 654, 155 + 50 * row};
    plat::gdi::DrawText(dc, kRowNames[row], -1, &name, plat::gdi::DT_SINGLELINE | plat::gdi::DT_VCENTER);
  }
  draw_button_label(dc, "OK", plat::RECT{391, 450, 491, 480}, plat::RECT{392, 450, 491, 481});
  draw_button_label(dc, "Abbrechen", plat::RECT{533, 450, 633, 480}, plat::RECT{534, 450, 634, 480});
  release_dialog_dc(dc);
}

}  // namespace

void realm_allies_proc(int type, int, int32_t event, void* text) {
  if (type == DIALOG_OPEN) {
    // Bits 0-7 are the allies, 8-15 the player counted from 0, 16-23 the locked rows. 0x00020105
    // ticks rows 0 and 2, shows "Spieler 2" in the title and hides row 1.
    const uint32_t packed = text ? static_cast<uint32_t>(*static_cast<const int32_t*>(text)) : 0;
    dialogResult = 0;
    dlg = RealmAllies{};
    dlg.allies = packed & 0xFF;
    dlg.player = static_cast<int>((packed >> 8) & 0xFF);
    dlg.locked = (packed >> 16) & 0xFF;
    return;
  }
  if (type != DIALOG_EVENT) return;
  const int32_t x = mouseX.load(), y = mouseY.load();
  // Only a release arms the next click; without this a held button would flip the check box again
  // on each mouse event.
  if (!leftButton.load()) dlg.clickHandled = false;
  if (event == IE_MOUSE && leftButton.load() && !dlg.clickHandled) {
    dlg.clickHandled = true;
    click(item_at(x, y));
    // The click may have ended the dialog, which must then not be drawn again.
    if (!plat::flags_test(uiFlags, UF_MODAL_DIALOG)) return;
  }
  dlg.hover = item_at(x, y);
  draw();
}

void reset_realm_allies_dialog() { dlg = RealmAllies{}; }
