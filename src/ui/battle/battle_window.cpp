#include "ui/battle/battle_window.h"

#include "core/window_procs.h"
#include "ui/battle/window_mouse.h"

plat::LRESULT battle_wnd_proc(plat::HWND hwnd, uint32_t message, plat::WPARAM wParam, plat::LPARAM lParam) {
  switch (message) {
    case plat::WM_MOUSEMOVE:
    case plat::WM_LBUTTONDOWN:
    case plat::WM_LBUTTONUP:
    case plat::WM_RBUTTONDOWN:
    case plat::WM_RBUTTONUP: return battle_mouse_message(hwnd, message, wParam, lParam);
    // The keys, chat characters, window closing and user messages are handled here once the
    // battle window's keyboard side lands; until then they take the main procedure's way.
    default: return main_wnd_proc(hwnd, message, wParam, lParam);
  }
}
