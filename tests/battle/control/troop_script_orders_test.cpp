/*
 * Runs small microcode programs on a troop and checks the order each opcode gives and when its
 * bytes leave the queue. A test writes the program with Asm, calls run_microcode with the troop
 * and the ticks passed, and reads the troop, the recorded moves or the hooks' calls. An order that
 * took is cut from the front, so used_length shows how far a script has come; a patrol stays for
 * good. The move stub leaves the troop in mlog.stateAfterMove, which is how tests make a move take
 * or fail.
 */
#include <gtest/gtest.h>

#include "battle/control/microcode_ops.h"
#include "battle/troops/hooks.h"
#include "order_fixture.h"
#include "platform/sys/byte_order.h"

namespace {

class ScriptOrders : public OrderTest {};

}  // namespace

TEST_F(ScriptOrders, APatrolWalksFromItsNearestPointToTheNextAndLoopsBackToTheFirst) {
  // The operand 3 counts the points that follow as column and row words: (2, 2), (8, 2) and (8,
  // 9). The troop heads for the point after the one nearest to its leader's target cell, so (8, 2)
  // leads to (8, 9).
  const Asm patrol = Asm().op(OP_PATROUILLE, {3}).word(2).word(2).word(8).word(2).word(8).word(9);
  scripted_troop(4, patrol, 64, 8, 2);  // stands on the second point
  const int leader = troops[4]->figureList[0];
  ASSERT_NE(figureMotions[leader], nullptr);
  figureMotions[leader]->targetCol = 8;
  figureMotions[leader]->targetRow = 2;

  run_microcode(4, 1);
  ASSERT_EQ(mlog.moves.size(), 1u);
  EXPECT_EQ(mlog.moves[0].col, 8);
  EXPECT_EQ(mlog.moves[0].row, 9);
  EXPECT_EQ(mlog.moves[0].state, B_BEWEGEN);
  EXPECT_EQ(script_of(4), patrol.bytes()) << "a patrol is never cut out";

  figureMotions[leader]->targetCol = 7;  // walking, nearest to the third point
  figureMotions[leader]->targetRow = 9;
  // The count of script moves outlives a run. Zeroing it starts a new pass, so the first run's
  // move does not weigh on the second.
  scriptMovesThisPass = 0;
  run_microcode(4, 1);
  ASSERT_EQ(mlog.moves.size(), 2u);
  EXPECT_EQ(mlog.moves[1].col, 2) << "after the last point comes the first";
  EXPECT_EQ(mlog.moves[1].row, 2);
}

