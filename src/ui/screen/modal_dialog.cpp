#include "ui/screen/modal_dialog.h"

#include "base/globals.h"
#include "base/screen_mode.h"
#include "base/shared_flags.h"
#include "core/timer_thread.h"
#include "display/cdisplay.h"
#include "display/dxdriver.h"
#include "display/frame_present.h"
#include "view/cursor.h"
#include "view/level_inputs.h"

int32_t dialogResult = 0;

namespace {

constexpr uint32_t kTimerStopMask = 1u << SLOT_TIMER;

plat::dd::Rect screen_rect() { return plat::dd::Rect{0, 0, screenWidth, screenHeight}; }

// The visible screen into the off-screen surface. The front buffer is the whole desktop: in a
// window the game's picture on it starts at the client area's screen position.
void freeze_screen() {
  if (!dxDispDev || !dxDispDev->getOffscreen()) return;
  plat::dd::Rect r = screen_rect();
  if (fullScreen == 0) {
    r.left += clientOriginX;
    r.right += clientOriginX;
    r.top += clientOriginY;
    r.bottom += clientOriginY;
  }
  if (plat::dd::Surface* front = dxDispDev->getFront())
    dxDispDev->getOffscreen()->BltFast(0, 0, front, &r, plat::dd::DDBLTFAST_WAIT);
}

// The frozen picture, without any dialog, into the back buffer.
void show_frozen_picture() {
  if (!dxDispDev || !dxDispDev->getOffscreen() || !dxDispDev->getBackBuffer()) return;
  const plat::dd::Rect r = screen_rect();
  dxDispDev->getBackBuffer()->BltFast(0, 0, dxDispDev->getOffscreen(), &r, plat::dd::DDBLTFAST_WAIT);
}

// One pass of the dialog: the frozen picture, the dialog drawn over it for the event, the cursor,
// the frame shown.
void dialog_pass(ModalDialogProc proc, int32_t event, void* text) {
  show_frozen_picture();
  proc(DIALOG_EVENT, 0, event, text);
  // The menus keep the cursor's place while they run; under a dialog it follows the dialog's mouse.
  menuCursorX.store(mouseX.load());
  menuCursorY.store(mouseY.load());
  draw_cursor(CURSOR_INTO_BACK);
  present_frame();
}

}  // namespace

void run_modal_dialog(ModalDialogProc proc, void* text) {
  if (!proc) return;
  // The frozen picture must hold no cursor.
  draw_cursor(CURSOR_REMOVE);
  freeze_screen();
  show_frozen_picture();
  const bool enclosing = plat::flags_test(uiFlags, UF_MODAL_DIALOG);
  plat::flags_set(uiFlags, UF_MODAL_DIALOG);
  proc(DIALOG_OPEN, 0, IE_NONE, text);
  // The dialog shows at once, not only with the first input event after it opened.
  if (plat::flags_test(uiFlags, UF_MODAL_DIALOG)) dialog_pass(proc, IE_NONE, text);
  while (plat::flags_test(uiFlags, UF_MODAL_DIALOG)) {
    poll_menu_input(kTimerStopMask);
    // The thread is asked to stop (the game closes): the dialog ends unanswered, so the thread can.
    if (plat::flags_test(threadStop, kTimerStopMask)) {
      plat::flags_clear(uiFlags, UF_MODAL_DIALOG);
      break;
    }
    // Every event goes to the dialog, a system command too: none reaches the screen below.
    dialog_pass(proc, inputEvent.exchange(IE_NONE), text);
  }
  if (enclosing) plat::flags_set(uiFlags, UF_MODAL_DIALOG);
}
