// The game window's procedures, all run on the main thread. The message loop installs the one that
// wndProcRequest asks for (wnd_proc_for_request). main_wnd_proc is the default and the base that
// the others hand unhandled messages to: it closes the game, tracks activation and the modifier
// keys, hides the cursor and runs restore and minimise in full screen. menu_wnd_proc (request 1),
// deployment_wnd_proc (3) and mode4_wnd_proc (4) turn keys and buttons into input events for the
// timer thread's loops. An event is stored only while inputEvent is free, else it is dropped (its
// toggles and screenshot requests still happen): a key event is inputEvent 2 with lastKey the key
// (or character) and buttonEvent 0, a button event inputEvent 1 with buttonEvent 1 when the left
// button is down. Message 1026 only wakes the message loop and gives 0 everywhere.
#pragma once

#include <cstdint>

#include "platform/window/window_types.h"

// Messages of the game's own.
constexpr uint32_t kMsgDisplayChange = 0x0400 + 1;  // WM_COMMAND id: recreate the display (1025)
constexpr uint32_t kMsgProcRequest = 0x0400 + 2;    // wakes the loop to install a procedure (1026)

plat::LRESULT main_wnd_proc(plat::HWND hwnd, uint32_t message, plat::WPARAM wParam, plat::LPARAM lParam);
plat::LRESULT menu_wnd_proc(plat::HWND hwnd, uint32_t message, plat::WPARAM wParam, plat::LPARAM lParam);
plat::LRESULT deployment_wnd_proc(plat::HWND hwnd, uint32_t message, plat::WPARAM wParam, plat::LPARAM lParam);
plat::LRESULT mode4_wnd_proc(plat::HWND hwnd, uint32_t message, plat::WPARAM wParam, plat::LPARAM lParam);

// The procedure of a wndProcRequest value: 1 menus, 2 the battle window (coreHooks.battleWndProc,
// main_wnd_proc until the battle interface provides it), 3 deployment, 4 the fourth procedure, any
// other value main_wnd_proc.
plat::WndProc wnd_proc_for_request(int32_t request);

// Asks the message loop for the procedure of `request` and waits until the main thread has taken
// the request (wndProcRequest no longer holds it): message 1026 is posted again on every round. The
// wait also ends when the timer thread is asked to stop, or when there is no window whose loop could
// take the request, so a shutdown during a change of screens cannot hang the timer thread.
void request_window_proc(int32_t request);
