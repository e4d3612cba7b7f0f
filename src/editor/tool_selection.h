// The selection rectangle that the tools start in select mode (drawMode 0): a button down on a cell
// starts a rectangle there; mouse moves extend it and the button's release marks its cells. The
// tools only start it; selection editing extends and applies it.
#pragma once

#include <cstdint>

#include "editor/hex_grid.h"

struct SelectionRectangle {
  CellPos start{0, 0};
  CellPos end{0, 0};
  int32_t dragging = 0;  // 1 from the button down until the rectangle is applied
};

extern SelectionRectangle selectionRectangle;

// Starts a rectangle on (col, row) for the mark bit of a tool (kMarkTile, kMarkObject or
// kMarkUnit): unless Ctrl is held, that bit is cleared in every cell first; cellRedraw is cleared
// for the cells of the map.
void start_selection_rectangle(int32_t col, int32_t row, uint8_t markBit);

void reset_selection_rectangle();
