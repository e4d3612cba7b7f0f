/*
 * Drives ground troops along hand-written paths, one pass at a time, and checks where the mover
 * leaves the troop, its figures and the map cells. Most tests place a block, fill its path record
 * directly, call move_troop_on_path and then read the shared arrays. A wish for a new route shows
 * up as an entry in pathRequests, which the tests pop or clear themselves. A sharp turn hands the
 * troop to wheel_troop_tick, which slides the figures until the stored state resumes. Further
 * cases cover waiting, arrival, lost requests and boarding.
 */
#include "battle/troops/block_mover.h"

#include "battle/troops/map_objects.h"
#include "battle/troops/path_queue.h"
#include "battle/troops/state_handlers.h"
#include "movement_fixture.h"

namespace {

class BlockMoverTest : public MovementTest {
 protected:
  void SetUp() override {
    MovementTest::SetUp();
    map(std::vector<std::string>(10, std::string(14, '.')));
  }
  // Writes a path straight into the troop's record, bypassing the request queue. The field last is
  // the index of the final direction, so {2} gives 0 and {2, 2} gives 1. The list must not be
  // empty, because size() - 1 would become 255 in the byte.
  void path(int troop, const std::vector<int>& dirs) {
    TroopPath& p = *troopPaths[troop];
    p.last = static_cast<uint8_t>(dirs.size() - 1);
    p.step = 0;
    p.waitCount = 0;
    p.turnCounter = 0;
    for (size_t i = 0; i < dirs.size(); ++i) p.dirs[i] = static_cast<uint8_t>(dirs[i]);
  }
  void passes(int troop, int n, int ticks = 1) {
    for (int i = 0; i < n; ++i) move_troop_on_path(troop, ticks);
  }
  TroopPath& path_of(int troop) { return *troopPaths[troop]; }
};

TEST_F(BlockMoverTest, TerrainSlowsAGroundStepButNotAFlyer) {
  map({"......"});
  struct Case {
    int terrain;
    bool slowBit, airborne;
    int divisor;
  } cases[] = {
      {0, false, false, 100},  {4, false, false, 400},  {6, false, false, 400}, {15, false, false, 400},
      {10, false, false, 200}, {11, false, false, 200}, {9, false, false, 100}, {0, true, false, 400},
      {4, true, false, 1600},  {4, true, true, 100},
  };
  // The slow bit multiplies the terrain's divisor by four: terrain 0 goes from 100 to 400 and
  // terrain 4 from 400 to 1600. A flyer ignores both, so terrain 4 with the bit set is back at
  // 100.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "terrain " << c.terrain << (c.slowBit ? " slow" : "")
                                    << (c.airborne ? " air" : ""));
    at(2, 0).terrain = static_cast<int8_t>(c.terrain);
    cellAreas[cell(2, 0)].complexRef = static_cast<uint16_t>(c.slowBit ? 0x8000 | kComplexNone : kComplexNone);
    EXPECT_EQ(step_divisor(cell(2, 0), c.airborne), c.divisor);
  }
}

TEST_F(BlockMoverTest, AStepEastTakes42SubStepsAtOneAPass) {
  block(1, {{3, 3}}, 10);
  path(1, {2});
  passes(1, 1);
  // The figure changes cells on the first pass: the new slot is filled and the old one emptied at
  // once. From then on pixelX carries the distance still to go, 42 - 1 = 41, down towards zero.
  EXPECT_EQ(figures[10]->col, 4);
  EXPECT_EQ(slots(4, 3)[0], 10);
  EXPECT_EQ(slots(3, 3)[0], 0);
  EXPECT_EQ(motion(10).moveTotal, 42);
  EXPECT_EQ(figures[10]->pixelX, 41);
  passes(1, 39);
  EXPECT_EQ(motion(10).moveDone, 40);
  EXPECT_EQ(path_of(1).step, 0);
  // Pass 41 already uses up the direction while pixelX is still 1, so the path advances one
  // sub-step before the full 42.
  passes(1, 1);
  EXPECT_EQ(path_of(1).step, 1);
  EXPECT_EQ(path_of(1).turnCounter, 0);
  EXPECT_EQ(figures[10]->pixelX, 1);
  EXPECT_EQ(seen(0, 4, 3), 70);
}

