// The visibility limit: which cells party 1 sees over heights, opaque terrain, forest and passages,
// from its deployment area and from its troops' cells, and the hex walk of one sight line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/editor_document.h"
#include "editor/reset.h"
#include "editor/visibility_limit.h"
#include "support/testsupport.h"

namespace {

class VisibilityLimit : public ::testing::Test {
 protected:
  gh2test::ResetState state_{reset_editor_state};
  EditorDocument& doc = editorDoc;

  VisibilityLimit() { doc.missionParameters.partySide[0] = 0x13; }  // area 1, side 3

  void size(int32_t w, int32_t h) {
    doc.mapWidth = w;
    doc.mapHeight = h;
    for (int r = 0; r < h; ++r)
      for (int c = 0; c < w; ++c) doc.cell(c, r) = emptyCell;
  }

  // The visible cells of row `row` as '1' and '0'.
  static std::string row_of(int32_t row) {
    std::string s;
    for (int32_t c = 0; c < visibilityLimitMap.width; ++c) s += visibilityLimitMap.at(c, row) ? '1' : '0';
    return s;
  }

  // One troop of `side` in slot 0.
  void troop_of_side(uint8_t side) {
    doc.editorTroopCount = 1;
    doc.editorTroops[0].side = side;
  }
};

// Each case is one row of nine cells; "a" marks a deployment area cell, "c" a cell covered by a
// figure of troop 0, "h<n>" a height, "t<n>" a terrain type; other cells are flat open ground.
TEST_F(VisibilityLimit, SightOverOneRowFollowsHeightsAndTerrain) {
  struct Cell {
    int col;
    const char* what;
    int value;
  };
  struct Case {
    const char* name;
    std::vector<Cell> cells;
    uint8_t partySide;
    uint8_t troopSide;
    const char* visible;
  };
  const Case cases[] = {
      {"area leer and no troops", {{0, "a", 0}}, 0x03, 3, "000000000"},
      {"flat ground", {{0, "a", 0}}, 0x13, 3, "111111111"},
      {"height 2 hides what is lower behind it", {{0, "a", 0}, {3, "h", 2}, {6, "h", 1}}, 0x13, 3, "111100000"},
      {"rising ground stays visible", {{0, "a", 0}, {3, "h", 2}, {4, "h", 3}, {5, "h", 4}}, 0x13, 3, "111111000"},
      {"terrain 24 ends the line after itself", {{0, "a", 0}, {3, "t", 24}}, 0x13, 3, "111100000"},
      {"terrain 18 as well", {{0, "a", 0}, {5, "t", 18}}, 0x13, 3, "111111000"},
      {"two forest cells seen through, the third ends it",
       {{0, "a", 0}, {2, "t", 6}, {3, "t", 6}, {4, "t", 6}},
       0x13,
       3,
       "111110000"},
      {"sight above height 10 ends the line", {{0, "a", 0}, {2, "h", 11}, {5, "h", 20}}, 0x13, 3, "111000000"},
      {"a passage is followed whatever its height",
       {{0, "a", 0}, {2, "t", 19}, {3, "t", 21}, {3, "h", 20}, {4, "t", 21}},
       0x13,
       3,
       "111110000"},
      {"a covered figure's cell of party 1's side is a viewpoint",
       {{4, "c", 0}, {3, "t", 24}, {5, "t", 24}},
       0x03,
       3,
       "000111000"},
      {"a troop of another side is none", {{4, "c", 0}, {3, "t", 24}, {5, "t", 24}}, 0x03, 4, "000000000"},
  };
  for (const Case& c : cases) {
    size(9, 1);
    doc.missionParameters.partySide[0] = c.partySide;
    troop_of_side(c.troopSide);
    for (const Cell& cell : c.cells) {
      EditorCell& e = doc.cell(cell.col, 0);
      const std::string what = cell.what;
      if (what == "a") e.areaMask = 1;
      if (what == "c") e.troopRef = kCoveredTroopBase - 0;
      if (what == "h") e.height = static_cast<int16_t>(cell.value);
      if (what == "t") e.terrainType = static_cast<uint8_t>(cell.value);
    }
    compute_visibility_limit();
    ASSERT_TRUE(visibilityLimitMap.present());
    EXPECT_EQ(row_of(0), c.visible) << c.name;
  }
}

TEST_F(VisibilityLimit, TheOverrideTerrainAndTheHeightsLowByteCount) {
  size(9, 1);
  doc.cell(0, 0).areaMask = 1;
  doc.cell(3, 0).terrainType = 24;
  doc.cell(3, 0).terrainOverride = 0;  // an object's footprint opens it
  doc.cell(5, 0).height = 0x01FE;      // low byte -2: a hollow, hidden; as 510 it would end the line
  compute_visibility_limit();
  EXPECT_EQ(row_of(0), "111110111");
}

TEST_F(VisibilityLimit, DiagonalLinesDeferTheirColumnStepOnTheStaggeredRows) {
  size(5, 5);
  struct Case {
    int x0, y0, x1, y1;
    std::vector<std::string> rows;
  };
  const Case cases[] = {
      {0, 0, 4, 4, {"00000", "01000", "01100", "00010", "00011"}},
      {4, 0, 0, 4, {"00000", "00011", "00100", "01100", "10000"}},
  };
  for (const Case& c : cases) {
    compute_visibility_limit();  // an empty map of the document's size
    cast_sight_line(c.x0, c.y0, 0, c.x1, c.y1, visibilityLimitMap);
    for (int r = 0; r < 5; ++r) EXPECT_EQ(row_of(r), c.rows[r]) << c.x0 << "," << c.y0 << " row " << r;
  }
}

TEST_F(VisibilityLimit, APassageEndsWhereTheCellBesideItOpensAnotherOne) {
  for (bool besideOpen : {false, true}) {
    size(3, 9);
    doc.cell(1, 2).terrainType = 19;
    for (int r = 3; r <= 5; ++r) doc.cell(1, r).terrainType = 21;
    if (besideOpen) doc.cell(0, 4).terrainType = 19;
    compute_visibility_limit();
    cast_sight_line(1, 0, 0, 1, 8, visibilityLimitMap);
    std::string column;
    for (int r = 0; r < 9; ++r) column += visibilityLimitMap.at(1, r) ? '1' : '0';
    EXPECT_EQ(column, besideOpen ? "011110000" : "011111000");
  }
}

TEST_F(VisibilityLimit, AMapMadeForAnotherSizeOrNoneCountsEveryCellVisible) {
  size(5, 5);
  doc.missionParameters.partySide[0] = 0x03;    // nothing to see from
  EXPECT_TRUE(cell_in_visibility_limit(2, 2));  // not computed yet
  compute_visibility_limit();
  EXPECT_FALSE(cell_in_visibility_limit(2, 2));
  size(5, 6);
  EXPECT_TRUE(cell_in_visibility_limit(2, 2));
  EXPECT_TRUE(cell_in_visibility_limit(4, 5));
  free_visibility_limit();
  size(5, 5);
  EXPECT_TRUE(cell_in_visibility_limit(2, 2));
}

}  // namespace
