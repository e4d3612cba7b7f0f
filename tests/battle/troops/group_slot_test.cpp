/*
 * Checks where the troops of a battle group should stand, and how the scans for nearby enemies and
 * waiting ambushers pick their troops. Placement tests build a group around a hero, ask for a
 * member's cell relative to a reference cell and compare it with the expected place. Scan tests
 * put troops on the same 40 by 40 map and read the result lists or troop states afterwards.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/troops/battle_group.h"
#include "battle/troops/battle_group_scan.h"
#include "battle/troops/formation_layout.h"
#include "battle/troops/group_slot.h"
#include "orders_fixture.h"

namespace {

// The outputs start at -1 so that one left unwritten shows, and the facing asked for must come
// back unchanged.
std::pair<int, int> slot(int col, int row, int troop, int member, int facing = 0) {
  int c = -1, r = -1, f = -1;
  group_member_slot(col, row, troop, member, facing, &c, &r, &f);
  EXPECT_EQ(f, facing);
  return {c, r};
}

// Two steps from (col, row) in direction d.
std::pair<int, int> two_steps(int col, int row, int d) {
  for (int i = 0; i < 2; ++i) {
    // Neighbour offsets depend on the row's parity, so the table is read anew for each step:
    // direction 0 from (20, 20) gives (20, 19), then (19, 18).
    const HexStep s = hexNeighbours[row & 1][d];
    col += s.dx;
    row += s.dy;
  }
  return {col, row};
}

}  // namespace

class GroupSlotTest : public OrdersTest {
 protected:
  void SetUp() override {
    OrdersTest::SetUp();
    open_map(40, 40);
  }
  // A group led by a hero at (20, 20) with regiments of the given sizes, in group formation g.
  void group(int g, const std::vector<int>& sizes) {
    hero(1, 20, 20, 100, 5)->groupFormation = static_cast<uint8_t>(g);
    for (size_t i = 0; i < sizes.size(); ++i) {
      // The hero holds slot 1, so regiment i takes slot 2 + i and joins as position i + 1; its
      // figures start at 120 + 20 * i, which leaves room for 20 each.
      const int slot = 2 + static_cast<int>(i);
      std::vector<std::pair<int, int>> cells;
      for (int m = 0; m < sizes[i]; ++m) cells.emplace_back(2 + m, slot);
      army(slot, cells, 120 + 20 * static_cast<int>(i));
      ASSERT_EQ(join_battle_group(1, slot), 1);
    }
  }
};

TEST_F(GroupSlotTest, TheLeaderAndUngroupedTroopsKeepTheReferenceCell) {
  group(0, {4});
  army(9, {{5, 30}}, 300);
  EXPECT_EQ(slot(11, 11, 1, 0), std::make_pair(11, 11));
  EXPECT_EQ(slot(11, 11, 9, 0), std::make_pair(11, 11));
}

TEST_F(GroupSlotTest, RanksBehindTheLeaderInFormationZero) {
  group(0, {6, 6, 4});
  // Position 1 starts two rows back and h + 1 columns left; position 2 one column right.
  EXPECT_EQ(slot(20, 20, 2, 0), std::make_pair(16, 22));
  // Six figures make two ranks of three, so member 4 is second in the rear rank: one column right
  // and one row below member 0.
  EXPECT_EQ(slot(20, 20, 2, 4), std::make_pair(17, 23));
  EXPECT_EQ(slot(20, 20, 3, 0), std::make_pair(21, 22));
  EXPECT_EQ(troops[2]->formation, FORM_REIHE2);
  // Position 3 goes three rows further back; from an odd reference row odd rows shift left.
  EXPECT_EQ(slot(20, 20, 4, 0), std::make_pair(17, 25));
  EXPECT_EQ(slot(20, 21, 4, 0), std::make_pair(16, 26));
}

TEST_F(GroupSlotTest, ALineAbreastInFormationTwo) {
  group(2, {4, 4, 6, 2});
  EXPECT_EQ(slot(20, 20, 2, 1), std::make_pair(23, 20));
  EXPECT_EQ(slot(20, 20, 3, 0), std::make_pair(16, 20));
  EXPECT_EQ(slot(20, 20, 3, 3), std::make_pair(17, 21));
  EXPECT_EQ(slot(20, 20, 4, 0), std::make_pair(26, 20)) << "4 + half of the troop two places before";
}

TEST_F(GroupSlotTest, ARingWhoseRadiusGrowsWithTheGroup) {
  group(3, {6, 6});  // 13 figures: radius 2
  // A ring of radius 2 has two places per direction, so member 2 begins direction 1; troop 3
  // starts at number 6, thus direction 3.
  EXPECT_EQ(slot(20, 20, 2, 0), two_steps(20, 20, 0));
  EXPECT_EQ(slot(20, 20, 2, 2), two_steps(20, 20, 1));
  EXPECT_EQ(slot(20, 20, 3, 0), two_steps(20, 20, 3)) << "the second troop continues the numbering";
}

TEST_F(GroupSlotTest, ASmallRingHasRadiusOne) {
  group(3, {4});
  const HexStep s = hexNeighbours[0][1];
  EXPECT_EQ(slot(20, 20, 2, 1), std::make_pair(20 + s.dx, 20 + s.dy));
}

TEST_F(GroupSlotTest, ASingleFigureTroopStandsBehindOrBesideTheReference) {
  for (int g : {0, 1}) {
    // Slots 1 and 2 are taken after the first pass, so the fixture is rebuilt by hand before the
    // next formation.
    TearDown();
    SetUp();
    group(g, {1});
    EXPECT_EQ(slot(20, 20, 2, 0), g == 0 ? std::make_pair(20, 23) : std::make_pair(18, 20)) << g;
  }
}

TEST_F(GroupSlotTest, TheGroupFacingTurnsThePlacesAroundTheReference) {
  group(0, {4});
  const auto unturned = slot(20, 20, 2, 0);
  int col = unturned.first, row = unturned.second;
  // Facing 3 is half of the six directions, hence 180 degrees.
  rotate_cell(20, 20, &col, &row, 180);
  EXPECT_EQ(slot(20, 20, 2, 0, 3), std::make_pair(col, row));
}

TEST_F(GroupSlotTest, PlayerLayoutsPlaceTheTroopByTheirOffsetsOrItsOwnFormation) {
  group(5, {4, 4});
  battleGroupSlots[5][0] = 3;                         // position 1: three columns right,
  battleGroupSlots[5][1] = static_cast<uint8_t>(-2);  // two rows up,
  battleGroupSlots[5][2] = FORM_KOLONNE;              // in a file
  EXPECT_EQ(slot(20, 20, 2, 0), std::make_pair(23, 18));
  EXPECT_EQ(slot(20, 20, 2, 2), std::make_pair(23, 20));
  // Position 2 has an empty entry: its own formation (REIHE1) at (-n / 3, 4p).
  troops[3]->formation = FORM_REIHE1;
  // For four figures at position 2, -4 / 3 truncates to -1 and 4 * 2 gives 8, so the rank begins
  // at (19, 28).
  EXPECT_EQ(slot(20, 20, 3, 0), std::make_pair(19, 28));
  EXPECT_EQ(slot(20, 20, 3, 3), std::make_pair(22, 28));
  // An offset without formation bits means REIHE2.
  battleGroupSlots[5][2] = 0;
  // The offsets still apply; two ranks of two put member 2 first in the second rank, at (20 + 3,
  // 20 - 2 + 1).
  EXPECT_EQ(slot(20, 20, 2, 2), std::make_pair(23, 19));
}

class NearTroopsTest : public GroupSlotTest {};

TEST_F(NearTroopsTest, TheFirstTenEnemiesFoundAreListedByDistance) {
  army(1, {{10, 14}}, 100);
  // Eleven enemies around (10, 10), found row by row; the last found is the nearest to troop 1
  // and is left out.
  std::vector<std::pair<int, int>> cells = {{4, 4},  {9, 4},  {14, 4}, {6, 6},   {12, 6}, {4, 8},
                                            {15, 8}, {8, 12}, {5, 13}, {14, 13}, {11, 14}};
  for (size_t i = 0; i < cells.size(); ++i) army(10 + static_cast<int>(i), {cells[i]}, 200 + static_cast<int>(i), 2);
  army(30, {{10, 12}}, 300);  // a friend
  // The search square is centred on (10, 10), but distance counts from troop 1 at (10, 14): slot
  // 20 at (11, 14) would come first if the list had not been full.
  EXPECT_NE(list_enemies_near(1, 10, 10, 6), 20);
  ASSERT_EQ(nearEnemyCount, kNearEnemiesMax);
  for (int i = 0; i < nearEnemyCount; ++i) {
    EXPECT_NE(nearEnemies[i], 20) << "found eleventh";
    EXPECT_NE(nearEnemies[i], 30) << "not hostile";
    if (i > 0) {
      EXPECT_LE(nearEnemyDistances[i - 1], nearEnemyDistances[i]);
    }
  }
  EXPECT_EQ(list_enemies_near(1, 10, 10, 6), nearEnemies[0]);
}

TEST_F(NearTroopsTest, TheScanStaysInsideTheMapAndIsHalfOpen) {
  army(1, {{0, 0}}, 100);
  army(2, {{3, 3}}, 110, 2);
  army(3, {{2, 2}}, 120, 2);
  EXPECT_EQ(list_enemies_near(1, 0, 0, 3), 3);
  EXPECT_EQ(nearEnemyCount, 1) << "column and row 3 lie outside a square of radius 3";
  EXPECT_EQ(list_enemies_near(1, 39, 39, 1), -1);
  EXPECT_EQ(nearEnemyCount, 0);
}

TEST_F(NearTroopsTest, VisibleAmbushersWithATimedTestWake) {
  army(1, {{1, 1}}, 100);
  struct Ambusher {
    int slot;
    bool seen, timed;
    bool wakes;
  };
  const std::vector<Ambusher> ambushers = {{2, true, true, true}, {3, false, true, false}, {4, true, false, false}};
  for (const Ambusher& a : ambushers) {
    Troop* t = army(a.slot, {{5, a.slot}, {6, a.slot}}, 120 + 10 * a.slot);
    t->state = B_WARTEN;
    t->hasEventCode = 1;
    t->timeTestPending = a.timed ? 1 : 0;
    t->timeTestStart = 40;
    // Only the second figure's cell is marked as seen, which has to be enough to wake the whole
    // troop.
    if (a.seen) visibilityMaps[0][cell(6, a.slot)] = 1;
  }
  wake_waiting_troops(1);
  for (const Ambusher& a : ambushers) {
    EXPECT_EQ(troops[a.slot]->state, a.wakes ? B_NIX : B_WARTEN) << a.slot;
    EXPECT_EQ(troops[a.slot]->aiStance, a.wakes ? kStanceAttackNearest : 0) << a.slot;
  }
}

TEST_F(NearTroopsTest, WakingStopsAfterTheEleventhVisibleWaitingTroop) {
  army(1, {{1, 1}}, 100);
  for (int slot = 2; slot < 15; ++slot) {
    Troop* t = army(slot, {{5, slot}}, 100 + 10 * slot);
    t->state = B_WARTEN;
    // Slots 2 to 11 wake, slot 12 uses up the eleventh place, and 13 and 14 are no longer reached.
    t->hasEventCode = slot != 12;  // the eleventh does not wake but still counts
    t->timeTestPending = 1;
    t->timeTestStart = 1;
    visibilityMaps[0][cell(5, slot)] = 1;
  }
  wake_waiting_troops(1);
  for (int slot = 2; slot < 15; ++slot) EXPECT_EQ(troops[slot]->state, slot < 12 ? B_NIX : B_WARTEN) << slot;
}

TEST_F(NearTroopsTest, TheBuildersCellSetterStaysOnTheMap) {
  at(3, 4).elevation = 2;
  set_cell_type_and_height(3, 4, 26, 3);
  EXPECT_EQ(at(3, 4).terrain, 26);
  EXPECT_EQ(at(3, 4).elevation, 5);
  // Counted row by row, column 40 of row 4 falls on (0, 5), so checking the cell index alone would
  // let it through.
  set_cell_type_and_height(40, 4, 26, 3);
  set_cell_type_and_height(-1, 0, 26, 3);
}
