// "Levelgröße ändern": the map gets new borders, given in old cell coordinates. Cells outside them
// go with their troops and events; cells added on any side are empty.
#pragma once

#include <cstdint>

constexpr int32_t kMinLevelSize = 50;
constexpr int32_t kMaxLevelSize = 500;

// The new borders: the columns left..right-1 and the rows top..bottom-1 of the old map (negative
// values add cells on the left or top). top and bottom are made even (lowest bit cleared) so that
// every kept row keeps its parity and with it the stagger of the hex grid.
struct LevelBorders {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;
};

// The borders with top and bottom made even.
LevelBorders even_level_borders(LevelBorders b);

// Applies the borders to the document. A width or height outside 50..500 (or no memory for the new
// map) changes nothing and gives false. Otherwise every old cell outside the borders first loses its
// troop (its covered cells freed, its order event and the troop itself deleted) and its tile event,
// whatever the edit mode; then the map is rebuilt of empty cells with the old cell (c, r) at
// (c - left, r - top). The selection marks move with their cells (marks of cut cells go). No undo
// step is made and the saved steps are discarded, as their cells name old positions; the view's
// centre cell (viewScrollX, viewScrollY) is clamped onto the new map and the map view is repainted.
bool resize_level(LevelBorders borders);
