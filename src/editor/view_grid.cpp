/*
 * Converts between view pixels and map cells around a scroll position that names the centre cell.
 * Every conversion starts from the first visible cell, derived afresh from the four view globals,
 * so a scroll or resize takes effect at once. The row is settled before the column, because the
 * row's parity decides the horizontal shift.
 */
#include "editor/view_grid.h"

#include <algorithm>

#include "editor/editor_document.h"
#include "editor/hex_grid.h"

int32_t viewScrollX;
int32_t viewScrollY;
int32_t viewColumns;
int32_t viewRows;

namespace {

constexpr int32_t kStartViewPixels = 256;

// Goes negative near the map's edge: at scroll 0 with 6 columns the first visible column is -3.
int32_t first_visible_col() { return viewScrollX - (viewColumns >> 1); }
int32_t first_visible_row() { return viewScrollY - (viewRows >> 1); }

// The map row of pixel row y.
int32_t map_row_of(int32_t y) { return first_visible_row() + (y - kCellTopMargin) / kCellPixelHeight; }

}  // namespace

void reset_view_grid() {
  viewScrollX = 0;
  viewScrollY = 0;
  viewColumns = kStartViewPixels / kCellPixelWidth;
  viewRows = kStartViewPixels / kCellPixelHeight;
}

void clamp_view_to_map() {
  // The inner max keeps the upper bound at 0 for an empty map, as std::clamp needs bounds in
  // order.
  viewScrollX = std::clamp(viewScrollX, 0, std::max(editorDoc.mapWidth - 1, 0));
  viewScrollY = std::clamp(viewScrollY, 0, std::max(editorDoc.mapHeight - 1, 0));
}

void cell_to_pixel(int32_t& col, int32_t& row) {
  const int32_t x = (col - first_visible_col()) * kCellPixelWidth + (is_even_row(row) ? kEvenRowShift : 0);
  const int32_t y = (row - first_visible_row()) * kCellPixelHeight + kCellTopMargin;
  col = x;
  row = y;
}

int pixel_to_cell(int32_t& x, int32_t& y) {
  // After reset_view_grid (6 x 7 cells), pixel (150, 110) gives row -3 + 108 / 34 = 0 and column
  // -3 + 129 / 42 = 0.
  int32_t row = map_row_of(y);
  int32_t col = first_visible_col() + (is_even_row(row) ? (x - kEvenRowShift) : x) / kCellPixelWidth;
  // Each bound on its own, so a pixel beyond a corner clamps on both axes.
  const int32_t clampedCol = std::clamp(col, 0, editorDoc.mapWidth - 1);
  const int32_t clampedRow = std::clamp(row, 0, editorDoc.mapHeight - 1);
  const int inside = clampedCol == col && clampedRow == row;
  col = clampedCol;
  row = clampedRow;
  x = col;
  y = row;
  return inside;
}

void offset_in_cell(int32_t& x, int32_t& y) {
  const int32_t row = map_row_of(y);
  x = (is_even_row(row) ? x - kEvenRowShift : x) % kCellPixelWidth;
  y = (y - kCellTopMargin) % kCellPixelHeight + kCellTopMargin;
}

int snap_to_cell_origin(int32_t& x, int32_t& y) {
  // Works on copies, because pixel_to_cell overwrites its arguments with the cell.
  int32_t cx = x, cy = y;
  if (!pixel_to_cell(cx, cy)) return 0;
  // k counts rows within the view; the first visible row is added only to find the parity.
  const int32_t k = (y - kCellTopMargin) / kCellPixelHeight;
  if (is_even_row(first_visible_row() + k))
    x = (x - kEvenRowShift) / kCellPixelWidth * kCellPixelWidth + kEvenRowShift;
  else
    x = x / kCellPixelWidth * kCellPixelWidth;
  y = k * kCellPixelHeight;
  return 1;
}
