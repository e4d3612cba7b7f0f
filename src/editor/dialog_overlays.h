// "Übergänge bearbeiten": a working copy of one cell's overlay list, edited by "Löschen",
// "Reihenfolge" and "Wiederherstellen" and written back by OK.
#pragma once

#include <cstdint>

#include "editor/editor_cell.h"

struct OverlayList {
  int16_t overlays[kCellOverlays]{};
  int32_t count = 0;
};

// The cell's overlays in drawing order ("Wiederherstellen" and the opening); an empty list for a cell
// outside the map. A count above the cell's room is cut to it.
OverlayList cell_overlays(int32_t col, int32_t row);

// "Löschen": removes overlay `index`; the later ones move up one place. An index outside the list
// does nothing.
void delete_overlay(OverlayList& list, int32_t index);

// "Reihenfolge": with two or more overlays, the first moves to the end.
void rotate_overlays(OverlayList& list);

constexpr int32_t kOverlayPreviewSide = 42;

// The preview of the list on cell (col, row) into dialogPreview (dialog_preview.h), a new black
// 42 x 42 picture: frame 0 of the cell's tile at (0, 42), moved by its group offset when it is a
// piece of a multi-cell tile, then frame 0 of each listed overlay with its top-left corner at
// (0, 0), all through row A without appended sprites. A cell outside the map leaves the picture
// black; no picture when it cannot be allocated.
void render_overlay_preview(int32_t col, int32_t row, const OverlayList& list);

// OK: the list replaces the cell's overlays and overlayCount.
void store_cell_overlays(int32_t col, int32_t row, const OverlayList& list);
