/*
 * Checks that the toolbar buttons, the shared editorFrame fields and the option variables stay in
 * step when a tool mode, draw mode, area, layer or brush is chosen. The tests call the state
 * functions directly, then read the button records and the recording view, which counts refreshes
 * and map repaints. They rely on the fixture for a fresh start state, as several expected values
 * are the start value with some bits flipped.
 */
#include "editor/ui/frame_state.h"

#include "editor/editor_options.h"
#include "frame_fixture.h"

namespace {

struct ModeCase {
  int32_t mode;
  int32_t pressed;  // 0: no mode button
  bool undoEnabled;
};

class ToolModeTest : public FrameTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(ToolModeTest, PressesOnlyItsButtonAndDisablesUndoOnlyForUnits) {
  const ModeCase c = GetParam();
  select_tool_mode(2);  // start from units, where Undo is off
  select_tool_mode(c.mode);
  EXPECT_EQ(editorFrame.editMode, c.mode);
  // The mode buttons act as one group, so at most one id may match. Mode 4 has none, hence its 0
  // matches no id.
  for (int32_t id : {kCmdTiles, kCmdObjects, kCmdUnits, kCmdLibrary, kCmdTransitionPieces})
    EXPECT_EQ(tool_button(id).pressed, id == c.pressed) << id;
  EXPECT_EQ(tool_button(kCmdUndo).enabled, c.undoEnabled);
  EXPECT_GT(view.refreshes, 0);
}

INSTANTIATE_TEST_SUITE_P(Modes, ToolModeTest,
                         ::testing::Values(ModeCase{0, kCmdTiles, true}, ModeCase{1, kCmdObjects, true},
                                           ModeCase{2, kCmdUnits, false}, ModeCase{3, kCmdLibrary, true},
                                           ModeCase{4, 0, true}, ModeCase{5, kCmdTransitionPieces, true}));

TEST_F(FrameTest, AModeOutsideTheToolsReleasesTheButtonsButKeepsTheMode) {
  select_tool_mode(1);
  // Mode 6 has no tool: the earlier mode 1 stays in force although its button is released.
  select_tool_mode(6);
  EXPECT_EQ(editorFrame.editMode, 1);
  EXPECT_FALSE(tool_button(kCmdObjects).pressed);
  EXPECT_TRUE(tool_button(kCmdUndo).enabled);
}

TEST_F(FrameTest, StartsInTileModeDrawingWithTheOptionsShown) {
  EXPECT_EQ(editorFrame.editMode, 0);
  EXPECT_EQ(editorFrame.drawMode, 1);
  EXPECT_TRUE(tool_button(kCmdTiles).pressed);
  EXPECT_FALSE(tool_button(kCmdSelectDraw).pressed);
  EXPECT_TRUE(tool_button(kCmdRandomTiles).pressed);
  EXPECT_TRUE(tool_button(kCmdAutoTransitions).pressed);
  EXPECT_EQ(editorFrame.viewBufferWidth * editorFrame.viewBufferHeight,
            static_cast<int32_t>(editorFrame.viewBuffer.size()));
}

TEST_F(FrameTest, SelectButtonIsPressedExactlyWhileTheToolsSelect) {
  toggle_select_mode();
  EXPECT_EQ(editorFrame.drawMode, 0);
  EXPECT_TRUE(tool_button(kCmdSelectDraw).pressed);
  toggle_select_mode();
  EXPECT_EQ(editorFrame.drawMode, 1);
  EXPECT_FALSE(tool_button(kCmdSelectDraw).pressed);
}

TEST_F(FrameTest, OptionButtonsFollowTheOptions) {
  // The two options get different values so that a mix-up of the buttons would show.
  randomTiles = 0;
  autoTransitions = 1;
  sync_option_buttons();
  EXPECT_FALSE(tool_button(kCmdRandomTiles).pressed);
  EXPECT_TRUE(tool_button(kCmdAutoTransitions).pressed);
}

TEST_F(FrameTest, AllAreasIsACommandNotAToggle) {
  toggle_shown_area(0x0004);
  EXPECT_EQ(editorFrame.shownAreas, 0x0004);
  // 0xFFFF sets all thirteen area bits instead of flipping them, so a second call leaves 0x1FFF. A
  // single bit does flip: 0x1FFF without 0x1000 is 0x0FFF. All four calls repaint, even the one
  // that changes nothing.
  toggle_shown_area(0xFFFF);
  EXPECT_EQ(editorFrame.shownAreas, 0x1FFF);
  toggle_shown_area(0xFFFF);
  EXPECT_EQ(editorFrame.shownAreas, 0x1FFF);
  toggle_shown_area(0x1000);
  EXPECT_EQ(editorFrame.shownAreas, 0x0FFF);
  EXPECT_EQ(view.mapRepaints, 4);
}

TEST_F(FrameTest, ViewLayersAndToolWindowsFlipTheirBits) {
  toggle_view_layer(0x08);
  toggle_view_layer(0x10);
  // The start value is 0xF0: flipping 0x08 turns that layer on and flipping 0x10 turns the other
  // off, giving 0xE8.
  EXPECT_EQ(editorFrame.viewLayers, 0xE8);
  toggle_tool_windows(kTilePaletteWindow);
  EXPECT_EQ(windowFlags, 13);
  toggle_tool_windows(kTilePaletteWindow);
  EXPECT_EQ(windowFlags, 15);
}

TEST_F(FrameTest, BrushListIndexGivesTheBrushSide) {
  // The side is the list index plus one, so index 9 gives 10. Indexes 10 and -1 lie outside the
  // list and leave the size alone.
  select_brush_size(9);
  EXPECT_EQ(editorFrame.brushSize, 10);
  select_brush_size(10);
  select_brush_size(-1);
  EXPECT_EQ(editorFrame.brushSize, 10);
}

}  // namespace
