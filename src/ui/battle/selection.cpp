// The command bar's selection: the dragged rectangle, the membership test with the selection's
// bounding box, and the per-troop targets of a group move.
#include <algorithm>

#include "base/shared_flags.h"
#include "base/world_lock.h"
#include "battle/troops/battle_group.h"
#include "battle/troops/hex_geometry.h"
#include "battle/troops/map_tables.h"
#include "battle/troops/terrain_costs.h"
#include "battle/troops/troop_alive.h"
#include "battle/troops/troop_tables.h"
#include "core/battle_loop.h"
#include "ui/battle/command_bar.h"
#include "ui/battle/interface_words.h"
#include "ui/screen/frame_box.h"
#include "view/frame_state.h"
#include "view/level_inputs.h"
#include "view/view_inputs.h"

namespace {

constexpr int kLocalController = 1;
constexpr uint8_t kNeverDragged = 255;  // type group that dragging never takes
constexpr int kBoxOffsetX = 10;         // the view's left edge on the screen
constexpr int kBoxOffsetY = 52;         // the view's top edge on the screen
constexpr int kBoxMinSide = 50;         // a smaller rectangle draws no frame
constexpr int kFirstRowY = 18;
constexpr int kMapBorderCols = 7;  // map pixels start this many cells left of column 0
constexpr int kMapBorderRows = 6;
constexpr int kHalfCell = 21;
constexpr int kTerrainWall = TERRAIN_WALL;

struct Cell {
  int col, row;
};

// The cell of a map-pixel position, clamped to the map.
Cell pixel_cell(int x, int y) {
  const int r = (y - kFirstRowY) / kRowPixelHeight;
  const int col = (x + 24 - ((r & 1) ? kHalfCell : kCellPixelWidth)) / kCellPixelWidth - kMapBorderCols;
  return {std::clamp(col, 0, std::max(mapWidth - 1, 0)), std::clamp(r - kMapBorderRows, 0, std::max(mapHeight - 1, 0))};
}

// The troop that a figure in a cell adds to a drag selection (its battle group's leader), -1 none.
int dragged_troop(int figure) {
  const Figure* f = figure_at(figure);
  const Troop* t = f ? troop_at(f->troop.get()) : nullptr;
  if (!t || t->controller != kLocalController || t->state == B_KAMPF || t->subClass == kNeverDragged) return -1;
  const int leader = group_leader_of(f->troop.get());
  return leader >= 0 ? leader : f->troop.get();
}

int clamp_col(int col) { return std::clamp(col, 0, std::max(mapWidth - 1, 0)); }
int clamp_row(int row) { return std::clamp(row, 0, std::max(mapHeight - 1, 0)); }

}  // namespace

void CCommandBar::DragSelect() {
  if (activeTroop.load() >= 0 || !leftButtonHeld.load() || buttonCount.load() != 0 || gameMode.load() != GM_BATTLE ||
      !mapCells || mapWidth <= 0 || mapHeight <= 0)
    return;
  WorldLockGuard lock(worldLock);
  const int x0 = dragStartX.load(), y0 = dragStartY.load(), x1 = gameMouse[0], y1 = gameMouse[1];
  if (std::abs(x1 - x0) > kBoxMinSide || std::abs(y1 - y0) > kBoxMinSide) {
    draw_frame_box(x0 - viewScroll[0] - kBoxOffsetX, y0 - viewScroll[1] - kBoxOffsetY, x1 - viewScroll[0] - kBoxOffsetX,
                   y1 - viewScroll[1] - kBoxOffsetY, 1, -1);
  }
  const Cell a = pixel_cell(x0, y0), b = pixel_cell(x1, y1);
  const Cell lo{std::min(a.col, b.col), std::min(a.row, b.row)};
  const Cell hi{std::max(a.col, b.col), std::max(a.row, b.row)};
  int count = 0;
  g.selection[0] = -1;
  for (int row = lo.row; row <= hi.row; ++row) {
    for (int col = lo.col; col <= hi.col; ++col) {
      for (const le16& slot : mapCells[row * mapWidth + col].figureSlots) {
        const int t = slot.get() ? dragged_troop(slot.get()) : -1;
        if (t < 0 || count >= kMaxSelection || std::find(g.selection, g.selection + count, t) != g.selection + count)
          continue;
        g.selection[count++] = static_cast<int16_t>(t);
        g.selection[count] = -1;
      }
    }
  }
  selCount = static_cast<int16_t>(count);
  if (count > 0) {
    g.selMinCol = static_cast<int16_t>(lo.col);
    g.selMinRow = static_cast<int16_t>(lo.row);
    g.selMaxCol = static_cast<int16_t>(hi.col);
    g.selMaxRow = static_cast<int16_t>(hi.row);
  }
}

