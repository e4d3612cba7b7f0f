/*
 * Pins the exact price of entering a cell, for a single figure through step_cost and for a block
 * through path_step_cost, and then whether a whole block can make a step. Each test starts from
 * bare ground at cost 2 and changes one thing at a time: terrain, height, fire, other figures or
 * troop state. The value 99 means closed throughout. The mover mostly stands on both sides of the
 * tested cell, so the cell itself is free until a test fills it.
 */
#include <gtest/gtest.h>

#include "battle/troops/path_costs.h"
#include "battle/troops/terrain_costs.h"
#include "hex_map_fixture.h"

using PathCostTest = HexMapTest;

TEST_F(PathCostTest, TerrainRowsFollowTheMoverAndItsPlayer) {
  EXPECT_EQ(terrainCost[0][28], 99);
  EXPECT_EQ(terrainCost[2][28], 3);
  EXPECT_EQ(terrainCost[1][29], 99);
  EXPECT_EQ(terrainCost[3][29], 3);
  EXPECT_EQ(terrainCost[4][0], 0);
  // Terrain numbers -1 and 100 answer the closed value instead of an entry from the table.
  EXPECT_EQ(terrain_cost(0, -1), 99);
  EXPECT_EQ(terrain_cost(0, 100), 99);

  open_map(4, 3);
  at(1, 1).terrain = 28;
  at(2, 1).terrain = 4;  // marsh: 9 on foot, 20 for a block
  Troop* t = place_troop(1, {{0, 1}, {0, 0}}, 10);
  const int marsh = cell(2, 1), odd = cell(1, 1);
  EXPECT_EQ(step_cost(marsh, -1, 1, 10), 9);
  EXPECT_EQ(path_step_cost(marsh, -1, 1, 10), 20);
  EXPECT_EQ(step_cost(odd, -1, 1, 10), 99);
  // Only the owner changes between these checks. The same cell falls from 99 to 3, so the terrain
  // row is chosen from the troop's owner at the time of the call.
  t->owner = 2;
  EXPECT_EQ(step_cost(odd, -1, 1, 10), 3);
  EXPECT_EQ(path_step_cost(odd, -1, 1, 10), 3);
}

TEST_F(PathCostTest, HeightStepsAndRamps) {
  struct Case {
    const char* what;
    int fromHeight, toHeight;
    bool ramp;
    int flags;
    int figure, troop;
  };
  // The first number is the figure's cost, the second the block's. A difference of two stops only
  // the block, and a difference of three stops both, up or down. A ramp or high flight lifts the
  // limit for the figure at cost 3, but not for the block.
  const Case cases[] = {
      {"one up", 0, 1, false, 0, 2, 2},
      {"two up: a figure climbs, a block does not", 0, 2, false, 0, 2, 99},
      {"three up", 0, 3, false, 0, 99, 99},
      {"three down", 3, 0, false, 0, 99, 99},
      {"three up onto a ramp", 0, 3, true, 0, 3, 99},
      {"three up, flying high", 0, 3, false, FF_FLYING_HIGH, 3, 99},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    open_map(3, 1);
    at(0, 0).elevation = static_cast<int8_t>(c.fromHeight);
    at(1, 0).elevation = static_cast<int8_t>(c.toHeight);
    if (c.ramp) at(1, 0).terrain = 22;
    place_troop(1, {{0, 0}, {2, 0}}, 10);
    figures[10]->figureFlags = static_cast<uint8_t>(c.flags);
    EXPECT_EQ(step_cost(1, 0, 1, 10), c.figure);
    EXPECT_EQ(path_step_cost(1, 0, 1, 10), c.troop);
    // From cell 1 to itself the height difference is 0, so this must equal the answer for an
    // unknown from cell.
    EXPECT_EQ(step_cost(1, -1, 1, 10), step_cost(1, 1, 1, 10)) << "no height test without a from cell";
    reset_troop_tables();
  }
}

