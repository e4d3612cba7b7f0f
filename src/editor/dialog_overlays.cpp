/*
 * Copies a cell's overlays into a working list, edits that list and puts it back into the
 * document. The list stays dense: its entries sit at the front and the places behind them hold 0.
 * The preview draws the list through a temporary copy of the cell, so the document changes only in
 * store_cell_overlays.
 */
#include "editor/dialog_overlays.h"

#include <algorithm>
#include <new>

#include "editor/dialog_preview.h"
#include "editor/editor_document.h"
#include "editor/map_image_cells.h"
#include "render/primitives/render_target.h"

namespace {

void store_list(EditorCell& cell, const OverlayList& list) {
  const int32_t count = std::clamp(list.count, 0, kCellOverlays);
  for (int32_t i = 0; i < kCellOverlays; ++i) cell.overlays[i] = i < count ? list.overlays[i] : int16_t{0};
  cell.overlayCount = static_cast<uint8_t>(count);
}

}  // namespace

OverlayList cell_overlays(int32_t col, int32_t row) {
  OverlayList list;
  if (!editorDoc.in_map(col, row)) return list;
  const EditorCell& cell = editorDoc.cell(col, row);
  list.count = std::min<int32_t>(cell.overlayCount, kCellOverlays);
  for (int32_t i = 0; i < list.count; ++i) list.overlays[i] = cell.overlays[i];
  return list;
}

void delete_overlay(OverlayList& list, int32_t index) {
  if (index < 0 || index >= list.count) return;
  // With four overlays and index 1, entries 2 and 3 move to 1 and 2, and place 3 is cleared as the
  // count drops to 3.
  std::copy(list.overlays + index + 1, list.overlays + list.count, list.overlays + index);
  list.overlays[--list.count] = 0;
}

void rotate_overlays(OverlayList& list) {
  if (list.count >= 2) std::rotate(list.overlays, list.overlays + 1, list.overlays + list.count);
}

void store_cell_overlays(int32_t col, int32_t row, const OverlayList& list) {
  if (editorDoc.in_map(col, row)) store_list(editorDoc.cell(col, row), list);
}

void render_overlay_preview(int32_t col, int32_t row, const OverlayList& list) {
  constexpr int32_t side = kOverlayPreviewSide;
  free_dialog_preview();
  dialogPreview.reset(new (std::nothrow) uint16_t[static_cast<size_t>(side) * side]());
  if (!dialogPreview) return;
  dialogPreviewWidth = side;
  dialogPreviewHeight = side;
  if (!editorDoc.in_map(col, row)) return;
  EditorCell cell = editorDoc.cell(col, row);
  store_list(cell, list);
  set_render_target(reinterpret_cast<uint8_t*>(dialogPreview.get()), 2 * side, side, side);
  // The flag is shared state of the render target, so it is set for this one draw and cleared
  // again.
  renderTarget.drawFlags |= RT_SKIP_APPENDED;
  draw_image_ground(cell, 0, kOverlayLift);
  renderTarget.drawFlags &= ~RT_SKIP_APPENDED;
}
