// The tools in select mode: each starts the selection rectangle for its own mark bit instead of
// changing the document.
#include <gtest/gtest.h>

#include <cstring>

#include "editing_tools_fixture.h"
#include "editor/cell_marks.h"
#include "editor/editor_frame_state.h"
#include "editor/object_tools.h"
#include "editor/paste_tools.h"
#include "editor/tile_tools.h"
#include "editor/tool_selection.h"
#include "editor/troop_tools.h"
#include "editor/undo.h"

namespace {

class ToolSelectionTest : public EditingToolTest {};

TEST_F(ToolSelectionTest, EachToolStartsARectangleForItsMarkBitAndClearsItUnlessCtrlIsHeld) {
  struct Tool {
    const char* name;
    void (*down)(int32_t, int32_t, int32_t, int32_t);
    uint8_t bit;
  };
  const Tool tools[] = {
      {"tiles", tile_tool_down, kMarkTile},          {"objects", place_object, kMarkObject},
      {"units", ::place_troop, kMarkUnit},           {"library", paste_library_item, kMarkTile},
      {"copy buffer", paste_copy_buffer, kMarkTile},
  };
  const uint8_t all = kMarkTile | kMarkObject | kMarkUnit;
  // In select mode the button down marks cells. The checks below show that neither the clicked
  // cell nor strokeActive changes.
  editorFrame.drawMode = 0;
  editorFrame.currentTileElement = add_tile_of({});
  begin_undo_step();
  // One cell is saved in a step of the test's own, so undoCounts[0] is 1 before any tool runs and
  // can be compared at the end.
  save_cell_for_undo(0, 0);
  for (const Tool& tool : tools) {
    for (int ctrl : {0, 1}) {
      ctrlHeld = ctrl;
      cellMarks[9][9] = all;
      // A second cell far from the click shows that clearing is not limited to the surroundings of
      // the mouse.
      cellMarks[499][499] = all;
      cellRedraw[9][9] = 1;
      const EditorCell before = cell(4, 3);
      tool.down(4, 3, 0, 0);
      // Without Ctrl just the tool's own bit goes: after the objects tool the tile and unit marks
      // are still there. With Ctrl all three stay.
      const uint8_t expected = ctrl ? all : static_cast<uint8_t>(all & ~tool.bit);
      EXPECT_EQ(cellMarks[9][9], expected) << tool.name;
      EXPECT_EQ(cellMarks[499][499], expected) << tool.name;
      // The redraw flags are cleared in both cases, with Ctrl held or not.
      EXPECT_EQ(cellRedraw[9][9], 0) << tool.name;
      EXPECT_EQ(selectionRectangle.start, (CellPos{4, 3})) << tool.name;
      EXPECT_EQ(selectionRectangle.end, (CellPos{4, 3})) << tool.name;
      EXPECT_EQ(selectionRectangle.dragging, 1) << tool.name;
      EXPECT_EQ(std::memcmp(&cell(4, 3), &before, sizeof before), 0) << tool.name;
      EXPECT_EQ(editorFrame.strokeActive, 0) << tool.name;
      // Reset so that the next tool cannot pass with the rectangle left by this one.
      selectionRectangle = SelectionRectangle{};
    }
  }
  EXPECT_EQ(undoCounts[0], 1);  // no step was opened
}

}  // namespace
