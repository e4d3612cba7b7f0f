#include "ui/menu/menu_input.h"

#include "base/shared_flags.h"
#include "core/sound_system.h"
#include "display/dxdriver.h"
#include "display/screenshot.h"
#include "platform/sys/thread.h"

namespace {

constexpr int kButtonSoundHandle = MAX_SAMPLE_HANDLES - 1;  // the last sample handle
constexpr int kPlayOnce = 1;

}  // namespace

void play_button_sound(const MenuButton* button, int state) {
  const int32_t* sound = button->sounds[state];
  if (sound[0] != 0) play_effect_sound(nullptr, sound[0], sound[2], sound[1], kButtonSoundHandle, kPlayOnce);
}

void clamp_list_top(MenuListBox* list) {
  if (list->topRow + list->visibleRows >= list->itemCount) list->topRow = list->itemCount - list->visibleRows + 1;
  if (list->topRow < 0) list->topRow = 0;
}

bool list_select_next(MenuListBox* list) {
  if (list->selectedRow + 1 >= list->itemCount) return false;
  list->selectedRow += 1;
  if (list->selectedRow - list->topRow >= list->visibleRows) list->topRow = list->selectedRow - list->visibleRows + 1;
  return true;
}

bool list_select_previous(MenuListBox* list) {
  if (list->selectedRow <= 0) return false;
  list->selectedRow -= 1;
  if (list->topRow >= list->selectedRow) list->topRow = list->selectedRow;
  return true;
}

void clamp_cut_scroll(MenuCut* cut, int32_t w, int32_t h) {
  if (cut->scrollX + cut->rect.w >= w) cut->scrollX = w - cut->rect.w - 1;
  if (cut->scrollY + cut->rect.h >= h) cut->scrollY = h - cut->rect.h - 1;
  if (cut->scrollX < 0) cut->scrollX = 0;
  if (cut->scrollY < 0) cut->scrollY = 0;
}

void capture_requested_frame() {
  if (!plat::flags_test(uiFlags, UF_SCREENSHOT) || !dxDispDev) return;
  plat::dd::LockInfo lock;
  if (dxDispDev->lockFront(&lock) == 0) {
    capture_frame(lock.pixels, lock.pitch);
    dxDispDev->unlockFront();
  }
  if (!plat::flags_test(runFlags, RF_MOVIE_CAPTURE)) plat::flags_clear(uiFlags, UF_SCREENSHOT);
}
