#include "ui/battle/window_mouse.h"

#include "base/screen_mode.h"
#include "base/shared_flags.h"
#include "base/world_lock.h"
#include "battle/control/hooks.h"
#include "battle/control/player_table.h"
#include "battle/control/vessel.h"
#include "battle/troops/damage_messages.h"
#include "battle/troops/hex_geometry.h"
#include "battle/troops/map_objects.h"
#include "battle/troops/move_order_kind.h"
#include "battle/troops/structure_damage.h"
#include "battle/troops/troop_tables.h"
#include "core/battle_loop.h"
#include "core/window_procs.h"
#include "ui/battle/command_bar.h"
#include "ui/battle/minimap_pointer.h"
#include "ui/battle/view_centre.h"
#include "ui/battle/window_orders.h"
#include "ui/battle/window_words.h"
#include "view/cursor_choice.h"
#include "view/frame_state.h"
#include "view/level_inputs.h"
#include "view/order_preview.h"
#include "view/view_inputs.h"

namespace {

constexpr uint32_t kPointerMoved = 0x100;  // uiFlags, cleared by the cursor drawing
constexpr int kComplexMask = 0x1fff;
constexpr int kGateOpenable = 1;  // DoorAccess: an intact, unlocked gate no hostile side owns
constexpr int kGateClosed = 0, kGateOpen = 1;

// The poller of the timer thread sees the button's new state.
void queue_click(int8_t state) {
  const int8_t n = buttonQueueCount.load();
  if (n >= 0 && n < BUTTON_QUEUE_SIZE) {
    buttonQueue[n] = state;
    buttonQueueCount = static_cast<int8_t>(n + 1);
  }
}

bool stopping() { return (controlFlags.load() & CF_STOP_BATTLE) != 0; }

bool over_command_bar() {
  if (uiFlags.load() & UF_BAR_BUTTON) return true;
  return (runFlags.load() & RF_COMMAND_BAR_BAND) && mouseY.load() > screenHeight - kCommandBarRows;
}

// A click on a gate of one's own side (or no side's) opens it when closed and closes it when open.
void toggle_gate() {
  const int col = hoverCol, row = hoverRow;
  if (!cellAreas || !map_cell_at(col, row)) return;
  const int complex = cellAreas[static_cast<long>(row) * mapWidth + col].complexRef.get() & kComplexMask;
  if (playerTable.DoorAccess(local_side(), complex) != kGateOpenable) return;
  const int state = complexes[complex].complexState;
  if (state != kGateClosed && state != kGateOpen) return;
  const int next = state == kGateClosed ? kGateOpen : kGateClosed;
  set_complex_damage(complex, next);
  if (controlHooks.networkGame()) send_obj_aufzu(complex, next);
}

void left_down() {
  if (rightButton.load() && pendingOrderKind.load() != 0) {
    commandBar.Reset();
  } else if (over_command_bar()) {
    commandBar.PressAtMouse();
  } else if (activeTroop.load() < 0 && selectedTroop.load() < 0) {
    toggle_gate();
  }
}

// The ferry within two cells of the pointer: the cell itself, the six neighbours, the second ring
// between the directions, then two steps along each direction. Loaded ferries are looked for first
// at each cell. False when there is none.
bool find_ferry(int* object, int* type, int* col, int* row) {
  auto look = [&](int c, int r) {
    if (!map_cell_at(c, r)) return false;
    for (int kind : {kLoadedVessel, kEmptyVessel}) {
      if (const int found = find_map_object(kind, c, r); found > 0) {
        *object = found;
        *type = kind;
        *col = c;
        *row = r;
        return true;
      }
    }
    return false;
  };
  const int c0 = hoverCol, r0 = hoverRow;
  if (look(c0, r0)) return true;
  for (int dir = 0; dir < kHexDirections; ++dir) {
    const HexStep& s = hexNeighbours[r0 & 1][dir];
    if (look(c0 + s.dx, r0 + s.dy)) return true;
  }
  for (int dir = 0; dir < 6; ++dir) {
    const HexStep& a = hexNeighbours[r0 & 1][dir];
    const int c1 = c0 + a.dx, r1 = r0 + a.dy;
    const HexStep& b = hexNeighbours[r1 & 1][dir];
    if (look(c1 + b.dx, r1 + b.dy)) return true;
  }
  return false;
}

void choose_ferry() {
  int object = 0, type = 0, col = 0, row = 0;
  if (!find_ferry(&object, &type, &col, &row)) return;
  orderPreviewResult = object;
  orderParameter = object;
  orderPreviewFlag = -1;
  bridgeEnd1.set(col, row);
  pendingOrderKind = kOrderSteerFerry;
  stop_vessel_voyages(object);
  if (type != kLoadedVessel || object >= map_object_slots()) return;
  // The extra word comes from the level file or a save game: only a troop that exists boards.
  const int carried = mapObjects[object].extra;
  if (troop_at(carried) == nullptr) return;
  activeTroop = carried;
  selectedTroop = carried;
}

void steer_ferry() {
  if (orderPreviewFlag.load() != 1) return;
  start_vessel_voyage(orderPreviewResult.load(), bridgeEnd1.col, bridgeEnd1.row, hoverCol, hoverRow);
  orderPreviewResult = -1;
  commandBar.Reset();
}

// A click on a troop arms a move for it; a troop in melee takes no orders.
void arm_selected() {
  if (selectedTroop.load() < 0) {
    const int first = commandBar.g.selection[0];
    const Troop* t = troop_at(first);
    if (t == nullptr) return;
    selectedTroop = first;
    selectedFigure = troop_member(*t, 0);
  }
  const Troop* t = troop_at(selectedTroop.load());
  if (t == nullptr || t->state == B_KAMPF) return;
  activeTroop = selectedTroop.load();
  activeFigure = selectedFigure.load();
  pendingOrderKind = ORDER_MOVE;
}

void left_up() {
  if (uiFlags.load() & UF_BAR_BUTTON) return;
  const bool noTroop = activeTroop.load() < 0 && selectedTroop.load() < 0;
  if (pendingOrderKind.load() == kOrderSteerFerry) {
    steer_ferry();
  } else if (noTroop && commandBar.selCount.load() == 0) {
    choose_ferry();
  } else if (activeTroop.load() < 0) {
    if (pendingOrderKind.load() == 0) arm_selected();
  } else {
    carry_out_order();
  }
}

void right_down() {
  int col = 0, row = 0;
  if (leftButton.load() && pendingOrderKind.load() != 0) {
    commandBar.Reset();
  } else if (minimap_cell_at_pointer(&col, &row)) {
    centre_view_on_cell(col, row);
  } else if (activeTroop.load() >= 0) {
    pendingOrderKind = next_order_kind(pendingOrderKind.load());
  }
}

void right_up() {
  if (selectedTroop.load() < 0 || activeTroop.load() >= 0) return;
  activeTroop = selectedTroop.load();
  activeFigure = selectedFigure.load();
  pendingOrderKind = ORDER_MOVE;
  commandBar.SetTroop(activeTroop.load());
}

}  // namespace

