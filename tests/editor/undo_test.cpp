// The undo store: steps of cell snapshots, the overflow of a step, undoing newest first, strokes of
// the tile brush undone step by step back to the document before each, and the steps being dropped
// when the document is replaced.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "editing_tools_fixture.h"
#include "editor/editor_document.h"
#include "editor/editor_frame_state.h"
#include "editor/hex_grid.h"
#include "editor/map_file.h"
#include "editor/minimap.h"
#include "editor/reset.h"
#include "editor/tile_tools.h"
#include "editor/tile_types.h"
#include "editor/undo.h"
#include "editor_folder_fixture.h"
#include "platform/testing/dialog_recorder.h"
#include "support/testsupport.h"

namespace {

class UndoTest : public ::testing::Test {
 protected:
  UndoTest() {
    plat::dialog_record(true);
    plat::dialog_clear();
  }
  ~UndoTest() override { plat::dialog_record(false); }

  // Saves cell i of the map (row by row) and changes its height to `height`.
  static void change(int i, int height) {
    const int32_t col = i % editorDoc.mapWidth, row = i / editorDoc.mapWidth;
    save_cell_for_undo(col, row);
    editorDoc.cell(col, row).height = static_cast<int16_t>(height);
  }
  static int height(int i) { return editorDoc.cell(i % editorDoc.mapWidth, i / editorDoc.mapWidth).height; }

  gh2test::ResetState state{reset_editor_state};
};

TEST_F(UndoTest, AStepOf999CellsIsUndoneWholeAndRecolouredOnTheMinimap) {
  terrainColours[0] = 0x112233;
  terrainColours[4] = 0x445566;
  ASSERT_TRUE(create_minimap_picture());
  set_minimap_mode(kMinimapType);
  begin_undo_step();
  for (int i = 0; i < 999; ++i) {
    change(i, 5);
    editorDoc.cell(i % 100, i / 100).terrainType = 4;
    update_minimap_cell(i % 100, i / 100);
  }
  ASSERT_EQ(minimap_pixel(98, 9), 0x445566u);

  undo_last_step();
  for (int i = 0; i < 999; ++i) ASSERT_EQ(height(i), 0) << i;
  EXPECT_EQ(minimap_pixel(98, 9), 0x112233u);
  EXPECT_TRUE(plat::dialog_message_boxes().empty());
}

TEST_F(UndoTest, The1000thCellOverflowsTheStepOnceAndUndoRestoresNothingOfIt) {
  begin_undo_step();
  for (int i = 0; i < 1005; ++i) change(i, 5);
  const auto boxes = plat::dialog_message_boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Undo Overflow");
  EXPECT_EQ(boxes[0].caption, "GrimEd");
  EXPECT_EQ(undoCounts[0], 0);

  undo_last_step();
  for (int i = 0; i < 1005; ++i) ASSERT_EQ(height(i), 5) << i;

  // The next step saves again.
  begin_undo_step();
  change(0, 9);
  undo_last_step();
  EXPECT_EQ(height(0), 5);
}

TEST_F(UndoTest, OnlyTheFirstSnapshotOfACellInAStepCounts) {
  begin_undo_step();
  change(7, 1);
  change(7, 2);
  change(7, 3);
  EXPECT_EQ(undoCounts[0], 1);
  undo_last_step();
  EXPECT_EQ(height(7), 0);
}

TEST_F(UndoTest, FiveStepsAreUndoneNewestFirstAndFurtherUndosChangeNothing) {
  // Six steps set the cell to 1 .. 6; the first is lost when the sixth opens.
  for (int step = 1; step <= 6; ++step) {
    begin_undo_step();
    change(0, step);
  }
  for (int expected : {5, 4, 3, 2, 1, 1, 1}) {
    undo_last_step();
    EXPECT_EQ(height(0), expected);
  }
}

TEST_F(UndoTest, UndoDoesNothingWhileUnitsArePlaced) {
  begin_undo_step();
  change(3, 8);
  editorFrame.editMode = kEditUnits;
  undo_last_step();
  EXPECT_EQ(height(3), 8);
  editorFrame.editMode = kEditObjects;
  undo_last_step();
  EXPECT_EQ(height(3), 0);
}

TEST_F(UndoTest, CellsOutsideTheMapAreNotSaved) {
  editorDoc.mapWidth = editorDoc.mapHeight = 10;
  begin_undo_step();
  for (CellPos c : {CellPos{10, 0}, CellPos{0, 10}, CellPos{-1, 0}, CellPos{0, -1}, CellPos{499, 499}})
    save_cell_for_undo(c.col, c.row);
  EXPECT_EQ(undoCounts[0], 0);
}

TEST_F(UndoTest, ANewDocumentDropsEveryStep) {
  begin_undo_step();
  change(303, 8);
  editorDoc.reset_new();
  editorDoc.cell(3, 3).height = 9;
  undo_last_step();
  EXPECT_EQ(height(303), 9);
}

class UndoStrokeTest : public EditingToolTest {
 protected:
  // The document's cells, row by row.
  static std::vector<EditorCell> cells() {
    std::vector<EditorCell> out;
    for (int32_t row = 0; row < editorDoc.mapHeight; ++row)
      for (int32_t col = 0; col < editorDoc.mapWidth; ++col) out.push_back(editorDoc.cell(col, row));
    return out;
  }
  static bool same(const std::vector<EditorCell>& a, const std::vector<EditorCell>& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(EditorCell)) == 0;
  }
};

