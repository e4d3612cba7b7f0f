/*
 * Checks when the straight line between two cells is open for seeing and for firing. Each test
 * draws a small map as text, places troops on it and asks line_of_sight and line_of_fire with the
 * start cell, the looking troop, the target cell and the target troop. Terrain, figures standing
 * between, structures and the map's edge are varied separately, since the two functions judge
 * figures by different rules.
 */
#include "battle/troops/line_of_fire.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "targeting_fixture.h"

namespace {

using LineOfFireTest = TargetingTest;

// One row from column 0 to column 6 between a troop at the left end and one at the right end;
// `heights` are the heights of figures of a third troop standing in the columns between (at most
// three a cell, by column).
struct LineCase {
  const char* what;
  std::string row;
  std::vector<std::vector<int>> inTheWay;  // per column 1..5
  bool sight, fire;
};

TEST_F(LineOfFireTest, SightIsBlockedByTallOrManyFiguresFireOnlyByHeights) {
  // Fire can pass where sight fails: five small figures between hills stop sight and not fire,
  // while one figure of height 3 on open ground does the opposite.
  const LineCase cases[] = {
      {"open ground", ".......", {}, true, true},
      {"a hill between", "...3...", {}, false, false},
      {"a blocking cell", "...S...", {}, false, false},
      {"a figure of height 3", ".......", {{}, {}, {3}}, true, false},
      {"a figure taller than 3 seen over from hills", "5.....5", {{}, {}, {4}}, false, true},
      {"four small figures", "5.....5", {{}, {0, 0}, {0, 0}}, true, true},
      {"five small figures", "5.....5", {{}, {0, 0, 0}, {0, 0}}, false, true},
      {"a tall figure first in its cell", ".......", {{}, {}, {3, 0}}, true, true},
      {"the cell's last figure counts for fire", ".......", {{}, {}, {0, 3}}, true, false},
  };
  for (const LineCase& c : cases) {
    load_seen_map({std::string(7, '.'), c.row, std::string(7, '.')});
    // Figures of the previous case have to go, or they would still stand in the way.
    reset_troop_tables();
    army(1, {{0, 1}}, 1, true);
    army(2, {{6, 1}}, 2, false);
    int next = 10;
    // Entry 0 means column 1, so {{}, {}, {3}} puts one figure of height 3 in column 3, midway.
    for (size_t col = 0; col < c.inTheWay.size(); ++col)
      for (int height : c.inTheWay[col]) {
        // Figure 10 goes into troop 13, figure 11 into 14 and so on, so none counts as the
        // looker's own or as the target's.
        army(3 + next, {{static_cast<int>(col) + 1, 1}}, next, false);
        figures[next++]->height = static_cast<uint8_t>(height);
      }
    EXPECT_EQ(line_of_sight(0, 1, 1, 6, 1, 2), c.sight) << c.what;
    EXPECT_EQ(line_of_fire(0, 1, 1, 6, 1, 2), c.fire) << c.what;
  }
}

TEST_F(LineOfFireTest, ReachingAFigureOfTheTargetEndsTheWalk) {
  // A hill stands behind the target's front figure: the line ends on the front figure.
  load_seen_map({"......", "....5.", "......"});
  army(1, {{0, 1}}, 1, true);
  army(2, {{3, 1}, {5, 1}}, 2, false);
  EXPECT_TRUE(line_of_sight(0, 1, 1, 5, 1, 2));
  EXPECT_TRUE(line_of_fire(0, 1, 1, 5, 1, 2));
  // Same cells, but the figure in column 3 is no longer the target's, so the walk goes on to the
  // hill in column 4.
  EXPECT_FALSE(line_of_sight(0, 1, 1, 5, 1, 3)) << "for another troop the hill blocks";
}

TEST_F(LineOfFireTest, OwnFiguresNeverBlock) {
  load_seen_map({".....", ".....", "....."});
  // Six figures of height 9 stand between the ends, beyond both the height and the number that
  // block when they belong to others.
  army(1, {{0, 1}, {1, 1}, {1, 1}, {1, 1}, {2, 1}, {2, 1}, {2, 1}}, 1, true);
  for (int f = 1; f <= 7; ++f) figures[f]->height = 9;
  army(2, {{4, 1}}, 20, false);
  EXPECT_TRUE(line_of_sight(0, 1, 1, 4, 1, 2));
  EXPECT_TRUE(line_of_fire(0, 1, 1, 4, 1, 2));
}

TEST_F(LineOfFireTest, StructureCoverCountsUntilDestroyed) {
  load_seen_map({"......", "......", "......"});
  army(1, {{0, 1}}, 1, true);
  army(2, {{5, 1}}, 2, false);
  std::vector<Complex> complexList(1);
  complexList[0].cover = 40;  // above the line's 34
  complexes = complexList.data();
  complexCount = 1;
  // Reference 0 names the first structure, so cells without one need kComplexNone.
  for (int i = 0; i < mapCellCount; ++i) cellAreas[i].complexRef = kComplexNone;
  cellAreas[cell(3, 1)].complexRef = 0;
  EXPECT_FALSE(line_of_sight(0, 1, 1, 5, 1, 2));
  // The cover value stays at 40; the state alone opens the line.
  complexList[0].complexState = 4;
  EXPECT_TRUE(line_of_sight(0, 1, 1, 5, 1, 2));
  // The globals point into a local vector and must be cleared before it goes.
  complexes = nullptr;
  complexCount = 0;
}

TEST_F(LineOfFireTest, CellsOffTheMapOrTheSameCell) {
  load_seen_map({"....", "....", "...."});
  army(1, {{1, 1}}, 1, true);
  EXPECT_TRUE(line_of_sight(1, 1, 1, 1, 1, 2));
  EXPECT_TRUE(line_of_fire(1, 1, 1, 1, 1, 2));
  // Column 4 lies just past the 4-column map. A line with either end off the map is closed,
  // whereas one that ends where it starts is open.
  EXPECT_FALSE(line_of_sight(1, 1, 1, 4, 1, 2));
  EXPECT_FALSE(line_of_fire(-1, 1, 1, 2, 1, 2));
}

}  // namespace
