/*
 * Turns window messages into the shared state that the game's loops read: input events, the left
 * button queue, modifier flags and mode changes. wnd_proc_for_request picks a procedure for each
 * request; the menu and placement procedures handle their own messages and pass the rest to
 * main_wnd_proc, which ends in DefWindowProc. The timer thread reads much of this state, so the
 * order of the writes matters. request_window_proc asks for another procedure and waits until the
 * request is taken.
 */
#include "core/window_procs.h"

#include "base/globals.h"
#include "base/shared_flags.h"
#include "core/deploy_loop.h"
#include "core/hooks.h"
#include "platform/sys/clock.h"
#include "platform/window/input.h"
#include "platform/window/window.h"

namespace {

using plat::LPARAM;
using plat::LRESULT;
using plat::WPARAM;

constexpr int kKeyI = 'I';
constexpr int kKeyO = 'O';
constexpr int kVkF2 = plat::VK_F1 + 1;
constexpr int kVkF5 = plat::VK_F1 + 4;
constexpr int kVkF9 = plat::VK_F1 + 8;
constexpr int kVkF11 = plat::VK_F1 + 10;
// Windows uses the low four bits of a WM_SYSCOMMAND wParam itself, so they are masked off before
// comparing: 0xF012 becomes 0xF010.
constexpr uint32_t kSysCommandMask = 0xFFF0;

// There is one event slot, so a key that comes while an event is pending is dropped. The key and
// button values are stored before the event is posted, so that whoever sees IE_KEY finds them
// filled in.
void key_event(int key) {
  if (inputEvent.load() != IE_NONE) return;
  lastKey = key;
  buttonEvent = 0;
  post_input_event(IE_KEY);
}

void button_event(WPARAM keyFlags) {
  if (inputEvent.load() != IE_NONE) return;
  // Taken from the left button's bit in the message's key flags, so a right press alone gives 0
  // and a move with the left button held gives 1.
  buttonEvent = (keyFlags & plat::MK_LBUTTON) != 0 ? 1 : 0;
  post_input_event(IE_MOUSE);
}

void screenshot() { plat::flags_set(uiFlags, UF_SCREENSHOT); }
void toggle_debug_overlay() { plat::flags_toggle(*coreHooks.renderOptions, 0x1); }
void toggle_lock_option() { plat::flags_toggle(controlFlags, CF_LOCK_OPTION); }

// Shift, Ctrl and Alt: sets or clears their flag; false for any other key.
bool modifier(WPARAM key, int32_t value) {
  switch (key) {
    case plat::VK_SHIFT: shiftDown = value; return true;
    case plat::VK_CONTROL: ctrlDown = value; return true;
    case plat::VK_MENU: altDown = value; return true;
    default: return false;
  }
}

// Returning 0 without DefWindowProc swallows a command, which blocks the screen saver and monitor
// power-off. Minimising and restoring act only in full screen and take turns through the pause
// flag: minimise needs it clear, restore needs it set. In a window both are swallowed; other
// commands, such as closing, get the default handling.
LRESULT system_command(plat::HWND hwnd, uint32_t message, WPARAM wParam, LPARAM lParam) {
  const uint32_t command = static_cast<uint32_t>(wParam) & kSysCommandMask;
  const bool paused = plat::flags_test(controlFlags, CF_PAUSE_REQUEST);
  switch (command) {
    case plat::SC_SCREENSAVE:
    case plat::SC_MONITORPOWER: return 0;
    case plat::SC_RESTORE:
    case plat::SC_MAXIMIZE:
      if (fullScreen != 0 && paused) coreHooks.runSystemCommand(SC_RESTORE);
      return 0;
    case plat::SC_MINIMIZE:
    case plat::SC_NEXTWINDOW:
    case plat::SC_PREVWINDOW:
    case plat::SC_TASKLIST:
      if (fullScreen != 0 && !paused) coreHooks.runSystemCommand(SC_MINIMISE);
      return 0;
    default: return plat::DefWindowProc(hwnd, message, wParam, lParam);
  }
}

void main_key_down(plat::HWND hwnd, WPARAM key) {
  if (modifier(key, 1)) return;
  if (key == plat::VK_ESCAPE) {
    plat::flags_set(*coreHooks.renderOptions, 0x80);
    // Posted rather than acted on here, so the close arrives as a message of its own through the
    // window's procedure.
    plat::PostMessage(hwnd, plat::WM_CLOSE, 0, 0);
  } else if (key == kKeyI) {
    toggle_debug_overlay();
  } else if (key == plat::VK_F1 && ctrlDown.load() != 0) {
    toggle_lock_option();
  }
}

// Function keys produce no WM_CHAR, so F1 to F5 are offered to the menu from here, while typed
// characters come through menu_wnd_proc's WM_CHAR case. Ctrl+F1 toggles the lock option and is not
// offered.
LRESULT menu_key_down(WPARAM key) {
  if (modifier(key, 1)) return 1;
  const int k = static_cast<int>(key);
  if (k == plat::VK_ESCAPE) {
    offer_menu_key(k);
  } else if (k == plat::VK_F1) {
    if (ctrlDown.load() != 0) {
      toggle_lock_option();
    } else {
      offer_menu_key(k);
      screenshot();
    }
  } else if (k >= kVkF2 && k <= kVkF5) {
    offer_menu_key(k);
    screenshot();
  } else if (k == kVkF9) {
    plat::flags_toggle(runFlags, RF_EDGE_SCROLL);
  } else if (k == kVkF11) {
    plat::flags_toggle(runFlags, RF_MOVIE_CAPTURE);
    screenshot();
  } else if (k == plat::VK_F12) {
    screenshot();
  } else if (k == kKeyI) {
    if (ctrlDown.load() == 0) return 1;
    toggle_debug_overlay();
    return 0;
  }
  return 1;
}

// Adds at the end while poll_menu_input takes from the front, so clicks made during a long draw
// keep their order. A transition that finds the queue full is dropped.
void queue_left_button(int8_t down) {
  const int8_t n = buttonQueueCount.load();
  if (n >= BUTTON_QUEUE_SIZE) return;
  buttonQueue[n] = down;
  buttonQueueCount = static_cast<int8_t>(n + 1);
}

// The key-down extras of the deployment procedure (Enter leaves) and the fourth one (Esc leaves).
void placement_key_down(WPARAM key, bool fourth) {
  const int k = static_cast<int>(key);
  if (modifier(key, 1)) return;
  if (!fourth && k == plat::VK_RETURN) {
    gameMode = GM_NONE;
  } else if (fourth && k == plat::VK_ESCAPE) {
    // The mode change ends this screen, and the request asks for the menu procedure to go with it.
    gameMode = GM_MENUS;
    wndProcRequest = WP_MENU;
  } else if (k == plat::VK_F1) {
    if (ctrlDown.load() != 0) {
      toggle_lock_option();
    } else {
      screenshot();
    }
  } else if (k == kVkF11) {
    plat::flags_toggle(runFlags, RF_MOVIE_CAPTURE);
    screenshot();
  } else if (k == plat::VK_F12) {
    screenshot();
  } else if (k == kKeyI || (fourth && k == kKeyO)) {
    toggle_debug_overlay();
  }
}

// Shared by two screens, told apart by `fourth`. A key first runs its extras and is then offered
// as an event, modifiers included. Only the fourth one tracks mouse moves here; the deployment
// consumes them without touching the position.
LRESULT placement_wnd_proc(plat::HWND hwnd, uint32_t message, WPARAM wParam, LPARAM lParam, bool fourth) {
  switch (message) {
    case plat::WM_KEYDOWN:
      placement_key_down(wParam, fourth);
      key_event(static_cast<int>(wParam));
      return 1;
    case plat::WM_KEYUP: modifier(wParam, 0); return 1;
    case plat::WM_LBUTTONDOWN:
    case plat::WM_LBUTTONUP:
      if (!fourth) {
        // The deployment sees every press (deploy_loop.h).
        if (message == plat::WM_LBUTTONDOWN) {
          // A new press cancels a release still held back from the click before.
          deployReleaseHeld = 0;
          deployPressUnseen = 1;
        } else if (deployPressUnseen.load() != 0) {
          // The press has not been seen yet, so the release is only noted and leftButton stays 1.
          // Otherwise a quick down and up between two looks at leftButton would leave it 0 and the
          // click would be lost.
          deployReleaseHeld = 1;
          return 1;
        }
      }
      leftButton = message == plat::WM_LBUTTONDOWN ? 1 : 0;
      button_event(wParam);
      return 1;
    case plat::WM_RBUTTONDOWN:
    case plat::WM_RBUTTONUP:
      rightButton = message == plat::WM_RBUTTONDOWN ? 1 : 0;
      button_event(wParam);
      return 1;
    case plat::WM_MOUSEMOVE:
      if (fourth) {
        const int x = plat::GET_X_LPARAM(lParam);
        const int y = plat::GET_Y_LPARAM(lParam);
        // The deltas need the old position, so they come before it is overwritten: from x 100 to
        // 130 gives 30.
        mouseDeltaX = x - mouseX.load();
        mouseDeltaY = y - mouseY.load();
        mouseX = x;
        mouseY = y;
        button_event(wParam);
      }
      return 1;
    case plat::WM_CLOSE:
      // Closing here leads back to the menus; without DefWindowProc the window is not destroyed.
      gameMode = GM_MENUS;
      wndProcRequest = WP_MENU;
      return 0;
    case kMsgProcRequest: return 0;
    default: return main_wnd_proc(hwnd, message, wParam, lParam);
  }
}

}  // namespace

