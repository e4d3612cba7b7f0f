/*
 * Holds the battle window's own words and copies the shared order words into one struct for a move
 * and back again.
 */
#include <cstring>

#include "base/shared_flags.h"
#include "battle/control/hooks.h"
#include "ui/battle/window_words.h"
#include "view/level_inputs.h"
#include "view/order_preview.h"
#include "view/view_inputs.h"

std::atomic<int32_t> orderParameter{-1};
RelaxedWord heldButtons;
int32_t dragAnchor[2] = {};
int32_t viewMouse[2] = {};

namespace {

constexpr int kOrderWalk = 1;
constexpr int kOrderFerry = 28;
constexpr int32_t kItemReach = 15;

BattleOrderInput orderInput{0, kOrderWalk, false, -1, -1};

}  // namespace

// Refreshes the shared struct on each call, so unsaved changes to these four fields are lost; the
// move mode is left alone.
BattleOrderInput* battle_order_input() {
  orderInput.pendingOrder = pendingOrderKind.load();
  orderInput.shiftHeld = shiftDown.load() != 0;
  orderInput.cursorTroop = targetTroop.load();
  orderInput.orderedTroop = selectedTroop.load();
  return &orderInput;
}

// Shift is not written back. Call this only after battle_order_input, or old values overwrite the
// shared words.
void store_battle_order_input() {
  pendingOrderKind = orderInput.pendingOrder;
  targetTroop = orderInput.cursorTroop;
  selectedTroop = orderInput.orderedTroop;
}

int cursor_troop() { return targetTroop.load(); }

// Only an armed ferry order is dropped, but the preview result goes to -1 in any case, which the
// build orders refuse.
void forget_transport_choice() {
  if (pendingOrderKind.load() == kOrderFerry) pendingOrderKind = 0;
  orderPreviewResult = -1;
}

// The view picks the pointer's picture from the armed kind, so the cursor kind needs no word.
void await_item_target(int pendingOrder, int /*cursorKind*/) {
  orderRange = kItemReach;
  pendingOrderKind = pendingOrder;
}

int pending_order() { return pendingOrderKind.load(); }
void set_pending_order(int order) { pendingOrderKind = order; }

void reset_battle_window() {
  orderParameter = -1;
  heldButtons = 0;
  std::memset(dragAnchor, 0, sizeof dragAnchor);
  std::memset(viewMouse, 0, sizeof viewMouse);
  orderInput = BattleOrderInput{0, kOrderWalk, false, -1, -1};
}
