// Per-cell state kept beside the document and never saved: the selection marks and the cells that
// the current tile operation has written. Both have the map's 500 x 500 shape, [row][column].
#pragma once

#include <cstdint>

#include "editor/editor_document.h"

enum : uint8_t {
  kMarkTile = 0x01,    // tile selection (also user library and copy buffer)
  kMarkObject = 0x02,  // object selection
  kMarkUnit = 0x04,    // unit selection
};

extern uint8_t cellMarks[kMaxMapSize][kMaxMapSize];
// 1 for each cell that the current tile operation wrote; an operation clears it when it starts, so
// that it writes no cell twice.
extern int32_t cellRedraw[kMaxMapSize][kMaxMapSize];

void clear_cell_marks();
void clear_cell_redraw();