TEST_F(BlockMoverTest, ASwampStepOnASlowingCellStaysSixteenTimesSlowerEveryPass) {
  block(1, {{3, 3}}, 10);
  at(4, 3).terrain = 4;
  cellAreas[cell(4, 3)].complexRef = 0x8000 | kComplexNone;
  path(1, {2});
  passes(1, 3, 16);  // 16 ticks at speed 20: 16 sub-steps on open ground, 1 here
  EXPECT_EQ(motion(10).moveDone, 3);
}

TEST_F(BlockMoverTest, ARunningOrChargingTroopGoesFaster) {
  struct Case {
    int state;
    bool targetNear;
    int perPass;
  } cases[] = {
      {B_BEWEGEN, false, 1}, {B_LAUFEN, false, 2}, {B_FLUCHT_2, false, 2}, {B_ATTACK, true, 2}, {B_ATTACK, false, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "state " << c.state);
    fresh();
    Troop* t = block(1, {{3, 3}}, 10);
    t->state = static_cast<uint8_t>(c.state);
    // Only the near case sets targetTroop. The other cases leave it at -1, so the last one shows
    // an attack without a target, not one with a distant target.
    place_troop(2, {{c.targetNear ? 9 : 13, c.targetNear ? 3 : 9}}, 20, 3);
    t->targetTroop = c.targetNear ? 2 : -1;
    path(1, {2, 2});
    passes(1, 2);
    EXPECT_EQ(motion(10).moveDone, 2 * c.perPass);
    EXPECT_EQ((t->attackFlags & 1) != 0, c.targetNear);
  }
}

TEST_F(BlockMoverTest, ABendInThePathGoesOnTurnsBackOrWheels) {
  // Facing east (2): 2 and 3 lie ahead, 5 is straight back, 1 and 4 need a wheel.
  struct Case {
    int dir;
    bool wheels;
    int facingAfter;
  } cases[] = {{2, false, 2}, {3, false, 2}, {5, false, 5}, {1, true, 1}, {4, true, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "direction " << c.dir);
    fresh();
    Troop* t = block(1, {{5, 4}, {6, 4}}, 10);
    t->moveFlags = 2;
    t->facing = 2;
    path(1, {c.dir});
    passes(1, 1);
    EXPECT_EQ(t->state, c.wheels ? B_ROTUNIT : B_BEWEGEN);
    // A wheel stores its new facing on this very pass, although the sliding is still to come.
    // Direction 3 is walked with the facing left at 2, and straight back flips it to 5 without a
    // wheel.
    EXPECT_EQ(t->facing, c.facingAfter);
    // Wheeling does not use up the direction; the same entry is walked once the wheel is over.
    EXPECT_EQ(path_of(1).step, 0);
    if (c.wheels) {
      EXPECT_EQ(t->resumeState, B_BEWEGEN);
      EXPECT_EQ(figures[10]->col * 100 + figures[10]->row, 504);  // the leader keeps its cell
      EXPECT_NE(figures[11]->col * 100 + figures[11]->row, 604);
      EXPECT_EQ(slots(6, 4)[0], 0);
      EXPECT_EQ(slots(figures[11]->col, figures[11]->row)[0], 11);
    } else {
      EXPECT_EQ(motion(10).moveDone, 1);  // a step is under way
    }
  }
}

TEST_F(BlockMoverTest, TheWheelSlidesEveryFigureHomeAndResumesTheMove) {
  Troop* t = block(1, {{5, 4}, {6, 4}, {7, 4}}, 10);
  t->moveFlags = 2;
  t->facing = 2;
  path(1, {4, 4});
  passes(1, 1);
  ASSERT_EQ(t->state, B_ROTUNIT);
  // The figures already own their new cells, so the pixel offsets hold the way each still has to
  // slide.
  const int start = std::abs(figures[12]->pixelX) + std::abs(figures[12]->pixelY);
  ASSERT_GT(start, 40);
  wheel_troop_tick(1, 1);
  EXPECT_LT(std::abs(figures[12]->pixelX) + std::abs(figures[12]->pixelY), start);
  int passCount = 1;
  // The limit of 200 passes keeps a wheel that never finishes from hanging the run; the state
  // check after the loop then fails instead.
  while (t->state == B_ROTUNIT && passCount < 200) {
    wheel_troop_tick(1, 1);
    ++passCount;
  }
  EXPECT_EQ(t->state, B_BEWEGEN);
  for (int f = 10; f <= 12; ++f) {
    EXPECT_EQ(figures[f]->pixelX, 0);
    EXPECT_EQ(figures[f]->pixelY, 0);
    EXPECT_EQ(figures[f]->facing, 4);
  }
  passes(1, 1);  // the path goes on in the new facing
  EXPECT_EQ(motion(10).moveDone, 1);
}

