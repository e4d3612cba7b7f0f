// What the fog of war and the roofs of buildings hide. A cell is hidden when it is unseen in the
// visibility map the view draws with (unless the fog is off), or when it lies under a closed
// building: one whose state is neither open (1) nor destroyed (4) and whose definition has an open
// form (a first part for state 1 naming an object graphic). Figures of controller 0 always show.
//
// Ruins: a destroyed building keeps up to two ruin parts, each shown only when the building still
// reaches out from its cell in the part's direction before any other building does.
#pragma once

#include <cstdint>

bool figure_visible_in_cell(int32_t figure, int32_t cell);
bool cell_content_visible(int32_t cell);

// What stands at a cell against building b: 0 off the map or no building, -1 building b itself,
// 4 another destroyed building, 1 another building.
int32_t building_at_cell(int32_t col, int32_t row, int32_t building);

// Whether the ruin part facing `direction` (0..5, 6 or 7; others are never shown) of building b at
// (col, row) shows; `cell` is carried for the caller and not read.
bool ruin_part_visible(int32_t building, int32_t direction, int32_t cell, int32_t col, int32_t row);

// Whether the cell at (col, row) lies clear of forest two rows up (and one more): false when the
// forest reaches it.
bool shore_test(int32_t col, int32_t row, int32_t cell);
