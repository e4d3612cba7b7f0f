// The move preview while a move or run order is pending for the selected troop: with several
// troops selected, each troop's preview lies at the order target moved by the offset of its own
// target from the first troop's; otherwise the selected troop's preview at the order target.
#include "battle/troops/troop_tables.h"
#include "view/frame_end.h"
#include "view/frame_end_calls.h"
#include "view/frame_state.h"
#include "view/hooks.h"
#include "view/view_inputs.h"

namespace {

constexpr int32_t kMoveOrder = 1, kRunOrder = 6;
constexpr int32_t kWithBounds = -1;  // TestSelection: negative while troops are selected

}  // namespace

void draw_move_preview() {
  const int32_t selected = selectedTroop.load(), order = pendingOrderKind.load();
  if (selected < 0 || (order != kMoveOrder && order != kRunOrder)) return;
  if (viewHooks.testSelection(kWithBounds) >= 0) {
    call_group_preview(selected, frameScrollX, frameScrollY, orderTargetCol, orderTargetRow);
    return;
  }
  int32_t col = 0, row = 0, firstCol = 0, firstRow = 0;
  // A selection holds each troop once at most.
  for (int32_t n = 0; n < kTroopSlots; ++n) {
    const int32_t troop = viewHooks.nextGroupMoveTarget(&col, &row);
    if (troop < 0) break;
    if (n == 0) firstCol = col, firstRow = row;
    call_group_preview(troop, frameScrollX, frameScrollY, orderTargetCol + col - firstCol,
                       orderTargetRow + row - firstRow);
  }
}
