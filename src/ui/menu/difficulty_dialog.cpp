// The difficulty dialog before a new campaign: three rows under a title, chosen with the mouse or
// with the arrow keys and Enter. The choice becomes bits 7-8 of settingsFlags.
#include "base/globals.h"
#include "base/shared_flags.h"
#include "core/text_table.h"
#include "display/display_fonts.h"
#include "platform/window/input.h"
#include "render/primitives/lines.h"
#include "ui/menu/options_screens.h"
#include "ui/screen/dialog_canvas.h"
#include "ui/screen/frame_box.h"
#include "ui/screen/modal_dialog.h"

// The highlighted row, 0 to 2. It is set back to 0 when the dialog opens and is what Enter
// chooses.
int32_t difficultyChoice = 0;

namespace {

constexpr int32_t kLeft = 300, kRight = 724, kTop = 200, kBottom = 400;
constexpr int32_t kRowTop = 250, kRowHeight = 50, kRows = 3;
constexpr int kFrameStyle = 3, kFillStyle = 3, kFont = 13;
constexpr int32_t kEnter = 13;
constexpr uint32_t kDifficultyBits = 0x180;
constexpr int kDifficultyShift = 7;
constexpr plat::gdi::COLORREF kBlack = plat::gdi::RGB(0, 0, 0), kWhite = plat::gdi::RGB(255, 255, 255);

// The top bit of the 16-bit key state tells that the key is down at this moment.
bool held(int vk) { return (plat::GetAsyncKeyState(vk) & 0x8000) != 0; }

void choose(int32_t choice) {
  dialogResult = choice;
  uint32_t word = settingsFlags.load();
  // The exchange is repeated until no other change came between, so the other bits of
  // settingsFlags survive. A failed try reloads `word`. Choice 2 becomes 2 << 7 = 0x100.
  while (!settingsFlags.compare_exchange_weak(
      word, (word & ~kDifficultyBits) | (static_cast<uint32_t>(choice) << kDifficultyShift))) {
  }
  // Cleared last, when the result and the settings are already in place.
  plat::flags_clear(uiFlags, UF_MODAL_DIALOG);
}

// The row a click at y chooses (251..299, 300..349, 350..399), or -1.
int32_t clicked_row(int32_t y) {
  // The border lines at 250 and 400 belong to no row, so a click there chooses nothing.
  if (y >= 251 && y <= 299) return 0;
  if (y >= 300 && y <= 349) return 1;
  if (y >= 350 && y <= 399) return 2;
  return -1;
}
// The row the pointer at y selects (251..299, 301..349, 351..399), or -1.
int32_t pointed_row(int32_t y) {
  if (y >= 251 && y <= 299) return 0;
  if (y >= 301 && y <= 349) return 1;
  if (y >= 351 && y <= 399) return 2;
  return -1;
}

void draw_text(plat::gdi::HDC dc, const char* key, int32_t top, plat::gdi::COLORREF colour) {
  plat::RECT r{kLeft, top, kRight, top + kRowHeight};
  plat::gdi::SetTextColor(dc, colour);
  plat::gdi::DrawText(dc, lngTable2.LookupText(key), -1, &r, plat::gdi::DT_CENTER | plat::gdi::DT_WORDBREAK);
}

void draw_dialog() {
  // The frame and lines need the locked canvas, which is unlocked again before the device context
  // for the texts is fetched. If the lock fails, the texts are still drawn.
  if (lock_dialog_canvas()) {
    draw_frame_box(kLeft, kTop, kRight, kBottom, kFrameStyle, kFillStyle);
    for (int32_t i = 0; i < kRows; ++i) draw_line16(305, kRowTop + i * kRowHeight, 719, kRowTop + i * kRowHeight, 0);
    unlock_dialog_canvas();
  }
  plat::gdi::HDC dc = dialog_dc();
  if (!dc) return;
  plat::gdi::SetBkMode(dc, plat::gdi::TRANSPARENT);
  plat::gdi::SelectObject(dc, fonts[kFont]);
  draw_text(dc, "SpWahl", kTop, kBlack);
  static constexpr const char* kChoices[] = {"SpSt1", "SpSt2", "SpSt3"};
  for (int32_t i = 0; i < kRows; ++i)
    draw_text(dc, kChoices[i], kRowTop + i * kRowHeight, i == difficultyChoice ? kWhite : kBlack);
  release_dialog_dc(dc);
}

}  // namespace

void Spielstufe(int32_t type, MenuElement*, intptr_t event, int32_t) {
  if (type == DIALOG_OPEN) {
    dialogResult = 0;
    difficultyChoice = 0;
    return;
  }
  if (type != DIALOG_EVENT) return;
  const int32_t x = mouseX.load(), y = mouseY.load();
  const bool overRows = x >= kLeft && x <= kRight;
  if (event == IE_MOUSE && overRows) {
    // A choice returns at once, so the closed dialog is not drawn again.
    if (leftButton.load() && clicked_row(y) >= 0) return choose(clicked_row(y));
    if (pointed_row(y) >= 0) difficultyChoice = pointed_row(y);
  }
  if (event == IE_KEY) {
    if (lastKey.load() == kEnter) return choose(difficultyChoice);
    // Adding 2 modulo 3 is one step up with wrap-around: 0 goes to 2, and 2 to 1.
    if (held(plat::VK_UP)) difficultyChoice = (difficultyChoice + 2) % kRows;
    if (held(plat::VK_DOWN) || held(plat::VK_TAB)) difficultyChoice = (difficultyChoice + 1) % kRows;
  }
  // Reached by every dialog event that made no choice, so a moved highlight shows straight away.
  draw_dialog();
}
