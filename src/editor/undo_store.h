// The undo store: the last five editing steps as lists of cell snapshots. Before an operation
// changes a cell it saves the cell's whole record once per step (undo.h); undo writes the newest
// step back. Only map cells are kept (no troops, events or texts), and there is no redo.
//
// Step 0 is the newest. Each step holds at most 999 cells: the 1000th saved cell overflows it, which
// empties the step and stops saving until the next step opens. Opening a step drops the oldest one.
// This half holds the store alone, so that the document can discard it when it is replaced without
// depending on the functions that read and write its cells.
#pragma once

#include <array>
#include <cstdint>

#include "editor/editor_cell.h"

constexpr int kUndoSteps = 5;
constexpr int kUndoStepEntries = 1000;

// One saved cell: where it lies and its record before the step changed it.
struct UndoEntry {
  uint16_t column;
  uint16_t row;
  EditorCell cell;
};

using UndoStep = std::array<UndoEntry, kUndoStepEntries>;

extern UndoStep* undoSteps[kUndoSteps];  // [0] the newest step
extern int32_t undoCounts[kUndoSteps];   // entries in use per step
extern int32_t undoOverflow;             // the current step overflowed: nothing more is saved in it

// Opens a new, empty step 0; the others move one older and the oldest is lost.
void begin_undo_step();
// Empties every step, as when the document is replaced or resized: the saved cells would belong to
// another map.
void discard_undo_steps();