TEST_F(BlockMoverTest, AWheelMovesALongWayThreeUnitsAPass) {
  Troop* t = block(1, {{5, 4}}, 10);
  t->state = B_ROTUNIT;
  t->resumeState = B_LAUFEN;
  t->speedPercent = 100;
  figures[10]->pixelX = 42;
  wheel_troop_tick(1, 1);
  EXPECT_EQ(figures[10]->pixelX, 39);
  // The pace follows resumeState, as the state itself stays B_ROTUNIT. The first pass covers 42 -
  // 39 = 3 and this one 39 - 35 = 4, so the second is not simply twice the first.
  t->resumeState = B_FASTUNIT;  // double speed
  wheel_troop_tick(1, 1);
  EXPECT_EQ(figures[10]->pixelX, 35);
}

TEST_F(BlockMoverTest, AWheelThatWouldPutAFigureOffTheMapCountsAsBlocked) {
  // On an odd row at the left edge both neighbours west of the leader lie off the map.
  Troop* t = block(1, {{0, 5}, {1, 5}}, 10);
  t->moveFlags = 2;
  t->facing = 2;
  path(1, {4});
  passes(1, 1);
  // One figure without a cell refuses the whole wheel: figure 11 keeps its cell and slot, the
  // troop stays in its moving state, and the pass counts as one wait.
  EXPECT_EQ(t->state, B_BEWEGEN);
  EXPECT_EQ(path_of(1).waitCount, 1);
  EXPECT_EQ(figures[11]->col * 100 + figures[11]->row, 105);
  EXPECT_EQ(slots(1, 5)[0], 11);
}

TEST_F(BlockMoverTest, ABlockedTroopWaitsNinePassesAndReplansOnTheTenth) {
  Troop* t = block(1, {{3, 3}}, 10);
  block(2, {{4, 3}}, 20);  // a friendly block in the way
  path(1, {2});
  // The column sits above the low 16 bits and the row in them, so this is cell (12, 3).
  t->moveTarget = 12 << 16 | 3;
  passes(1, 9);
  EXPECT_EQ(path_of(1).step, 0);
  EXPECT_EQ(path_of(1).waitCount, 9);
  EXPECT_EQ(figures[10]->col, 3);
  // Pass ten skips the blocked direction, which moves step to 1, beyond last at 0. Pass eleven
  // finds the path used up and queues a request from (3, 3) to the stored target.
  passes(1, 1);
  EXPECT_EQ(path_of(1).step, 1);
  passes(1, 1);
  EXPECT_EQ(path_of(1).last, kPathRequested);
  PathRequest r{};
  ASSERT_TRUE(pathRequests.Pop(&r));
  EXPECT_EQ((std::vector<int>{r.troop, r.member, r.fromCol, r.fromRow, r.toCol, r.toRow}),
            (std::vector<int>{1, 0, 3, 3, 12, 3}));
}

TEST_F(BlockMoverTest, ATroopWithinThreeCellsOfItsTargetArrives) {
  struct Case {
    int targetCol, targetRow;
    bool eventCode, arrives;
  } cases[] = {{6, 3, false, true}, {0, 0, true, true}, {7, 3, false, false}, {3, 7, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "target " << c.targetCol << "," << c.targetRow);
    fresh();
    Troop* t = block(1, {{3, 3}}, 10);
    t->moveTarget = c.targetCol << 16 | c.targetRow;
    t->hasEventCode = c.eventCode;
    t->targetFacing = 9;
    path(1, {2});
    path_of(1).step = 1;  // used up
    passes(1, 1);
    EXPECT_EQ(path_of(1).last, c.arrives ? kPathNone : kPathRequested);
    PathRequest r{};
    EXPECT_EQ(pathRequests.Pop(&r), c.eventCode || !c.arrives);
    // With an event code the troop arrives and still queues a request, marked by member -1.
    if (c.eventCode) {
      EXPECT_EQ(r.member, -1);
    }
    if (!c.arrives) continue;
    // Arrival takes two passes: the first clears the path, the second makes the troop idle and
    // turns it. A targetFacing of 9 ends as 9 - 6 = 3.
    passes(1, 1);
    EXPECT_EQ(t->state, B_NIX);
    EXPECT_EQ(t->facing, 3);
    EXPECT_EQ(figures[10]->animKind, 0);
  }
}

