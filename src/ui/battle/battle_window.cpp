/*
 * Sends the battle window's mouse and key messages to their handlers and returns what these
 * return, leaving messages without a case to main_wnd_proc.
 */
#include "ui/battle/battle_window.h"

#include "battle/control/gh2_schiri.h"
#include "core/window_procs.h"
#include "ui/battle/window_keys.h"
#include "ui/battle/window_mouse.h"

plat::LRESULT battle_wnd_proc(plat::HWND hwnd, uint32_t message, plat::WPARAM wParam, plat::LPARAM lParam) {
  switch (message) {
    case plat::WM_MOUSEMOVE:
    case plat::WM_LBUTTONDOWN:
    case plat::WM_LBUTTONUP:
    case plat::WM_RBUTTONDOWN:
    case plat::WM_RBUTTONUP: return battle_mouse_message(hwnd, message, wParam, lParam);
    case plat::WM_KEYDOWN: return battle_key_down(hwnd, message, wParam, lParam);
    case plat::WM_KEYUP: return battle_key_up(static_cast<uint32_t>(wParam));
    case plat::WM_CHAR:
      // Typed characters go to the chat line and then on to main_wnd_proc, whose result counts.
      battle_chat_char(static_cast<uint32_t>(wParam));
      return main_wnd_proc(hwnd, message, wParam, lParam);
    case plat::WM_CLOSE: return close_battle_window();
    case kMsgProcRequest: return 0;
    // lParam is reduced to zero or nonzero.
    case kBattleEndMessage: battle_end_message(lParam != 0); return 0;
    default: return main_wnd_proc(hwnd, message, wParam, lParam);
  }
}