LRESULT main_wnd_proc(plat::HWND hwnd, uint32_t message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case plat::WM_DESTROY:
      // Set before the shutdown, so that sleep_while_battle on the timer thread stops waiting for
      // a battle to end.
      gameMode = GM_NONE;
      coreHooks.shutdownGame();
      plat::PostQuitMessage(0);
      return plat::DefWindowProc(hwnd, message, wParam, lParam);
    case plat::WM_CLOSE:
      plat::flags_set(*coreHooks.renderOptions, 0x80);
      gameMode = GM_NONE;
      // The default handling of WM_CLOSE destroys the window, which brings the WM_DESTROY case
      // above.
      return plat::DefWindowProc(hwnd, message, wParam, lParam);
    case plat::WM_ACTIVATEAPP:
      // timer_pass polls menu input only while this is set.
      appActive = wParam != 0 ? 1 : 0;
      return plat::DefWindowProc(hwnd, message, wParam, lParam);
    case plat::WM_SETCURSOR: return 1;  // the game draws its own cursor
    case plat::WM_KEYDOWN: main_key_down(hwnd, wParam); return 1;
    case plat::WM_KEYUP: modifier(wParam, 0); return 1;
    // Kept from DefWindowProc, so Alt+F4 does not close the window and F10 does not activate a
    // menu bar.
    case plat::WM_SYSKEYDOWN: return 0;
    case plat::WM_COMMAND:
      if ((wParam & 0xFFFF) == kMsgDisplayChange) {
        coreHooks.recreateDisplay();
        plat::ShowWindow(hwnd, plat::SW_RESTORE);
      }
      return 0;
    case plat::WM_SYSCOMMAND: return system_command(hwnd, message, wParam, lParam);
    case plat::WM_RBUTTONDOWN: rightButton = 1; return 1;
    case plat::WM_RBUTTONUP: rightButton = 0; return 1;
    case kMsgProcRequest: return 0;
    default: return plat::DefWindowProc(hwnd, message, wParam, lParam);
  }
}

