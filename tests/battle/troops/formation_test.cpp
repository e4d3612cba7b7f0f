/*
 * Checks formation shapes from the bare layout up to orders on a map. The layout tests need no
 * troop: they ask for member places relative to the leader, turn cells around him and list
 * placement candidates. The fixture tests give orders through set_formation, which plans a shape,
 * turns it when it does not fit, and then either writes targets into the members' motion records
 * or leaves the plan in the separate planning troop. Row parity matters throughout, because on the
 * hex map the same offset means different neighbours on even and odd rows.
 */
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "battle/troops/formation.h"
#include "battle/troops/formation_layout.h"
#include "battle/troops/hex_geometry.h"
#include "battle/troops/shift_figures.h"
#include "orders_fixture.h"
#include "platform/sys/byte_order.h"

namespace formation_test {

namespace {

using Cells = std::vector<std::pair<int, int>>;

Cells layout(int code, int n) {
  Cells cells;
  // formation_member_place is given the code that applies to this size, not the one asked for, so
  // fallbacks such as pairs for three figures show up in the result.
  const int effective = effective_formation(code, n);
  for (int m = 0; m < n; ++m) {
    MemberPlace p{};
    EXPECT_TRUE(formation_member_place(effective, n, m, &p)) << m;
    cells.emplace_back(p.col, p.row);
  }
  return cells;
}

std::pair<int, int> cell_of(int col, int row) { return {col, row}; }

// A row of n figures from (col, row) eastwards.
Cells line(int col, int row, int n) {
  Cells cells;
  for (int i = 0; i < n; ++i) cells.emplace_back(col + i, row);
  return cells;
}

}  // namespace

TEST(FormationLayout, ShapesPlaceTheirMembersAsLaidDown) {
  struct Case {
    const char* what;
    int code, n;
    Cells expected;
  };
  const std::vector<Case> cases = {
      {"three figures stand in pairs whatever is asked", FORM_KEIL, 3, {{0, 0}, {1, 0}, {0, 1}}},
      {"pairs asked of more than three make a horde", FORM_PAIRS, 4, {{0, 0}, {0, 1}, {1, 1}, {2, 1}}},
      {"an unknown code makes a horde", 3, 4, {{0, 0}, {0, 1}, {1, 1}, {2, 1}}},
      {"REIHE2 of seven stands in ranks of 3, 3 and 1",
       FORM_REIHE2,
       7,
       {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}, {0, 2}}},
      {"REIHE3 of seven puts the odd one in a fourth rank",
       FORM_REIHE3,
       7,
       {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {0, 2}, {1, 2}, {0, 3}}},
      {"the alias 28 is PLAENKEL: every other cell, every other row",
       28,
       6,
       {{0, 0}, {2, 0}, {4, 0}, {1, 2}, {3, 2}, {5, 2}}},
      {"KOLONNE is one file", FORM_KOLONNE, 4, {{0, 0}, {0, 1}, {0, 2}, {0, 3}}},
      {"REIHE1 is one rank", 25, 4, line(0, 0, 4)},
  };
  for (const Case& c : cases) EXPECT_EQ(layout(c.code, c.n), c.expected) << c.what;
}

TEST(FormationLayout, AHordeOfTwentyPutsMembersFourteenOnOnTheLeadersCell) {
  const Cells cells = layout(FORM_HORDE, 20);
  // Member 13 is the last with a place of its own. Members 14 to 19 all get offset (0, 0), so
  // cells in a layout need not be distinct.
  EXPECT_EQ(cells[13], std::make_pair(3, -1));
  for (int m = 14; m < 20; ++m) EXPECT_EQ(cells[static_cast<size_t>(m)], std::make_pair(0, 0)) << m;
}

