/*
 * Pastes captured cells into the map around a clicked cell, from the active user library or from
 * the copy buffer. Both tools open one undo step, then find each target cell, save it, overwrite
 * it and recolour it on the minimap, and finally move nextGroupId past the group numbers used.
 * Library cells hold library numbers that must be translated into loaded indices, while buffer
 * cells are copied directly, limited to the field groups in pasteMask. In draw mode 0 a click
 * starts a selection rectangle instead.
 */
#include "editor/paste_tools.h"

#include <algorithm>

#include "editor/cell_marks.h"
#include "editor/copied_cell.h"
#include "editor/editor_document.h"
#include "editor/editor_frame_state.h"
#include "editor/hex_grid.h"
#include "editor/hooks.h"
#include "editor/library_numbers.h"
#include "editor/minimap.h"
#include "editor/tool_selection.h"
#include "editor/undo.h"
#include "editor/user_library.h"

namespace {

int32_t add_wrapping(int32_t a, int64_t b) {
  // Unsigned addition wraps around, where signed overflow would be undefined. `b` has 64 bits so
  // that callers can negate any 32-bit group number without overflow.
  return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

// The target cell of a captured cell, saved for undo; null outside the map.
EditorCell* target_cell(CellPos anchor, const CopiedCell& from) {
  const CellPos c = paste_cell(anchor, from.dx, from.dy);
  // The bounds check comes before the undo save and the cell access, as both need a cell on the
  // map. The save must happen before the caller writes, or undo would store the new contents.
  if (!editorDoc.in_map(c.col, c.row)) return nullptr;
  save_cell_for_undo(c.col, c.row);
  return &editorDoc.cell(c.col, c.row);
}

void recolour(CellPos anchor, const CopiedCell& from) {
  const CellPos c = paste_cell(anchor, from.dx, from.dy);
  update_minimap_cell(c.col, c.row);
}

// A library item's cell, whose tiles and objects are library numbers known to be loaded.
void paste_library_cell(EditorCell& to, const CopiedCell& from, int32_t group) {
  // A piece of -1 is taken as piece 0. The target's effect fields, objectPhase and objectFlags are
  // not written here and keep their old values.
  to.tile = static_cast<int16_t>(tile_piece_of_lib_number(from.tile, from.piece == -1 ? 0 : from.piece.get()));
  to.overlayCount = from.overlayCount;
  for (int i = 0; i < from.overlayCount; ++i)
    to.overlays[i] = static_cast<int16_t>(tile_of_lib_number(from.overlays[i]));
  to.groupOffsetX = from.groupOffsetX;
  to.groupOffsetY = from.groupOffsetY;
  to.terrainType = from.terrainType;
  to.terrainOverride = from.terrainOverride;
  for (int i = 0; i < from.objectCount; ++i) {
    to.objects[i] = static_cast<int16_t>(object_of_lib_number(from.objects[i]));
    to.objectX[i] = from.objectX[i];
    to.objectY[i] = from.objectY[i];
    to.objectHitPoints[i] = from.objectHitPoints[i];
  }
  to.objectCount = from.objectCount;
  to.height = from.height;
  to.flammability = from.flammability;
  to.groupId = group;
}

// The field groups of `mask` of a copy buffer cell. A stored group g (-1, -2, ...) becomes
// nextGroupId - g - 1.
void paste_buffer_cell(EditorCell& to, const CopiedCell& from, int32_t mask, int32_t nextGroup) {
  if (mask & kPasteTileProperties) {
    to.tile = from.tile;
    // The count is capped at the size of the target's array first, and the copy then uses the
    // capped count, so both always match. The objects below follow the same rule.
    to.overlayCount = std::min<uint8_t>(from.overlayCount, kCellOverlays);
    std::copy_n(from.overlays, to.overlayCount, to.overlays);
    to.groupOffsetX = from.groupOffsetX;
    to.groupOffsetY = from.groupOffsetY;
    // With nextGroup 20, stored group -1 becomes 20 and -2 becomes 21, so cells grouped together
    // in the buffer stay together under new numbers. A stored 0 means no group and stays 0.
    to.groupId = from.groupId == 0 ? 0 : add_wrapping(nextGroup, -int64_t{from.groupId} - 1);
  }
  if (mask & kPasteTileType) {
    to.terrainType = from.terrainType;
    to.terrainOverride = from.terrainOverride;
  }
  if (mask & kPasteEffect) {
    to.effect = from.effect;
    to.effectParamHigh = from.effectParamHigh;
    to.effectParamLow = from.effectParamLow;
  }
  if (mask & kPasteFlammability) to.flammability = from.flammability;
  if (mask & kPasteObjects) {
    to.objectCount = std::min<uint8_t>(from.objectCount, kCellObjects);
    std::copy_n(from.objectHitPoints, to.objectCount, to.objectHitPoints);
    std::copy_n(from.objects, to.objectCount, to.objects);
    std::copy_n(from.objectX, to.objectCount, to.objectX);
    std::copy_n(from.objectY, to.objectCount, to.objectY);
    to.objectPhase = static_cast<int8_t>(from.objectPhase);
    to.objectFlags = from.objectFlags;
  }
  if (mask & kPasteHeight) to.height = from.height;
}

}  // namespace

void paste_library_item(int32_t col, int32_t row, int32_t, int32_t) {
  if (editorFrame.drawMode == 0) {
    start_selection_rectangle(col, row, kMarkTile);
    return;
  }
  const UserLibrary* library = editorFrame.activeUserLibrary;
  if (editorFrame.userLibraryCount <= 0 || library == nullptr) return;
  const int32_t item = library->currentItem;
  if (item < 0 || item >= library->itemCount) return;

  // Opened only after the checks above, so a click without a usable item leaves no empty undo
  // step.
  begin_undo_step();
  EditorDocument& d = editorDoc;
  const int32_t group = d.nextGroupId;
  const CellPos anchor{col, row};
  for (int32_t k = 0; k < library->item_cells(item); ++k) {
    const CopiedCell from = library->item_cell(item, k);
    // A refused cell is skipped before target_cell, so it is neither saved nor changed.
    // paste_library_cell relies on this check for its library numbers.
    if (!check_library_cell(from)) continue;
    EditorCell* to = target_cell(anchor, from);
    if (to == nullptr) continue;
    paste_library_cell(*to, from, group);
    // Must follow the write, since the minimap update gets only the position and not the new
    // contents.
    recolour(anchor, from);
  }
  // The whole item shares one group, so a single number is used up.
  d.nextGroupId = add_wrapping(group, 1);
  editorHooks.repaintMinimap();
}

void paste_copy_buffer(int32_t col, int32_t row, int32_t, int32_t) {
  if (editorFrame.drawMode == 0) {
    start_selection_rectangle(col, row, kMarkTile);
    return;
  }
  // A negative count is raised to 0 before the cast, which would otherwise turn it into a huge
  // number. The vector's size limits it as well.
  const auto count = std::min<size_t>(static_cast<size_t>(std::max(copyBufferCount, 0)), copyBuffer.size());
  if (count == 0) return;

  begin_undo_step();
  EditorDocument& d = editorDoc;
  const CellPos anchor{col, row};
  int32_t smallest = 0;
  for (size_t k = 0; k < count; ++k) {
    const CopiedCell& from = copyBuffer[k];
    // Taken before the map check, so groups of cells that fall outside the map also count and the
    // numbers stay reserved.
    smallest = std::min<int32_t>(smallest, from.groupId);
    EditorCell* to = target_cell(anchor, from);
    if (to == nullptr) continue;
    // nextGroupId does not change during the loop, so all cells are numbered from the same base.
    paste_buffer_cell(*to, from, pasteMask, d.nextGroupId);
    recolour(anchor, from);
  }
  // With nextGroupId 20 and a smallest group of -2, the numbers 20 and 21 are taken and the next
  // is 22. A buffer without groups leaves it unchanged.
  d.nextGroupId = add_wrapping(d.nextGroupId, -int64_t{smallest});
}
