/*
 * Changes or selects cells by height, terrain type or flammability. The setters walk the cells
 * carrying the tile mark in cellMarks through for_marked_cells, which also handles the minimap and
 * the repaints. select_cells_with works the other way round and writes those marks from the cells'
 * values, so a selection made there is what a later setter changes.
 */
#include "editor/dialog_marked_cells.h"

#include "editor/cell_marks.h"
#include "editor/dialog_cell_properties.h"
#include "editor/editor_document.h"
#include "editor/editor_frame_state.h"
#include "editor/hooks.h"
#include "editor/minimap.h"

namespace {

// An override hides the cell's own terrain type, so comparisons must use whichever of the two is
// in effect.
int32_t effective_terrain(const EditorCell& cell) {
  return cell.terrainOverride != kNoTerrainOverride ? cell.terrainOverride : cell.terrainType;
}

int32_t property_of(const EditorCell& cell, CellProperty property) {
  switch (property) {
    case CellProperty::Height: return cell.height;
    case CellProperty::TerrainType: return effective_terrain(cell);
    case CellProperty::Flammability: return cell.flammability;
  }
  return -1;
}

// kNoTerrainOverride itself is refused as a terrain type: written into terrainOverride, it would
// mean that the cell has no override.
bool listed(CellProperty property, int32_t value) {
  switch (property) {
    case CellProperty::Height: return true;
    case CellProperty::TerrainType: return value >= 0 && value < kNoTerrainOverride;
    case CellProperty::Flammability: return value >= 0 && value < kListedFlammabilities;
  }
  return false;
}

// Calls f(cell) for every marked cell while the tools select, recolouring it when asked.
template <class F>
void for_marked_cells(bool recolour, F f) {
  EditorDocument& d = editorDoc;
  // In another draw mode no cell is touched, but both repaints below still run.
  if (editorFrame.drawMode == 0)
    for (int32_t r = 0; r < d.mapHeight; ++r)
      for (int32_t c = 0; c < d.mapWidth; ++c) {
        if ((cellMarks[r][c] & kMarkTile) == 0) continue;
        f(d.cell(c, r));
        if (recolour) update_minimap_cell(c, r);
      }
  if (editorHooks.repaintMapView) editorHooks.repaintMapView();
  if (editorHooks.repaintMinimap) editorHooks.repaintMinimap();
}

}  // namespace

void set_marked_cells(CellProperty property, int32_t value) {
  if (!listed(property, value)) return;
  // Flammability is the one property whose change does not recolour the minimap cells.
  for_marked_cells(property != CellProperty::Flammability, [property, value](EditorCell& cell) {
    switch (property) {
      case CellProperty::Height: cell.height = static_cast<int16_t>(value); break;
      case CellProperty::TerrainType:
        if (cell.terrainOverride != kNoTerrainOverride)
          cell.terrainOverride = static_cast<uint8_t>(value);
        else
          cell.terrainType = static_cast<uint8_t>(value);
        break;
      case CellProperty::Flammability: cell.flammability = static_cast<uint8_t>(value); break;
    }
  });
}

void raise_marked_cells(int32_t amount) {
  // A negative amount lowers the cells. Height differences between marked cells stay as they were
  // while the sums fit into int16_t.
  for_marked_cells(true, [amount](EditorCell& cell) { cell.height = static_cast<int16_t>(cell.height + amount); });
}

void select_cells_with(CellProperty property, int32_t value) {
  EditorDocument& d = editorDoc;
  for (int32_t r = 0; r < d.mapHeight; ++r)
    for (int32_t c = 0; c < d.mapWidth; ++c) {
      // Each cell's tile mark is set or cleared, so the result replaces the earlier selection
      // instead of adding to it, and a value found nowhere leaves nothing selected. Other mark
      // bits are kept.
      if (property_of(d.cell(c, r), property) == value)
        cellMarks[r][c] |= kMarkTile;
      else
        cellMarks[r][c] &= static_cast<uint8_t>(~kMarkTile);
    }
  if (editorHooks.repaintMapView) editorHooks.repaintMapView();
}