TEST_F(PathCostTest, FireAddsNineAndClosesTheCellWhenItBlocks) {
  struct Case {
    int bits;
    int flags;
    int figure, troop;
  };
  // Bit 0x8000 adds 9, so bare ground becomes 2 + 9 = 11. Bit 0x4000 closes the cell only together
  // with 0x8000; alone it leaves the cost at 2. Flying figures pay no fire cost, yet the block
  // cost still counts it: 3 + 9 = 12 in the high flight case.
  const Case cases[] = {
      {0x8000, 0, 11, 11},
      {0xc000, 0, 99, 99},
      {0x4000, 0, 2, 2},
      {0xc000, FF_FLYING_LOW, 3, 99},
      {0x8000, FF_FLYING_HIGH, 3, 12},
      {0x8000, FF_UPPER_LEVEL, 12, 12},  // on a gate
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bits);
    SCOPED_TRACE(c.flags);
    open_map(3, 1);
    // A figure on the upper level finds plain ground closed, which would hide the fire's share. On
    // the gate the sum is visible: 3 + 9 = 12.
    if (c.flags & FF_UPPER_LEVEL) at(1, 0).terrain = 21;
    set_area(1, 0, c.bits);
    place_troop(1, {{0, 0}, {2, 0}}, 10);
    figures[10]->figureFlags = static_cast<uint8_t>(c.flags);
    EXPECT_EQ(step_cost(1, -1, 1, 10), c.figure);
    EXPECT_EQ(path_step_cost(1, -1, 1, 10), c.troop);
    reset_troop_tables();
  }
}

TEST_F(PathCostTest, OtherFiguresOnTheCellMakeTheStepDearer) {
  open_map(3, 1);
  Troop* mover = place_troop(1, {{0, 0}, {2, 0}}, 10);
  const int target = 1;
  EXPECT_EQ(step_cost(target, -1, 1, 10), 2);
  Troop* other = place_troop(2, {{1, 0}}, 20);
  // One foreign figure adds 6 to the ground's 2.
  EXPECT_EQ(step_cost(target, -1, 1, 10), 8);
  // A large figure standing on the ground adds 3 more, unless its troop is the mover's target or is
  // on the move.
  figures[20]->classLetter = 210;
  EXPECT_EQ(step_cost(target, -1, 1, 10), 11);
  other->state = B_BEWEGEN;
  EXPECT_EQ(step_cost(target, -1, 1, 10), 8);
  other->state = B_NIX;
  mover->targetTroop = 2;
  EXPECT_EQ(step_cost(target, -1, 1, 10), 8);
  figures[20]->classLetter = 'a';
  // A second figure adds another 6, giving 2 + 6 + 6 = 14; a third closes the cell.
  place_troop(3, {{1, 0}}, 30);
  EXPECT_EQ(step_cost(target, -1, 1, 10), 14);
  place_troop(4, {{1, 0}}, 40);
  EXPECT_EQ(step_cost(target, -1, 1, 10), 99);
  // Only slots in a row count: a free first slot hides the others.
  at(1, 0).figureSlots[0] = 0;
  EXPECT_EQ(step_cost(target, -1, 1, 10), 2);
}

TEST_F(PathCostTest, AirborneAndWallWalkersCountTheFiguresStackedOnTheCell) {
  open_map(3, 1);
  at(1, 0).terrain = 19;
  place_troop(1, {{0, 0}, {2, 0}}, 10);
  figures[10]->figureFlags = FF_UPPER_LEVEL;
  EXPECT_EQ(step_cost(1, -1, 1, 10), 3);
  at(1, 0).terrain = 0;
  EXPECT_EQ(step_cost(1, -1, 1, 10), 99) << "only walls, ramps and gates up there";
  at(1, 0).terrain = 22;
  place_troop(2, {{1, 0}}, 20);
  // Figure 20 carries no flags but still counts for a wall walker: 3 + 6 = 9.
  EXPECT_EQ(step_cost(1, -1, 1, 10), 9);
  figures[10]->figureFlags = FF_FLYING_LOW;
  EXPECT_EQ(step_cost(1, -1, 1, 10), 3) << "a figure on the ground is no obstacle in the air";
  figures[20]->figureFlags = FF_FLYING_HIGH;
  // One flies low and the other high, yet they still get in each other's way.
  EXPECT_EQ(step_cost(1, -1, 1, 10), 9);
  EXPECT_EQ(path_step_cost(1, -1, 1, 10), 9);
  place_troop(3, {{1, 0}}, 30);
  place_troop(4, {{1, 0}}, 40);
  figures[30]->figureFlags = figures[40]->figureFlags = FF_FLYING_HIGH;
  EXPECT_EQ(step_cost(1, -1, 1, 10), 99);
}

