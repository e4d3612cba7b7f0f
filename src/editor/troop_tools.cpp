/*
 * Puts a copy of the palette's troop into the document. place_troop refuses the click until
 * can_place_troop has accepted every figure's cell, then appends the figures and the troop record
 * and has mark_troop enter them on the map. The marks come last because mark_troop reads the new
 * records.
 */
#include "editor/troop_tools.h"

#include "editor/cell_marks.h"
#include "editor/editor_document.h"
#include "editor/editor_frame_state.h"
#include "editor/hex_grid.h"
#include "editor/tile_types.h"
#include "editor/tool_selection.h"
#include "editor/troop_marks.h"
#include "editor/undo_store.h"
#include "editor/unit_library.h"

namespace {

// Figure i of the palette's troop, null when its index leaves the palette's figure records.
const Figure* template_figure(int i) {
  const auto index = static_cast<size_t>(troop_member(editorFrame.troopTemplate, i));
  return index < editorFrame.troopTemplateFigures.size() ? &editorFrame.troopTemplateFigures[index] : nullptr;
}

// A terrain number beyond the table counts as not walkable.
bool walkable(const EditorCell& cell) {
  const uint8_t terrain = cell.terrainOverride != kNoTerrainOverride ? cell.terrainOverride : cell.terrainType;
  return terrain < kTerrainTypeSlots && terrainWalkable[terrain] != 0;
}

}  // namespace

// Tests the figures against the map only, not against each other. A troop without figures passes,
// so place_troop refuses it separately.
int can_place_troop(int32_t col, int32_t row) {
  EditorDocument& d = editorDoc;
  const int count = troop_figure_count(editorFrame.troopTemplate);
  for (int i = 0; i < count; ++i) {
    const Figure* figure = template_figure(i);
    if (figure == nullptr) return 0;
    const CellPos c = troop_figure_cell({col, row}, figure->col, figure->row);
    if (!d.in_map(c.col, c.row)) return 0;
    const EditorCell& cell = d.cell(c.col, c.row);
    if (cell.troopRef != kNoTroop || !walkable(cell)) return 0;
  }
  return 1;
}

void place_troop(int32_t col, int32_t row, int32_t, int32_t) {
  if (editorFrame.drawMode == 0) {
    start_selection_rectangle(col, row, kMarkUnit);
    return;
  }
  EditorDocument& d = editorDoc;
  const Troop& palette = editorFrame.troopTemplate;
  const int count = troop_figure_count(palette);
  // A troop without figures or a loaded unit type could not be saved and read again.
  const int32_t unitType = editorFrame.troopTemplateType;
  if (count == 0 || unitType < 0 || unitType >= unitTypeCount) return;
  if (d.editorTroopCount >= kMaxEditorTroops || d.editorFigureCount + count > kMaxEditorFigures) return;
  // The anchor is tested on its own because can_place_troop looks only at figure cells. Its
  // success also means that template_figure is not null for any figure copied below.
  if (!d.in_map(col, row) || !can_place_troop(col, row)) return;

  begin_undo_step();
  const int32_t slot = d.editorTroopCount;
  Troop& troop = d.editorTroops[slot];
  troop = palette;
  d.troopUnitTypes[slot] = unitType;
  // The copied figureList still holds palette indices; each is replaced by the new document slot.
  // The slots follow one another, which remove_figures relies on when the troop is deleted.
  for (int i = 0; i < count; ++i) {
    const int32_t figure = d.editorFigureCount++;
    d.editorFigures[figure] = *template_figure(i);
    troop.figureList[i] = static_cast<uint16_t>(figure);
  }
  d.editorTroopCount = slot + 1;
  mark_troop(slot, {col, row});
}
