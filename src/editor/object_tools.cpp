/*
 * Turns a mouse press with the object tool into a new object in a map cell, or into a selection
 * rectangle. place_object opens the undo step, looks up the current graphic and its type, and
 * hands over to one helper per placement kind; the helpers convert pixels to a cell and append to
 * its object arrays. Cells are saved for undo before they are changed, so a caller that uses
 * place_footprint_object directly has to open the undo step itself.
 */
#include "editor/object_tools.h"

#include <algorithm>
#include <cstdlib>

#include "editor/cell_marks.h"
#include "editor/editor_document.h"
#include "editor/editor_frame_state.h"
#include "editor/editor_options.h"
#include "editor/hex_grid.h"
#include "editor/library_numbers.h"
#include "editor/minimap.h"
#include "editor/object_graphics.h"
#include "editor/object_types.h"
#include "editor/tool_selection.h"
#include "editor/undo.h"
#include "editor/view_grid.h"
#include "editor/visible_magnets.h"

namespace {

constexpr int32_t kSnapDistance = 7;
constexpr int kFootprintSide = 13;
constexpr int kFootprintCentre = 6;

// Gives null for every number while objectTypes is still empty, so the callers stop before the
// types are loaded.
const ObjectType* type_of(int32_t lib) {
  return lib >= 0 && static_cast<size_t>(lib) < objectTypes.size() ? &objectTypes[lib] : nullptr;
}

struct SpriteBox {
  int32_t width = 0, height = 0, hotX = 0, hotY = 0;
};

SpriteBox box_of(const RleSprite* s) {
  if (s == nullptr) return {};
  return {sprite_width(*s), sprite_height(*s), sprite_hot_x(*s), sprite_hot_y(*s)};
}

// Adds graphic g at (ox, oy) to the cell unless it holds 10 objects.
void add_object(int32_t col, int32_t row, int32_t g, int32_t ox, int32_t oy, const ObjectType& type) {
  EditorCell& cell = editorDoc.cell(col, row);
  const int n = cell.objectCount;
  // Leaving before the save keeps a full cell out of the undo step.
  if (n >= kCellObjects) return;
  save_cell_for_undo(col, row);
  cell.objects[n] = static_cast<int16_t>(g);
  cell.objectX[n] = static_cast<int16_t>(ox);
  cell.objectY[n] = static_cast<int16_t>(oy);
  // Any phase bit is enough here, whereas place_footprint_object looks at bit 0 alone.
  cell.objectHitPoints[n] = static_cast<int16_t>(type.phaseMask != 0 ? type.defaultHitPoints.get() : -1);
  cell.objectCount = static_cast<uint8_t>(n + 1);
}

void place_free(int32_t x, int32_t y, int32_t g, int32_t lib, const ObjectType& type, const RleSprite* sprite) {
  const SpriteBox box = box_of(sprite);
  // The drawing position is the sprite's hot spot, not its corner. With x = 100, width 40 and hotX
  // 10 it becomes 100 - 20 + 10 = 90, which puts the left edge at 80 and the middle at 100.
  int32_t px = x - (box.width >> 1) + box.hotX;
  int32_t py = y - (box.height >> 1) + box.hotY;
  // Snapping comes before the cell lookup because the shift can carry the position into a
  // neighbouring cell.
  if (magnetSnap) snap_to_magnet_point(px, py, lib, sprite);
  int32_t col = px, row = py;
  // pixel_to_cell works in place: col and row go in as pixels and come out as cell coordinates, so
  // px and py keep the pixel position for the offset below.
  if (!pixel_to_cell(col, row)) return;
  offset_in_cell(px, py);
  add_object(col, row, g, px, py, type);
}

void place_cell_bound(int32_t x, int32_t y, int32_t g, const ObjectType& type, const RleSprite* sprite) {
  const SpriteBox box = box_of(sprite);
  const int32_t dx = type.partDx[0][0];
  const int32_t dy = type.partDy[0][0];
  // The part offset is taken off before snapping and added again afterwards, so the cell is chosen
  // for the object's origin rather than for its shifted drawing position.
  int32_t px = x - dx, py = y - dy;
  snap_to_cell_origin(px, py);
  int32_t col = px - (box.width >> 1) + box.hotX + dx;
  int32_t row = py - (box.height >> 1) + box.hotY + dy;
  if (pixel_to_cell(col, row)) add_object(col, row, g, dx, dy, type);
}

void place_with_footprint(int32_t x, int32_t y, int32_t lib) {
  snap_to_cell_origin(x, y);
  int32_t col = x, row = y + kCellTopMargin;
  if (pixel_to_cell(col, row)) place_footprint_object(col, row, lib);
}

}  // namespace

