/*
 * Holds the scroll and selection rules for lists and map cut-outs, plays button sounds and writes
 * the debug overlay. The list functions change only the row fields of the list they are given and
 * draw nothing; the two selection functions return whether the selection moved, so a caller knows
 * if a redraw is due.
 */
#include "ui/menu/menu_input.h"

#include <cstdio>
#include <cstring>

#include "base/globals.h"
#include "base/shared_flags.h"
#include "campaign/campaign.h"
#include "core/sound_system.h"
#include "display/display_fonts.h"
#include "display/dxdriver.h"
#include "display/frame_present.h"
#include "display/screenshot.h"
#include "platform/sys/thread.h"
#include "ui/menu/menu_table.h"
#include "view/cursor_block.h"

namespace {

constexpr int kButtonSoundHandle = MAX_SAMPLE_HANDLES - 1;  // the last sample handle
constexpr int kPlayOnce = 1;

}  // namespace

void play_button_sound(const MenuButton* button, int state) {
  const int32_t* sound = button->sounds[state];
  if (sound[0] != 0) play_effect_sound(nullptr, sound[0], sound[2], sound[1], kButtonSoundHandle, kPlayOnce);
}

// With 30 items and 10 visible rows, a top row of 25 becomes 21. A list shorter than its view
// gives a negative row there, so the test for zero must come second.
void clamp_list_top(MenuListBox* list) {
  if (list->topRow + list->visibleRows >= list->itemCount) list->topRow = list->itemCount - list->visibleRows + 1;
  if (list->topRow < 0) list->topRow = 0;
}

bool list_select_next(MenuListBox* list) {
  if (list->selectedRow + 1 >= list->itemCount) return false;
  list->selectedRow += 1;
  // With the top row at 3 and 10 visible rows, moving to row 13 sets the top row to 4, which puts
  // the selection on the last visible row.
  if (list->selectedRow - list->topRow >= list->visibleRows) list->topRow = list->selectedRow - list->visibleRows + 1;
  return true;
}

bool list_select_previous(MenuListBox* list) {
  // Also refuses when nothing is selected, that is, for a negative row.
  if (list->selectedRow <= 0) return false;
  list->selectedRow -= 1;
  if (list->topRow >= list->selectedRow) list->topRow = list->selectedRow;
  return true;
}

// A picture 800 wide in a cut 300 wide stops at scroll 499. A picture smaller than the cut gives a
// negative scroll, which the last two tests raise to 0.
void clamp_cut_scroll(MenuCut* cut, int32_t w, int32_t h) {
  if (cut->scrollX + cut->rect.w >= w) cut->scrollX = w - cut->rect.w - 1;
  if (cut->scrollY + cut->rect.h >= h) cut->scrollY = h - cut->rect.h - 1;
  if (cut->scrollX < 0) cut->scrollX = 0;
  if (cut->scrollY < 0) cut->scrollY = 0;
}

// For whoever lays out a campaign map's positions; never in normal play.
void draw_cut_debug_overlay(const Menu* menu) {
  if (!plat::flags_test(renderOptions, RO_DEBUG_OVERLAY)) return;
  if (!campaign.IsActive() || fullScreen || !dxDispDev) return;
  const MenuCut* cut = nullptr;
  MenuWalk walk(menu);
  for (MenuElement* e = walk.next(); e && !cut; e = walk.next()) cut = menu_record<MenuCut>(e, MENU_CUT);
  plat::gdi::HDC dc = nullptr;
  // The device context is requested only once a cut was found, because from then on it must be
  // released at the end.
  if (!cut || dxDispDev->getSurfaceDC(dxDispDev->getFront(), &dc) != 0 || !dc) return;
  if (fonts[0]) plat::gdi::SelectObject(dc, fonts[0]);
  plat::gdi::SetTextColor(dc, plat::gdi::RGB(0, 0, 0));
  plat::gdi::SetBkColor(dc, plat::gdi::RGB(255, 255, 255));
  plat::gdi::SetBkMode(dc, plat::gdi::OPAQUE);
  char line[64];
  // The trailing spaces, painted with the opaque background, cover what is left of a longer number
  // written before.
  std::snprintf(line, sizeof line, "Scroll  X:%d  Y:%d      ", cut->scrollX, cut->scrollY);
  plat::gdi::TextOut(dc, 0, 0, line, static_cast<int>(std::strlen(line)));
  // Pointer minus cut origin plus scroll: a pointer at 150, a cut at 100 and a scroll of 40 give
  // map position 90.
  std::snprintf(line, sizeof line, "Maus    X:%d  Y:%d      ", lastCursorX - cut->rect.x + cut->scrollX,
                lastCursorY - cut->rect.y + cut->scrollY);
  plat::gdi::TextOut(dc, 0, 15, line, static_cast<int>(std::strlen(line)));
  dxDispDev->releaseSurfaceDC(dxDispDev->getFront(), dc);
}
