/*
 * Defines the two per-cell grids of the map and zeroes each as a whole.
 */
#include "editor/cell_marks.h"

#include <cstring>

uint8_t cellMarks[kMaxMapSize][kMaxMapSize];
int32_t cellRedraw[kMaxMapSize][kMaxMapSize];

void clear_cell_marks() { std::memset(cellMarks, 0, sizeof cellMarks); }

void clear_cell_redraw() { std::memset(cellRedraw, 0, sizeof cellRedraw); }
