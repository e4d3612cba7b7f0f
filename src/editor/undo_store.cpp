#include "editor/undo_store.h"

#include <algorithm>

namespace {
UndoStep stepBuffers[kUndoSteps];
}  // namespace

UndoStep* undoSteps[kUndoSteps] = {&stepBuffers[0], &stepBuffers[1], &stepBuffers[2], &stepBuffers[3], &stepBuffers[4]};
int32_t undoCounts[kUndoSteps];
int32_t undoOverflow;

void begin_undo_step() {
  undoOverflow = 0;
  // The oldest buffer becomes the new step 0; its counts travel with the buffers.
  std::rotate(undoSteps, undoSteps + kUndoSteps - 1, undoSteps + kUndoSteps);
  std::rotate(undoCounts, undoCounts + kUndoSteps - 1, undoCounts + kUndoSteps);
  undoCounts[0] = 0;
}

void discard_undo_steps() {
  std::fill(undoCounts, undoCounts + kUndoSteps, 0);
  undoOverflow = 0;
}
