/*
 * Runs formation troops from an order to their arrival, and tests single steps of that path by
 * calling the mover directly. In the long runs set_move_target gives the order, then update_troops
 * and run_path_worker take turns until the state changes: the tick asks for routes and the worker
 * answers them through the global queue pathRequests. The short tests set state, motion fields and
 * cell slots by hand and call one function. The arrival tests cover what happens on entering a
 * cell, namely area counters and item pickup, and read the fixture's log.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "battle/troops/formation_arrival.h"
#include "battle/troops/formation_mover.h"
#include "battle/troops/formation_offsets.h"
#include "battle/troops/move_order.h"
#include "battle/troops/path_queue.h"
#include "battle/troops/path_worker.h"
#include "battle/troops/state_handlers.h"
#include "battle/troops/troop_tick.h"
#include "battle/troops/way_finding.h"
#include "formation_fixture.h"

namespace formation_mover_test {

namespace {

// Direction 2 raises the column by one within a row, so a step from (4, 4) leads to (5, 4). The
// opposite direction is 5, three steps further round.
constexpr int kEast = 2;

class FormationMove : public FormationTest {
 protected:
  void SetUp() override {
    FormationTest::SetUp();
    // The queue is global, so requests left by an earlier test would be served or counted in this
    // one.
    pathRequests.Clear();
  }
  void TearDown() override {
    pathRequests.Clear();
    FormationTest::TearDown();
  }
  // Troop tick and path worker in turn, as the timer and control threads run them, until the
  // troop stops; the passes it took.
  int run_until_idle(const Troop& t, int maxPasses = 4000) {
    int pass = 0;
    // Reaching the pass limit ends the loop without an error and returns maxPasses, so callers
    // have to check the state themselves.
    for (; pass < maxPasses && t.state != B_NIX && t.state != kStateAboardTransport; ++pass) {
      update_troops(5);
      run_path_worker();
    }
    return pass;
  }
};

TEST_F(FormationMove, ATroopOrderedEastArrivesInItsShapeAndStops) {
  map(std::vector<std::string>(14, std::string(32, '.')));
  Troop* t = formation_troop(1, 12, {6, 6}, FORM_REIHE2, kEast, 10);
  ASSERT_EQ(set_move_target(1, 16, 6, kEast, B_BEWEGEN), 1);
  ASSERT_EQ(t->state, B_BEWEGEN);
  const int passes = run_until_idle(*t);
  ASSERT_EQ(t->state, B_NIX) << "after " << passes << " passes";
  EXPECT_EQ(t->facing, t->targetFacing);
  const HexCell leader = cell_of_member(*t, 0);
  EXPECT_EQ(leader, HexCell(16, 6));
  for (int m = 0; m < 12; ++m) {
    // The expected cells come from the target formation and facing the troop holds at the end, not
    // from those it started with.
    EXPECT_EQ(cell_of_member(*t, m), formation_slot(1, t->targetFormation, t->targetFacing, m, leader)) << m;
    EXPECT_EQ(figures[t->figureList[m].get()]->facing % 6, t->targetFacing) << m;
  }
}

TEST_F(FormationMove, ATroopStoppingNearAFinishedTransportBoardsIt) {
  map(std::vector<std::string>(10, std::string(24, '.')));
  Troop* t = formation_troop(1, 3, {4, 4}, FORM_REIHE1, kEast, 10);
  // The site lies two columns beyond the ordered goal, so the troop has to find it on stopping;
  // the order itself does not name it.
  const int transport = object(kObjTransportSite, kTransportFinished, 11, 4);
  ASSERT_EQ(set_move_target(1, 9, 4, kEast, B_BEWEGEN), 1);
  run_until_idle(*t);
  EXPECT_EQ(t->state, kStateAboardTransport);
  EXPECT_EQ(mapObjects[transport].type, kObjTransport);
  EXPECT_EQ(mapObjects[transport].extra, 1);
  EXPECT_EQ(t->transportRef, -1);
  EXPECT_TRUE(called("command bar reset"));
  for (int m = 0; m < 3; ++m) {
    const HexCell c = cell_of_member(*t, m);
    // Boarded figures keep a column and row, which is why their cell can still be looked up, but
    // none of its slots may hold them.
    for (int s : slots(c.col, c.row)) EXPECT_NE(s, 10 + m) << "out of the cell slots";
  }
  EXPECT_EQ(set_move_target(1, 2, 2, kEast, B_BEWEGEN), 0) << "a riding troop takes no orders";
}

TEST_F(FormationMove, AnUnfinishedTransportTakesNobody) {
  map(std::vector<std::string>(10, std::string(24, '.')));
  Troop* t = formation_troop(1, 3, {4, 4}, FORM_REIHE1, kEast, 10);
  // One below the finished value, and a column closer to the goal than in the boarding test, so
  // distance cannot be the reason for the refusal.
  object(kObjTransportSite, kTransportFinished - 1, 10, 4);
  ASSERT_EQ(set_move_target(1, 9, 4, kEast, B_BEWEGEN), 1);
  run_until_idle(*t);
  EXPECT_EQ(t->state, B_NIX);
}

TEST_F(FormationMove, AMemberWithoutARouteWalksToItsSlotInTheShapeItWillEndIn) {
  map(std::vector<std::string>(14, std::string(24, '.')));
  Troop* t = formation_troop(1, 6, {10, 6}, FORM_REIHE2, 0, 10);
  // The state is set by hand instead of through set_move_target, so the requests in the queue come
  // from the mover.
  t->state = B_BEWEGEN;
  t->targetFacing = kEast;  // turned, but the members have not taken their new places yet
  motion(10).arrivals = 1;
  motion(11).isLeader = 1;
  move_troop_in_formation(1, 5);
  PathRequest r{};
  bool found = false;
  // Clearing the queue on the hit makes the next Pop fail and ends the loop. The check below
  // relies on that failed Pop leaving r as it was.
  while (pathRequests.Pop(&r))
    if (r.member == 1) found = true, pathRequests.Clear();
  ASSERT_TRUE(found);
  // The table is indexed by kind, troop size, facing and member. Using kEast, not the current
  // facing 0, shows that the mover plans for the facing the troop will end in.
  const int8_t* offset = formationOffsets[formation_kind(FORM_REIHE2)][6][kEast][1];
  EXPECT_EQ(HexCell(r.toCol, r.toRow), HexCell(10 + offset[0], 6 + offset[1])) << "column and row for one facing";
  EXPECT_EQ(motion(11).pathStatus, kPathRequested);
}

TEST_F(FormationMove, AMemberWhoseSlotIsImpassableDropsOutButKeepsTheTroopMoving) {
  map(std::vector<std::string>(14, std::string(24, '.')));
  Troop* t = formation_troop(1, 2, {10, 6}, FORM_REIHE1, kEast, 10);
  t->state = B_BEWEGEN;
  const HexCell slot = formation_slot(1, FORM_REIHE1, kEast, 1, {10, 6});
  at(slot.col, slot.row).terrain = 17;
  Figure& f = *figures[11];
  // Moving a figure by hand takes four matching changes: clear its old cell slot, set column and
  // row, set the cell index and enter it in the new cell. If one is missed, map and figure
  // disagree about where it stands.
  at(f.col, f.row).figureSlots[0] = 0;
  f.col = 3;
  f.row = 3;
  f.cell = cell(3, 3);
  at(3, 3).figureSlots[0] = 11;
  motion(10).arrivals = 1;
  motion(11).isLeader = 1;
  move_troop_in_formation(1, 5);
  EXPECT_EQ(t->state, B_BEWEGEN);
  // Dropping out clears the flag and asks for no route, while figure and troop state stay as they
  // were.
  EXPECT_EQ(motion(11).isLeader, 0);
  EXPECT_EQ(HexCell(f.col, f.row), HexCell(3, 3));
  EXPECT_EQ(pathRequests.Count(), 0);
}

TEST_F(FormationMove, AMemberRefusedByAFullCellWaitsFiveTicks) {
  map(std::vector<std::string>(10, std::string(20, '.')));
  Troop* t = formation_troop(1, 2, {8, 4}, FORM_REIHE1, kEast, 10);
  t->state = B_BEWEGEN;
  // Member 1 stands one step west of its slot; the slot holds three figures of an idle troop.
  const HexCell slot = formation_slot(1, FORM_REIHE1, kEast, 1, {8, 4});
  Figure& f = *figures[11];
  at(f.col, f.row).figureSlots[0] = 0;
  f.col = static_cast<int16_t>(slot.col - 1);
  f.row = static_cast<int16_t>(slot.row);
  f.cell = cell(f.col, f.row);
  at(f.col, f.row).figureSlots[0] = 11;
  // Three figures fill a cell, so the step has to be refused.
  for (int i = 0; i < 3; ++i) at(slot.col, slot.row).figureSlots[i] = static_cast<uint16_t>(40 + i);
  // The step answers 1 when it is refused; the test of the faster pace below expects 2 for a step
  // that was made.
  EXPECT_EQ(step_figure_toward_slot(1, 11, 1), 1);
  EXPECT_EQ(motion(11).waitTicks, kBlockedWait);
  EXPECT_EQ(HexCell(f.col, f.row), HexCell(slot.col - 1, slot.row));
}

TEST_F(FormationMove, AMemberFarFromItsSlotWalksFasterUpToALimit) {
  struct Case {
    int cellsBehind, speed;
  };
  // Pace 100; after the step the pixel distance D to the slot raises it by D / 33, at most 136 / 33.
  const Case cases[] = {{1, 100}, {2, 100 * 42 / 33}, {6, 100 * 136 / 33}};
  for (const Case& c : cases) {
    fresh();
    map(std::vector<std::string>(10, std::string(24, '.')));
    Troop* t = formation_troop(1, 2, {14, 4}, FORM_REIHE1, kEast, 10);
    t->state = B_BEWEGEN;
    const HexCell slot = formation_slot(1, FORM_REIHE1, kEast, 1, {14, 4});
    Figure& f = *figures[11];
    at(f.col, f.row).figureSlots[0] = 0;
    f.col = static_cast<int16_t>(slot.col - c.cellsBehind);
    f.row = static_cast<int16_t>(slot.row);
    f.cell = cell(f.col, f.row);
    at(f.col, f.row).figureSlots[0] = 11;
    EXPECT_EQ(step_figure_toward_slot(1, 11, 1), 2) << c.cellsBehind;
    EXPECT_EQ(f.col, slot.col - c.cellsBehind + 1) << c.cellsBehind;
    EXPECT_EQ(motion(11).speed, c.speed) << c.cellsBehind;
  }
}

TEST_F(FormationMove, ATroopWhoseFiguresAllStandIdleReformsOrStops) {
  for (const int state : {B_BEWEGEN, B_FORM}) {
    fresh();
    map(std::vector<std::string>(10, std::string(24, '.')));
    Troop* t = formation_troop(1, 3, {10, 4}, FORM_REIHE1, kEast, 10);
    t->state = static_cast<uint8_t>(state);
    motion(11).waitTicks = 8;  // waiting members move and idle at once
    motion(12).waitTicks = 8;
    move_troop_in_formation(1, 1);
    // Standing idle takes a marching troop to B_FORM first, and a troop already in B_FORM to
    // B_NIX, so a march ends in two stages.
    EXPECT_EQ(t->state, state == B_FORM ? B_NIX : B_FORM) << "state " << state;
  }
}

TEST_F(FormationMove, ALeaderRefused26TimesInARowAsksForANewRoute) {
  map(std::vector<std::string>(10, std::string(20, '.')));
  Troop* t = formation_troop(1, 1, {4, 4}, FORM_REIHE1, kEast, 10);
  t->state = B_BEWEGEN;
  FigureMotion& m = motion(10);
  m.isLeader = 1;
  m.pathStatus = 3;
  m.pathStep = 0;
  // Four steps east lead from (4, 4) to the target (8, 4), and the first of them is blocked by the
  // full cell below.
  for (int i = 0; i < 4; ++i) m.pathDirs[i] = kEast;
  m.targetCol = 8;
  m.targetRow = 4;
  for (int i = 0; i < 3; ++i) at(5, 4).figureSlots[i] = static_cast<uint16_t>(40 + i);
  // Each refusal adds one to blockedTicks. The counter reaches 25 without a request; the next
  // refusal sets it back to 0 and queues a route to the same target.
  for (int tick = 1; tick <= 25; ++tick) {
    move_troop_in_formation(1, 1);
    ASSERT_EQ(m.blockedTicks, tick);
  }
  EXPECT_EQ(pathRequests.Count(), 0);
  move_troop_in_formation(1, 1);
  EXPECT_EQ(m.blockedTicks, 0);
  EXPECT_EQ(m.pathStatus, kPathRequested);
  PathRequest r{};
  ASSERT_TRUE(pathRequests.Pop(&r));
  EXPECT_EQ(HexCell(r.toCol, r.toRow), HexCell(8, 4));
}

TEST_F(FormationMove, ATroopTurningAboutExchangesMembersToKeepItsRanks) {
  struct Case {
    int count;
    std::vector<std::pair<int, int>> swaps;
  };
  // The swaps apply one after another, so their order matters. With eight members, {7, 5} puts
  // figure 17 in place 5 and 15 in place 7; {4, 5} then moves 17 to place 4 and 14 to place 5.
  const Case cases[] = {
      {5, {}},
      {6, {{5, 3}}},
      {8, {{7, 5}, {4, 5}}},
      {10, {{9, 7}, {5, 6}, {4, 7}}},
      {12, {{11, 9}, {6, 7}, {5, 8}, {4, 9}}},
  };
  for (const Case& c : cases) {
    fresh();
    map(std::vector<std::string>(14, std::string(24, '.')));
    Troop* t = formation_troop(1, c.count, {10, 6}, FORM_REIHE2, 5, 10);
    std::vector<int> expected(static_cast<size_t>(c.count));
    for (int m = 0; m < c.count; ++m) expected[static_cast<size_t>(m)] = 10 + m;
    for (auto [a, b] : c.swaps) std::swap(expected[static_cast<size_t>(a)], expected[static_cast<size_t>(b)]);
    turn_troop_ranks(1, 10, kEast);
    for (int m = 0; m < c.count; ++m)
      EXPECT_EQ(t->figureList[m], expected[static_cast<size_t>(m)]) << c.count << " " << m;
  }
  fresh();
  map(std::vector<std::string>(14, std::string(24, '.')));
  Troop* t = formation_troop(1, 8, {10, 6}, FORM_REIHE2, 0, 10);
  // From facing 0 to 2 is a turn of two steps, not three, so member 7 stays figure 17.
  turn_troop_ranks(1, 10, kEast);
  EXPECT_EQ(t->figureList[7], 17) << "only a turn about exchanges";
}

TEST_F(FormationMove, BlockedSlotsAreMarkedInTheLeadersMask) {
  map(std::vector<std::string>(14, std::string(24, '.')));
  formation_troop(1, 4, {10, 6}, FORM_REIHE2, kEast, 10);
  // The answer has 20 bits, one per member place, set where the place is usable. Places beyond the
  // four members count as usable too.
  EXPECT_EQ(update_member_slots(1), 0xfffff);
  const HexCell slot2 = formation_slot(1, FORM_REIHE2, kEast, 2, {10, 6});
  at(slot2.col, slot2.row).terrain = 17;
  // Member 2 owns bit 2, value 4. The answer loses that bit, while the leader's delay field holds
  // the reverse, with the bit set for the blocked place.
  EXPECT_EQ(update_member_slots(1), 0xfffff & ~4);
  EXPECT_EQ(motion(10).delay & kBlockedSlotMask, 4u);
  at(slot2.col, slot2.row).terrain = 0;
  EXPECT_EQ(update_member_slots(1), 0xfffff) << "the mask is worked out afresh";
}

TEST_F(FormationMove, AnAttackChargesWithBattleCriesAndEndsInMeleeBesideTheTarget) {
  map(std::vector<std::string>(16, std::string(34, '.')));
  Troop* t = formation_troop(1, 8, {6, 8}, FORM_REIHE2, kEast, 10);
  Troop* e = formation_troop(2, 4, {22, 8}, FORM_REIHE1, 5, 40);
  e->controller = 2;
  e->owner = 1;
  t->targetTroop = 2;
  ASSERT_EQ(set_move_target(1, 21, 8, kEast, B_ATTACK), 1);
  // The state leaves B_ATTACK when melee begins, so the loop watches for that and not for B_NIX.
  // The pass limit keeps a charge that never arrives from hanging the test.
  for (int pass = 0; pass < 2000 && t->state == B_ATTACK; ++pass) {
    update_troops(5);
    run_path_worker();
  }
  EXPECT_EQ(t->state, B_KAMPF);
  EXPECT_LE(cell_distance(cell_of_member(*t, 0).col, cell_of_member(*t, 0).row, 22, 8), 1);
  const auto cry = std::find_if(formationFakes.calls.begin(), formationFakes.calls.end(),
                                [](const std::string& c) { return c.rfind("sound 8 troop 1 event 1 ", 0) == 0; });
  EXPECT_NE(cry, formationFakes.calls.end());
}

class FormationArrival : public FormationTest {};

TEST_F(FormationArrival, AreaCountersFollowTheFigureWithinTheReferee) {
  struct Case {
    int before, after;
    std::vector<std::string> booked;
  };
  // Bit n stands for area n + 1, so 0x5 is areas 1 and 3; counter 0 is for figures in no area.
  // Going from 0x800 to 0x801 books area 12 in and out again, which sums to zero. Both changes of
  // bit 12 book nothing, not even on counter 0.
  const Case cases[] = {
      {0, 0x5, {"area 1 counter 1 +1", "area 1 counter 3 +1", "area 1 counter 0 -1"}},
      {0x4, 0, {"area 1 counter 0 +1", "area 1 counter 3 -1"}},
      {0x800, 0x801, {"area 1 counter 1 +1", "area 1 counter 12 +1", "area 1 counter 12 -1"}},
      {0, 0x1000, {}},  // area 13 has no counter: nothing moves
      {0x1001, 0x1, {}},
  };
  for (const Case& c : cases) {
    fresh();
    map({"....", "...."});
    formation_troop(1, 1, {1, 1}, FORM_REIHE1, kEast, 10);
    motion(10).areaMask = static_cast<uint16_t>(c.before);
    count_area_entry(1, 10, c.after);
    EXPECT_EQ(formationFakes.calls, c.booked) << c.before << " -> " << c.after;
  }
}

TEST_F(FormationArrival, ItemsOnTheCellArePickedUp) {
  map({"......", "......", "......"});
  Troop* t = formation_troop(1, 1, {2, 1}, FORM_REIHE1, kEast, 10);
  std::strcpy(t->name, "Ritter");
  formationFakes.itemEvents = 1;
  object(kObjItem, 0, 2, 1, kGoldSmall);
  object(kObjItem, 0, 2, 1, 12);
  object(kObjItem, 0, 2, 1, kGoldLarge);
  // One call empties the cell: both gold objects are credited and take no item slot, and item 12
  // goes into the first slot as 13. Storing the id plus one leaves 0 to mean a free slot.
  pick_up_item(1, cell(2, 1));
  EXPECT_EQ(t->items[0], 13);
  EXPECT_EQ(find_map_object(kObjItem, 2, 1), -1);
  EXPECT_TRUE(logged("gold 0 +50"));
  EXPECT_TRUE(logged("gold 0 +100"));
  EXPECT_TRUE(logged("loot 0 item 12"));
  EXPECT_TRUE(logged("item found 1 12")) << "the id, which the peers store as 13 too";
  EXPECT_TRUE(logged("referee 2 1 12"));
  EXPECT_TRUE(logged("ticker Ritter: Schwert gefunden 8"));
}

TEST_F(FormationArrival, NothingIsPickedUpWithTheFirstTwoSlotsTakenOrByAnotherMachinesTroop) {
  map({"......", "......", "......"});
  Troop* t = formation_troop(1, 1, {2, 1}, FORM_REIHE1, kEast, 10);
  object(kObjItem, 0, 2, 1, 12);
  t->items[0] = 3;
  t->items[1] = 4;
  pick_up_item(1, cell(2, 1));
  EXPECT_GE(find_map_object(kObjItem, 2, 1), 0);
  // Frees the second slot again, so the foreign controller in a network game is the sole reason
  // left for leaving the item.
  t->items[1] = 0;
  moves.multiplayer = 1;
  t->controller = 5;
  pick_up_item(1, cell(2, 1));
  EXPECT_GE(find_map_object(kObjItem, 2, 1), 0);
  EXPECT_TRUE(formationFakes.calls.empty());
}

TEST_F(FormationMove, ATroopPassesAGapInAWallAndFormsUpBeyondIt) {
  std::vector<std::string> rows(16, std::string(34, '.'));
  // The wall in column 14 is open in rows 7 and 8 alone. The leader's row 8 runs straight through,
  // but twelve members have to squeeze through two cells and form up again, hence the higher pass
  // limit.
  for (int r = 0; r < 16; ++r)
    if (r < 7 || r > 8) rows[static_cast<size_t>(r)][14] = '#';
  map(rows);
  Troop* t = formation_troop(1, 12, {6, 8}, FORM_REIHE2, kEast, 10);
  ASSERT_EQ(set_move_target(1, 24, 8, kEast, B_BEWEGEN), 1);
  const int passes = run_until_idle(*t, 8000);
  ASSERT_EQ(t->state, B_NIX) << "after " << passes << " passes";
  const HexCell leader = cell_of_member(*t, 0);
  EXPECT_EQ(leader, HexCell(24, 8));
  for (int m = 0; m < 12; ++m)
    EXPECT_EQ(cell_of_member(*t, m), formation_slot(1, t->targetFormation, t->targetFacing, m, leader)) << m;
}

}  // namespace
}  // namespace formation_mover_test
