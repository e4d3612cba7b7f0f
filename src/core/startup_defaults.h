// What the start-up uses while the menu run time and the window procedures are not wired: a menu
// start that fails, and a window procedure that only ends the game.
#pragma once

#include "platform/window/window_types.h"

// What a failed start of the menus leaves: gameMode 0, window procedure request -1. Returns 0.
int start_menus_unavailable();

// Posts the quit message when the window is destroyed; everything else goes to the default
// procedure (a close destroys the window).
plat::LRESULT fallback_wnd_proc(plat::HWND hwnd, uint32_t message, plat::WPARAM wParam, plat::LPARAM lParam);
