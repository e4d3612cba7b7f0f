// A ground ray over runs of level ground: it must see what the step-by-step climb of its line of
// sight sees where a run begins, goes on and ends at a rise, a drop, a tree, a cave or a wall.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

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

// On open ground of one height a ground ray sees every cell of its line up to the third tree, and a
// level low ray from the same eye passes the same cells: rays from one eye to every cell of the map
// (every direction and length, steps into one cell and into two) mark alike and end alike.
TEST_F(SightLevelTest, AGroundRayOverLevelGroundMarksTheCellsOfALevelLowRay) {
  const std::vector<std::string> rows = {
      "...............", "...F...........", "...............", "........F......", ".F.............",
      "..........F....", "...............", "....F..........", ".............F.", "......F........",
      "...............", "..F.........F..", "...............",
  };
  load_map(rows);
  const int eyeCol = 7, eyeRow = 6, eye = 2;
  uint8_t* const view = visibilityMaps[0];
  const auto marks = [&] { return std::vector<uint8_t>(view, view + mapCellCount); };
  for (int row = 0; row < mapHeight; ++row)
    for (int col = 0; col < mapWidth; ++col) {
      if (col == eyeCol && row == eyeRow) continue;
      SCOPED_TRACE(testing::Message() << "ray to " << col << "," << row);
      std::fill(view, view + mapCellCount, 0);
      const bool groundReached = trace_ground_sight(eyeCol, eyeRow, eye, col, row, view, 1);
      const std::vector<uint8_t> ground = marks();
      std::fill(view, view + mapCellCount, 0);
      const bool lowReached = trace_low_sight(eyeCol, eyeRow, eye, col, row, eye, view, 1);
      const std::vector<uint8_t> low = marks();
      EXPECT_EQ(groundReached, lowReached);
      EXPECT_EQ(ground, low);
    }
}
