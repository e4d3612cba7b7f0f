/*
 * Checks the cell arithmetic of a hex map stored as columns and rows, where even rows lie half a
 * cell further right than odd ones. A step to another row therefore changes the column or not,
 * depending on the parity of the starting row. Neighbour steps and three rules for placing offsets
 * are tested against cells worked out by hand.
 */
#include "editor/hex_grid.h"

#include <gtest/gtest.h>

namespace {

struct NeighbourCase {
  int direction;
  CellPos fromEvenRow;  // from (5, 4)
  CellPos fromOddRow;   // from (5, 3)
};

TEST(HexGrid, NeighboursDependOnTheRowsParity) {
  const NeighbourCase cases[] = {
      {kUpperLeft, {5, 3}, {4, 2}},  {kUpperRight, {6, 3}, {5, 2}}, {kRight, {6, 4}, {6, 3}},
      {kLowerRight, {6, 5}, {5, 4}}, {kLowerLeft, {5, 5}, {4, 4}},  {kLeft, {4, 4}, {4, 3}},
  };
  for (const NeighbourCase& c : cases) {
    EXPECT_EQ(neighbour_cell({5, 4}, c.direction), c.fromEvenRow) << c.direction;
    EXPECT_EQ(neighbour_cell({5, 3}, c.direction), c.fromOddRow) << c.direction;
  }
  // A direction outside 0 to 5 gives the starting cell back.
  EXPECT_EQ(neighbour_cell({5, 4}, 6), (CellPos{5, 4}));
  EXPECT_EQ(neighbour_cell({5, 4}, -1), (CellPos{5, 4}));
}

TEST(HexGrid, NeighboursOfANeighbourLeadBack) {
  // One even and one odd row, as the way back starts from the other parity: (5, 2) goes upper left
  // to (5, 1), and lower right from there is (5, 2) again.
  for (int row : {2, 3}) {
    for (int d = 0; d < kHexDirections; ++d) {
      const CellPos there = neighbour_cell({5, row}, d);
      EXPECT_EQ(neighbour_cell(there, (d + 3) % kHexDirections), (CellPos{5, row})) << row << " " << d;
    }
  }
}

using OffsetRule = CellPos (*)(CellPos, int32_t, int32_t);

struct OffsetCase {
  const char* rule;
  OffsetRule place;
  CellPos anchor;
  int32_t dx, dy;
  CellPos expected;
};

// Troop and paste offsets hold as they are from an even row and are corrected from an odd one;
// footprints do the reverse. Results are not clamped, so a cell may come back with column or row
// -1.
TEST(HexGrid, EachOffsetRuleShiftsItsOwnParity) {
  const OffsetCase cases[] = {
      // Troop figures: one column less for an odd dy from an odd anchor row.
      {"troop", troop_figure_cell, {10, 5}, 1, 1, {10, 6}},
      {"troop", troop_figure_cell, {10, 4}, 1, 1, {11, 5}},
      {"troop", troop_figure_cell, {10, 5}, 0, -1, {9, 4}},
      {"troop", troop_figure_cell, {10, 5}, 2, 2, {12, 7}},
      {"troop", troop_figure_cell, {0, 1}, 0, 1, {-1, 2}},
      // Footprints: one column more for an odd dy from an even anchor row.
      {"footprint", footprint_cell, {10, 4}, 0, 1, {11, 5}},
      {"footprint", footprint_cell, {10, 5}, 0, 1, {10, 6}},
      {"footprint", footprint_cell, {10, 4}, -6, -5, {5, -1}},
      {"footprint", footprint_cell, {10, 4}, 0, 2, {10, 6}},
      // Pastes: one column less when the anchor row is odd and the target row even.
      {"paste", paste_cell, {10, 5}, 0, 1, {9, 6}},
      {"paste", paste_cell, {10, 4}, 0, 1, {10, 5}},
      {"paste", paste_cell, {10, 5}, 3, 0, {13, 5}},
      {"paste", paste_cell, {10, 5}, 0, -1, {9, 4}},
      {"paste", paste_cell, {10, 4}, 0, -1, {10, 3}},
  };
  for (const OffsetCase& c : cases) {
    EXPECT_EQ(c.place(c.anchor, c.dx, c.dy), c.expected)
        << c.rule << " from (" << c.anchor.col << ", " << c.anchor.row << ") by (" << c.dx << ", " << c.dy << ")";
  }
}

}  // namespace
