// The map view's object pass: collects the objects of the cells around the view into the draw
// layers, then draws the layers in order. A cell's phase (0..4; any other value counts as 0) picks
// the part row of its object types: the first object of a cell in phase p is replaced by part 0 of
// that row, and every object's further parts come from it.
#include <algorithm>

#include "editor/cell_marks.h"
#include "editor/editor_document.h"
#include "editor/editor_frame_state.h"
#include "editor/editor_options.h"
#include "editor/library_numbers.h"
#include "editor/map_view_passes.h"
#include "editor/object_graphics.h"
#include "editor/object_layers.h"
#include "editor/object_types.h"
#include "editor/view_grid.h"
#include "editor/visible_magnets.h"

namespace {

constexpr int32_t kRowsAbove = 2, kRowsBelow = 7, kColumnsRight = 2, kColumnsLeft = 3;
constexpr int kObjectPhases = 5;
constexpr int kMaxParts = 4;

void add_entry(const ObjectType& type, int32_t typeLib, const RleSprite* sprite, int32_t x, int32_t y,
               uint8_t selected) {
  add_object_layer_entry(object_layer_of(type), {sprite, x, y, selected, typeLib});
}

// Entries for object i of a cell whose origin in the view is (ox, oy).
void collect_object(const EditorCell& cell, int i, int phase, int32_t ox, int32_t oy, uint8_t selected) {
  const int32_t g = cell.objects[i];
  const int32_t lib = object_lib_number(g);
  const ObjectType* type = object_type_of(lib);
  if (type == nullptr || g < 0 || g >= objectGraphicCount) return;

  const int32_t phaseLib = type->partIds[phase][0];
  const int32_t phaseGraphic = object_of_lib_number(phaseLib);
  const ObjectType* phaseType = object_type_of(phaseLib);
  if (i == 0 && phase != 0 && phaseGraphic >= 0 && phaseType != nullptr) {
    add_entry(*phaseType, phaseLib, object_frame_sprite(phaseGraphic, true), ox + type->partDx[phase][0],
              oy + type->partDy[phase][0], selected);
  } else {
    add_entry(*type, lib, object_frame_sprite(g, true), ox + cell.objectX[i], oy + cell.objectY[i], selected);
  }

  const int parts = std::min<int32_t>(type->partCount, kMaxParts);
  for (int k = 1; k < parts; ++k) {
    const int32_t partLib = type->partIds[phase][k];
    const ObjectType* partType = object_type_of(partLib);
    if (partLib == -1 || partType == nullptr) continue;
    add_entry(*partType, partLib, object_lib_sprite(partLib), ox + type->partDx[phase][0] + type->partDx[phase][k],
              oy + type->partDy[phase][0] + type->partDy[phase][k], selected);
  }
}

void draw_layers() {
  const bool fadeSelected = editorFrame.drawMode == 0 && editorFrame.editMode == kEditObjects;
  const int layers = std::clamp<int32_t>(objectClassCount, 0, kObjectLayers);
  for (int layer = 0; layer < layers; ++layer) {
    for (int32_t n = 0; n < objectLayerCounts[layer]; ++n) {
      const ObjectLayerEntry& e = objectLayers[layer][n];
      draw_sprite_row(e.selected != 0 && fadeSelected ? SDT_ROW_LEVEL : SDT_ROW_DEFAULT, e.x, e.y, e.sprite);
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
      if (!editorDoc.in_map(col, row)) continue;
      const EditorCell& cell = editorDoc.cell(col, row);
      if (cell.objectCount == 0) continue;
      const int phase = cell.objectPhase >= 0 && cell.objectPhase < kObjectPhases ? cell.objectPhase : 0;
      const int32_t ox = view.base.width * c + even_row_shift(row);
      const int32_t oy = kCellPixelHeight * r;
      const uint8_t selected = (cellMarks[row][col] & kMarkObject) != 0 ? 1 : 0;
      const int objects = std::min<int>(cell.objectCount, kCellObjects);
      for (int i = 0; i < objects; ++i) collect_object(cell, i, phase, ox, oy, selected);
    }
  }
  draw_layers();
}