void snap_to_magnet_point(int32_t& x, int32_t& y, int32_t objectLibNumber, const RleSprite* sprite) {
  const ObjectType* type = type_of(objectLibNumber);
  if (type == nullptr || sprite == nullptr) return;
  const SpriteBox box = box_of(sprite);
  const int32_t count = std::clamp(visibleMagnetCount, 0, kVisibleMagnetSlots);
  for (int32_t i = 0; i < count; ++i) {
    for (int j = 0; j < 8; ++j) {
      if (type->magnetX[j] == kNoMagnetPoint) continue;
      // x - hotX is the sprite's left edge and magnetX counts from there. With a visible point at
      // 200, x = 150, hotX = 10 and magnetX = 56, dx is 200 - 150 - 56 + 10 = 4; x becomes 154 and
      // the magnet lands on 154 - 10 + 56 = 200.
      const int32_t dx = visibleMagnetX[i] - x - type->magnetX[j] + box.hotX;
      const int32_t dy = visibleMagnetY[i] - y - type->magnetY[j] + box.hotY;
      if (std::abs(dx) < kSnapDistance && std::abs(dy) < kSnapDistance) {
        x += dx;
        y += dy;
        return;
      }
    }
  }
}

void place_object(int32_t col, int32_t row, int32_t x, int32_t y) {
  if (editorFrame.drawMode == 0) {
    start_selection_rectangle(col, row, kMarkObject);
    return;
  }
  begin_undo_step();
  const int32_t g = editorFrame.currentObjectGraphic;
  if (g < 0 || g >= objectGraphicCount) return;
  const int32_t lib = objectGraphics[g].lib_number();
  const ObjectType* type = type_of(lib);
  if (type == nullptr) return;
  const RleSprite* sprite = object_sprite(g, 0);
  switch (type->placementKind) {
    case 0: place_free(x, y, g, lib, *type, sprite); break;
    case 1: place_cell_bound(x, y, g, *type, sprite); break;
    case 2: place_with_footprint(x, y, lib); break;
    default: break;
  }
}

void place_footprint_object(int32_t col, int32_t row, int32_t objectLibNumber) {
  EditorDocument& d = editorDoc;
  const ObjectType* type = type_of(objectLibNumber);
  const int32_t g = object_of_lib_number(objectLibNumber);
  if (type == nullptr || g < 0 || !d.in_map(col, row)) return;
  EditorCell& cell = d.cell(col, row);
  const int n = cell.objectCount;
  // A full cell ends the call before the footprint is written, so terrain never changes without
  // its object.
  if (n >= kCellObjects) return;
  save_cell_for_undo(col, row);
  cell.objects[n] = static_cast<int16_t>(g);
  cell.objectX[n] = type->partDx[0][0];
  cell.objectY[n] = type->partDy[0][0];
  cell.objectHitPoints[n] = static_cast<int16_t>((type->phaseMask & 1) != 0 ? type->defaultHitPoints.get() : -1);
  // A cell that already holds objects keeps its phase, since that phase is shared by all of them.
  if (n == 0) cell.objectPhase = 0;
  cell.objectCount = static_cast<uint8_t>(n + 1);
  update_minimap_cell(col, row);
  for (int j = 0; j < kFootprintSide; ++j) {
    for (int i = 0; i < kFootprintSide; ++i) {
      const int16_t terrain = type->footprint[0][j][i];
      // Without this skip -1 would be stored as 255, the value for a cell's own terrain, and would
      // wipe overrides already set under the unused parts of the grid.
      if (terrain == -1) continue;
      // Grid position (6, 6) gives offset (0, 0), the object's own cell; positions beyond the map
      // edge are dropped one by one, so an object at the border gets a clipped footprint.
      const CellPos c = footprint_cell({col, row}, i - kFootprintCentre, j - kFootprintCentre);
      if (!d.in_map(c.col, c.row)) continue;
      save_cell_for_undo(c.col, c.row);
      d.cell(c.col, c.row).terrainOverride = static_cast<uint8_t>(terrain & 0xFF);
      update_minimap_cell(c.col, c.row);
    }
  }
}