TEST_F(ScriptOrders, FormationAndTurnWaitForTheLeadersCooldownThenGoOnceTheyTook) {
  struct Case {
    const char* name;
    uint8_t op;
    int operand;
    int formation, facing;  // what set_formation is asked
  };
  // Each order changes one value and takes the other from the troop: formation 4 keeps facing 3,
  // and the turn keeps formation 8. Its operand -1 comes out as facing 5, one below 0 on a ring of
  // six.
  const Case cases[] = {{"formation", OP_FORMATION, 4, 4, 3}, {"turn", OP_DIR, -1, 8, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log.formations.clear();
    scriptMovesThisPass = 0;
    Troop* t = scripted_troop(5, Asm().op(c.op, {c.operand}).op(OP_GOTO, {1, 1}));
    t->formation = 8;
    t->facing = 3;
    t->reserved393[5] = 20;  // reform delay
    Figure* leader = figures[t->figureList[0]];
    leader->meleeCooldown = 2;
    run_microcode(5, 1);
    EXPECT_TRUE(log.formations.empty()) << "a leader still cooling down makes the order wait";
    // Nothing has been cut yet: 3 bytes for the order and 5 for the GOTO behind it.
    EXPECT_EQ(used_length(5), 8);
    EXPECT_TRUE(mlog.moves.empty()) << "the wait ends the run";

    leader->meleeCooldown = 1;
    run_microcode(5, 1);
    ASSERT_EQ(log.formations.size(), 1u);
    EXPECT_EQ(log.formations[0].formation, c.formation);
    EXPECT_EQ(log.formations[0].facing, c.facing);
    EXPECT_EQ(log.formations[0].col, -1) << "in place";
    // Once the order took, the leader gets a new cooldown between half the reform delay of 20 and
    // the whole of it, so a second order right behind would have to wait.
    EXPECT_GE(leader->meleeCooldown, 10);
    EXPECT_LE(leader->meleeCooldown, 20);
    EXPECT_EQ(script_of(5), Asm().op(OP_GOTO, {1, 1}).bytes());
    EXPECT_TRUE(mlog.moves.empty()) << "the run ends after the order";
  }
}

TEST_F(ScriptOrders, ARefusedFormationMovesOnWithoutBeingCutOut) {
  scripted_troop(5, Asm().op(OP_FORMATION, {4}));
  controlHooks.setFormation = [](int, int, int, int, int, int) { return -1; };
  run_microcode(5, 1);
  EXPECT_EQ(used_length(5), 3);
}

TEST_F(ScriptOrders, BombardmentHoldsTheTroopUntilMoreThanItsTicksHavePassed) {
  Troop* t = scripted_troop(6, Asm().op(23, {12, 7, 5}));
  int runs = 0;
  // The operand 5 stands for 500 ticks. The first run starts the count at 0, the sixth sees 500
  // and goes on, and the seventh sees 600 and cuts the order. The limit of 20 runs keeps a script
  // that never finishes from hanging the test.
  while (used_length(6) > 0 && runs < 20) {
    run_microcode(6, 100);
    ++runs;
    if (used_length(6) > 0) {
      EXPECT_EQ(t->state, B_BESCHUSS);
      EXPECT_EQ(t->targetCell, 7 << 16 | 12) << "column low, row high";
    }
  }
  EXPECT_EQ(runs, 7) << "500 ticks are not more than 500: the sixth run still bombards";
  EXPECT_EQ(t->state, B_NIX);
  EXPECT_EQ(t->timeTestStart, 0);
}

TEST_F(ScriptOrders, BehaviourIsSetAndTheFollowingGotoGivenInTheSameRun) {
  Troop* t = scripted_troop(7, Asm().op(17, {151}).op(OP_GOTO, {9, 4}));
  // The GOTO is cut out only if the troop is walking afterwards, so the stub has to leave it in
  // B_BEWEGEN for the queue to become empty.
  mlog.stateAfterMove = B_BEWEGEN;
  run_microcode(7, 1);
  EXPECT_EQ(t->aiStance, 151);
  ASSERT_EQ(mlog.moves.size(), 1u);
  EXPECT_EQ(mlog.moves[0].col, 9);
  EXPECT_EQ(used_length(7), 0);
}

TEST_F(ScriptOrders, GehezuWalksEngagingAndCutsOnlyAMoveThatTook) {
  Troop* t = scripted_troop(8, Asm().op(25, {6, 6, 0, 0}));
  mlog.stateAfterMove = B_NIX;
  run_microcode(8, 1);
  // The 9 bytes are the opcode and four operand words. They stay, so the walk is tried again on a
  // later run.
  EXPECT_EQ(used_length(8), 9);
  EXPECT_EQ(t->reserved393[7] & 1, 0) << "no engage bit for a refused walk";

  mlog.stateAfterMove = B_BEWEGEN;
  scriptMovesThisPass = 0;
  run_microcode(8, 1);
  EXPECT_EQ(used_length(8), 0);
  EXPECT_EQ(t->reserved393[7] & 1, 1) << "it attacks enemies met on the way";
  EXPECT_EQ(mlog.moves.back().state, B_BEWEGEN);
}

TEST_F(ScriptOrders, FireAmmunitionIsSetForTheTroopOrForEveryComputerTroopOfTheMission) {
  Troop* own = scripted_troop(9, Asm().op(22, {1}).op(22, {0}).op(22, {1}));
  Troop* ai = make_troop(20, 2, {{1, 1}}, 300);
  ai->controller = 3;
  Troop* human = make_troop(21, 2, {{1, 2}}, 301);
  human->controller = 1;
  run_microcode(9, 1);
  EXPECT_EQ(own->missileFlags & 1, 1) << "each applies and is cut out; the last one sets";
  EXPECT_EQ(used_length(9), 0);

  run_mission(Asm().op(22, {1}));
  EXPECT_EQ(ai->missileFlags & 1, 1);
  EXPECT_EQ(human->missileFlags & 1, 0);
  run_mission(Asm().op(22, {0}));
  EXPECT_EQ(ai->missileFlags & 1, 0);
}

TEST_F(ScriptOrders, WaitingHoldsTheTroopForItsMinutesThenIsCutOut) {
  Troop* t = scripted_troop(10, Asm().op(106, {2}));
  run_microcode(10, 1);
  EXPECT_EQ(t->state, B_WARTEN);
  EXPECT_EQ(t->timeTestStart, 10) << "the wait started at the clock's second";

  // The state is disturbed on purpose: the next run must set B_WARTEN again. Two minutes are 120
  // seconds from second 10, so 129 still waits and 130 ends it.
  t->state = B_NIX;
  gameClock.SetCounters(10 + 119, 0, 0, 0);
  run_microcode(10, 1);
  EXPECT_EQ(t->state, B_WARTEN) << "the troop is kept waiting";
  EXPECT_EQ(used_length(10), 3);
  gameClock.SetCounters(10 + 120, 0, 0, 0);
  run_microcode(10, 1);
  EXPECT_EQ(t->state, B_NIX);
  EXPECT_EQ(t->timeTestStart, 0);
  EXPECT_EQ(used_length(10), 0);
}

TEST_F(ScriptOrders, SuicideKillsTheWholeTroopFigureByFigure) {
  make_map(20, 20);
  Troop* t = make_troop(11, 2, {{4, 4}, {5, 4}, {6, 4}}, 200);
  give_script(11, Asm().op(99), 16);
  run_microcode(11, 1);
  EXPECT_EQ(t->figureCount, 0);
  // Figures 200 to 202 stood in row 4, columns 4 to 6. With 20 cells a row, figure 200 maps to
  // index 84, and its slot must be free again.
  for (int f = 200; f < 203; ++f) EXPECT_EQ(cells[static_cast<size_t>(4 * 20 + f - 196)].figureSlots[0], 0);
}

// The troop's code runs on its owner's copy only: on a joining machine that copy decides each
// death and sends it (the host's word never comes, as only this copy runs the code).
TEST_F(ScriptOrders, SuicideOnAJoinersOwnTroopKillsAndSendsEachDeath) {
  // Static, because the send hook below is a lambda without captures and can still reach it. It
  // keeps its contents between runs of the test, hence the clear.
  static std::vector<int> sentDeaths;
  sentDeaths.clear();
  troopsHooks.multiplayerOn = [] { return 1; };
  troopsHooks.isHost = [] { return 0; };
  troopsHooks.gamecomSend = [](int, const void* p, int size, int type) {
    // Type 13 carries the dead figure's number as a little-endian 32-bit value at offset 4; the
    // size check keeps the read inside the message.
    if (type == 13 && size >= 8)
      sentDeaths.push_back(static_cast<int32_t>(read_le32(static_cast<const uint8_t*>(p) + 4)));
    return 1;
  };
  make_map(20, 20);
  Troop* t = make_troop(11, 2, {{4, 4}, {5, 4}, {6, 4}}, 200);
  t->controller = 1;
  give_script(11, Asm().op(99), 16);
  run_microcode(11, 1);
  EXPECT_EQ(t->figureCount, 0);
  EXPECT_EQ(sentDeaths, (std::vector<int>{200, 201, 202})) << "DEL_BASE for each";
  for (int f = 200; f < 203; ++f) EXPECT_EQ(cells[static_cast<size_t>(4 * 20 + f - 196)].figureSlots[0], 0);
}