plat::LRESULT battle_mouse_message(plat::HWND hwnd, uint32_t message, plat::WPARAM wParam, plat::LPARAM lParam) {
  auto pass_on = [&] { return main_wnd_proc(hwnd, message, wParam, lParam); };
  switch (message) {
    case plat::WM_MOUSEMOVE: uiFlags |= kPointerMoved; return pass_on();
    case plat::WM_LBUTTONDOWN: {
      leftButton = 1;
      leftButtonHeld = 1;
      heldButtons |= kHeldLeft;
      queue_click(1);
      if (stopping()) return pass_on();
      WorldLockGuard lock(worldLock);
      left_down();
      return 1;
    }
    case plat::WM_LBUTTONUP: {
      // The release of a press this window did not take (the click on the deployment's Start, a
      // click begun before the battle) ends no click of the battle: it arms and orders nothing.
      const bool pressedHere = (heldButtons & kHeldLeft) != 0;
      leftButton = 0;
      leftButtonHeld = 0;
      heldButtons &= ~kHeldLeft;
      queue_click(0);
      if (stopping()) return pass_on();
      if (!pressedHere) return 1;
      WorldLockGuard lock(worldLock);
      left_up();
      return 1;
    }
    case plat::WM_RBUTTONDOWN: {
      rightButton = 1;
      heldButtons |= kHeldRight;
      if (stopping()) return pass_on();
      WorldLockGuard lock(worldLock);
      right_down();
      return 1;
    }
    case plat::WM_RBUTTONUP: {
      rightButton = 0;
      heldButtons &= ~kHeldRight;
      if (stopping()) return pass_on();
      {
        WorldLockGuard lock(worldLock);
        right_up();
      }
      return pass_on();
    }
    default: return pass_on();
  }
}