TEST(FormationLayout, ASquareNeedsSixFiguresAndFacesItsSides) {
  MemberPlace p{};
  // Five figures are refused through the return value, so p is not to be used after a false
  // answer.
  EXPECT_FALSE(formation_member_place(FORM_KARREE, 5, 0, &p));
  ASSERT_TRUE(formation_member_place(FORM_KARREE, 6, 2, &p));
  EXPECT_EQ(std::make_tuple(p.col, p.row, p.facing), std::make_tuple(2, 1, 1));
  ASSERT_TRUE(formation_member_place(FORM_KARREE, 13, 10, &p));
  EXPECT_EQ(std::make_tuple(p.col, p.row, p.facing), std::make_tuple(-1, 2, 5));
}

TEST(FormationLayout, TheIdleFacingOfASquareMemberComesFromTheLayoutOfItsSizeClass) {
  struct Case {
    int sizeClass, member, facing;
  };
  // Classes 0..3 are the layouts of 6..7, 8..10, 11..12 and 13 or more figures.
  const Case cases[] = {{0, 2, 1}, {0, 6, 0},  {1, 3, 2},  {1, 9, 3},   {2, 9, 4},  {2, 11, 0},
                        {3, 0, 4}, {3, 18, 4}, {3, 19, 0}, {-1, 0, -1}, {4, 0, -1}, {0, 20, -1}};
  for (const Case& c : cases) {
    EXPECT_EQ(karree_member_facing(c.sizeClass, c.member), c.facing) << c.sizeClass << " " << c.member;
  }
}

TEST(FormationLayout, TurningANeighbourBySixtyDegreesGivesTheNextNeighbourClockwise) {
  // Neighbour offsets differ between even and odd rows, so the leader is tried on row 4 and on row
  // 5.
  for (int leaderRow : {4, 5})
    for (int d = 0; d < 6; ++d) {
      const HexStep from = hexNeighbours[leaderRow & 1][d];
      const HexStep to = hexNeighbours[leaderRow & 1][(d + 1) % 6];
      int col = 4 + from.dx, row = leaderRow + from.dy;
      rotate_around_leader(4, leaderRow, 60, &col, &row);
      EXPECT_EQ(std::make_pair(col, row), std::make_pair(4 + to.dx, leaderRow + to.dy)) << leaderRow << " " << d;
      // Both functions turn the cell in place, so the start is restored before the second one.
      // They also take the angle in a different position: rotate_cell has it last.
      col = 4 + from.dx, row = leaderRow + from.dy;
      rotate_cell(4, leaderRow, &col, &row, 60);
      EXPECT_EQ(std::make_pair(col, row), std::make_pair(4 + to.dx, leaderRow + to.dy)) << "regular " << d;
    }
}

TEST(FormationLayout, TurningByAFullCircleOrNotAtAllKeepsEveryCell) {
  // The leader's row 6 is even like row 0 of the layout, so adding the offsets keeps the shape.
  // Wedge members further out would show a rounding error that direct neighbours might hide.
  for (const auto& [col, row] : layout(FORM_KEIL, 15)) {
    for (int degrees : {0, 360}) {
      int c = col + 7, r = row + 6;
      rotate_around_leader(7, 6, degrees, &c, &r);
      EXPECT_EQ(std::make_pair(c, r), std::make_pair(col + 7, row + 6)) << degrees;
      c = col + 7, r = row + 6;
      rotate_cell(7, 6, &c, &r, degrees);
      EXPECT_EQ(std::make_pair(c, r), std::make_pair(col + 7, row + 6)) << degrees;
    }
  }
}

TEST(FormationLayout, TheNineteenPlacesAroundAnEvenRowCell) {
  // The order is checked too. The centre itself comes up at indexes 0, 6, 12 and 18, and (0, -2)
  // and (3, -2) appear twice, so a caller going through the list meets some cells again.
  const Cells expected = {{0, 0}, {0, -1}, {0, -2}, {1, -2},  {2, -1}, {1, 0},  {0, 0},  {0, -2}, {2, -3}, {3, -2},
                          {3, 0}, {2, 1},  {0, 0},  {-1, -2}, {0, -4}, {2, -4}, {3, -2}, {2, 0},  {0, 0}};
  Cells got;
  for (int i = 0; i < kPlacementCandidates; ++i) {
    int c = 0, r = 0;
    placement_candidate(10, 10, i, &c, &r);
    got.emplace_back(c - 10, r - 10);
  }
  EXPECT_EQ(got, expected);
}

