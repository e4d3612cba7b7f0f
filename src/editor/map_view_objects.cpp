// The map view's object pass: collects the objects of the cells around the view into the draw
// layers (piece by piece, editor/map_object_parts.h), then draws the layers in order.
#include <algorithm>

#include "editor/cell_marks.h"
#include "editor/editor_document.h"
#include "editor/editor_frame_state.h"
#include "editor/editor_options.h"
#include "editor/map_object_parts.h"
#include "editor/map_view_passes.h"
#include "editor/object_graphics.h"
#include "editor/object_layers.h"
#include "editor/object_types.h"
#include "editor/view_grid.h"
#include "editor/visible_magnets.h"

namespace {

// Cells outside the view are visited too, because their objects can reach into it. With viewRows
// at 20 the pass covers screen rows -2 to 27. Cells beyond the map's edge are skipped later.
constexpr int32_t kRowsAbove = 2, kRowsBelow = 7, kColumnsRight = 2, kColumnsLeft = 3;

// Entries for object i of a cell whose origin in the view is (ox, oy).
void collect_object(const EditorCell& cell, int i, int32_t ox, int32_t oy, uint8_t selected) {
  ObjectPiece pieces[kMaxObjectPieces];
  // One object can yield several pieces, each naming its own layer, so parts of the same object
  // may be drawn far apart in time. All of them carry the cell's selected flag.
  const int n = object_pieces(cell, i, ox, oy, true, pieces);
  for (int k = 0; k < n; ++k) {
    const ObjectPiece& p = pieces[k];
    add_object_layer_entry(p.layer, {p.sprite, p.x, p.y, selected, p.typeLib});
  }
}

void draw_layers() {
  // Selected entries are drawn differently only while objects are being edited in draw mode 0;
  // otherwise the flag is ignored.
  const bool fadeSelected = editorFrame.drawMode == 0 && editorFrame.editMode == kEditObjects;
  const int layers = std::clamp<int32_t>(objectClassCount, 0, kObjectLayers);
  for (int layer = 0; layer < layers; ++layer) {
    for (int32_t n = 0; n < objectLayerCounts[layer]; ++n) {
      const ObjectLayerEntry& e = objectLayers[layer][n];
      draw_sprite_row(e.selected != 0 && fadeSelected ? SDT_ROW_LEVEL : SDT_ROW_DEFAULT, e.x, e.y, e.sprite);
      // Magnets are gathered here, at the position where each piece is really drawn. Pieces whose
      // library number has no object type add none.
      if (magnetSnap != 0) {
        if (const ObjectType* type = object_type_of(e.typeLib)) add_visible_magnets(*type, e.x, e.y, e.sprite);
      }
    }
  }
}

}  // namespace

void draw_object_pass(const ViewFrame& view) {
  if ((editorFrame.viewLayers & kLayerObjects) == 0) return;
  for (int32_t r = -kRowsAbove; r <= viewRows + kRowsBelow; ++r) {
    const int32_t row = view.map_row(r);
    for (int32_t c = viewColumns + kColumnsRight; c >= -kColumnsLeft; --c) {
      const int32_t col = view.map_col(c);
      // This test must come before the cell and mark lookups below, since the margins produce
      // columns and rows outside the map.
      if (!editorDoc.in_map(col, row)) continue;
      const EditorCell& cell = editorDoc.cell(col, row);
      if (cell.objectCount == 0) continue;
      const int32_t ox = view.base.width * c + even_row_shift(row);
      const int32_t oy = kCellPixelHeight * r;
      // The mark belongs to the cell, so all objects in it count as selected together.
      const uint8_t selected = (cellMarks[row][col] & kMarkObject) != 0 ? 1 : 0;
      const int objects = std::min<int>(cell.objectCount, kCellObjects);
      for (int i = 0; i < objects; ++i) collect_object(cell, i, ox, oy, selected);
    }
  }
  // Drawing waits until every cell has been collected, because any cell may add to any layer.
  draw_layers();
}
