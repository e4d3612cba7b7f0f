/*
 * Runs building and attack orders as microcode of a troop and checks when each order stays in the
 * code and when it is cut out. A run carries out a step of the work and leaves the order in place
 * until the site is finished, the target is gone or the order proves impossible. The remaining
 * code length therefore tells whether an order is still pending. Steps and moves are read from the
 * fixture's logs, and the tests set a site's progress directly to reach its last stage.
 */
#include <gtest/gtest.h>

#include "base/play_area.h"
#include "battle/control/game_orders.h"
#include "battle/troops/hex_geometry.h"
#include "battle/troops/path_work_maps.h"
#include "order_fixture.h"

namespace {

class GameOrders : public OrderTest {
 protected:
  void SetUp() override {
    OrderTest::SetUp();
    make_object_map(20, 20);
    // The neighbour offsets depend on the map width, so this must be the same 20 as in the map
    // above.
    fill_hex_neighbour_delta(20);
    distance_.assign(400, 0xffff);
    backDirs_.assign(400, 0);
    visits_.assign(800, 0);
    // The global pointers refer to the fixture's own vectors, which must not be resized while a
    // test runs. All are sized for 20 * 20 = 400 cells, the visit map with two bytes for each.
    pathDistanceMap = distance_.data();  // the work maps of the path searches
    pathBackDirs = backDirs_.data();
    pathVisitMap = visits_.data();
    workMapCells = mapCellCount;
    playArea[PA_FIRST_COL] = 0, playArea[PA_FIRST_ROW] = 0;
    playArea[PA_LAST_COL] = 20, playArea[PA_LAST_ROW] = 20;
  }
  // Order `op` with its operands, behind a spare byte for order 124.
  static Asm order(uint8_t op, std::initializer_list<int> operands) { return Asm().op(op, operands); }
  int height(int col, int row) { return cell(col, row).elevation; }

  std::vector<uint16_t> distance_;
  std::vector<uint8_t> backDirs_;
  std::vector<uint8_t> visits_;
};

}  // namespace

TEST_F(GameOrders, AFinishedMoundRaisesItsCellsSymmetricallyInBothRows) {
  Troop* t = scripted_troop(3, order(126, {7, 10, 10, 0, 0, 0}), 64, 10, 10);
  run_microcode(3, 1);
  const int site = find_map_object(37, 10, 10);
  ASSERT_GT(site, 0);
  EXPECT_EQ(t->buildKind, 126) << "working";
  EXPECT_EQ(figures[t->figureList[0]]->animKind, 13);
  // An order takes one byte plus two for each operand: 1 + 6 * 2 = 13.
  EXPECT_EQ(used_length(3), 13);

  // This jump of the clock is enough for the next run to finish the mound, raise the ground and
  // drop the order.
  gameClock.SetCounters(10 + 24, 0, 0, 0);
  run_microcode(3, 1);
  EXPECT_EQ(mapObjects[site].params[0], 8);
  EXPECT_EQ(used_length(3), 0);
  EXPECT_EQ(t->buildKind, 0);
  const int row[] = {height(8, 10), height(9, 10), height(10, 10), height(11, 10), height(12, 10)};
  EXPECT_EQ(std::vector<int>(row, row + 5), (std::vector<int>{1, 2, 2, 2, 1}));
  // The rows of a hex map are offset by half a cell, so the row above has two middle columns,
  // north-west and north-east. Taking the offset from the table keeps the six-column window
  // centred on them.
  const HexStep nw = hexNeighbours[0][0];
  std::vector<int> above;
  for (int c = 10 + nw.dx - 2; c <= 10 + nw.dx + 3; ++c) above.push_back(height(c, 10 + nw.dy));
  EXPECT_EQ(above, (std::vector<int>{0, 1, 1, 1, 1, 0})) << "west of north-west to east of north-east";
}