using FormationTest = OrdersTest;

TEST_F(FormationTest, RotatingATroopByNothingLeavesEveryFigureOnItsCell) {
  open_map(12, 12);
  const Cells cells = {{5, 5}, {6, 5}, {5, 6}, {6, 7}};
  army(3, cells, 10);
  rotate_troop(3, 0);
  EXPECT_EQ(cells_of(3), cells);
}

TEST_F(FormationTest, ReformingOnTheSpotSendsEveryMemberToItsPlannedCell) {
  open_map(16, 16);
  Troop* t = army(3, line(4, 6, 5), 10);
  t->state = B_NIX;
  // The arguments are troop, shape, facing, target column, target row and flags. Answer 0 means
  // accepted; the column then runs down from (8, 4), so member m is sent to (8, 4 + m).
  ASSERT_EQ(set_formation(3, FORM_KOLONNE, 0, 8, 4, 0), 0);
  EXPECT_EQ(t->state, B_FORM);
  EXPECT_EQ(t->formation, FORM_KOLONNE);
  EXPECT_EQ(t->targetFormation, FORM_KOLONNE);
  for (int m = 0; m < 5; ++m) {
    const FigureMotion& mo = motion(10 + m);
    EXPECT_EQ(cell_of(mo.targetCol, mo.targetRow), std::make_pair(8, 4 + m)) << m;
    EXPECT_EQ(cell_of(mo.slotCol, mo.slotRow), std::make_pair(4 + m, 6)) << m;
    EXPECT_EQ(mo.isLeader, m == 0 ? 1 : 0);
    // Leader and members start differently: the leader alone has isLeader set and a path step of
    // 1.
    EXPECT_EQ(mo.pathStep, m == 0 ? 1 : 0);
  }
  EXPECT_EQ(cells_of(3), line(4, 6, 5)) << "only the targets change";
}

TEST_F(FormationTest, APlanIsReturnedWithoutTouchingTheTroop) {
  open_map(16, 16);
  Troop* t = army(3, line(4, 6, 4), 10);
  // A marker value: if planning wrote into the real troop's motion records, the 42 would be gone.
  motion(11).targetCol = 42;
  // With FORM_RETURN_PLAN the answer is the number of the planning troop, whose figures stand on
  // the planned cells, instead of 0.
  ASSERT_EQ(set_formation(3, FORM_REIHE1, 0, 6, 9, FORM_RETURN_PLAN), kPlanningTroop);
  EXPECT_EQ(cells_of(kPlanningTroop), line(6, 9, 4));
  EXPECT_EQ(t->state, B_NIX);
  EXPECT_EQ(motion(11).targetCol, 42);
}

TEST_F(FormationTest, ASmallSquareIsRefusedAndLeavesTheTroopWithoutFormation) {
  open_map(16, 16);
  Troop* t = army(3, line(4, 6, 5), 10);
  t->formation = FORM_KEIL;
  EXPECT_EQ(set_formation(3, FORM_KARREE, 0, -1, -1, FORM_PLAN_ONLY), -1);
  EXPECT_EQ(t->formation, FORM_KEIL) << "only an applied order forgets the formation";
  // The answer is -1 as before, but without FORM_PLAN_ONLY the stored formation is cleared to 0
  // although no shape was taken.
  EXPECT_EQ(set_formation(3, 23, 0, -1, -1, 0), -1);
  EXPECT_EQ(t->formation, 0);
}

