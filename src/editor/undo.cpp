#include "editor/undo.h"

#include <algorithm>

#include "editor/editor_document.h"
#include "editor/editor_frame_state.h"
#include "editor/editor_message.h"
#include "editor/minimap.h"
#include "platform/sys/dialog.h"

void save_cell_for_undo(int32_t col, int32_t row) {
  EditorDocument& d = editorDoc;
  if (undoOverflow || !d.in_map(col, row)) return;
  UndoStep& step = *undoSteps[0];
  int32_t& count = undoCounts[0];
  const auto column = static_cast<uint16_t>(col);
  const auto r = static_cast<uint16_t>(row);
  const auto end = step.begin() + count;
  if (std::any_of(step.begin(), end, [&](const UndoEntry& e) { return e.column == column && e.row == r; })) return;
  step[static_cast<size_t>(count)] = UndoEntry{column, r, d.cell(col, row)};
  if (++count < kUndoStepEntries) return;
  undoOverflow = 1;
  count = 0;
  editor_message("Undo Overflow", plat::MB_OK);
}

void undo_last_step() {
  if (editorFrame.editMode == kEditUnits) return;
  EditorDocument& d = editorDoc;
  const UndoStep& step = *undoSteps[0];
  for (int32_t i = 0; i < undoCounts[0]; ++i) {
    const UndoEntry& e = step[static_cast<size_t>(i)];
    if (!d.in_map(e.column, e.row)) continue;
    d.cell(e.column, e.row) = e.cell;
    update_minimap_cell(e.column, e.row);
  }
  std::rotate(undoSteps, undoSteps + 1, undoSteps + kUndoSteps);
  std::rotate(undoCounts, undoCounts + 1, undoCounts + kUndoSteps);
  undoCounts[kUndoSteps - 1] = 0;
}
