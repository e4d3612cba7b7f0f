/*
 * Checks what an order does to a troop's queued microcode and which moves come out of it. The move
 * tests fill the queue, set the shared BattleOrderInput where it matters, call order_move with
 * column, row, facing, ordered troop and troop under the cursor (-1 for none), then read the moves
 * recorded in mlog. That record outlasts a single call, so the tests that give several orders
 * empty it in between. Clearing is checked through the queue's length and the messages logged for
 * peers.
 */
#include <gtest/gtest.h>

#include "battle/control/player_table.h"
#include "battle/control/troop_orders.h"
#include "microcode_fixture.h"

namespace {

class TroopOrders : public MicrocodeTest {
 protected:
  // Troop 12 of player 0 with three queued waypoints.
  Troop* ordered_troop() {
    // Three GOTOs fill 15 of the buffer's 40 bytes: one opcode byte and two 16-bit operands each.
    // Used length and capacity must differ here, because clearing changes the first and keeps the
    // second.
    Troop* t = scripted_troop(12, Asm().op(OP_GOTO, {1, 1}).op(OP_GOTO, {2, 2}).op(OP_GOTO, {3, 3}), 40);
    t->owner = 0;
    t->facing = 4;
    t->controller = 1;
    t->timeTestStart = 90;
    t->buildKind = 4;
    return t;
  }
  BattleOrderInput& input() { return *controlHooks.battleOrderInput(); }
};

}  // namespace

TEST_F(TroopOrders, AMoveClickEmptiesTheQueueAndGivesOneMoveTarget) {
  Troop* t = ordered_troop();
  input().cursorTroop = 30;
  input().orderedTroop = 12;
  EXPECT_EQ(order_move(9, 8, -1, 12, -1), 1);
  EXPECT_EQ(used_length(12), 0);
  EXPECT_EQ(t->eventCodeSize >> 16, 40) << "the buffer's capacity is kept";
  const uint8_t* code = t->eventCode.get<uint8_t>();
  EXPECT_EQ(std::count(code, code + 40, 0), 40) << "the whole buffer is zeroed";
  EXPECT_EQ(t->timeTestStart, 0);
  EXPECT_EQ(t->buildKind, 0);
  ASSERT_EQ(mlog.moves.size(), 1u);
  EXPECT_EQ(mlog.moves[0].col, 9);
  EXPECT_EQ(mlog.moves[0].row, 8);
  EXPECT_EQ(mlog.moves[0].facing, 4) << "a negative facing keeps the troop's";
  EXPECT_EQ(mlog.moves[0].state, B_BEWEGEN);
  EXPECT_EQ(input().cursorTroop, -1);
  EXPECT_EQ(input().orderedTroop, -1);
}

TEST_F(TroopOrders, AHostileTroopUnderTheCursorTurnsTheMoveIntoAnAttack) {
  playerTable.ResetRelations();
  struct Case {
    const char* name;
    int targetOwner;
    int state;
    int target;
  };
  const Case cases[] = {{"hostile", 1, B_ATTACK, 20}, {"friendly", 0, B_BEWEGEN, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    mlog.moves.clear();
    Troop* t = ordered_troop();
    t->targetTroop = -1;
    // Hostility is judged between owners. Troop 12 belongs to player 0, so owner 1 makes troop 20
    // an enemy and owner 0 puts it on the same side.
    make_troop(20, 2, {{7, 7}}, 400)->owner = static_cast<uint8_t>(c.targetOwner);
    order_move(7, 7, 2, 12, 20);
    ASSERT_EQ(mlog.moves.size(), 1u);
    EXPECT_EQ(mlog.moves[0].state, c.state);
    EXPECT_EQ(mlog.moves[0].facing, 2);
    EXPECT_EQ(t->targetTroop, c.target);
  }
}

TEST_F(TroopOrders, APendingMoveOrRunOrderSetsTheMoveModeUnlessShiftIsHeld) {
  struct Case {
    int pending;
    bool shift;
    int modeAfter, pendingAfter, state;
  };
  // Without Shift, pending 6 is used up: it becomes the move mode, drops to 0 and gives a run.
  // With Shift it stays pending and the old mode 1 gives a walk.
  const Case cases[] = {
      {6, false, 6, 0, B_LAUFEN},
      {6, true, 1, 6, B_BEWEGEN},
      {1, false, 1, 0, B_BEWEGEN},
      {0, false, 1, 0, B_BEWEGEN},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "pending " << c.pending << (c.shift ? " with Shift" : ""));
    mlog.moves.clear();
    ordered_troop();
    input() = BattleOrderInput{c.pending, 1, c.shift, -1, -1};
    order_move(5, 5, 0, 12, -1);
    EXPECT_EQ(input().moveMode, c.modeAfter);
    EXPECT_EQ(input().pendingOrder, c.pendingAfter);
    ASSERT_EQ(mlog.moves.size(), 1u);
    EXPECT_EQ(mlog.moves[0].state, c.state);
  }
}

