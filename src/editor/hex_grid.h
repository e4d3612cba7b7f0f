// The editor's hex grid without a view: the six neighbours of a cell and the three rules by which
// multi-cell things place their further cells. Rows with an even number (0, 2, 4, ...) lie half a
// cell further right than odd rows, so a cell's neighbours above and below depend on its row's
// parity, and a stored (dx, dy) offset is exact for one parity of the anchor row and shifted by one
// column for the other. Results are not checked against the map: callers test in_map.
#pragma once

#include <cstdint>

struct CellPos {
  int32_t col;
  int32_t row;
  friend bool operator==(const CellPos&, const CellPos&) = default;
};

enum HexDirection : int {
  kUpperLeft = 0,
  kUpperRight = 1,
  kRight = 2,
  kLowerRight = 3,
  kLowerLeft = 4,
  kLeft = 5,
};
constexpr int kHexDirections = 6;

inline bool is_even_row(int32_t row) { return row % 2 == 0; }

// The neighbour of (col, row) in direction 0..5 (the order of the automatic transitions); a
// direction outside 0..5 gives the cell itself.
CellPos neighbour_cell(CellPos cell, int direction);

// Troop figures: (col + dx, row + dy), one column less when dy is odd and the anchor row is odd.
CellPos troop_figure_cell(CellPos anchor, int32_t dx, int32_t dy);
// Object terrain footprints: (col + dx, row + dy), one column more when the anchor row is even and
// dy is odd.
CellPos footprint_cell(CellPos anchor, int32_t dx, int32_t dy);
// Pasted cells: (col + dx, row + dy), one column less when the anchor row is odd and the target row
// is even.
CellPos paste_cell(CellPos anchor, int32_t dx, int32_t dy);