TEST_F(PathCostTest, ARampIsClosedToTroopsThatMayNotClimb) {
  open_map(3, 1);
  at(1, 0).terrain = 22;
  Troop* t = place_troop(1, {{0, 0}, {2, 0}}, 10);
  EXPECT_EQ(step_cost(1, -1, 1, 10), 3);
  t->groupClass = 162;
  EXPECT_EQ(step_cost(1, -1, 1, 10), 99);
}

TEST_F(PathCostTest, BlockMoversAreStoppedByStandingTroops) {
  open_map(3, 1);
  Troop* mover = place_troop(1, {{0, 0}, {2, 0}}, 10);
  Troop* other = place_troop(2, {{1, 0}}, 20);
  troopPaths[2]->last = kPathNone;
  EXPECT_EQ(path_step_cost(1, -1, 1, 10), 99);
  // A path left to walk turns the closed cell into a dear one, 2 + 4 = 6; a troop already moving
  // adds nothing.
  troopPaths[2]->last = 10;
  EXPECT_EQ(path_step_cost(1, -1, 1, 10), 6) << "a standing troop with a path will move on";
  other->state = B_BEWEGEN;
  EXPECT_EQ(path_step_cost(1, -1, 1, 10), 2);
  other->state = B_FLUCHT;
  troopPaths[2]->last = kPathNone;
  EXPECT_EQ(path_step_cost(1, -1, 1, 10), 99);
  mover->targetTroop = 2;
  EXPECT_EQ(path_step_cost(1, -1, 1, 10), 2);
  // Cleared first, since being the target would open the cell anyway and hide what overrun does.
  mover->targetTroop = -1;
  // An overrunning troop is stopped only by its own controller's troops.
  mover->overrun = 1;
  other->controller = 2;
  EXPECT_EQ(path_step_cost(1, -1, 1, 10), 2);
  other->controller = 1;
  EXPECT_EQ(path_step_cost(1, -1, 1, 10), 99);
}

TEST_F(PathCostTest, ABlockStepsOnlyWhereEveryMemberCanFollow) {
  load_map({
      ".......",
      ".......",
      ".......",
      "....#..",
      ".......",
      ".......",
  });
  // The checks below pass other leader cells while the figures stay where they were put. The
  // answer therefore follows the cell handed in, not the figures' own positions.
  place_troop(1, {{2, 2}, {1, 1}, {2, 1}, {3, 2}, {2, 3}, {1, 3}, {1, 2}}, 10);
  // East from (2, 2): the member south-east of the leader would step onto (4, 3).
  EXPECT_FALSE(troop_footprint_can_step(1, cell(2, 2), 2, 2, 2));
  EXPECT_TRUE(troop_footprint_can_step(1, cell(2, 2), 2, 2, 5));
  // At the map's edge a side that walks off the map is ignored; one that is off it already is not.
  EXPECT_TRUE(troop_footprint_can_step(1, cell(1, 3), 1, 3, 5));
  // Row 3 is odd, so the north-west neighbour of (1, 3) is (0, 2), which a step west takes off the
  // map. For (0, 3) that neighbour is already outside at (-1, 2).
  EXPECT_FALSE(troop_footprint_can_step(1, cell(0, 3), 0, 3, 5));
}

TEST_F(PathCostTest, ABlockOnABridgeMayPutMembersIntoShallowWater) {
  load_map({
      "DDDDD",
      "DBBBD",
      "DDDDD",
  });
  place_troop(1, {{2, 1}, {1, 0}, {2, 0}, {3, 1}, {2, 2}, {1, 2}, {1, 1}}, 10);
  EXPECT_TRUE(troop_footprint_can_step(1, cell(2, 1), 2, 1, 2)) << "shallow water around a bridge";
  at(2, 1).terrain = 0;
  EXPECT_FALSE(troop_footprint_can_step(1, cell(2, 1), 2, 1, 2)) << "the same water off the bridge";
  at(2, 1).terrain = 26;
  // The south-east neighbour of the leader is (2, 2), and a step east takes it to (3, 2). The
  // bridge is restored first, so the deep water alone causes the refusal.
  at(3, 2).terrain = 11;
  EXPECT_FALSE(troop_footprint_can_step(1, cell(2, 1), 2, 1, 2)) << "deep water is never forgiven";
}