TEST_F(BlockMoverTest, AnUnansweredRequestIsGivenUpAfterTwentyPasses) {
  Troop* t = block(1, {{3, 3}}, 10);
  path_of(1).last = kPathRequested;
  ASSERT_TRUE(pathRequests.Push(3, 3, 9, 3, 1, 0));
  passes(1, 30);
  EXPECT_EQ(path_of(1).last, kPathRequested);  // still queued: it waits
  pathRequests.Clear();
  // Passes count towards giving up only once the request has left the queue. From here 21 passes
  // leave the troop moving, and after the 22nd it is idle.
  passes(1, 21);
  EXPECT_EQ(t->state, B_BEWEGEN);
  passes(1, 1);
  EXPECT_EQ(path_of(1).last, kPathNone);
  EXPECT_EQ(t->state, B_NIX);
}

TEST_F(BlockMoverTest, AnAttackWhoseTargetIsGoneEnds) {
  Troop* t = block(1, {{3, 3}}, 10);
  t->state = B_ATTACK;
  t->targetTroop = 5;  // empty slot
  path(1, {2});
  // A used-up path would otherwise lead to a new request; with the target gone the troop goes idle
  // and the queue stays empty.
  path_of(1).step = 1;
  passes(1, 1);
  EXPECT_EQ(t->state, B_NIX);
  EXPECT_EQ(pathRequests.Count(), 0);
}

TEST_F(BlockMoverTest, ACarryAboveOneHundredTwentySevenNeverStopsTheNextStep) {
  Troop* t = block(1, {{3, 3}}, 10);
  t->speed = 0;
  // The byte holds 200 - 256 = -56. At speed 0 the troop adds nothing of its own, so only the
  // carry can complete the 42 sub-steps in this single pass.
  motion(10).moveCarry = static_cast<int8_t>(200);  // kept as a signed byte
  path(1, {2});
  passes(1, 1);
  EXPECT_EQ(motion(10).moveDone, 42);
}

TEST_F(BlockMoverTest, AFigureMissingFromItsCellStopsTheMoveAndIsFound) {
  block(1, {{3, 3}}, 10);
  // Makes figure and map disagree: the figure still says (3, 3), but only slot 1 of cell (8, 5)
  // lists it. The slots win, so the figure's position is rewritten from them and the path is
  // dropped.
  at(3, 3).figureSlots[0] = 0;
  at(8, 5).figureSlots[1] = 10;
  path(1, {2});
  passes(1, 1);
  EXPECT_EQ(path_of(1).last, kPathNone);
  EXPECT_EQ(figures[10]->col * 100 + figures[10]->row, 805);
  EXPECT_EQ(figures[10]->cell, cell(8, 5));
}

TEST_F(BlockMoverTest, ATroopEndingItsMoveNextToAReadyTransportBoardsIt) {
  Troop* t = block(1, {{3, 3}}, 10);
  // The two objects differ in their second argument, 8 here and 7 below, and the nearer one at (4,
  // 3) is passed over. Boarding also takes the figure out of its map slot.
  const int boat = object(45, 8, 5, 3);
  object(45, 7, 4, 3);  // not ready
  passes(1, 1);
  EXPECT_EQ(t->state, kStateAboardTransport);
  EXPECT_EQ(mapObjects[boat].type, 47);
  EXPECT_EQ(mapObjects[boat].extra, 1);
  EXPECT_EQ(t->transportRef, -1);
  EXPECT_EQ(slots(3, 3)[0], 0);
  EXPECT_TRUE(called("command bar reset"));
}

}  // namespace
