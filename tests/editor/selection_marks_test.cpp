// The selection rectangle and the "Auswahl" commands on the mark layers.
#include <gtest/gtest.h>

#include "editor/cell_marks.h"
#include "editor/editor_frame_state.h"
#include "editor/editor_options.h"
#include "editor/selection_grow.h"
#include "editor/selection_marks.h"
#include "editor/tool_selection.h"
#include "selection_fixture.h"

namespace {

using Cells = std::vector<CellPos>;

// The corners are stored as given, unsorted, so a test can describe a drag in any direction. Equal
// corners stand for a click.
void rectangle(CellPos start, CellPos end) { selectionRectangle = SelectionRectangle{start, end, 1}; }

class SelectionMarksTest : public SelectionTest {};

TEST_F(SelectionMarksTest, AClickWithBrushThreeOnAnEvenRowTogglesASquareWithTheOddRowsShiftedRight) {
  editorFrame.brushSize = 3;
  rectangle({5, 4}, {5, 4});
  select_rectangle(kSelectTiles);
  // On the centre's even row 4 the square spans columns 4 to 6. The odd rows 3 and 5 are shifted
  // right by one and span 5 to 7.
  const Cells square{{5, 3}, {6, 3}, {7, 3}, {4, 4}, {5, 4}, {6, 4}, {5, 5}, {6, 5}, {7, 5}};
  EXPECT_EQ(marked(kMarkTile), square);

  // The same click again flips all nine cells back.
  select_rectangle(kSelectTiles);
  EXPECT_TRUE(marked(kMarkTile).empty());
}

TEST_F(SelectionMarksTest, TheBrushSquareStopsAtTheMapEdge) {
  editorFrame.brushSize = 3;
  rectangle({0, 0}, {0, 0});
  select_rectangle(kSelectTiles);
  // Row -1 and column -1 fall away: row 0 keeps columns 0 and 1 of -1 to 1, and the shifted row 1
  // keeps all of 0 to 2.
  EXPECT_EQ(marked(kMarkTile), (Cells{{0, 0}, {1, 0}, {0, 1}, {1, 1}, {2, 1}}));
}

TEST_F(SelectionMarksTest, ADraggedRectangleTogglesEachOfItsCellsInAnyCornerOrder) {
  select({{3, 2}});
  // The start lies below and to the right of the end. Of the four cells covered, (3, 2) was
  // already selected and is switched off, and the other three are switched on.
  rectangle({3, 3}, {2, 2});
  select_rectangle(kSelectTiles);
  EXPECT_EQ(marked(kMarkTile), (Cells{{2, 2}, {2, 3}, {3, 3}}));
}

TEST_F(SelectionMarksTest, WithWholeBigTilesADragSetsTheWholeTileAndAClickTogglesIt) {
  // Cell (30, 30) touches none of the others, so the tile's cells are found by their group id and
  // not by adjacency.
  group(7, {{10, 10}, {11, 10}, {10, 11}, {30, 30}});
  const Cells tile{{10, 10}, {11, 10}, {10, 11}, {30, 30}};
  struct Case {
    int32_t wholeBigTiles;
    Cells afterDrag;
  };
  // With whole tiles on, the drag sets all four cells, although one was already selected and two
  // lie outside the rectangle. With the option off, each covered cell is toggled by itself: (11,
  // 10) goes off and only (10, 10) remains.
  for (const Case& c : {Case{1, tile}, Case{0, Cells{{10, 10}}}}) {
    clear_cell_marks();
    wholeBigTiles = c.wholeBigTiles;
    select({{11, 10}});
    rectangle({10, 10}, {11, 10});  // covers two cells of the tile, one of them selected
    select_rectangle(kSelectTiles);
    EXPECT_EQ(marked(kMarkTile), c.afterDrag) << c.wholeBigTiles;
  }

  wholeBigTiles = 1;
  clear_cell_marks();
  // One cell is a click, which toggles the tile as a unit: the first call selects all four cells
  // and the second clears them.
  rectangle({10, 11}, {10, 11});
  select_rectangle(kSelectTiles);
  EXPECT_EQ(marked(kMarkTile), tile);
  select_rectangle(kSelectTiles);
  EXPECT_TRUE(marked(kMarkTile).empty());
}

// A unit mark belongs on the anchor. The figure in (5, 5) holds kCoveredTroopBase - 3, which leads
// to the cell with troopRef 3 at (20, 20), so that cell is marked although it lies outside the
// rectangle.
TEST_F(SelectionMarksTest, ObjectAndUnitRectanglesMarkOnlyWhatStandsThere) {
  cell(4, 4).objectCount = 1;
  cell(20, 20).troopRef = 3;                      // anchor outside the rectangle
  cell(5, 5).troopRef = kCoveredTroopBase - 3;    // a further figure of troop 3 inside it
  cell(6, 5).troopRef = 1;                        // an anchor inside it
  cell(40, 40).troopRef = kCoveredTroopBase - 1;  // troop 1's figure stays unmarked
  rectangle({3, 3}, {6, 6});
  select_rectangle(kSelectObjects);
  select_rectangle(kSelectUnits);
  EXPECT_EQ(marked(kMarkObject), (Cells{{4, 4}}));
  EXPECT_EQ(marked(kMarkUnit), (Cells{{6, 5}, {20, 20}}));
  EXPECT_TRUE(marked(kMarkTile).empty());
}

TEST_F(SelectionMarksTest, ThePreviewShowsOnlyTheCurrentRectangle) {
  // A redraw flag from an earlier preview, which the new one has to clear. The array is indexed by
  // row and then column, so cells (1, 1) and (2, 1) are [1][1] and [1][2].
  cellRedraw[50][50] = 1;
  rectangle({1, 1}, {2, 1});
  select_rectangle(kSelectPreview);
  EXPECT_EQ(cellRedraw[50][50], 0);
  EXPECT_EQ(cellRedraw[1][1] + cellRedraw[1][2], 2);
  EXPECT_TRUE(marked(0xFF).empty());
}

TEST_F(SelectionMarksTest, SelectAllAndClearActOnTheMarkOfTheEditModeAndEndInSelectMode) {
  // A bit of 0 means that the mode has no mark of its own: selecting all then marks nothing and
  // clearing removes nothing.
  const struct {
    int32_t mode;
    uint8_t bit;
  } cases[] = {{kEditTiles, kMarkTile},       {kEditObjects, kMarkObject},  {kEditUnits, kMarkUnit},
               {kEditUserLibrary, kMarkTile}, {kEditCopyBuffer, kMarkTile}, {kEditTransitions, 0}};
  const size_t cells = 100 * 100;
  for (const auto& c : cases) {
    clear_cell_marks();
    editorFrame.editMode = c.mode;
    select_all();
    for (uint8_t bit : {kMarkTile, kMarkObject, kMarkUnit})
      EXPECT_EQ(marked(bit).size(), bit == c.bit ? cells : 0) << c.mode;
    // The value 7 sets all three kinds of mark on each cell, so the check can see that clearing
    // removes one kind and spares the other two.
    for (auto& line : cellMarks)
      for (uint8_t& m : line) m = 7;
    clear_selection();
    for (uint8_t bit : {kMarkTile, kMarkObject, kMarkUnit})
      EXPECT_EQ(marked(bit).size(), bit == c.bit ? 0 : cells) << c.mode;
  }
  // Six modes with two commands each make 12. The mode without a mark counts too, since its
  // commands still enter select mode and repaint.
  EXPECT_EQ(calls().selectMode, 12);
  EXPECT_EQ(calls().repaints, 12);
}

TEST_F(SelectionMarksTest, InvertFlipsTheTileSelectionInEveryMode) {
  editorFrame.editMode = kEditObjects;
  select({{1, 1}});
  cellMarks[2][2] = kMarkObject;
  invert_selection();
  // Every cell but (1, 1) ends up selected. The object mark on (2, 2) survives because only the
  // tile bit is flipped, even in object mode.
  EXPECT_EQ(marked(kMarkTile).size(), 100u * 100u - 1);
  EXPECT_EQ(cellMarks[1][1], 0);
  EXPECT_EQ(cellMarks[2][2], kMarkObject | kMarkTile);
  EXPECT_EQ(calls().selectMode, 1);
}

TEST_F(SelectionMarksTest, ClearingOneKindLeavesTheOthers) {
  for (int kind = 0; kind < 3; ++kind) {
    cellMarks[3][3] = 7;
    clear_cell_marks(kind);
    // Kind k stands for bit 1 << k, so the remaining marks are 6, 5 and 3. This call leaves
    // repainting to its caller.
    EXPECT_EQ(cellMarks[3][3], 7 & ~(1 << kind)) << kind;
  }
  EXPECT_EQ(calls().repaints, 0);
}

TEST_F(SelectionMarksTest, TheBorderIsTheRingOfUnselectedCellsAroundTheSelection) {
  struct Case {
    Cells selection;
    Cells border;
  };
  const Case cases[] = {
      {{{5, 4}}, {{5, 3}, {6, 3}, {4, 4}, {6, 4}, {5, 5}, {6, 5}}},  // even row: neighbours above at c, c + 1
      {{{5, 5}}, {{4, 4}, {5, 4}, {4, 5}, {6, 5}, {4, 6}, {5, 6}}},  // odd row: c - 1, c
      {{{0, 0}}, {{1, 0}, {0, 1}, {1, 1}}},                          // only the neighbours on the map
      {{{5, 4}, {6, 4}}, {{5, 3}, {6, 3}, {7, 3}, {4, 4}, {7, 4}, {5, 5}, {6, 5}, {7, 5}}},
  };
  for (const Case& c : cases) {
    clear_cell_marks();
    select(c.selection);
    // The border replaces the selection, so the cells selected before are absent from the result.
    // A neighbour shared by two selected cells, such as (6, 3) in the last case, appears once.
    select_border();
    EXPECT_EQ(marked(kMarkTile), c.border);
  }
  EXPECT_EQ(calls().selectMode, 4);
}

TEST_F(SelectionMarksTest, AreasFollowTheSelection) {
  // Area n has bit n - 1 for n from 1 to 13. Numbers outside that range give an empty mask.
  EXPECT_EQ(area_mask_bit(1), 0x0001);
  EXPECT_EQ(area_mask_bit(13), 0x1000);
  EXPECT_EQ(area_mask_bit(0) | area_mask_bit(14), 0);

  cell(1, 1).areaMask = 0x0005;
  cell(2, 1).areaMask = 0x0001;
  select({{2, 1}, {3, 1}});
  // Adding ORs the bit into selected cells alone: 0x0001 becomes 0x0005, 0 becomes 0x0004, and the
  // unselected (1, 1) stays as it was.
  add_area(area_mask_bit(3));
  EXPECT_EQ(cell(1, 1).areaMask, 0x0005);
  EXPECT_EQ(cell(2, 1).areaMask, 0x0005);
  EXPECT_EQ(cell(3, 1).areaMask, 0x0004);

  // Setting makes the area match the selection: selected cells gain the bit and all others lose
  // it, so (1, 1) drops from 0x0005 to 0x0004. Bits of other areas stay.
  set_area(area_mask_bit(1));
  EXPECT_EQ(cell(1, 1).areaMask, 0x0004);
  EXPECT_EQ(cell(2, 1).areaMask, 0x0005);
  EXPECT_EQ(cell(3, 1).areaMask, 0x0005);
  EXPECT_EQ(calls().repaints, 2);
}

// Kept at namespace scope because the lambdas in the case table convert to plain function pointers
// and therefore cannot capture locals.
int16_t setMemberA, setMemberB;  // two tiles of one random-fill set

class SelectionGrowTest : public SelectionTest {
 protected:
  // A uniform height gives the tests a background against which a few cells stand out.
  SelectionGrowTest() {
    for (int32_t r = 0; r < 100; ++r)
      for (int32_t c = 0; c < 100; ++c) cell(c, r).height = 4;
  }
};

TEST_F(SelectionGrowTest, ACellWithoutEqualNeighboursAddsNothing) {
  cell(5, 5).height = 3;
  select({{5, 5}});
  grow_equal_height();
  EXPECT_EQ(marked(kMarkTile), (Cells{{5, 5}}));
  EXPECT_EQ(calls().selectMode, 1);
}

TEST_F(SelectionGrowTest, GrowthFollowsConnectedCellsOnlyAndStartsFromEverySelectedCell) {
  // Two runs of height 7 along row 5, apart; a third run of 7 touches neither.
  for (int32_t c : {2, 3, 4, 10, 11, 20}) cell(c, 5).height = 7;
  cell(0, 0).height = 9;
  // Each seed grows through its own run: columns 2 to 4 and 10 to 11. Column 20 has the same
  // height but no link to a seed, and (0, 0) has no equal neighbour and remains alone.
  select({{3, 5}, {11, 5}, {0, 0}});
  grow_equal_height();
  EXPECT_EQ(marked(kMarkTile), (Cells{{0, 0}, {2, 5}, {3, 5}, {4, 5}, {10, 5}, {11, 5}}));
}

TEST_F(SelectionGrowTest, EachPropertyComparesItsOwnValue) {
  // The seed (50, 50) and its right neighbour share the value; every other cell differs.
  struct Case {
    const char* name;
    void (*grow)();
    void (*seed)(EditorCell&);
    void (*neighbour)(EditorCell&);
  };
  // In the terrain case the seed has the value in terrainType and the neighbour in
  // terrainOverride, so the comparison must use the type in force. The set case uses two different
  // tiles, which a comparison by tile would keep apart.
  const Case cases[] = {
      {"height", grow_equal_height, [](EditorCell& c) { c.height = 9; }, [](EditorCell& c) { c.height = 9; }},
      {"terrain", grow_equal_type, [](EditorCell& c) { c.terrainType = 3; },
       [](EditorCell& c) { c.terrainOverride = 3; }},
      {"tile", grow_equal_tile, [](EditorCell& c) { c.tile = setMemberA; }, [](EditorCell& c) { c.tile = setMemberA; }},
      {"set", grow_equal_set, [](EditorCell& c) { c.tile = setMemberA; }, [](EditorCell& c) { c.tile = setMemberB; }},
  };
  // Both tiles get identical type values but are separate elements. They must exist before the
  // loop, because the lambdas read these variables when they are called.
  setMemberA = static_cast<int16_t>(add_tile_of(TileType{0, 0, 0, 0, 2, 10}));
  setMemberB = static_cast<int16_t>(add_tile_of(TileType{0, 0, 0, 0, 2, 10}));
  for (const Case& c : cases) {
    // The previous case left its values in the same two cells, and the fixture's heights are still
    // there. Both must go, or another property could decide the result.
    for (int32_t r = 0; r < 100; ++r)
      for (int32_t col = 0; col < 100; ++col) cell(col, r) = emptyCell;
    clear_cell_marks();
    c.seed(cell(50, 50));
    c.neighbour(cell(51, 50));
    select({{50, 50}});
    c.grow();
    EXPECT_EQ(marked(kMarkTile), (Cells{{50, 50}, {51, 50}})) << c.name;
  }
}

}  // namespace