TEST_F(FormationTest, AShapeThatFitsOnlyTurnedIsFoundByTurning) {
  for (int turns : {1, 5}) {
    // Only the cells of a five-figure wedge (no turn of it is a shifted copy) turned around
    // (8, 8) are open.
    std::vector<std::string> rows(16, std::string(16, '#'));
    for (const auto& [col, row] : layout(FORM_KEIL, 5)) {
      int c = col + 8, r = row + 8;
      rotate_around_leader(8, 8, turns * 60, &c, &r);
      rows[static_cast<size_t>(r)][static_cast<size_t>(c)] = '.';
    }
    load_map(rows);
    // The two passes use troops 3 and 7 with figures from 30 and 70, so they share no numbers.
    const int slot = 2 + turns;
    Troop* t = army(slot, Cells(5, {8, 8}), 10 * slot);
    // Facing 0 does not fit and FORM_KEEP_FACING forbids turning, so the order fails. The same
    // order without the flag then turns step by step until the facing equals the number of turns.
    EXPECT_EQ(set_formation(slot, FORM_KEIL, 0, 8, 8, FORM_KEEP_FACING), -1);
    EXPECT_NE(t->state, B_FORM);
    ASSERT_EQ(set_formation(slot, FORM_KEIL, 0, 8, 8, 0), 0) << turns;
    EXPECT_EQ(t->facing, turns);
    EXPECT_EQ(t->targetFacing, turns);
  }
}

TEST_F(FormationTest, NoPlaceAfterSevenTurnsAnswersMinusOneAndLeavesTheTroop) {
  std::vector<std::string> rows(12, std::string(12, '#'));
  // A single open cell cannot take a rank of four in any direction, so the search has to run
  // through all its turns.
  rows[6][6] = '.';
  load_map(rows);
  Troop* t = army(3, {{6, 6}, {6, 6}, {6, 6}, {6, 6}}, 10);
  EXPECT_EQ(set_formation(3, FORM_REIHE1, 2, -1, -1, 0), -1);
  EXPECT_EQ(t->state, B_NIX);
  // A failed search keeps the old formation, unlike the refused small square, which clears it.
  EXPECT_EQ(t->formation, 1);
}

TEST_F(FormationTest, AWallTargetPlansOnTheUpperLevel) {
  load_map({"........", "..WWWW..", "........"});
  army(3, line(1, 2, 4), 10);
  ASSERT_EQ(set_formation(3, FORM_REIHE1, 0, 2, 1, FORM_RETURN_PLAN), kPlanningTroop);
  // The copied figures carry flag 0x04, the mark of the upper level, although the troop itself
  // stands on the ground in row 2.
  for (int m = 0; m < 4; ++m) EXPECT_TRUE(figures[kCopyFigureBase + m]->figureFlags & 0x04) << m;
  EXPECT_EQ(cells_of(kPlanningTroop), line(2, 1, 4));
}

TEST_F(FormationTest, ASingleFigureOnlyTurns) {
  open_map(8, 8);
  Troop* t = army(3, {{3, 3}}, 10);
  // Here -1 does not mean that nothing happened: troop and figure both take the new facing, and
  // there is just no forming up to do.
  EXPECT_EQ(set_formation(3, FORM_KEIL, 4, -1, -1, 0), -1);
  EXPECT_EQ(t->facing, 4);
  EXPECT_EQ(figures[10]->facing, 4);
  EXPECT_EQ(t->state, B_NIX);
}

