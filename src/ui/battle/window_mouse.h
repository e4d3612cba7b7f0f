// The battle window's mouse side: which message does what.
#pragma once

#include <cstdint>

#include "platform/window/window_types.h"

// One mouse message (WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_RBUTTONDOWN, WM_RBUTTONUP).
plat::LRESULT battle_mouse_message(plat::HWND hwnd, uint32_t message, plat::WPARAM wParam, plat::LPARAM lParam);
