#include <gtest/gtest.h>

#include <climits>

#include "base/int_math.h"
#include "battle/troops/hex_geometry.h"

TEST(IntegerSqrt, RoundsToNearest) {
  struct Case {
    int x, root;
  };
  const Case cases[] = {{-1, -1},        {INT_MIN, -1}, {0, 0},  {1, 1},           {2, 1},
                        {3, 2},          {6, 2},        {7, 3},  {12, 3},          {13, 4},
                        {25, 5},         {30, 5},       {31, 6}, {1 << 30, 32768}, {(1 << 30) - 1, 32768},
                        {INT_MAX, 46341}};
  for (const Case& c : cases) EXPECT_EQ(integer_sqrt(c.x), c.root) << c.x;
  // Exhaustive over the range the troop and effect code use.
  for (int r = 1; r < 2000; ++r) {
    EXPECT_EQ(integer_sqrt(r * r + r), r);  // just below (r + 0.5)^2
    EXPECT_EQ(integer_sqrt(r * r + r + 1), r + 1);
  }
}

TEST(HexGeometry, ArctangentTable) {
  const int* t = atan_table();
  EXPECT_EQ(t[0], -80);
  EXPECT_EQ(t[84], -45);
  EXPECT_EQ(t[100], 0);
  EXPECT_EQ(t[116], 45);
  EXPECT_EQ(t[199], 80);
  for (int i = 1; i < kAtanTableSize; ++i) EXPECT_LE(t[i - 1], t[i]);
  EXPECT_EQ(atan_table(), t);
}

TEST(HexGeometry, HexDirection) {
  struct Case {
    int c1, r1, c2, r2, dir;
  };
  const Case cases[] = {
      {10, 4, 10, 3, 0},
      {10, 4, 11, 3, 1},
      {10, 4, 10, 4, 2},  // the same cell
      // Slopes past the table: 90 with x2 > x1 is 1, with x2 < x1 is 0; 270 with x2 < x1 is 4,
      // with x2 > x1 is 3.
      {10, 10, 11, 3, 1},
      {10, 10, 10, 3, 0},
      {10, 10, 10, 17, 4},
      {10, 10, 11, 17, 3},
      {10, 10, 10, 2, 0},
      {10, 10, 10, 18, 3},  // straight up and down (dx = 0)
  };
  for (const Case& c : cases)
    EXPECT_EQ(hex_direction(c.c1, c.r1, c.c2, c.r2), c.dir) << c.c1 << "," << c.r1 << " -> " << c.c2 << "," << c.r2;
}

TEST(HexGeometry, HexDirection12) {
  struct Case {
    int c1, r1, c2, r2, dir;
  };
  const Case cases[] = {{10, 4, 10, 2, 6}, {10, 4, 10, 6, 9}, {10, 4, 10, 4, 2}, {10, 4, 30, 5, 2}};
  for (const Case& c : cases)
    EXPECT_EQ(hex_direction12(c.c1, c.r1, c.c2, c.r2), c.dir) << c.c1 << "," << c.r1 << " -> " << c.c2 << "," << c.r2;
}

// Every neighbour in the table lies in its own direction, seen from either row parity, and its
// pixel step matches the cell positions (x = column * 42, 21 less on odd rows; y upwards).
TEST(HexGeometry, NeighbourTablesAgreeWithDirections) {
  for (int row : {4, 5}) {
    const int col = 10;
    for (int d = 0; d < kHexDirections; ++d) {
      const HexStep n = hexNeighbours[row & 1][d];
      const int c2 = col + n.dx, r2 = row + n.dy;
      if (d < 6) {
        EXPECT_EQ(hex_direction(col, row, c2, r2), d) << "row " << row << " dir " << d;
      }
      EXPECT_EQ(hex_direction12(col, row, c2, r2), d) << "row " << row << " dir " << d;
      const int px = c2 * kCellPixelWidth - 21 * (r2 & 1) - (col * kCellPixelWidth - 21 * (row & 1));
      const int py = -(r2 - row) * kRowPixelHeight;
      EXPECT_EQ(hexPixelSteps[d].dx, px) << d;
      EXPECT_EQ(hexPixelSteps[d].dy, py) << d;
    }
  }
}

