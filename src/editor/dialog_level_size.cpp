#include "editor/dialog_level_size.h"

#include <algorithm>
#include <memory>
#include <new>

#include "editor/cell_marks.h"
#include "editor/editor_document.h"
#include "editor/event_table.h"
#include "editor/hooks.h"
#include "editor/troop_deletion.h"
#include "editor/undo_store.h"
#include "editor/view_grid.h"

namespace {

// How far from its anchor a further figure of a troop can stand.
constexpr int32_t kTroopReach = 15;

// Frees every cell near the anchor that the troop's further figures cover. This runs before
// delete_troop renumbers, while -10 - slot still names only this troop.
void free_covered_cells(int32_t slot, int32_t col, int32_t row) {
  EditorDocument& d = editorDoc;
  const int16_t covered = static_cast<int16_t>(kCoveredTroopBase - slot);
  for (int32_t r = std::max(0, row - kTroopReach); r <= std::min(d.mapHeight - 1, row + kTroopReach); ++r)
    for (int32_t c = std::max(0, col - kTroopReach); c <= std::min(d.mapWidth - 1, col + kTroopReach); ++c)
      if (d.cell(c, r).troopRef == covered) d.cell(c, r).troopRef = kNoTroop;
}

// Deletes the troop anchored on the cell and both of the cell's events, each explicitly.
void clear_leaving_cell(int32_t col, int32_t row) {
  EditorDocument& d = editorDoc;
  EditorCell& cell = d.cell(col, row);
  if (cell.troopEvent >= 0 && cell.troopEvent < d.eventCount) delete_event(col, row, EventReference::Troop);
  if (cell.tileEvent >= 0 && cell.tileEvent < d.eventCount) delete_event(col, row, EventReference::Tile);
  const int32_t slot = cell.troopRef;
  if (slot >= 0 && slot < d.editorTroopCount) {
    free_covered_cells(slot, col, row);
    delete_troop(slot);
    cell.troopRef = kNoTroop;
  }
}

// The marks move with their cells; marks of cut cells go, added cells are unmarked.
void shift_cell_marks(const LevelBorders& b, int32_t w, int32_t h) {
  EditorDocument& d = editorDoc;
  auto marks = std::make_unique<uint8_t[]>(static_cast<size_t>(w) * h);
  for (int32_t r = 0; r < h; ++r)
    for (int32_t c = 0; c < w; ++c) {
      const int64_t oldCol = int64_t{c} + b.left;
      const int64_t oldRow = int64_t{r} + b.top;
      if (oldCol >= 0 && oldRow >= 0 && oldCol < d.mapWidth && oldRow < d.mapHeight)
        marks[static_cast<size_t>(r) * w + c] = cellMarks[oldRow][oldCol];
    }
  clear_cell_marks();
  for (int32_t r = 0; r < h; ++r) std::copy_n(&marks[static_cast<size_t>(r) * w], w, &cellMarks[r][0]);
}

}  // namespace

LevelBorders even_level_borders(LevelBorders b) {
  b.top &= ~1;
  b.bottom &= ~1;
  return b;
}

bool resize_level(LevelBorders borders) {
  const LevelBorders b = even_level_borders(borders);
  const int64_t width = int64_t{b.right} - b.left;
  const int64_t height = int64_t{b.bottom} - b.top;
  if (width < kMinLevelSize || width > kMaxLevelSize || height < kMinLevelSize || height > kMaxLevelSize) return false;
  const auto w = static_cast<int32_t>(width);
  const auto h = static_cast<int32_t>(height);
  std::unique_ptr<EditorCell[]> kept(new (std::nothrow) EditorCell[static_cast<size_t>(w) * h]);
  if (!kept) return false;
  if (editorHooks.setWaitCursor) editorHooks.setWaitCursor(true);

  EditorDocument& d = editorDoc;
  for (int32_t r = 0; r < d.mapHeight; ++r)
    for (int32_t c = 0; c < d.mapWidth; ++c)
      if (c < b.left || c >= b.right || r < b.top || r >= b.bottom) clear_leaving_cell(c, r);

  for (int32_t r = 0; r < h; ++r)
    for (int32_t c = 0; c < w; ++c) {
      const int64_t oldCol = int64_t{c} + b.left;
      const int64_t oldRow = int64_t{r} + b.top;
      const bool inside = oldCol >= 0 && oldRow >= 0 && oldCol < d.mapWidth && oldRow < d.mapHeight;
      kept[static_cast<size_t>(r) * w + c] =
          inside ? d.cell(static_cast<int32_t>(oldCol), static_cast<int32_t>(oldRow)) : emptyCell;
    }
  for (int32_t r = 0; r < h; ++r) std::copy_n(&kept[static_cast<size_t>(r) * w], w, &d.editorMap[r][0]);
  shift_cell_marks(b, w, h);
  // The saved cells of the undo steps name positions of the old map.
  discard_undo_steps();
  d.mapWidth = w;
  d.mapHeight = h;
  clamp_view_to_map();

  if (editorHooks.setWaitCursor) editorHooks.setWaitCursor(false);
  if (editorHooks.repaintMapView) editorHooks.repaintMapView();
  return true;
}
