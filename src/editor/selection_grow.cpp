/*
 * Spreads the tile selection by a flood fill with an explicit stack. The four public functions
 * differ only in the value they hand to grow_equal, which starts a fill at each selected cell and
 * marks the neighbours that share its value. The tile mark doubles as the record of visited cells.
 */
#include "editor/selection_grow.h"

#include <cstdint>
#include <memory>
#include <new>

#include "editor/cell_marks.h"
#include "editor/editor_document.h"
#include "editor/hex_grid.h"
#include "editor/selection_marks.h"
#include "editor/tile_tools.h"

namespace {

using CellValue = int32_t (*)(const EditorCell& cell);

int32_t height_of(const EditorCell& cell) { return cell.height; }
int32_t terrain_of(const EditorCell& cell) {
  return cell.terrainOverride == kNoTerrainOverride ? cell.terrainType : cell.terrainOverride;
}
int32_t tile_of(const EditorCell& cell) { return cell.tile; }
int32_t tile_set_of(const EditorCell& cell) { return tile_type_of(cell.tile).setNumber; }

bool selected(CellPos c) { return (cellMarks[c.row][c.col] & kMarkTile) != 0; }

void grow_equal(CellValue value) {
  EditorDocument& d = editorDoc;
  const size_t cells = static_cast<size_t>(d.mapWidth) * static_cast<size_t>(d.mapHeight);
  // One entry per map cell is enough, since a fill pushes its seed and otherwise only cells it has
  // just marked.
  std::unique_ptr<CellPos[]> stack(new (std::nothrow) CellPos[cells]);
  if (!stack) return;
  for (int32_t col = 0; col < d.mapWidth; ++col) {
    for (int32_t row = 0; row < d.mapHeight; ++row) {
      // Cells marked by an earlier fill are met here as seeds too, but their fill ends at once
      // because their equal neighbours are already marked.
      if (!selected({col, row})) continue;
      const int32_t key = value(d.cell(col, row));
      // A cell is marked as it is pushed, so each enters the stack once for this seed.
      size_t top = 0;
      stack[top++] = {col, row};
      while (top > 0) {
        const CellPos at = stack[--top];
        for (int dir = 0; dir < kHexDirections; ++dir) {
          const CellPos n = neighbour_cell(at, dir);
          // in_map has to come first, as the other two tests read the arrays at that position. A
          // neighbour that was selected beforehand is passed over, but it gets a fill of its own
          // as a seed.
          if (!d.in_map(n.col, n.row) || selected(n) || value(d.cell(n.col, n.row)) != key) continue;
          cellMarks[n.row][n.col] |= kMarkTile;
          stack[top++] = n;
        }
      }
    }
  }
  show_select_mode();
}

}  // namespace

void grow_equal_height() { grow_equal(height_of); }
void grow_equal_type() { grow_equal(terrain_of); }
void grow_equal_tile() { grow_equal(tile_of); }
void grow_equal_set() { grow_equal(tile_set_of); }
