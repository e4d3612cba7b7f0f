// The path statistics that the debug overlay shows: a figure search counts every neighbour it tests
// and every step cost it asks, so that the overlay's figures grow with the work searches do, and a
// block mover's search counts its costs where they are asked.
#include <gtest/gtest.h>

#include "battle/troops/path_search.h"
#include "battle/troops/path_work_maps.h"
#include "hex_map_fixture.h"

namespace {

class PathStatsTest : public HexMapTest {
 protected:
  void SetUp() override {
    HexMapTest::SetUp();
    pathStatSearches = 0;
    pathStatNeighbourTests = 0;
    pathStatStepCosts = 0;
  }
};

TEST_F(PathStatsTest, AFigureSearchCountsItsNeighbourTestsAndStepCosts) {
  load_map({
      "..........",
      "...###....",
      "..........",
  });
  place_troop(1, {{0, 1}, {0, 0}}, 10);
  ASSERT_EQ(find_figure_path(0, 1, 9, 1, 1, 0, PATH_IGNORE_TARGET), 1);
  const int tests = pathStatNeighbourTests.load(), costs = pathStatStepCosts.load();
  EXPECT_EQ(pathStatSearches.load(), 1);
  // The route needs at least 9 cells expanded, each with neighbours on the map to test.
  EXPECT_GE(tests, 9 * 2);
  EXPECT_GT(costs, 0);
  EXPECT_LE(costs, tests + 12);  // the closed-target test asks up to 12 costs before the flood

  // A second search adds its own counts to the first's.
  ASSERT_EQ(find_figure_path(0, 1, 9, 1, 1, 0, PATH_IGNORE_TARGET), 1);
  EXPECT_EQ(pathStatNeighbourTests.load(), 2 * tests);
  EXPECT_EQ(pathStatStepCosts.load(), 2 * costs);
}

}  // namespace