TEST(HexGeometry, NeighbourDeltasFollowTheMapWidth) {
  fill_hex_neighbour_delta(500);
  EXPECT_EQ(hexNeighbourDelta[0][0], -500);
  EXPECT_EQ(hexNeighbourDelta[1][0], -501);
  EXPECT_EQ(hexNeighbourDelta[1][10], 498);
  EXPECT_EQ(hexNeighbourDelta[0][9], 1000);
}

TEST(HexGeometry, FacingDistanceIsTheShorterTurn) {
  for (int a = 0; a < 6; ++a)
    for (int b = 0; b < 6; ++b) {
      EXPECT_EQ(facingDistance[a][b], facingDistance[b][a]);
      EXPECT_EQ(facingDistance[a][(a + 3) % 6], 3);
      EXPECT_EQ(facingDistance[a][(a + 1) % 6], 1);
    }
}

TEST(HexGeometry, AngleBetween) {
  struct Case {
    int x1, y1, x2, y2, angle;
  };
  const Case cases[] = {
      {0, 0, 10, 0, 0},
      {0, 0, -10, 0, 180},
      {0, 0, 0, -10, 90},
      {0, 0, 0, 10, 270},
      {0, 0, 10, -10, 45},
      {0, 0, -10, -10, 135},
      {0, 0, -10, 10, 225},
      {0, 0, 10, 10, 315},
      // dy < 0 and |dy| * 16 < dx: 360, not 0
      {0, 0, 100, 1, 360},
      // slopes past the table
      {0, 0, 1, -50, 90},
      {0, 0, -1, 50, 270},
  };
  for (const Case& c : cases) EXPECT_EQ(angle_between(c.x1, c.y1, c.x2, c.y2), c.angle) << c.x2 << "," << c.y2;
}

TEST(HexGeometry, DirectionFromVector) {
  // 60-degree sectors from east counter-clockwise: 0..59 north-east, 60..119 north-west, ...
  struct Case {
    int x2, y2, dir;
  };
  const Case cases[] = {{10, 0, 1},   {10, -10, 1}, {0, -10, 0}, {-10, -10, 5}, {-10, 0, 4},
                        {-10, 10, 4}, {0, 10, 3},   {10, 10, 2}, {1, 50, 3},    {-1, -50, 0}};
  for (const Case& c : cases) EXPECT_EQ(direction_from_vector(0, 0, c.x2, c.y2), c.dir) << c.x2 << "," << c.y2;
}

TEST(HexGeometry, CellDistanceRounds) {
  EXPECT_EQ(cell_distance(0, 0, 3, 4), 5);
  EXPECT_EQ(cell_distance(3, 4, 0, 0), 5);
  EXPECT_EQ(cell_distance(0, 0, 1, 1), 1);
  EXPECT_EQ(cell_distance(0, 0, 2, 2), 3);
  EXPECT_EQ(cell_distance(0, 0, 499, 499), 706);
  EXPECT_EQ(cell_distance(5, 5, 5, 5), 0);
  EXPECT_EQ(cell_distance(0, 0, 40000, 40000), integer_sqrt(INT_MAX)) << "beyond an int, the largest root";
  // The same rounded root as integer_sqrt over every offset of the largest maps and at large ones.
  for (int dx = 0; dx < 600; ++dx)
    for (int dy = 0; dy <= dx; ++dy)
      ASSERT_EQ(cell_distance(0, 0, dx, dy), integer_sqrt(dx * dx + dy * dy)) << dx << "," << dy;
  for (const int dx : {32767, 40000, 46340})
    for (const int dy : {0, 1, 7})
      EXPECT_EQ(cell_distance(dx, dy, 0, 0), integer_sqrt(dx * dx + dy * dy)) << dx << "," << dy;
}