TEST_F(TroopOrders, ABattleGroupMovesEveryMemberToItsOwnPlace) {
  ordered_troop();
  make_troop(3, 1, {{1, 1}}, 300)->facing = 5;
  make_troop(7, 1, {{1, 2}}, 301);
  give_script(7, Asm().op(OP_GOTO, {4, 4}), 16);
  troops[3]->groupLink = (3 << 16) | 12;  // leader 3, then 12, then 7, then back to 3
  troops[12]->groupLink = (3 << 16) | 7;
  troops[7]->groupLink = (3 << 16) | 3;
  mlog.moveResult = 2;
  // Troop 7 is last in the chain, yet the walk starts at the leader named in the high half of its
  // link. The members' results are added up: three moves at 2 each give 6.
  EXPECT_EQ(order_move(10, 10, -1, 7, -1), 6);
  ASSERT_EQ(mlog.moves.size(), 3u);
  EXPECT_EQ(mlog.moves[0].troop, 3);
  EXPECT_EQ(mlog.moves[0].col, 10);
  EXPECT_EQ(mlog.moves[0].facing, -1) << "the leader takes the facing as given";
  EXPECT_EQ(mlog.moves[1].troop, 12);
  EXPECT_EQ(mlog.moves[1].col, 22) << "its place from group_member_slot";
  EXPECT_EQ(mlog.moves[1].facing, 0) << "the slot's facing, from the leader's 5";
  EXPECT_EQ(mlog.moves[2].troop, 7);
  EXPECT_EQ(used_length(12), 0);
  EXPECT_EQ(used_length(7), 0);
}

TEST_F(TroopOrders, ABrokenGroupChainEndsTheWalk) {
  ordered_troop();
  make_troop(3, 1, {{1, 1}}, 300);
  make_troop(4, 1, {{1, 2}}, 301);
  troops[12]->groupLink = (3 << 16) | 4;  // leader 3 links to 4, and 4 and 12 to each other
  troops[3]->groupLink = (3 << 16) | 4;
  troops[4]->groupLink = (3 << 16) | 12;
  // From leader 3 the links run 4, 12, 4, 12 and so on, so waiting for the leader to come round
  // again would never end; the walk needs a limit on its steps.
  const int sum = order_move(1, 1, 0, 12, -1);
  EXPECT_EQ(sum, static_cast<int>(mlog.moves.size()));
  EXPECT_LE(mlog.moves.size(), 800u) << "a chain that never returns to its leader still ends";
  // A next link of 0xffff ends the walk after 3 and 4, so troop 12 gets no move although the order
  // named it.
  troops[4]->groupLink = (3 << 16) | 0xffff;
  mlog.moves.clear();
  order_move(1, 1, 0, 12, -1);
  EXPECT_EQ(mlog.moves.size(), 2u);
}

TEST_F(TroopOrders, ClearingInANetworkGameTellsThePeersOnlyOfLocalCalls) {
  struct Case {
    const char* name;
    bool network;
    int argument;
    int controller;
    bool cleared;
    std::vector<int> sent;
  };
  // A negative argument is the complement of a troop number and marks a clear that came from a
  // peer, so ~12 is -13. It is applied without being sent on, which keeps machines from echoing
  // it.
  const Case cases[] = {
      {"single player", false, 12, 1, true, {}},
      {"own troop in a network game", true, 12, 1, true, {12}},
      {"a peer's CLEAR_EVENT applies to the local copy", true, ~12, 7, true, {}},
      {"another machine's troop is left to its owner", true, 12, 7, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    mlog.clearsSent.clear();
    log.network = c.network;
    ordered_troop()->controller = static_cast<uint8_t>(c.controller);
    clear_troop_microcode(c.argument);
    EXPECT_EQ(used_length(12) == 0, c.cleared);
    EXPECT_EQ(mlog.clearsSent, c.sent);
  }
  clear_troop_microcode(800);  // no regiment slot
  clear_troop_microcode(~900);
}