TEST_F(GameOrders, BridgeAndTowerOrdersWorkUntilTheSiteIsFinished) {
  struct Case {
    const char* name;
    uint8_t op;
    int kind, type, finishedFrame;
  };
  const Case cases[] = {{"bridge", 120, 1, 17, 0xf0}, {"second bridge", 120, 2, 45, 8}, {"tower", 122, 10, 18, 0xf3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    olog.bridgeSteps.clear();
    olog.towerSteps.clear();
    const Asm code = c.op == 120 ? order(120, {c.kind, 6, 7, 2, 0}) : order(122, {c.kind, 6, 7, 0});
    Troop* t = scripted_troop(3, code, 64, 4, 4);
    run_microcode(3, 1);
    EXPECT_EQ(t->buildKind, c.kind);
    // The site is packed into the move target as column << 20, row << 8 and facing. A tower has no
    // facing operand and leaves the low bits 0.
    EXPECT_EQ(t->moveTarget, (6 << 20) + (7 << 8) + (c.op == 120 ? 2 : 0));
    EXPECT_EQ(olog.bridgeSteps.size() + olog.towerSteps.size(), 1u);
    EXPECT_EQ(used_length(3), code.size()) << "stays while the work goes on";

    const int site = put_object(c.type, 6, 7, 0);
    // The first param of the site object shows its progress. Each kind has its own finished value,
    // and reaching it lets the next run end the order.
    mapObjects[site].params[0] = static_cast<uint8_t>(c.finishedFrame);
    run_microcode(3, 1);
    EXPECT_EQ(used_length(3), 0);
    EXPECT_EQ(t->buildKind, 0);
    // Every case builds on the same cell, so the finished site must go before the next one.
    remove_map_object(6, 7, site, kRemoveByIndex);
  }
}

TEST_F(GameOrders, EveryStepOfAnUnfinishedSiteFindsTheSiteInTheMoveTarget) {
  struct Case {
    const char* name;
    uint8_t op;
    int kind, type, facing;
  };
  const Case cases[] = {{"bridge", 120, 1, 17, 2}, {"tower", 122, 10, 18, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Asm code = c.op == 120 ? order(120, {c.kind, 6, 7, 2, 0}) : order(122, {c.kind, 6, 7, 0});
    Troop* t = scripted_troop(3, code, 64, 4, 4);
    run_microcode(3, 1);
    const int site = put_object(c.type, 6, 7, 0);
    mapObjects[site].params[0] = 0x40;  // under way
    // The worker walked as a block: its troop path search left the path's target there.
    t->moveTarget = 9 << 16 | 9;
    olog.bridgeSteps.clear();
    olog.towerSteps.clear();
    run_microcode(3, 1);
    EXPECT_EQ(t->moveTarget, (6 << 20) + (7 << 8) + c.facing);
    EXPECT_EQ(olog.bridgeSteps.size() + olog.towerSteps.size(), 1u);
    remove_map_object(6, 7, site, kRemoveByIndex);
  }
}

TEST_F(GameOrders, WorkerOrdersOfAnUnknownKindAreCutOut) {
  // Three orders stand in a row; a single run must cut out all of them instead of stopping at the
  // first.
  scripted_troop(3, order(120, {5, 6, 7, 2, 0}).op(122, {3, 6, 7, 0}).op(126, {9, 6, 7, 0, 0, 0}));
  run_microcode(3, 1);
  EXPECT_EQ(used_length(3), 0);
  EXPECT_TRUE(olog.bridgeSteps.empty());
}

TEST_F(GameOrders, QueuedAttacksStayUntilTheirTargetIsGone) {
  Troop* t = scripted_troop(3, order(123, {12, 12, 9}), 64, 2, 2);
  Troop* target = make_troop(9, 7, {{12, 12}}, 300);
  run_microcode(3, 1);
  EXPECT_EQ(t->targetTroop, 9);
  ASSERT_EQ(mlog.moves.size(), 1u);
  EXPECT_EQ(mlog.moves[0].state, B_ATTACK) << "a troop without a ranged weapon closes in";
  EXPECT_EQ(used_length(3), 7);
  // A troop without figures counts as gone, and this alone ends the attack order.
  target->figureCount = 0;
  run_microcode(3, 1);
  EXPECT_EQ(used_length(3), 0);

  scripted_troop(4, Asm().raw({124, 0}).word(15).word(2).word(-1).op(125), 64, 2, 2);
  run_microcode(4, 1);
  ASSERT_EQ(mlog.moves.size(), 2u);
  EXPECT_EQ(mlog.moves[1].col, 15) << "a cell out of reach is walked to";
  EXPECT_EQ(mlog.moves[1].state, B_BEWEGEN);
  // Order 124 takes 8 bytes, its code, the spare byte and three words; order 125 adds one more.
  EXPECT_EQ(used_length(4), 9) << "both stay";
}

TEST_F(GameOrders, AnAttackOnADestroyedStructureIsCutOut) {
  make_structures(3);
  // The target operand -4 names structure 2, and state 4 marks it as destroyed.
  structures[2].complexState = 4;
  scripted_troop(3, order(123, {12, 12, -4}), 64, 2, 2);
  run_microcode(3, 1);
  EXPECT_EQ(used_length(3), 0);
}

TEST_F(GameOrders, AWallGrowsByOneEachTimeItsWorkerFetchesMaterialAndStandsAtFive) {
  // Gives the worker a place to fetch material. Without such a point the wall order is dropped, as
  // the last test shows.
  controlHooks.findSupplyPoint = [](int, int* col, int* row) {
    *col = 2, *row = 6;
    return true;
  };
  Troop* t = scripted_troop(3, order(121, {4, 6, 6, 7, 6, 0}), 64, 5, 6);
  run_microcode(3, 1);
  const int site = find_map_object(26, 6, 6);
  ASSERT_GT(site, 0);
  EXPECT_EQ(mapObjects[site].params[0], 1);
  EXPECT_EQ(cell(6, 6).terrain, kTerrainHard) << "the site is marked while it is empty";
  EXPECT_EQ(t->state, B_BEWEGEN) << "off to fetch material";
  EXPECT_EQ(figureMotions[t->figureList[0]]->targetCol, 2);
  EXPECT_EQ(t->buildKind, 4);
  EXPECT_TRUE(figures[t->figureList[0]]->figureFlags & 0x10) << "carrying";
  EXPECT_EQ(used_length(3), 13);

  // Sets the wall to its full height at once, so the next run has only to finish it: the terrain
  // becomes 17 and the order goes.
  mapObjects[site].params[0] = 5;
  run_microcode(3, 1);
  EXPECT_EQ(cell(6, 6).terrain, 17);
  EXPECT_EQ(t->buildKind, 0);
  EXPECT_EQ(used_length(3), 0);
}

TEST_F(GameOrders, AWallOffTheMapOrWithoutSupplyIsCutOut) {
  // Column 30 lies beyond the 20 columns of the map, so the first order fails before it can build.
  scripted_troop(3, order(121, {4, 6, 6, 30, 6, 0}).op(121, {4, 6, 6, 7, 6, 0}), 64, 5, 6);
  run_microcode(3, 1);
  EXPECT_EQ(used_length(3), 0) << "the first has a second cell off the map, the second finds no supply";
  // The order is dropped only after its first step, so the begun site remains on the map at height
  // 1.
  EXPECT_EQ(mapObjects[find_map_object(26, 6, 6)].params[0], 1) << "the work of the second still counts";
}
