// The battle window's mouse side: which message does what, and the pointer tests it shares with
// the orders.
#pragma once

#include <cstdint>

#include "platform/window/window_types.h"

// Order kinds beyond those of battle/troops/move_order_kind.h.
enum : int {
  kOrderBridge = 17,
  kOrderWall = 18,      // stays armed for further wall sites
  kOrderWallOnce = 19,  // one wall site
  kOrderTower = 20,
  kOrderFerrySite = 23,
  kOrderAbilityCell = 25,
  kOrderAbilityFriend = 27,
  kOrderSteerFerry = 28,
};

// The map cell under the pointer when it lies inside the shown minimap (one pixel a cell from the
// playable area's first column and row on); false elsewhere.
bool minimap_cell_at_pointer(int* col, int* row);

// One mouse message (WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_RBUTTONDOWN, WM_RBUTTONUP).
plat::LRESULT battle_mouse_message(plat::HWND hwnd, uint32_t message, plat::WPARAM wParam, plat::LPARAM lParam);