TEST_F(FormationTest, PeersHearOfLocalFormationsOnly) {
  open_map(16, 16);
  orderFakes.multiplayer = 1;
  army(3, line(4, 6, 4), 10);
  army(4, line(4, 9, 4), 20, 5);
  ASSERT_EQ(set_formation(3, FORM_KOLONNE, 1, 7, 5, 0), 0);
  ASSERT_EQ(orderFakes.sent.size(), 1u);
  EXPECT_EQ(orderFakes.sent[0].type, kMsgSetForm);
  const std::vector<uint8_t>& b = orderFakes.sent[0].bytes;
  ASSERT_EQ(b.size(), size_t{kSetFormBytes});
  std::vector<int> values;
  // The message is six little-endian 32-bit integers in the order of the arguments, so value i
  // starts at byte 4 * i.
  for (int i = 0; i < 6; ++i) values.push_back(load_le<int32_t>(b.data() + 4 * i));
  EXPECT_EQ(values, (std::vector<int>{3, FORM_KOLONNE, 1, 7, 5, 0}));

  // Answer 0 does not prove that the order was carried out: the troop stays in B_NIX because
  // controller 5 is another machine. Passing ~4 marks the order as coming from that peer, so it is
  // applied and not sent on.
  EXPECT_EQ(set_formation(4, FORM_KOLONNE, 0, -1, -1, 0), 0) << "another machine's troop";
  EXPECT_EQ(troops[4]->state, B_NIX);
  EXPECT_EQ(set_formation(~4, FORM_KOLONNE, 0, -1, -1, 0), 0) << "the peer's own order";
  EXPECT_EQ(troops[4]->state, B_FORM);
  EXPECT_EQ(orderFakes.sent.size(), 1u);
}

TEST_F(FormationTest, TheOffsetTableHoldsTheTurnedShapes) {
  // Built by the fixture: REIHE1 of four facing 0 runs east, facing 3 runs west.
  for (int m = 0; m < 4; ++m) {
    // The indexes are kind, troop size, facing and member; the entries are column offset, row
    // offset and the member's own facing. Member 2 has column offset 2 at facing 0 and -2 at
    // facing 3.
    EXPECT_EQ(formationOffsets[3][4][0][m][0], m);
    EXPECT_EQ(formationOffsets[3][4][0][m][1], 0);
    EXPECT_EQ(formationOffsets[3][4][3][m][0], -m);
    EXPECT_EQ(formationOffsets[3][4][3][m][2], 3);
  }
  EXPECT_EQ(formation_kind(FORM_REIHE2 | FORM_KOLONNE), 4);
  // Code 0 has no kind, and its -1 must not be used as an index into the table.
  EXPECT_EQ(formation_kind(0), -1);
}

TEST_F(FormationTest, ShiftingATroopKeepsItsShapeAcrossRowParities) {
  struct Case {
    const char* what;
    Cells from;
    int col, row;
    Cells to;
  };
  // Below a leader on an even row, the member at the same column stands half a cell to the left.
  // Below an odd row that place is one column less, so (4, 5) under (4, 4) becomes (5, 8) under
  // (6, 7). Going from odd to even adds the column back.
  const std::vector<Case> cases = {
      {"even rows to even rows", {{4, 4}, {5, 4}, {4, 5}}, 6, 6, {{6, 6}, {7, 6}, {6, 7}}},
      {"even to odd: odd rows lose a column", {{4, 4}, {5, 4}, {4, 5}}, 6, 7, {{6, 7}, {7, 7}, {5, 8}}},
      {"odd to even: the leader lands where asked", {{4, 5}, {5, 5}, {4, 6}}, 6, 8, {{6, 8}, {7, 8}, {7, 9}}},
      {"off the map", {{4, 4}, {5, 4}}, -3, 4, {{-3, 4}, {-2, 4}}},
  };
  open_map(12, 12);
  for (const Case& c : cases) {
    army(3, c.from, 10);
    shift_troop_figures(3, c.col, c.row);
    EXPECT_EQ(cells_of(3), c.to) << c.what;
    for (size_t i = 0; i < c.to.size(); ++i) {
      const int f = 10 + static_cast<int>(i);
      const auto [col, row] = c.to[i];
      const bool onMap = col >= 0 && col < 12;
      // A figure shifted off the map keeps its computed column and row but gets cell -1. Testing
      // the column is enough here, because all rows in the table lie on the map.
      EXPECT_EQ(figures[f]->cell, onMap ? row * 12 + col : -1) << c.what;
      EXPECT_EQ(cell_of(motion(f).slotCol, motion(f).slotRow), c.to[i]) << c.what;
      EXPECT_EQ(cell_of(motion(f).targetCol, motion(f).targetRow), c.to[i]) << c.what;
    }
  }
}
}  // namespace formation_test
