// Saving cells into the open undo step and undoing the newest step (the store: undo_store.h).
// Every operation that changes map cells opens a step at its start (begin_undo_step) and saves each
// cell before it changes it; only the first snapshot of a cell in a step counts, so painting over
// one cell several times in a stroke restores the state from before the stroke.
#pragma once

#include <cstdint>

#include "editor/undo_store.h"

// Saves the cell (col, row) of the document into step 0 unless the step already holds it or has
// overflowed. The 1000th cell overflows the step: it is emptied, "Undo Overflow" is shown once and
// the operation goes on without undo. A cell outside the map is not saved.
void save_cell_for_undo(int32_t col, int32_t row);

// Writes the cells of step 0 back in the order they were saved, recolouring each on the minimap,
// then drops the step: the older ones move one newer and an empty step comes last. Nothing happens
// while units are placed (edit mode 2), where undo is disabled. The caller repaints the map view.
void undo_last_step();
