/*
 * Removes the objects of one cell or of the marked cells, and resets the terrain override under
 * footprints of placement kind 2. Both entry points share remove_objects, which needs an open undo
 * step when withUndo is set, and repaint the map view once at the end.
 */
#include "editor/object_deletion.h"

#include "editor/cell_marks.h"
#include "editor/editor_document.h"
#include "editor/hex_grid.h"
#include "editor/hooks.h"
#include "editor/library_numbers.h"
#include "editor/minimap.h"
#include "editor/object_types.h"
#include "editor/undo.h"

namespace {

constexpr int kFootprintSide = 13;
// The middle index of a side of 13, so offsets run from -6 to 6.
constexpr int kFootprintCentre = 6;

const ObjectType* type_of_graphic(int32_t graphic) {
  const int32_t lib = object_lib_number(graphic);
  return lib >= 0 && static_cast<size_t>(lib) < objectTypes.size() ? &objectTypes[static_cast<size_t>(lib)] : nullptr;
}

void clear_footprint(CellPos anchor, const ObjectType& type, bool withUndo) {
  EditorDocument& d = editorDoc;
  for (int k = 0; k < kFootprintSide; ++k) {
    for (int j = 0; j < kFootprintSide; ++j) {
      if (type.footprint[0][k][j] == -1) continue;
      const CellPos c = footprint_cell(anchor, j - kFootprintCentre, k - kFootprintCentre);
      if (!d.in_map(c.col, c.row)) continue;
      // Has to precede the change, or the saved cell would already lack its override.
      if (withUndo) save_cell_for_undo(c.col, c.row);
      d.cell(c.col, c.row).terrainOverride = kNoTerrainOverride;
      update_minimap_cell(c.col, c.row);
    }
  }
}

void remove_objects(int32_t col, int32_t row, bool withUndo) {
  EditorDocument& d = editorDoc;
  cellMarks[row][col] &= static_cast<uint8_t>(~kMarkObject);
  EditorCell& cell = d.cell(col, row);
  // The cap keeps the loop inside objects when the stored count is too large.
  const int count = cell.objectCount < kCellObjects ? cell.objectCount : kCellObjects;
  for (int i = 0; i < count; ++i) {
    const ObjectType* type = type_of_graphic(cell.objects[i]);
    if (type != nullptr && type->placementKind == 2) clear_footprint({col, row}, *type, withUndo);
  }
  // Comes last because the loop needs the count; the entries stay in the array but no longer
  // count.
  cell.objectCount = 0;
}

}  // namespace

void delete_cell_objects(int32_t col, int32_t row, bool withUndo) {
  if (!editorDoc.in_map(col, row)) return;
  if (withUndo) {
    // The step is opened before the first save, and the cell is saved while it still has its
    // objects.
    begin_undo_step();
    save_cell_for_undo(col, row);
  }
  remove_objects(col, row, withUndo);
  editorHooks.repaintMapView();
}

void delete_marked_objects() {
  EditorDocument& d = editorDoc;
  begin_undo_step();
  for (int32_t c = 0; c < d.mapWidth; ++c) {
    for (int32_t r = 0; r < d.mapHeight; ++r) {
      if (d.cell(c, r).objectCount == 0 || (cellMarks[r][c] & kMarkObject) == 0) continue;
      save_cell_for_undo(c, r);
      remove_objects(c, r, false);
    }
  }
  editorHooks.repaintMapView();
}
