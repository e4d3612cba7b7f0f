// The visibility limit: every cell that party 1's army can see from where it starts, that is from
// the cells of its deployment area and from every cell that a troop of its side stands on, anchor
// or further figure. Sight runs along straight lines over the hex grid to every
// border cell of the map, is cut by rising ground and stopped by a few terrain types:
// - 24, 18 and 20 are seen and end the line;
// - 6 (forest): two such cells on one line are seen through, the third is seen and ends it;
// - 19 opens a passage that the line follows over cells of 19 and 21 whatever their height; the
//   passage ends (after its cell) where a cell beside the line is 19 again, and before any cell of
//   another terrain.
// Heights are the low byte of a cell's height, signed, compared in sixteenths with integers only.
//
// visibilityLimitMap records the map size it was computed for. A map that is absent (never
// computed, or its memory could not be had) or was made for another size counts every cell as
// visible, so a picture drawn after the map was resized neither reads beyond it nor blacks out.
#pragma once

#include <cstdint>
#include <memory>

struct VisibilityLimitMap {
  int32_t width = 0;
  int32_t height = 0;
  std::unique_ptr<uint8_t[]> cells;  // row x width + column; 1 visible

  bool present() const { return cells != nullptr; }
  bool inside(int32_t col, int32_t row) const { return col >= 0 && row >= 0 && col < width && row < height; }
  uint8_t& at(int32_t col, int32_t row) { return cells[static_cast<size_t>(row) * width + col]; }
};

extern VisibilityLimitMap visibilityLimitMap;

// Replaces visibilityLimitMap with the limit of the current document.
void compute_visibility_limit();
// Marks (col, row) and casts sight lines from it to every border cell; a cell outside the map (or
// the visibility map) does nothing.
void mark_visible_from(int32_t col, int32_t row, VisibilityLimitMap& map);
// Walks one sight line from (col, row) at eye height `eye` towards (targetCol, targetRow) and marks
// what it sees; the start cell itself is not marked.
void cast_sight_line(int32_t col, int32_t row, int32_t eye, int32_t targetCol, int32_t targetRow,
                     VisibilityLimitMap& map);

// Whether a cell of the current document lies inside the limit (see above for a map that does not
// match the document).
bool cell_in_visibility_limit(int32_t col, int32_t row);
// Releases the map (reset and shutdown).
void free_visibility_limit();