// Left button changes go to the queue instead of leftButton, which poll_menu_input updates as it
// takes them. The right button falls through to main_wnd_proc.
LRESULT menu_wnd_proc(plat::HWND hwnd, uint32_t message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case plat::WM_KEYDOWN: return menu_key_down(wParam);
    case plat::WM_CHAR: offer_menu_key(static_cast<int>(wParam & 0xFF)); return 1;
    case plat::WM_KEYUP: modifier(wParam, 0); return 1;
    case plat::WM_LBUTTONDOWN: queue_left_button(1); return 1;
    case plat::WM_LBUTTONUP: queue_left_button(0); return 1;
    case plat::WM_CLOSE:
      // The first close in another mode only switches to the menus; a close made in the menus goes
      // on to end the game.
      if (gameMode.load() != GM_MENUS) {
        gameMode = GM_MENUS;
        return 0;
      }
      return main_wnd_proc(hwnd, message, wParam, lParam);
    case kMsgProcRequest: return 0;
    default: return main_wnd_proc(hwnd, message, wParam, lParam);
  }
}

LRESULT deployment_wnd_proc(plat::HWND hwnd, uint32_t message, WPARAM wParam, LPARAM lParam) {
  return placement_wnd_proc(hwnd, message, wParam, lParam, false);
}

LRESULT mode4_wnd_proc(plat::HWND hwnd, uint32_t message, WPARAM wParam, LPARAM lParam) {
  return placement_wnd_proc(hwnd, message, wParam, lParam, true);
}

// An unknown request, or a battle request with no battle procedure set, gives main_wnd_proc, so
// the result is not null.
plat::WndProc wnd_proc_for_request(int32_t request) {
  switch (request) {
    case WP_MENU: return menu_wnd_proc;
    case WP_BATTLE: return coreHooks.battleWndProc != nullptr ? coreHooks.battleWndProc : main_wnd_proc;
    case WP_DEPLOYMENT: return deployment_wnd_proc;
    case WP_MODE4: return mode4_wnd_proc;
    default: return main_wnd_proc;
  }
}

// Each round posts an empty message to wake the window's message loop. The wait ends once
// wndProcRequest holds another value, and also when the timer thread is told to stop, the window
// is gone or posting fails, so returning does not prove that the switch took place.
void request_window_proc(int32_t request) {
  wndProcRequest = request;
  while (wndProcRequest.load() == request && !plat::flags_test(threadStop, 1u << SLOT_TIMER)) {
    const plat::HWND window = plat::main_window();
    if (window == nullptr || !plat::PostMessage(window, kMsgProcRequest, 0, 0)) break;
    plat::Sleep(0);
  }
}