int32_t CCommandBar::TestSelection(int32_t troop) {
  const int count = selCount.load();
  if (count < 1) return 0;
  if (troop != -1) {
    if (troop < 0 || troop >= kRegimentSlots || !troops[troop]) return -count;
    const int leader = group_leader_of(troop);
    const int t = leader >= 0 ? leader : troop;
    return std::find(g.selection, g.selection + count, t) != g.selection + count ? count : -count;
  }
  if (!leftButtonHeld.load()) {
    WorldLockGuard lock(worldLock);
    int minCol = mapWidth - 1, maxCol = 0, minRow = mapHeight - 1, maxRow = 0;
    for (int i = 0; i < count; ++i) {
      const Troop* t = troop_at(g.selection[i]);
      for (int k = 0; t && k < t->figureCount; ++k) {
        if (const Figure* f = member_figure(*t, k)) {
          minCol = std::min<int>(minCol, f->col.get());
          maxCol = std::max<int>(maxCol, f->col.get());
          minRow = std::min<int>(minRow, f->row.get());
          maxRow = std::max<int>(maxRow, f->row.get());
        }
      }
    }
    g.selMinCol = static_cast<int16_t>(minCol);
    g.selMaxCol = static_cast<int16_t>(maxCol);
    g.selMinRow = static_cast<int16_t>(minRow);
    g.selMaxRow = static_cast<int16_t>(maxRow);
  }
  g.moveTargetNext = 0;
  return ~static_cast<int32_t>(g.selection[0]);
}

int32_t CCommandBar::NextGroupMoveTarget(int32_t* col, int32_t* row) {
  WorldLockGuard lock(worldLock);
  const int i = g.moveTargetNext;
  if (i < 0 || i >= selCount.load()) return -1;
  const int t = g.selection[i];
  if (!troop_alive(t) || !mapCells) return -1;
  const int cc = clamp_col(g.selMinCol + (g.selMaxCol - g.selMinCol) / 2);
  const int cr = clamp_row(g.selMinRow + (g.selMaxRow - g.selMinRow) / 2);
  const Figure* leader = member_figure(*troops[t], 0);
  if (!leader) return -1;
  const int clickCol = orderTargetCol, clickRow = orderTargetRow;
  int tc = clamp_col(clickCol + (leader->col.get() - cc));
  int tr = clamp_row(clickRow + (leader->row.get() - cr));
  // Pull a target on impassable ground toward the clicked cell; at most one step a cell of the
  // map's longer side, so a clicked cell off the map cannot keep it walking.
  for (int steps = std::max(mapWidth, mapHeight) * 2; steps > 0; --steps) {
    const int terrain = mapCells[tr * mapWidth + tc].terrain;
    if (terrain_cost(0, terrain) < kImpassable || terrain == kTerrainWall || (tc == clickCol && tr == clickRow)) break;
    const int d = hex_direction(tc, tr, clickCol, clickRow);
    if (d < 0 || d > 5) break;
    tc = clamp_col(tc + hexNeighbours[tr & 1][d].dx);
    tr = clamp_row(tr + hexNeighbours[0][d].dy);
  }
  *col = tc;
  *row = tr;
  ++g.moveTargetNext;
  return t;
}
