// The minimap under the pointer: a right press there centres the view, a move order there targets
// the cell it shows.
#pragma once

// The map cell under the pointer when it lies inside the shown minimap (one pixel a cell from the
// playable area's first column and row on); false elsewhere.
bool minimap_cell_at_pointer(int* col, int* row);
