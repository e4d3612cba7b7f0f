// "Einzelne Kacheleigenschaften ändern": the marked cells' height, terrain type and flammability.
#include "editor/dialog_marked_cells.h"

#include <gtest/gtest.h>

#include <vector>

#include "editor/cell_marks.h"
#include "editor/editor_document.h"
#include "editor/editor_frame_state.h"
#include "selection_fixture.h"

namespace {

// (10, 10) with a terrain override 20, (11, 10) without (type 3); both marked; (12, 10) unmarked.
class MarkedCellsTest : public SelectionTest {
 protected:
  // All three cells start alike, so any later difference comes from the override, the marks or the
  // edit under test.
  MarkedCellsTest() {
    for (int c = 10; c <= 12; ++c) {
      cell(c, 10).height = 5;
      cell(c, 10).terrainType = 3;
      cell(c, 10).flammability = 1;
    }
    cell(10, 10).terrainOverride = 20;
    select({{10, 10}, {11, 10}});
    // The edits act only in this draw mode; the end of the first test switches to 1 and expects
    // them to do nothing.
    editorFrame.drawMode = 0;
  }
  std::vector<int> heights() const { return {cell_at(10).height, cell_at(11).height, cell_at(12).height}; }
  static const EditorCell& cell_at(int c) { return editorDoc.cell(c, 10); }
};

TEST_F(MarkedCellsTest, SettingChangesOnlyTheMarkedCellsWhileTheToolsSelect) {
  set_marked_cells(CellProperty::Height, 7);
  EXPECT_EQ(heights(), (std::vector<int>{7, 7, 5}));
  // Raising adds a signed amount to each marked cell's own height: 7 - 3 = 4.
  raise_marked_cells(-3);
  EXPECT_EQ(heights(), (std::vector<int>{4, 4, 5}));

  // Where a cell has an override the new type replaces the override and the type beneath stays 3;
  // a cell without one gets the new type in terrainType itself.
  set_marked_cells(CellProperty::TerrainType, 8);
  EXPECT_EQ(cell_at(10).terrainOverride, 8);
  EXPECT_EQ(cell_at(10).terrainType, 3);
  EXPECT_EQ(cell_at(11).terrainType, 8);
  EXPECT_EQ(cell_at(12).terrainType, 3);

  set_marked_cells(CellProperty::Flammability, 3);
  set_marked_cells(CellProperty::Flammability, 4);  // not in the list
  EXPECT_EQ(cell_at(10).flammability, 3);
  EXPECT_EQ(cell_at(12).flammability, 1);

  editorFrame.drawMode = 1;
  set_marked_cells(CellProperty::Height, 9);
  raise_marked_cells(9);
  EXPECT_EQ(heights(), (std::vector<int>{4, 4, 5}));
}

TEST_F(MarkedCellsTest, SelectingMarksExactlyTheCellsWithTheValue) {
  struct Case {
    CellProperty property;
    int32_t value;
    std::vector<CellPos> marked;
  };
  cell(12, 10).height = 6;
  cell(11, 10).flammability = 2;
  // The cases run on one set of marks, starting with the fixture's selection, so each expected
  // list also shows that the previous marks were cleared. A height that no cell has, 1234, leaves
  // nothing marked.
  const Case cases[] = {
      {CellProperty::Height, 6, {{12, 10}}},
      {CellProperty::TerrainType, 20, {{10, 10}}},  // the effective type
      {CellProperty::Flammability, 2, {{11, 10}}},
      {CellProperty::Height, 1234, {}},
  };
  for (const Case& k : cases) {
    select_cells_with(k.property, k.value);
    EXPECT_EQ(marked(kMarkTile), k.marked) << k.value;
  }
}

}  // namespace
