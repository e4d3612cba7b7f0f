/*
 * Runs the tick handlers of direct troop moves on small hand-made maps and checks where the
 * figures end up. Each test places its troops, sets targets, group links or states by hand and
 * then calls the handler itself. A figure's coordinates and the slots of its cell are two records
 * of one position, so several tests compare them. Loops over ticks have an upper bound, so a troop
 * that gets stuck fails its test instead of hanging the run.
 */
#include "battle/troops/direct_moves.h"

#include <algorithm>

#include "battle/troops/battle_group.h"
#include "battle/troops/group_slot.h"
#include "movement_fixture.h"

namespace {

class DirectMovesTest : public MovementTest {
 protected:
  void SetUp() override {
    MovementTest::SetUp();
    map(std::vector<std::string>(12, std::string(14, '.')));
  }
  // Every figure of the troop holds a slot in the cell it stands on.
  void expect_slots_held(const Troop& t) {
    for (int i = 0; i < t.figureCount; ++i) {
      const int f = t.figureList[i];
      // The slots are read at the figure's own coordinates, so a figure moved without its slot
      // fails here.
      const std::vector<int> s = slots(figures[f]->col, figures[f]->row);
      EXPECT_NE(std::find(s.begin(), s.end(), f), s.end()) << "figure " << f;
    }
  }
};

TEST_F(DirectMovesTest, TwelveFiguresMarchIntoRowsOfFiveFiveAndTwo) {
  std::vector<std::pair<int, int>> cells;
  for (int i = 0; i < 12; ++i) cells.push_back({6 + i % 5, 6 + i / 5});
  Troop* t = place_troop(1, cells, 10);
  t->state = B_SMT_MOVE;
  // The target packs the column into the high half and the row into the low half: column 6, row 1.
  t->moveTarget = 6 << 16 | 1;
  for (int pass = 0; pass < 40 && t->state == B_SMT_MOVE; ++pass) smt_move_tick(1, 1);
  EXPECT_EQ(t->state, B_NIX);
  // Figure 17 has j = 7 and must stand on (6 + 2, 1 + 1) = (8, 2); figures 20 and 21 form the
  // short third row.
  for (int j = 0; j < 12; ++j) {
    EXPECT_EQ(figures[10 + j]->col, 6 + j % 5) << j;
    EXPECT_EQ(figures[10 + j]->row, 1 + j / 5) << j;
  }
  expect_slots_held(*t);
}

TEST_F(DirectMovesTest, AMarchingFigureGoesRoundTakenAndImpassableCells) {
  map({".....", ".#...", "....."});
  Troop* t = place_troop(1, {{0, 1}}, 10);
  place_troop(2, {{0, 0}}, 20);
  t->moveTarget = 2 << 16 | 1;
  smt_move_tick(1, 1);
  const int col = figures[10]->col, row = figures[10]->row;
  EXPECT_NE(col * 10 + row, 11);  // not onto the rock
  EXPECT_NE(col * 10 + row, 0);   // not onto the other troop
  EXPECT_NE(col * 10 + row, 1);   // it moved
  EXPECT_EQ(slots(0, 1)[0], 0);
  EXPECT_EQ(slots(col, row)[0], 10);
}

TEST_F(DirectMovesTest, WalkingFiguresReachTheirTargetsHoldingASlotEveryStep) {
  Troop* t = place_troop(1, {{2, 2}, {2, 3}, {2, 4}}, 10);
  t->state = B_SMT_GO;
  t->speedPercent = 100;
  t->facing = 3;
  for (int f = 10; f <= 12; ++f) {
    motion(f).pathStatus = kPathNone;
    motion(f).targetCol = 9;
    motion(f).targetRow = static_cast<int16_t>(f - 6);
  }
  int passes = 0;
  for (; passes < 400 && t->state == B_SMT_GO; ++passes) {
    smt_go_tick(1, 10);
    // Checked after each tick, because a slot lost in mid-walk could be regained by the time the
    // troop arrives.
    expect_slots_held(*t);
  }
  EXPECT_EQ(t->state, B_NIX);
  for (int f = 10; f <= 12; ++f) {
    EXPECT_EQ(figures[f]->col * 100 + figures[f]->row, 900 + f - 6);
    EXPECT_EQ(figures[f]->facing, 3);
    EXPECT_EQ(figures[f]->animKind, 0);
  }
}

TEST_F(DirectMovesTest, AFigureThatArrivedFacingAHalfDirectionTurnsWithinTheMainFacings) {
  Troop* t = place_troop(1, {{4, 4}}, 10);
  t->state = B_SMT_GO;
  t->facing = 2;
  motion(10).pathStatus = kPathNone;
  motion(10).targetCol = 4;
  motion(10).targetRow = 4;
  // The figure already stands on its target, so turning is all that is left; facings 6 to 11 are
  // the half directions and must come back as 0 to 5.
  for (int half = 6; half < 12; ++half) {
    figures[10]->facing = static_cast<uint8_t>(half);
    smt_go_tick(1, 1);
    EXPECT_LT(figures[10]->facing, 6) << half;
  }
}

TEST_F(DirectMovesTest, AFigureBoxedInByItsOwnTroopWaitsInsteadOfLosingItsSlot) {
  // The only way on is a cell that three figures of its own troop fill.
  map({"##.##", "#...#", "##.##"});
  std::vector<std::pair<int, int>> cells{{2, 0}, {1, 1}, {1, 1}, {1, 1}};
  Troop* t = place_troop(1, cells, 10);
  t->state = B_SMT_GO;
  t->speedPercent = 100;
  for (int f = 10; f <= 13; ++f) motion(f).pathStatus = kPathNone;
  motion(10).targetCol = 0;
  motion(10).targetRow = 1;
  for (int f = 11; f <= 13; ++f) {
    motion(f).targetCol = 1;
    motion(f).targetRow = 1;
  }
  smt_go_tick(1, 1);
  expect_slots_held(*t);
}

TEST_F(DirectMovesTest, AGroupMemberWaitsAtItsPlaceUntilItsLeaderIsIdle) {
  Troop* leader = place_troop(1, {{6, 6}}, 10);
  Troop* member = place_troop(2, {{6, 7}}, 20);
  // The high half names the leader's troop and the low half the next member, so the chain runs 1,
  // 2, end.
  leader->groupLink = 1 << 16 | 2;
  member->groupLink = 1 << 16 | kGroupEnd;
  leader->state = B_BEWEGEN;
  member->state = B_SMT_GO;
  member->speedPercent = 100;
  motion(20).pathStatus = kPathNone;
  int col = 0, row = 0, facing = 0;
  group_member_slot(6, 6, 2, 0, figures[10]->facing, &col, &row, &facing);
  for (int pass = 0; pass < 300 && !(figures[20]->col == col && figures[20]->row == row && figures[20]->pixelX == 0 &&
                                     motion(20).pathStatus == kPathNone);
       ++pass)
    smt_go_tick(2, 10);
  // One more tick at the place shows that arriving is not enough: the member keeps its state while
  // the leader is still busy.
  smt_go_tick(2, 10);
  EXPECT_EQ(figures[20]->col * 100 + figures[20]->row, col * 100 + row);
  EXPECT_EQ(member->state, B_SMT_GO);
  leader->state = B_NIX;
  smt_go_tick(2, 10);
  EXPECT_EQ(member->state, B_NIX);
}

TEST_F(DirectMovesTest, APushedFigureSlidesOnOnlyWhereItCanStand) {
  map({"......", "...#..", "......"});
  place_troop(1, {{2, 1}}, 10);
  place_troop(2, {{1, 1}}, 20);
  EXPECT_EQ(push_figure_forward(2, 1, 10, 2), 0);  // rock to the east
  EXPECT_EQ(troops[1]->state, B_NIX);
  // Direction 3 leads into row 2, which is open; the push also sends the troop into combat with
  // troop 2, the last argument.
  EXPECT_EQ(push_figure_forward(3, 1, 10, 2), 1);
  EXPECT_EQ(troops[1]->state, B_KAMPF);
  EXPECT_EQ(troops[1]->targetTroop, 2);
  EXPECT_EQ(figures[10]->figureFlags & 1, 1);
  EXPECT_EQ(figures[10]->cell, cell(figures[10]->col, figures[10]->row));
  EXPECT_EQ(figures[10]->row, 2);
  // The cell changes at once while the offset still draws the figure where it stood; 21 is half
  // the 42 pixels of a step east.
  EXPECT_EQ(figures[10]->pixelX, 21);
  EXPECT_EQ(figures[10]->pixelY, 34);
  EXPECT_EQ(slots(2, 1)[0], 0);
}

}  // namespace