TEST_F(UndoStrokeTest, AThousandBrushDabsInFiveStrokesAreUndoneStrokeByStrokeBackToTheOriginal) {
  // Five strokes (the steps the store keeps) of 200 dabs each, of brushes 1 to 5 wide and five
  // tiles of their own terrain, wandering over one corner of the map so that each stroke paints
  // over cells of the last ones and over its own.
  int32_t tiles[kUndoSteps];
  for (int s = 0; s < kUndoSteps; ++s) tiles[s] = add_tile_of({static_cast<uint8_t>(s + 1), 0, 0, 0, 0, 0});
  std::vector<std::vector<EditorCell>> before;
  for (int s = 0; s < kUndoSteps; ++s) {
    before.push_back(cells());
    editorFrame.currentTileElement = tiles[s];
    editorFrame.brushSize = s + 1;
    const auto [x, y] = pixel_in(s, s);
    tile_tool_down(s, s, x, y);
    for (int dab = 1; dab < 200; ++dab) {
      const int32_t col = (dab * 7 + s * 3) % 24, row = (dab * 11 + s * 5) % 24;
      const auto [dx, dy] = pixel_in(col, row);
      paint_with_brush(col, row, dx, dy);
    }
    ASSERT_GT(undoCounts[0], 0) << "stroke " << s;
    ASSERT_FALSE(same(cells(), before.back())) << "stroke " << s;
  }
  EXPECT_TRUE(messages().empty());  // no step overflowed
  for (int s = kUndoSteps - 1; s >= 0; --s) {
    undo_last_step();
    EXPECT_TRUE(same(cells(), before[static_cast<size_t>(s)])) << "after undoing stroke " << s;
  }
  // Nothing older is kept: a further undo changes nothing.
  undo_last_step();
  EXPECT_TRUE(same(cells(), before[0]));
}

class UndoOpenTest : public EditorFolderTest {};

TEST_F(UndoOpenTest, AnOpenedDocumentDropsEveryStep) {
  ASSERT_TRUE(save_map_file("a.map"));
  begin_undo_step();
  save_cell_for_undo(3, 3);
  editorDoc.cell(3, 3).height = 8;
  ASSERT_TRUE(load_map_file("a.map"));
  editorDoc.cell(3, 3).height = 9;
  undo_last_step();
  EXPECT_EQ(editorDoc.cell(3, 3).height, 9);
}

}  // namespace
