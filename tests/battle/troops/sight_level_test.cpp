// A ground ray over runs of level ground: it must see what the step-by-step climb of its line of
// sight sees where a run begins, goes on and ends at a rise, a drop, a tree, a cave or a wall.
#include <gtest/gtest.h>

#include <string>

#include "battle/troops/sight.h"
#include "battle/troops/sight_rays.h"
#include "hex_map_fixture.h"

namespace {

class SightLevelTest : public HexMapTest {
 protected:
  std::string row_seen(int map, int row) const {
    std::string s;
    for (int c = 0; c < mapWidth; ++c) s += seen(map, c, row) ? '+' : '.';
    return s;
  }
};

// A figure of height 2 on open ground at column 0 looks east along row 0.
TEST_F(SightLevelTest, AGroundRayOverLevelGroundSeesWhatTheClimbingLineSees) {
  struct Case {
    const char* row;
    const char* seen;
  };
  const Case cases[] = {
      {".........", ".++++++++"},  // level ground: every cell
      {".1111111.", ".+++++++."},  // raised ground below the eye; stepping down hides the cell below
      {".111....1", ".+++.++++"},  // ... and the lower ground beyond comes back into sight
      {".3333333.", ".+......."},  // ground above the eye: only its first cell
      {"..2222...", ".+++++..."},  // a rise to the eye's height hides the lower ground behind it
      {".F.F..F..", ".++++++.."},  // trees on level ground count down; the third ends the ray
      {".11F11F1F", ".+++++.++"},  // trees on lower ground between raised cells
      {".111C111.", ".++++...."},  // a cave ends a run
      {".111W111.", ".++++...."},  // so does a wall across the ray
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    load_map({c.row});
    trace_ground_sight(0, 0, 2, mapWidth - 1, 0, visibilityMaps[0], 1);
    EXPECT_EQ(row_seen(0, 0), c.seen);
  }
}

}  // namespace
