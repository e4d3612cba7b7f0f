/*
 * Checks can_enter_cell, which says whether a figure may step into a cell (free, blocked or wait),
 * and try_overrun, in which a block troop shoves an enemy figure aside or kills it. Tests place
 * one-figure troops on a small open map, queue die results in moves.rolls and then read troops,
 * figures, cell slots and the moves.calls log. The two functions are linked: asking to enter a
 * cell held by an enemy can itself start a fight or a dive, so the question has side effects.
 */
#include "battle/troops/cell_contest.h"

#include <algorithm>

#include "movement_fixture.h"

namespace {

class CellContestTest : public MovementTest {
 protected:
  void SetUp() override {
    MovementTest::SetUp();
    map({"......", "......", "......", "......"});
  }
  // A one-figure troop in `slot` standing at (col, row) with figure `figure`.
  Troop* single(int slot, int figure, int col, int row, int controller, bool blockMover = false) {
    Troop* t = place_troop(slot, {{col, row}}, figure, controller);
    // Value 1 marks the troop as a block. The assignment replaces the whole field, so a test that
    // needs another move flag must set it after this call.
    t->moveFlags = blockMover ? 1 : 0;
    // The damage checks count from 100 hit points, so a figure left with 10 has taken 90.
    figures[figure]->hp = 100;
    return t;
  }
};

TEST_F(CellContestTest, TheAnswerDependsOnWhoStandsInTheCell) {
  struct Case {
    const char* what;
    bool moverIsBlock, moverFlies, occupantIsBlock, occupantFlies, sameTroop;
    int occupants, expected;
  } cases[] = {
      {"empty cell", true, false, false, false, false, 0, kEnterFree},
      {"own figures never block", true, false, false, false, true, 3, kEnterFree},
      {"a block may not join others", true, false, false, false, false, 1, kEnterBlocked},
      {"a formation figure joins a foreign one", false, false, false, false, false, 2, kEnterFree},
      {"a grounded block figure blocks", false, false, true, false, false, 1, kEnterBlocked},
      {"a flyer passes over grounded figures", true, true, true, false, false, 2, kEnterFree},
      {"an airborne block figure does not block", false, false, true, true, false, 1, kEnterFree},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fresh();
    std::vector<std::pair<int, int>> cells{{1, 1}};
    // Own occupants are extra members of the mover's troop: three of them make figures 10 to 13,
    // with 10 at (1, 1) and the rest filling (3, 2). Even that full cell must answer free.
    if (c.sameTroop) cells.insert(cells.end(), static_cast<size_t>(c.occupants), {3, 2});
    Troop* mover = place_troop(1, cells, 10);
    mover->moveFlags = c.moverIsBlock ? 1 : 0;
    if (c.moverFlies) figures[10]->figureFlags = 0x08;
    // Foreign occupants each get a troop of their own, so two of them are troops 2 and 3 with
    // figures 20 and 21.
    for (int i = 0; !c.sameTroop && i < c.occupants; ++i) {
      single(2 + i, 20 + i, 3, 2, 1, c.occupantIsBlock);
      if (c.occupantFlies) figures[20 + i]->figureFlags = 0x08;
    }
    EXPECT_EQ(can_enter_cell(1, 10, cell(3, 2)), c.expected);
  }
}

TEST_F(CellContestTest, AFullCellMeansWaitWhileAnOccupantIsOnItsWay) {
  single(1, 10, 1, 1, 1);
  // Three figures take all three slots of the cell, so even a mover that is no block finds no
  // room.
  for (int i = 0; i < 3; ++i) single(2 + i, 20 + i, 3, 2, 1);
  EXPECT_EQ(can_enter_cell(1, 10, cell(3, 2)), kEnterBlocked);
  // One occupant on its way is enough: only the second of the three gets status 4, and blocked
  // turns into wait.
  motion(21).pathStatus = 4;
  EXPECT_EQ(can_enter_cell(1, 10, cell(3, 2)), kEnterWait);
  // Cell numbers just outside the map, -1 and mapCellCount, answer wait and must not be used to
  // read a cell.
  EXPECT_EQ(can_enter_cell(1, 10, -1), kEnterWait);
  EXPECT_EQ(can_enter_cell(1, 10, mapCellCount), kEnterWait);
}

TEST_F(CellContestTest, AnOverrunOfTwentyAlwaysPushesThrough) {
  Troop* m = single(1, 10, 2, 2, 1, true);
  m->overrun = 20;
  // Facing 2 points east along the row, so the enemy is pushed from (3, 2) to (4, 2).
  m->facing = 2;
  Troop* e = single(2, 20, 3, 2, 3);
  moves.rolls = {19, 0};  // the overrun die at its highest, then 90 damage
  // A roll counts as its value plus one and fails only above the overrun value. Here 19 gives 20,
  // and 20 > 20 is false, so no roll can fail.
  EXPECT_EQ(try_overrun(1, 2, 20), 1);
  EXPECT_EQ(figures[20]->hp, 10);
  EXPECT_EQ(figures[20]->col, 4);  // pushed one cell on, into melee with the mover
  EXPECT_EQ(slots(3, 2), (std::vector<int>{0, 0, 0}));
  EXPECT_EQ(slots(4, 2)[0], 20);
  EXPECT_EQ(e->state, B_KAMPF);
  EXPECT_EQ(e->targetTroop, 1);
  // A column is 42 pixels wide, so the offset matches the step just made and the figure is still
  // drawn where it stood before the push.
  EXPECT_EQ(figures[20]->pixelX, 42);
}

TEST_F(CellContestTest, AnEnemyThatCannotGiveWayOrIsABlockDies) {
  map({"....#.", "......"});
  Troop* m = single(1, 10, 2, 0, 1, true);
  m->overrun = 20;
  m->facing = 2;
  single(2, 20, 3, 0, 3);
  // The second 0 stands for 90 damage and would leave 10 of 100 hit points, so it is the lack of
  // room that kills.
  moves.rolls = {0, 0};
  EXPECT_EQ(try_overrun(1, 2, 20), 1);  // wall behind it
  EXPECT_EQ(troops[2]->figureCount, 0);

  // This enemy has an open cell behind it at (4, 1). It dies all the same, because a block is not
  // pushed.
  single(3, 30, 3, 1, 3, true);
  moves.rolls = {0};
  EXPECT_EQ(try_overrun(1, 3, 30), 1);
  EXPECT_EQ(troops[3]->figureCount, 0);
}

TEST_F(CellContestTest, TheOverrunDoesNotApplyToFlyersOverrunnersOrFriends) {
  struct Case {
    const char* what;
    int moverOverrun, enemyOverrun, enemyController;
    bool moverFlies;
  } cases[] = {
      {"no overrun value", 0, 0, 3, false},
      {"airborne mover", 20, 0, 3, true},
      {"enemy overruns too", 20, 5, 3, false},
      {"not hostile", 20, 0, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fresh();
    Troop* m = single(1, 10, 2, 2, 1, true);
    m->overrun = static_cast<uint8_t>(c.moverOverrun);
    if (c.moverFlies) figures[10]->figureFlags = 0x08;
    Troop* e = single(2, 20, 3, 2, c.enemyController);
    e->overrun = static_cast<uint8_t>(c.enemyOverrun);
    // Not applying differs from a lost roll: a lost roll would put both troops into B_KAMPF, while
    // here nothing changes.
    EXPECT_EQ(try_overrun(1, 2, 20), 0);
    EXPECT_EQ(figures[20]->hp, 100);
    EXPECT_EQ(m->state, B_NIX);  // no fight started either
  }
}

TEST_F(CellContestTest, AFailedOverrunStartsTheFightAndTheSlotStillCounts) {
  Troop* m = single(1, 10, 2, 2, 1, true);
  m->overrun = 5;
  single(2, 20, 3, 2, 3);
  moves.rolls = {5};  // 6 > 5: fails
  // can_enter_cell throws the overrun die itself. After the lost roll the enemy still holds its
  // slot, and a block may not join it, so the answer is blocked.
  EXPECT_EQ(can_enter_cell(1, 10, cell(3, 2)), kEnterBlocked);
  EXPECT_EQ(m->state, B_KAMPF);
  EXPECT_EQ(troops[2]->state, B_KAMPF);
  EXPECT_EQ(troops[2]->targetTroop, 1);

  moves.multiplayer = 1;
  moves.rolls = {5};
  try_overrun(1, 2, 20);
  // In a network game the fight goes out as calls, and their order counts: troop 1 is sent first,
  // then the start of the fight.
  EXPECT_EQ(moves.calls, (std::vector<std::string>{"force 1", "start fight 1 2"}));
}

TEST_F(CellContestTest, InANetworkGameOnlyTheMoversOwnerThrowsTheOverrunDie) {
  Troop* m = single(1, 10, 2, 2, 5, true);  // another machine's troop
  m->overrun = 20;
  m->facing = 2;
  single(2, 20, 3, 2, 1);
  moves.multiplayer = 1;
  moves.rolls = {0, 0};  // would push through
  EXPECT_EQ(try_overrun(1, 2, 20), 0);
  EXPECT_EQ(figures[20]->hp, 100);
  EXPECT_EQ(figures[20]->col, 3);
  // The queue length shows that no die was drawn. Drawing one here would let two machines reach
  // different results for the same overrun.
  EXPECT_EQ(moves.rolls.size(), 2u) << "no die thrown";
  EXPECT_TRUE(moves.calls.empty()) << "the owner starts the fight";
}

// The mover's owner pushes another machine's figure: its new cell goes to the other copies, which
// throw no die of their own.
TEST_F(CellContestTest, InANetworkGameThePushedFiguresCellGoesToThePeers) {
  Troop* m = single(1, 10, 2, 2, 1, true);
  m->overrun = 20;
  m->facing = 2;
  single(2, 20, 3, 2, 5);
  moves.multiplayer = 1;
  moves.rolls = {19, 0};
  EXPECT_EQ(try_overrun(1, 2, 20), 1);
  EXPECT_EQ(figures[20]->col, 4);
  // The log is searched, not compared as a whole, so other calls made during the push do not
  // matter to this check.
  EXPECT_NE(std::find(moves.calls.begin(), moves.calls.end(), "send figure 20"), moves.calls.end());
}

TEST_F(CellContestTest, AFlyerDivesOntoAHostileBlockInAnAttack) {
  Troop* flyer = single(1, 10, 2, 2, 1);
  flyer->state = B_ATTACK;
  figures[10]->figureFlags = 0x08;
  single(2, 20, 3, 2, 3, true);
  moves.rolls = {1};  // the other half: the struck figure dies outright
  // The answer is ignored, since the dive happens as a side effect of asking.
  can_enter_cell(1, 10, cell(3, 2));
  EXPECT_EQ(flyer->figureCount, 0);
  EXPECT_EQ(troops[2]->figureCount, 0);
  // The animation is placed in pixels: column 3 gives 3 * 42 + 336 = 462 and row 2 gives 2 * 34 +
  // 238 = 306.
  EXPECT_TRUE(called("animation 5 at " + std::to_string(3 * 42 + 336) + "," + std::to_string(2 * 34 + 238)));

  fresh();
  flyer = single(1, 10, 2, 2, 1);
  flyer->state = B_ATTACK;
  flyer->rangedKind = 1;  // a shooter does not dive
  figures[10]->figureFlags = 0x08;
  single(2, 20, 3, 2, 3, true);
  can_enter_cell(1, 10, cell(3, 2));
  EXPECT_EQ(flyer->figureCount, 1);
}

}  // namespace
