// Moving the battle view: centred on a cell, or to a map-pixel position, held inside the playable
// area's scroll limits, with the pointer's map position following. The caller holds the world lock.
#pragma once

// The view centred on cell (col, row), then held inside the scroll limits.
void centre_view_on_cell(int col, int row);
// The view's top-left corner at map pixels (x, y), held inside the scroll limits.
void move_view_to(int x, int y);
