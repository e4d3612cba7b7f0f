/*
 * Computes the cell that a direction or a stored offset leads to, by plain arithmetic on row
 * parity and without any shared state.
 */
#include "editor/hex_grid.h"

namespace {

// (column, row) offsets per direction, from an even and from an odd row.
constexpr int32_t kEvenRow[kHexDirections][2] = {{0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 0}};
constexpr int32_t kOddRow[kHexDirections][2] = {{-1, -1}, {0, -1}, {1, 0}, {0, 1}, {-1, 1}, {-1, 0}};

// Tests against 0 rather than 1 because -1 % 2 is -1, and dy may be negative.
bool is_odd(int32_t v) { return v % 2 != 0; }

}  // namespace

CellPos neighbour_cell(CellPos cell, int direction) {
  if (direction < 0 || direction >= kHexDirections) return cell;
  const int32_t* d = is_even_row(cell.row) ? kEvenRow[direction] : kOddRow[direction];
  return {cell.col + d[0], cell.row + d[1]};
}

CellPos troop_figure_cell(CellPos anchor, int32_t dx, int32_t dy) {
  const int32_t shift = is_odd(dy) && is_odd(anchor.row) ? -1 : 0;
  return {anchor.col + dx + shift, anchor.row + dy};
}

CellPos footprint_cell(CellPos anchor, int32_t dx, int32_t dy) {
  // From row 2, offset (0, 1) gives one column more; from row 3 it does not.
  const int32_t shift = is_even_row(anchor.row) && is_odd(dy) ? 1 : 0;
  return {anchor.col + dx + shift, anchor.row + dy};
}

CellPos paste_cell(CellPos anchor, int32_t dx, int32_t dy) {
  const int32_t target = anchor.row + dy;
  // From row 3 with dy 1 the target row is 4, so the column drops by one.
  const int32_t shift = is_odd(anchor.row) && is_even_row(target) ? -1 : 0;
  return {anchor.col + dx + shift, target};
}
