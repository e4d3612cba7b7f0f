/*
 * Leaves gameMode at GM_NONE both when the menus fail to start and when the window is destroyed,
 * where a quit message also ends the message loop.
 */
#include "core/startup_defaults.h"

#include "base/shared_flags.h"
#include "platform/window/window.h"

int start_menus_unavailable() {
  wndProcRequest.store(-1);
  gameMode.store(GM_NONE);
  return 0;
}

plat::LRESULT fallback_wnd_proc(plat::HWND hwnd, uint32_t message, plat::WPARAM wParam, plat::LPARAM lParam) {
  if (message == plat::WM_DESTROY) {
    gameMode.store(GM_NONE);
    plat::PostQuitMessage(0);
    return 0;
  }
  return plat::DefWindowProc(hwnd, message, wParam, lParam);
}
