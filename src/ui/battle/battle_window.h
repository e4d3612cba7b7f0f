// The battle window's procedure (game mode 2, main thread only). Its mouse messages turn clicks on
// the battle map into orders: a left click selects a troop and arms a move order, a right press
// cycles the armed order's kind, the next left click carries it out for the armed troop or the
// whole selection. Its keys are the battle's commands (window_keys.h), WM_CHAR types the network
// chat line, WM_CLOSE stops the battle loop, message 1034 ends the battle; every other message
// goes to main_wnd_proc.
#pragma once

#include <cstdint>

#include "platform/window/window_types.h"

plat::LRESULT battle_wnd_proc(plat::HWND hwnd, uint32_t message, plat::WPARAM wParam, plat::LPARAM lParam);
