/*
 * Maps the mouse to a map cell and derives the frame's order words from it. The hover cell is
 * stored before choose_hover_order runs, because that function reads hoverCol and hoverRow; the
 * order target is copied from them last.
 */
#include "view/hover_cell.h"

#include <algorithm>

#include "base/shared_flags.h"
#include "battle/troops/map_tables.h"
#include "view/frame_passes.h"
#include "view/frame_state.h"
#include "view/view_inputs.h"

namespace {

constexpr int32_t kRowPitch = 34;
constexpr int32_t kColPitch = 42;
constexpr int32_t kOddRowShift = 21;

int32_t clamp_index(int32_t v, int32_t size) { return size <= 0 ? 0 : std::clamp(v, 0, size - 1); }

}  // namespace

HoverCell hover_cell_at(int32_t mouseX, int32_t mouseY, int32_t width, int32_t height) {
  // C++ division truncates toward zero, as the cell formula expects; parity before the offset.
  const int32_t band = (mouseY + kRowPitch) / kRowPitch;
  // Subtracting 8 keeps the parity, so an odd band is an odd row. Mouse (500, 300) gives band 9, k
  // 21, row 1 and column 513 / 42 - 7 = 5.
  const int32_t k = (band % 2 != 0) ? kOddRowShift : kColPitch;
  const int32_t row = band - 8;
  const int32_t col = (mouseX + kRowPitch - k) / kColPitch - 7;
  return {clamp_index(col, width), clamp_index(row, height)};
}

bool order_kind_keeps_hover(int32_t kind) { return kind == 0 || kind == 5 || kind == 25 || kind == 27 || kind == 28; }

void update_hover_words(int32_t mouseX, int32_t mouseY) {
  const HoverCell c = hover_cell_at(mouseX, mouseY, mapWidth, mapHeight);
  hoverCol = c.col;
  hoverRow = c.row;

  if (order_kind_keeps_hover(pendingOrderKind.load()) || selectedTroop.load() < 0) {
    lastActionKind = 0;
  } else {
    const int32_t offered = choose_hover_order();
    // Compared with the last offer, not with the pending kind, so a pending kind set elsewhere
    // survives while the offer stays the same. Order 17 is written every time, since
    // choose_hover_order clears lastActionKind before returning it.
    if (offered != lastActionKind) {
      pendingOrderKind = offered;
      lastActionKind = offered;
    }
  }

  // While the button is held in battle the target stays where the press put it.
  if (leftButtonHeld.load() == 0 || gameMode.load() != GM_BATTLE) {
    orderTargetCol = hoverCol;
    orderTargetRow = hoverRow;
  }
}
