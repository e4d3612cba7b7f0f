#include "editor/dialog_overlays.h"

#include <algorithm>

#include "editor/editor_document.h"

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
  std::copy(list.overlays + index + 1, list.overlays + list.count, list.overlays + index);
  list.overlays[--list.count] = 0;
}

void rotate_overlays(OverlayList& list) {
  if (list.count >= 2) std::rotate(list.overlays, list.overlays + 1, list.overlays + list.count);
}

void store_cell_overlays(int32_t col, int32_t row, const OverlayList& list) {
  if (!editorDoc.in_map(col, row)) return;
  EditorCell& cell = editorDoc.cell(col, row);
  const int32_t count = std::clamp(list.count, 0, kCellOverlays);
  for (int32_t i = 0; i < kCellOverlays; ++i) cell.overlays[i] = i < count ? list.overlays[i] : int16_t{0};
  cell.overlayCount = static_cast<uint8_t>(count);
}
