/*
 * Checks the single entry point for changing a troop's state, set_troop_state, with its refusals,
 * side effects and network messages, and the helpers that record orders, stop a troop and end a
 * walk. Each test sets the state directly, asks for a change and reads the troop, its figures and
 * the recorded calls. Sent messages collect in fakes.sent and other calls in tick.calls. A plain
 * troop number is a local order, while its complement marks one from a peer.
 */
#include <gtest/gtest.h>

#include "battle/troops/terrain_costs.h"
#include "battle/troops/troop_state.h"
#include "platform/sys/byte_order.h"
#include "tick_fixture.h"

namespace {

// Troop 3 has figures 10 and 11, the first at (1, 1), and controller 1, which makes it the local
// machine's own.
class TroopStates : public TickTest {
 protected:
  void SetUp() override {
    TickTest::SetUp();
    make_map(8, 4);
    t = troop_in_row(3, 10, 2, 1, 1);
    t->controller = 1;
  }
  Troop* t = nullptr;
};

TEST_F(TroopStates, FightingIsRefusedWhileFleeing) {
  t->state = B_FLUCHT_2;
  t->targetTroop = -1;
  // A refused order returns the state that stays in force. It must also leave the target and the
  // history alone, as checked below. Falling idle is still allowed.
  EXPECT_EQ(set_troop_state(3, B_KAMPF, 7), B_FLUCHT_2);
  EXPECT_EQ(set_troop_state(3, B_FERNKAMP, 7), B_FLUCHT_2);
  EXPECT_EQ(t->state, B_FLUCHT_2);
  EXPECT_EQ(t->targetTroop, -1);
  EXPECT_EQ(t->orderHistoryCount, 0);
  EXPECT_EQ(set_troop_state(3, B_NIX, 3), B_NIX);
}

TEST_F(TroopStates, TakeOffIsRefusedInACave) {
  for (int terrain : {TERRAIN_CAVE, TERRAIN_CAVE_HARD}) {
    cell(1, 1).terrain = static_cast<int8_t>(terrain);
    t->state = B_NIX;
    EXPECT_EQ(set_troop_state(3, B_START, 3), B_NIX) << terrain;
    EXPECT_EQ(figures[10]->figureFlags & 0x08, 0);
  }
  cell(1, 1).terrain = 0;
  // A leftover height must be reset, so that the climb starts from the ground.
  figures[10]->altitude = 50;
  EXPECT_EQ(set_troop_state(3, B_START, 3), B_START);
  EXPECT_EQ(figures[10]->altitude, 0);
  EXPECT_EQ(figures[11]->animKind, kAnimKindFlying);
  EXPECT_TRUE(figures[11]->figureFlags & 0x08);
}

TEST_F(TroopStates, LeavingATakeOffOrLandingFinishesItAtOnce) {
  set_troop_state(3, B_START, 3);
  figures[10]->altitude = 60;
  // The move cuts the take-off short at height 60. Both figures jump to full flight height, since
  // a troop may not march while half risen. A landing that is cut short ends on the ground in the
  // same way.
  set_troop_state(3, B_BEWEGEN, 3);
  for (int f : {10, 11}) {
    EXPECT_EQ(figures[f]->altitude, kFlightAltitude);
    EXPECT_EQ(figures[f]->animKind, kAnimKindFlying);
    EXPECT_TRUE(figures[f]->figureFlags & 0x08);
  }
  set_troop_state(3, B_LANDE, 3);
  set_troop_state(3, B_KAMPF, 5);
  for (int f : {10, 11}) {
    EXPECT_EQ(figures[f]->altitude, 0);
    EXPECT_EQ(figures[f]->animKind, 0);
    EXPECT_FALSE(figures[f]->figureFlags & 0x08);
  }
}

TEST_F(TroopStates, MeleeRecordsTheOrderAndStampsStaminaOnce) {
  t->state = B_MOVEUNIT;
  t->moveTarget = 5 << 16 | 2;
  t->groupLink = 7 << 16 | 0xffff;
  fakes.seconds = 33;
  tick.steps = 500;
  // The roll is taken off the step count: 500 - 30 = 470 becomes the sound time.
  fakes.rolls = {30};
  t->strikeCount = 9;
  EXPECT_EQ(set_troop_state(3, B_KAMPF, 6), B_KAMPF);
  EXPECT_EQ(t->targetTroop, 6);
  EXPECT_EQ(t->strikeCount, 0);
  EXPECT_EQ(t->soundTime, 470);
  // Fighting starts its stamina count at the current second, so time spent before the fight is not
  // charged to it.
  EXPECT_EQ(figureMotions[10]->staminaTime, 33);
  EXPECT_EQ(t->orderHistoryCount, 1);
  EXPECT_EQ(t->orderHistory[0], B_MOVEUNIT);
  // The move target 5 << 16 | 2 is stored as its column 5 and row 2, one byte each.
  EXPECT_EQ(t->orderHistory[1], 5);
  EXPECT_EQ(t->orderHistory[2], 2);
  EXPECT_EQ(tick.calls, (std::vector<std::string>{"group 7 3"}));

  t->strikeCount = 4;
  set_troop_state(3, B_KAMPF, 8);  // already fighting: a new target only
  EXPECT_EQ(t->strikeCount, 4);
  EXPECT_EQ(t->orderHistoryCount, 1);
  EXPECT_EQ(t->targetTroop, 8);
}

TEST_F(TroopStates, TheOrderHistoryKeepsFourAndShiftsTheOldestOut) {
  t->targetTroop = 0x1234;
  for (int state : {B_FERNKAMP, B_MAGIE, B_FLUCHT_2, B_LAUFEN, B_FASTUNIT}) {
    t->state = static_cast<uint8_t>(state);
    push_order_history(3);
  }
  EXPECT_EQ(t->orderHistoryCount, kOrderHistoryMax);
  // An entry takes four bytes, newest first: the state, then its target. Troop 0x1234 is stored
  // low byte first as 0x34, 0x12, but only for ranged fighting and magic here. The oldest of the
  // five pushes ends up in the last four bytes.
  const uint8_t expected[20] = {B_FASTUNIT, 0, 0,       0,    B_LAUFEN, 0, 0,          0,    B_FLUCHT_2, 0,
                                0,          0, B_MAGIE, 0x34, 0x12,     0, B_FERNKAMP, 0x34, 0x12,       0};
  EXPECT_EQ(0, memcmp(t->orderHistory, expected, 20));
  t->state = B_NIX;
  // Being idle is no order, so nothing is added and the newest entry stays in front.
  push_order_history(3);
  EXPECT_EQ(t->orderHistory[0], B_FASTUNIT);
}

TEST_F(TroopStates, ANetworkGameMirrorsLocalChangesOnly) {
  fakes.multiplayer = 1;
  t->state = B_BEWEGEN;
  EXPECT_EQ(set_troop_state(3, B_NIX, 3), B_NIX);
  // Falling idle also sends the figures' cells, so that all machines agree on where the troop
  // stopped.
  ASSERT_EQ(tick.calls, (std::vector<std::string>{"force 3"}));
  ASSERT_EQ(fakes.sent.size(), 1u);
  EXPECT_EQ(fakes.sent[0].type, kMsgUnitBefehl);
  EXPECT_EQ(fakes.sent[0].mode, 2);
  ASSERT_EQ(fakes.sent[0].bytes.size(), 12u);
  EXPECT_EQ(fakes.sent[0].bytes[0], B_NIX);
  // The numbers at bytes 4 and 8 are both 3, because the idle order names the troop itself as its
  // target.
  EXPECT_EQ(load_le<int32_t>(fakes.sent[0].bytes.data() + 4), 3);
  EXPECT_EQ(load_le<int32_t>(fakes.sent[0].bytes.data() + 8), 3);

  set_troop_state(3, B_FERNKAMP, 9);  // not idle: UNIT_BEFEHL alone
  EXPECT_EQ(tick.calls.size(), 1u);
  EXPECT_EQ(fakes.sent.size(), 2u);

  set_troop_state(~3, B_BEWEGEN, 3);  // from a peer: applied, not sent again
  EXPECT_EQ(t->state, B_BEWEGEN);
  EXPECT_EQ(fakes.sent.size(), 2u);

  t->controller = 5;  // another machine's troop
  // The requested state comes back although nothing was changed, so the return value alone does
  // not prove that the order took effect.
  EXPECT_EQ(set_troop_state(3, B_MAGIE, 3), B_MAGIE);
  EXPECT_EQ(t->state, B_BEWEGEN);
  EXPECT_EQ(fakes.sent.size(), 2u);
}

TEST_F(TroopStates, StopTroopNeverSendsAndLeavesRemoteTroopsAlone) {
  fakes.multiplayer = 1;
  t->state = B_BEWEGEN;
  stop_troop(3);
  EXPECT_EQ(t->state, B_NIX);
  t->state = B_BEWEGEN;
  t->controller = 6;
  stop_troop(3);
  EXPECT_EQ(t->state, B_BEWEGEN);
  EXPECT_TRUE(fakes.sent.empty());
  EXPECT_TRUE(tick.calls.empty());
  // Outside a network game the controller is not looked at, so the same troop can now be stopped.
  fakes.multiplayer = 0;
  stop_troop(3);
  EXPECT_EQ(t->state, B_NIX);
}

// The end of a walk: the owner's copy sends the figures' cells and the idle state; another
// machine's copy stops without a word and waits for them; outside a network game nothing is sent.
TEST_F(TroopStates, TheEndOfAWalkIsSentByTheOwnerOnly) {
  struct Case {
    const char* name;
    int multiplayer, controller;
    std::vector<std::string> calls;
    size_t sent;
  };
  const Case cases[] = {
      {"own troop", 1, 1, {"force 3"}, 1}, {"another machine's troop", 1, 5, {}, 0}, {"single player", 0, 1, {}, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fakes.multiplayer = c.multiplayer;
    t->controller = static_cast<uint8_t>(c.controller);
    t->state = B_BEWEGEN;
    // All rows share one fixture, so calls and messages of the row before must be dropped.
    tick.calls.clear();
    fakes.sent.clear();
    end_walk(3);
    EXPECT_EQ(t->state, B_NIX);
    EXPECT_EQ(tick.calls, c.calls);
    ASSERT_EQ(fakes.sent.size(), c.sent);
    for (const auto& m : fakes.sent) EXPECT_EQ(m.type, kMsgUnitBefehl);
  }
}

}  // namespace
