/*
 * Begins and resets the one shared selection rectangle; without Ctrl a new start first drops the
 * old marks of its kind and leaves the other mark bits as they are.
 */
#include "editor/tool_selection.h"

#include "editor/cell_marks.h"
#include "editor/editor_document.h"
#include "editor/editor_frame_state.h"

SelectionRectangle selectionRectangle;

void start_selection_rectangle(int32_t col, int32_t row, uint8_t markBit) {
  if (!ctrlHeld) {
    const auto keep = static_cast<uint8_t>(~markBit);
    for (auto& line : cellMarks)
      for (uint8_t& marks : line) marks &= keep;
  }
  const EditorDocument& d = editorDoc;
  for (int32_t r = 0; r < d.mapHeight; ++r)
    for (int32_t c = 0; c < d.mapWidth; ++c) cellRedraw[r][c] = 0;
  // Both corners start on the same cell, so the rectangle covers one cell at first.
  selectionRectangle = SelectionRectangle{{col, row}, {col, row}, 1};
}

void reset_selection_rectangle() { selectionRectangle = SelectionRectangle{}; }
