/*
 * Checks what a move order does to a troop and which order the next right click offers.
 * set_move_target answers 1 when it takes an order and 0 when it refuses, and the tests then read
 * the troop, its figures and their motion records. Depending on the situation an order turns the
 * troop on the spot, changes the target of a walk, routes the leader alone or every member, or
 * leaves the placing to a group. next_order_kind depends on the selection and cursor in orderFakes
 * as well as on the troop's abilities.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "battle/troops/formation.h"
#include "battle/troops/formation_layout.h"
#include "battle/troops/move_order.h"
#include "battle/troops/move_order_kind.h"
#include "orders_fixture.h"
#include "platform/sys/byte_order.h"

namespace {

using Cells = std::vector<std::pair<int, int>>;

Cells line(int col, int row, int n) {
  Cells cells;
  for (int i = 0; i < n; ++i) cells.emplace_back(col + i, row);
  return cells;
}

// Copies the raw record so that a test can show that no field at all has changed. Figures and
// motion records lie outside it.
std::vector<uint8_t> bytes_of(const Troop& t) {
  const auto* p = reinterpret_cast<const uint8_t*>(&t);
  return {p, p + sizeof(Troop)};
}

}  // namespace

using MoveOrderTest = OrdersTest;

TEST_F(MoveOrderTest, AnOrderToTheLeadersOwnCellAndFacingChangesNothing) {
  open_map(12, 12);
  orderFakes.multiplayer = 1;
  Troop* t = army(3, line(4, 4, 4), 10);
  t->facing = 2;
  const std::vector<uint8_t> before = bytes_of(*t);
  // A facing of -1 asks for no particular one, so it counts as already met, just like the troop's
  // own facing 2. The order is accepted, but not even the state is stored and no peer hears of it.
  for (int facing : {2, -1}) {
    EXPECT_EQ(set_move_target(3, 4, 4, facing, B_BEWEGEN), 1) << facing;
    EXPECT_EQ(bytes_of(*t), before) << facing;
  }
  EXPECT_TRUE(orderFakes.sent.empty());
}

TEST_F(MoveOrderTest, AnOrderToTheOwnCellTurnsTheTroopAndTellsThePeers) {
  open_map(12, 12);
  orderFakes.multiplayer = 1;
  Troop* t = army(3, line(4, 4, 4), 10);
  motion(11).pathStatus = 7;
  motion(11).isLeader = 1;
  // Facing 9 is taken modulo 6 for the turn, giving 3, while targetFacing keeps the 9 as ordered.
  ASSERT_EQ(set_move_target(3, 4, 4, 9, B_LAUFEN), 1);
  EXPECT_EQ(t->facing, 3);
  EXPECT_EQ(figures[10]->facing, 3);
  EXPECT_EQ(t->state, B_LAUFEN);
  EXPECT_EQ(t->targetFacing, 9);
  EXPECT_EQ(motion(11).pathStatus, 0);
  EXPECT_EQ(motion(11).isLeader, 0);
  EXPECT_EQ(motion(10).speed, 128);
  ASSERT_EQ(sent_types(), std::vector<int>{kMsgUnitGoto});
  const std::vector<uint8_t>& b = orderFakes.sent[0].bytes;
  ASSERT_EQ(b.size(), size_t{kUnitGotoBytes});
  EXPECT_EQ(load_le<int32_t>(b.data()), 3);
  EXPECT_EQ(load_le<int32_t>(b.data() + 8), B_LAUFEN);
  // The leader's motion record starts at byte 20 of the message and the target lies 26 bytes into
  // it.
  EXPECT_EQ(load_le<int16_t>(b.data() + 20 + 26), 4) << "the leader's motion record with its target";
  EXPECT_EQ(b[137], t->formation);
}

// A block has no walk to make here, so it is left in B_NIX and does not take over the ordered
// state; each figure turns, not just the leader.
TEST_F(MoveOrderTest, ABlockMoverTurnsEveryFigureOnTheSpot) {
  open_map(12, 12);
  Troop* t = army(3, line(4, 4, 3), 10);
  t->moveFlags = 1;
  ASSERT_EQ(set_move_target(3, 4, 4, 4, B_BEWEGEN), 1);
  for (int f = 10; f < 13; ++f) EXPECT_EQ(figures[f]->facing, 4) << f;
  EXPECT_EQ(t->state, B_NIX);
}

// The leader is two steps into a path of five. The steps and their count stay as they are; the new
// target is stored beside them and bit 4 of motionFlags is set.
TEST_F(MoveOrderTest, AWalkingTroopGivenANewTargetKeepsItsPath) {
  open_map(16, 16);
  Troop* t = army(3, line(4, 4, 4), 10);
  t->state = B_BEWEGEN;
  FigureMotion& leader = motion(10);
  leader.pathStatus = 5;
  leader.pathStep = 2;
  const uint8_t dirs[] = {2, 2, 3, 3, 2, 2};
  std::memcpy(leader.pathDirs, dirs, sizeof dirs);
  ASSERT_EQ(set_move_target(3, 12, 9, 1, B_LAUFEN), 1);
  EXPECT_EQ(leader.pathStatus, 5);
  EXPECT_EQ(std::memcmp(leader.pathDirs, dirs, sizeof dirs), 0);
  EXPECT_EQ(leader.motionFlags & 4, 4);
  EXPECT_EQ(leader.targetCol, 12);
  EXPECT_EQ(leader.targetRow, 9);
  EXPECT_EQ(t->state, B_LAUFEN);
}

// Only the leader gets a path. pathStatus holds its number of steps: below kFigurePathDirs it fits
// the figure's array, and being above kAttackPathCut shows that a plain move is not shortened.
TEST_F(MoveOrderTest, AFormationMoveRoutesTheLeaderToItsPlannedCell) {
  open_map(20, 16);
  Troop* t = army(3, line(2, 3, 4), 10);
  t->formation = FORM_REIHE1;
  ASSERT_EQ(set_move_target(3, 12, 10, 0, B_BEWEGEN), 1);
  EXPECT_EQ(t->state, B_BEWEGEN);
  EXPECT_EQ(motion(10).isLeader, 1);
  EXPECT_LT(motion(10).pathStatus, kFigurePathDirs);
  EXPECT_GT(motion(10).pathStatus, kAttackPathCut);
  for (int f = 11; f < 14; ++f) {
    EXPECT_EQ(motion(f).isLeader, 0) << f;
    EXPECT_EQ(motion(f).pathStatus, 0) << f;
  }
  EXPECT_EQ(t->targetFormation, FORM_REIHE1);
}

// The target lies twelve columns away, so a full path would be far longer than what is kept.
TEST_F(MoveOrderTest, AnAttackMoveKeepsOnlyFourStepsOfTheLeadersPath) {
  open_map(24, 8);
  Troop* t = army(3, line(1, 4, 4), 10);
  ASSERT_EQ(set_move_target(3, 13, 4, 2, B_ATTACK), 1);
  EXPECT_EQ(motion(10).pathStatus, kAttackPathCut);
  EXPECT_EQ(t->state, B_ATTACK);
}

// With no formation set the order fills in FORM_REIHE2. Unlike on open ground, each member is
// marked as a leader and has a path of its own, none of them relying on figure 10's.
TEST_F(MoveOrderTest, AMoveOntoAWallFromTheGroundRanksTheTroopAndRoutesEveryMember) {
  load_map({"..............", "..............", "...RWWWWWWW...", "...RWWWWWWW...", "...RWWWWWWW...", "..............",
            ".............."});
  Troop* t = army(3, line(1, 6, 4), 10);
  ASSERT_EQ(set_move_target(3, 7, 3, 2, B_BEWEGEN), 1);
  EXPECT_EQ(t->formation, FORM_REIHE2);
  for (int f = 10; f < 14; ++f) {
    EXPECT_EQ(motion(f).isLeader, 1) << f;
    EXPECT_LT(motion(f).pathStatus, kFigurePathDirs) << f;
  }
}

TEST_F(MoveOrderTest, OrdersThatCannotBeCarriedOutAreRefused) {
  struct Case {
    const char* what;
    void (*prepare)(Troop&);
    int col, row;
  };
  // The map has columns 0 to 11, so 12 is the first one outside.
  const std::vector<Case> cases = {
      {"a target off the map", [](Troop&) {}, 12, 3},
      {"a troop riding in a transport", [](Troop& t) { t.state = kStateAboardTransport; }, 6, 6},
      {"a leader that can neither walk, run nor fly", [](Troop&) { figures[10]->anims[2].raw = 0; }, 6, 6},
  };
  open_map(12, 12);
  for (const Case& c : cases) {
    Troop* t = army(3, line(2, 2, 3), 10);
    c.prepare(*t);
    // Taken after prepare, whose own change to the troop must not count as a difference.
    const std::vector<uint8_t> before = bytes_of(*t);
    EXPECT_EQ(set_move_target(3, c.col, c.row, 0, B_BEWEGEN), 0) << c.what;
    EXPECT_EQ(bytes_of(*t), before) << c.what;
  }
}

TEST_F(MoveOrderTest, ABlockMoverWithoutARouteStaysWhereItIs) {
  // The target (7, 2) is an open cell closed in on all sides, so the search for a way must fail.
  load_map({"..........", "......###.", "......#.#.", "......###.", ".........."});
  Troop* t = army(3, line(1, 2, 2), 10);
  t->moveFlags = 1;
  EXPECT_EQ(set_move_target(3, 7, 2, 0, B_BEWEGEN), 0);
  EXPECT_EQ(t->state, B_NIX);
  EXPECT_EQ(motion(10).pathStatus, kPathNone);
  EXPECT_EQ(motion(11).pathStatus, kPathNone);
}

TEST_F(MoveOrderTest, AGroupMemberIsOnlyGivenItsTargetForTheGroupToPlace) {
  open_map(16, 16);
  army(5, line(8, 8, 1), 30);
  Troop* t = army(3, line(2, 3, 4), 10);
  // The upper half names troop 5 as leader of the group, and 0xffff ends the chain of members.
  t->groupLink = 5 << 16 | 0xffff;
  ASSERT_EQ(set_move_target(3, 10, 10, 1, B_BEWEGEN), 1);
  EXPECT_EQ(troops[kPlanningTroop], nullptr) << "no plan was made";
  EXPECT_EQ(motion(10).targetCol, 10);
  EXPECT_EQ(motion(10).pathStatus, 0);
  EXPECT_EQ(t->state, B_BEWEGEN);
  EXPECT_EQ(t->targetFacing, 1);
}

TEST_F(MoveOrderTest, TheRightClickCycleFollowsTheSituation) {
  open_map(12, 12);
  Troop* s = army(3, line(1, 1, 4), 10);
  // A troop without speed is offered nothing but the ranged attack, which would hide the cycle.
  s->speed = 4;
  Troop* friendTroop = army(4, line(1, 5, 4), 20);
  Troop* enemy = army(5, line(1, 8, 4), 30, 2);
  enemy->side = 1;
  struct Case {
    const char* what;
    int cursor, count, rangedKind, troopFlags, kind, expected;
  };
  // The kinds are 1 move, 2 merge, 4 ranged attack, 6 run and 7 lay fire. Bit 4 of troopFlags
  // opens lay fire and a rangedKind other than 0 the ranged attack; a cursor of -1 points at no
  // troop.
  const std::vector<Case> cases = {
      {"move becomes run", -1, 0, 0, 0, 1, 6},
      {"run without fire or bow goes back to move", -1, 0, 0, 0, 6, 1},
      {"run becomes lay fire", -1, 0, 0, 4, 6, 7},
      {"run becomes a ranged attack for a shooter", -1, 0, 1, 0, 6, 4},
      {"two selected: run becomes move", -1, -2, 0, 4, 6, 1},
      {"over a friend: run becomes merge", 4, 0, 0, 0, 6, 2},
      {"over a friend: merge becomes lay fire", 4, 0, 0, 4, 2, 7},
      {"over an enemy: move becomes ranged for a shooter", 5, 0, 1, 0, 1, 4},
      {"over an enemy: ranged becomes run", 5, 0, 1, 0, 4, 6},
      {"over itself counts as no target", 3, 0, 0, 0, 1, 6},
  };
  orderFakes.selected = 3;
  for (const Case& c : cases) {
    orderFakes.cursor = c.cursor;
    orderFakes.selectedCount = c.count;
    s->rangedKind = static_cast<uint8_t>(c.rangedKind);
    s->troopFlags = static_cast<uint8_t>(c.troopFlags);
    EXPECT_EQ(next_order_kind(c.kind), c.expected) << c.what;
  }
  (void)friendTroop;
}

TEST_F(MoveOrderTest, AHeroCyclesThroughItsOwnOrders) {
  open_map(12, 12);
  Troop* h = army(3, {{2, 2}}, 10);
  h->troopClass = kHeroClassLetter;
  orderFakes.selected = 3;
  std::vector<int> cycle = {1};
  // Nine steps bring the hero back to 1, each call being fed the answer of the one before. With
  // bit 4 set, lay fire (7) slips in between 6 and 18.
  for (int i = 0; i < 9; ++i) cycle.push_back(next_order_kind(cycle.back()));
  EXPECT_EQ(cycle, (std::vector<int>{1, 6, 18, 19, 20, 21, 22, 24, 29, 1}));
  h->troopFlags = 4;
  EXPECT_EQ(next_order_kind(6), 7);
  EXPECT_EQ(next_order_kind(7), 18);
}

TEST_F(MoveOrderTest, TheRightClickNeedsASelectionAndATroopThatCannotWalkShoots) {
  open_map(12, 12);
  Troop* s = army(3, line(1, 1, 2), 10);
  EXPECT_EQ(next_order_kind(1), 0);
  orderFakes.selected = 3;
  s->speed = 0;
  s->rangedKind = 2;
  // Without speed but with a ranged weapon the answer is 4 from whichever of these kinds it
  // starts.
  for (int kind : {1, 4, 6, 28}) EXPECT_EQ(next_order_kind(kind), 4) << kind;
  EXPECT_EQ(orderFakes.transportForgotten, 1);
}
