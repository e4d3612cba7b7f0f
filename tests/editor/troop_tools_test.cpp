// The unit tool: where the palette's troop may stand, the copy it places, and the document's limits.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "editing_tools_fixture.h"
#include "editor/editor_frame_state.h"
#include "editor/tile_types.h"
#include "editor/troop_tools.h"
#include "editor/undo.h"
#include "editor/unit_library.h"

namespace {

// Places a small palette troop into the global editor document and checks what the unit tool
// leaves there. The fixture fills the template in editorFrame, place() hands a cell to the tool,
// and the tests then read the cells, troop and figure records and undo counters. Because the
// document, terrain table and palette are globals, the table-driven tests restore the cells and
// counters a case depends on before each pass.
constexpr uint8_t kUnwalkable = 11;

class TroopToolTest : public EditingToolTest {
 protected:
  TroopToolTest() {
    unitTypeCount = 3;
    palette({{0, 0}, {1, 1}});
  }
  // The palette's troop of unit type 2 with figures at these offsets, stored in reverse order
  // so that the figure list, not the record order, decides.
  static void palette(const std::vector<std::pair<int, int>>& offsets) {
    Troop& t = editorFrame.troopTemplate;
    t = Troop{};
    std::strcpy(t.name, "Speertr\344ger");
    t.figureCount = static_cast<uint8_t>(offsets.size());
    t.formation = 4;
    t.facing = 2;
    for (size_t i = 0; i < offsets.size(); ++i) {
      // With the default two offsets, figure 0 lands in record 1 and figure 1 in record 0, so
      // figureList is {1, 0}. The hp values 10 and 11 follow list order, so a copy made in record
      // order would show 11 first.
      const size_t slot = offsets.size() - 1 - i;
      t.figureList[i] = static_cast<uint16_t>(slot);
      Figure& f = editorFrame.troopTemplateFigures[slot];
      f = Figure{};
      f.col = static_cast<int16_t>(offsets[i].first);
      f.row = static_cast<int16_t>(offsets[i].second);
      f.hp = static_cast<int16_t>(10 + i);
    }
    editorFrame.troopTemplateType = 2;
  }
  static void place(CellPos c) { ::place_troop(c.col, c.row, 0, 0); }
};

TEST_F(TroopToolTest, AFigureOneRowDownFromAnOddAnchorRowStaysInTheAnchorColumn) {
  struct Case {
    CellPos anchor, covered;
  };
  // The offset is (1, 1) both times. From odd row 5 the column is 5 + 1 - 1 = 5, from even row 4
  // it is 4's unshifted 5 + 1 = 6. The two troops share no cell, so both fit.
  for (Case c : {Case{{5, 5}, {5, 6}}, {{5, 4}, {6, 5}}}) {
    place(c.anchor);
    const int16_t slot = static_cast<int16_t>(editorDoc.editorTroopCount - 1);
    EXPECT_EQ(cell(c.anchor.col, c.anchor.row).troopRef, slot);
    EXPECT_EQ(cell(c.covered.col, c.covered.row).troopRef, kCoveredTroopBase - slot);
  }
  EXPECT_EQ(editorDoc.editorTroopCount, 2);
}

TEST_F(TroopToolTest, ThePlacedTroopIsACopyWithFiguresInNewSlotsAndAnUndoStepWithoutCells) {
  // Starting at 3 keeps the new slots 3 and 4 apart from the template's records 0 and 1, so a
  // figure list copied without renumbering would fail below.
  editorDoc.editorFigureCount = 3;
  // Leaves an older step with one saved cell, so the counts below can tell a new empty step from
  // this one.
  begin_undo_step();
  save_cell_for_undo(0, 0);
  place({5, 5});

  const Troop& troop = editorDoc.editorTroops[0];
  EXPECT_STREQ(troop.name, "Speertr\344ger");
  EXPECT_EQ(editorDoc.troopUnitTypes[0], 2);
  EXPECT_EQ(troop.figureList[0], 3);
  EXPECT_EQ(troop.figureList[1], 4);
  EXPECT_EQ(editorDoc.editorFigures[3].hp, 10);
  EXPECT_EQ(editorDoc.editorFigures[4].hp, 11);
  EXPECT_EQ(editorDoc.editorFigures[4].col, 1);
  EXPECT_EQ(editorDoc.editorFigureCount, 5);
  // Formation sits in the upper 16 bits and facing in the lower: 4 and 2 give 0x00040002.
  EXPECT_EQ(cell(5, 5).troopPlacement, (4u << 16) | 2u);
  // The newest step is at index 0 and holds no cells; the step with the saved cell has moved to
  // index 1.
  EXPECT_EQ(undoCounts[0], 0);
  EXPECT_EQ(undoCounts[1], 1);
}

TEST_F(TroopToolTest, EveryFigureNeedsAFreeWalkableCellInsideTheMap) {
  terrainWalkable[kUnwalkable] = 0;
  struct Case {
    const char* what;
    CellPos anchor;
    // A plain function pointer, so the lambdas cannot capture the fixture and reach the cells
    // through editorDoc instead.
    void (*prepare)();
    int expected;
  };
  // From (5, 5) the second figure falls on (5, 6), the cell most cases alter. From (99, 6) it
  // would need column 100, and from (5, 99) row 100.
  const Case cases[] = {
      {"free", {5, 5}, [] {}, 1},
      {"beyond the right edge", {99, 6}, [] {}, 0},
      {"beyond the bottom edge", {5, 99}, [] {}, 0},
      {"on a figure of another troop", {5, 5}, [] { editorDoc.cell(5, 6).troopRef = -10; }, 0},
      {"on another anchor", {5, 5}, [] { editorDoc.cell(5, 5).troopRef = 0; }, 0},
      {"unwalkable terrain", {5, 5}, [] { editorDoc.cell(5, 6).terrainType = kUnwalkable; }, 0},
      {"unwalkable override", {5, 5}, [] { editorDoc.cell(5, 6).terrainOverride = kUnwalkable; }, 0},
      {"walkable override on unwalkable terrain",
       {5, 5},
       [] {
         editorDoc.cell(5, 6).terrainType = kUnwalkable;
         // The override decides over the terrain type beneath it, in both directions.
         editorDoc.cell(5, 6).terrainOverride = 1;
       },
       1},
      {"terrain beyond the table", {5, 5}, [] { editorDoc.cell(5, 6).terrainType = 200; }, 0},
  };
  for (const Case& c : cases) {
    // A troop placed by an earlier case would block its cells, and changed terrain would carry
    // over, so the area is blanked each time.
    for (int r = 0; r < 100; ++r)
      for (int col = 0; col < 100; ++col) cell(col, r) = emptyCell;
    editorDoc.editorTroopCount = 0;
    c.prepare();
    // The check and the placement must agree: a refused cell also leaves the troop count at 0.
    EXPECT_EQ(can_place_troop(c.anchor.col, c.anchor.row), c.expected) << c.what;
    place(c.anchor);
    EXPECT_EQ(editorDoc.editorTroopCount, c.expected) << c.what;
  }
}

TEST_F(TroopToolTest, NothingIsPlacedBeyondTheDocumentsLimitsOrWithoutAUnitType) {
  struct Case {
    const char* what;
    int32_t troops, figures, unitType, paletteFigures;
    bool placed;
  };
  // The last troop that fits brings the count from 498 to 499. Figures may reach 1997 + 2 = 1999,
  // but 1998 + 2 = 2000 is refused. With unitTypeCount at 3, valid types are 0 to 2.
  const Case cases[] = {
      {"room for both", 498, 1997, 2, 2, true},        {"499 troops", 499, 0, 2, 2, false},
      {"one figure too many", 498, 1998, 2, 2, false}, {"no unit type chosen", 0, 0, -1, 2, false},
      {"a unit type not loaded", 0, 0, 3, 2, false},   {"a troop without figures", 0, 0, 2, 0, false},
  };
  for (const Case& c : cases) {
    cell(5, 5) = emptyCell;
    cell(5, 6) = emptyCell;
    palette(c.paletteFigures == 2 ? std::vector<std::pair<int, int>>{{0, 0}, {1, 1}}
                                  : std::vector<std::pair<int, int>>{});
    editorFrame.troopTemplateType = c.unitType;
    editorDoc.editorTroopCount = c.troops;
    editorDoc.editorFigureCount = c.figures;
    place({5, 5});
    EXPECT_EQ(editorDoc.editorTroopCount, c.troops + (c.placed ? 1 : 0)) << c.what;
    // A new troop takes the old count as its slot, so the first case leaves 498 on the anchor.
    EXPECT_EQ(cell(5, 5).troopRef, c.placed ? c.troops : kNoTroop) << c.what;
  }
}

}  // namespace
