/*
 * Checks how a troop chooses whom to attack, from the broad rule down to the single figure: who
 * counts as an attackable enemy, which enemy troop a scan along the six hex rays returns, and
 * which figure a striker then hits. A test loads its map first and then places troops with army(),
 * whose third argument is the first figure number, so troops in one test need separate number
 * ranges. Loops over cases reset the troop tables each time, because troops of the previous case
 * would otherwise remain. Directions run from 0 to 5, with 2 east and 5 west.
 */
#include "battle/troops/target_scan.h"

#include <gtest/gtest.h>

#include "targeting_fixture.h"

namespace {

using TargetScanTest = TargetingTest;

TEST_F(TargetScanTest, AttackableEnemiesAreHostileRegimentsOnTheSameLevel) {
  struct Case {
    const char* what;
    int attackerFlags, targetFlags;
    bool sameOwner;
    // Asking for hostility only drops the flying rules but keeps the ownership rule, which is why
    // the high flyer appears twice below with opposite answers.
    bool hostileOnly;
    bool expected;
  };
  const Case cases[] = {
      {"two ground troops", 0, 0, false, false, true},
      {"a friendly troop", 0, 0, true, false, false},
      {"a friendly troop, hostility only", 0, 0, true, true, false},
      {"a high flyer attacks nobody", kFlagAirborneHigh, 0, false, false, false},
      {"a high flyer may be hostile all the same", kFlagAirborneHigh, 0, false, true, true},
      {"a high flyer is out of reach", 0, kFlagAirborneHigh, false, false, false},
      {"a low flyer is out of a walker's reach", 0, kFlagAirborneLow, false, false, false},
      {"two low flyers", kFlagAirborneLow, kFlagAirborneLow, false, false, true},
      {"a low flyer does not strike walkers", kFlagAirborneLow, 0, false, false, false},
  };
  open_map(6, 6);
  for (const Case& c : cases) {
    reset_troop_tables();
    army(1, {{1, 1}}, 1, true);
    army(2, {{3, 3}}, 2, c.sameOwner);
    // Flying is a figure flag while the question is asked about troops; figure 1 is troop 1's only
    // member and figure 2 is troop 2's.
    figures[1]->figureFlags = static_cast<uint8_t>(c.attackerFlags);
    figures[2]->figureFlags = static_cast<uint8_t>(c.targetFlags);
    EXPECT_EQ(is_attackable_enemy(1, 2, c.hostileOnly), c.expected) << c.what;
  }
  // Asked for hostility only, so the flying rules cannot be what refuses these arguments.
  EXPECT_FALSE(is_attackable_enemy(1, 1, true)) << "itself";
  EXPECT_FALSE(is_attackable_enemy(1, 800, true)) << "a special slot";
  EXPECT_FALSE(is_attackable_enemy(-1, 2, true)) << "no troop";
}

TEST_F(TargetScanTest, RangeIsClampedToOneAndEighty) {
  struct Case {
    int range, enemyCol;
    int expected;
  };
  // A range r finds enemies up to r - 1 steps away. From column 1, range 200 is cut to 80 and
  // reaches column 80 but not 81, while 0 and -5 are raised to 1 and miss even an adjacent enemy.
  const Case cases[] = {
      {0, 2, -1},                              // range 1: the rays walk no step
      {1, 2, -1},    {2, 2, 2}, {200, 80, 2},  // 79 steps east
      {200, 81, -1},                           // 80 steps: beyond the clamped range
      {-5, 2, -1},
  };
  for (const Case& c : cases) {
    load_seen_map(std::vector<std::string>(3, std::string(90, '.')));
    reset_troop_tables();
    army(1, {{1, 1}}, 1, true);
    army(2, {{c.enemyCol, 1}}, 2, false);
    EXPECT_EQ(find_nearest_enemy(1, c.range, -1), c.expected) << "range " << c.range << ", enemy " << c.enemyCol;
  }
}

TEST_F(TargetScanTest, OneDirectionScanWalksTheNextRayEachCall) {
  load_seen_map(std::vector<std::string>(9, std::string(9, '.')));
  Troop* t = army(1, {{4, 4}}, 1, true);
  army(2, {{6, 4}}, 2, false);  // two cells east (direction 2)
  t->scanDirection = 0;
  // Getting kScanOneDirection back means that this one ray held no target. The direction moves on
  // by one after a hit as well as after a miss, so the third call finds troop 2 on ray 2 and
  // leaves 3.
  EXPECT_EQ(find_nearest_enemy(1, 5, kScanOneDirection), kScanOneDirection);
  EXPECT_EQ(t->scanDirection, 1);
  EXPECT_EQ(find_nearest_enemy(1, 5, kScanOneDirection), kScanOneDirection);
  EXPECT_EQ(t->scanDirection, 2);
  EXPECT_EQ(find_nearest_enemy(1, 5, kScanOneDirection), 2);
  EXPECT_EQ(t->scanDirection, 3);
  t->scanDirection = 5;
  find_nearest_enemy(1, 5, kScanOneDirection);
  EXPECT_EQ(t->scanDirection, 0) << "wraps after direction 5";
}

TEST_F(TargetScanTest, EqualScoresGoToTheTroopFoundFirst) {
  // Enemies three cells east and three cells west of a single figure: the rays start at its facing.
  struct Case {
    int facing, expected;
  };
  // Rays are walked upward from the facing and wrap after 5. Facing 3 gives the order 3, 4, 5, 0,
  // 1, 2, so west comes before east and troop 3 wins; facing 0 meets east first.
  const Case cases[] = {{2, 2}, {5, 3}, {3, 3}, {0, 2}};
  for (const Case& c : cases) {
    load_seen_map(std::vector<std::string>(9, std::string(11, '.')));
    reset_troop_tables();
    army(1, {{5, 4}}, 1, true);
    figures[1]->facing = static_cast<uint8_t>(c.facing);
    army(2, {{8, 4}}, 2, false);
    army(3, {{2, 4}}, 3, false);
    EXPECT_EQ(find_nearest_enemy(1, 8, -1), c.expected) << "facing " << c.facing;
  }
}

TEST_F(TargetScanTest, NearerEnemiesAndTheFacedDirectionWeighMore) {
  load_seen_map(std::vector<std::string>(5, std::string(21, '.')));
  // Two figures facing east: the east rays weigh 3, the others 1.
  army(1, {{10, 2}, {10, 2}}, 1, true);
  army(2, {{16, 2}}, 3, false);  // 6 steps east: (10 - 6) * 3 = 12
  army(3, {{8, 2}}, 4, false);   // 2 steps west: (10 - 2) * 1 = 8
  EXPECT_EQ(find_nearest_enemy(1, 10, -1), 2);
  // Turning both figures west swaps the weights: west now scores (10 - 2) * 3 = 24 and east (10 -
  // 6) * 1 = 4.
  figures[1]->facing = figures[2]->facing = 5;
  EXPECT_EQ(find_nearest_enemy(1, 10, -1), 3);
}

TEST_F(TargetScanTest, TheScanPassesOverWhatItMayNotTarget) {
  struct Case {
    const char* what;
    bool seen, untargetable, friendly;
  };
  const Case cases[] = {
      {"a cell its side has not seen", false, false, false},
      {"a figure that cannot be picked", true, true, false},
      {"a friendly troop", true, false, true},
  };
  for (const Case& c : cases) {
    load_seen_map(std::vector<std::string>(7, std::string(9, '.')));
    reset_troop_tables();
    army(1, {{3, 3}}, 1, true);
    army(2, {{5, 3}}, 2, c.friendly);
    // Map 0 belongs to the scanning troop's side. The enemy is two steps away, well within range
    // 6, so only the obstacle of the case can explain the -1.
    if (!c.seen) visibilityMaps[0][cell(5, 3)] = 0;
    if (c.untargetable) figures[2]->figureFlags = kFlagUntargetable;
    EXPECT_EQ(find_nearest_enemy(1, 6, -1), -1) << c.what;
  }
}

TEST_F(TargetScanTest, AGivenTargetComesBackWhenNobodyElseIsFound) {
  load_seen_map(std::vector<std::string>(7, std::string(40, '.')));
  army(1, {{3, 3}}, 1, true);
  army(2, {{35, 3}}, 2, false);  // far out of reach
  EXPECT_EQ(find_nearest_enemy(1, 5, 2), 2);
  army(3, {{6, 3}}, 3, false);  // within the plain reach of 10
  // While the given target is out of range it is only a fallback, so troop 3, three steps away, is
  // preferred.
  EXPECT_EQ(find_nearest_enemy(1, 5, 2), 3);
  EXPECT_EQ(find_nearest_enemy(1, 40, 2), 2) << "a target within range and sight is answered at once";
}

TEST_F(TargetScanTest, EmptyTroopsFindNobody) {
  load_seen_map(std::vector<std::string>(5, std::string(5, '.')));
  // Slot 1 holds no troop yet. Without a scanning troop the answer is -1 and not the given target,
  // unlike the fallback in the test above.
  EXPECT_EQ(find_nearest_enemy(1, 5, 3), -1);
  army(1, {{2, 2}}, 1, true)->figureCount = 0;
  EXPECT_EQ(find_nearest_enemy(1, 5, 3), -1);
}

TEST_F(TargetScanTest, StrikerPicksTheLastAcceptableFigureAround) {
  load_seen_map(std::vector<std::string>(7, std::string(7, '.')));
  army(1, {{3, 3}}, 1, true);
  army(2, {{3, 3}, {4, 3}, {2, 3}}, 2, false);  // own cell, east (2), west (5)
  figures[2]->facing = 1;
  int dir = -1;
  EXPECT_EQ(pick_target_figure(1, 1, 2, &dir), 4) << "the west neighbour comes last";
  EXPECT_EQ(dir, 5);

  // Figure 4 stays too healthy from here on, so each later step removes one more candidate: first
  // west, then east, then the shared cell.
  figures[4]->hp = 275;  // 275 * 4 / 10 = 110: too healthy
  figures[3]->hp = 274;  // 274 * 4 / 10 = 109: acceptable
  EXPECT_EQ(pick_target_figure(1, 1, 2, &dir), 3);
  EXPECT_EQ(dir, 2);

  figures[3]->hp = 400;
  EXPECT_EQ(pick_target_figure(1, 1, 2, &dir), 2) << "the figure sharing the cell";
  EXPECT_EQ(dir, 4) << "toward its front: facing 1 + 3";

  figures[2]->hp = 400;
  // With all three figures refused the result is 0, and the direction is still written: it goes
  // from 4 to 0.
  EXPECT_EQ(pick_target_figure(1, 1, 2, &dir), 0);
  EXPECT_EQ(dir, 0);
}

TEST_F(TargetScanTest, ThePossessionMarkMakesFriendsTargets) {
  load_seen_map(std::vector<std::string>(7, std::string(7, '.')));
  army(1, {{3, 3}, {4, 3}}, 1, true);
  int dir = -1;
  EXPECT_EQ(pick_target_figure(1, 1, 1, &dir), 0) << "friends are no targets";
  figures[2]->figureMarks = kPossessed;
  EXPECT_EQ(pick_target_figure(1, 1, 1, &dir), 2) << "a possessed friend is";
  // The mark moves from the friend to the striker, so the next hit can come only from the
  // striker's own possession.
  figures[2]->figureMarks = 0;
  figures[1]->figureMarks = kPossessed;
  EXPECT_EQ(pick_target_figure(1, 1, 1, &dir), 2) << "a possessed figure strikes friends";
  EXPECT_EQ(dir, 2);
}

}  // namespace
