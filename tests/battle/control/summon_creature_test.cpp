/*
 * Runs the portal, the fall and the circle that bring a creature onto the map, on a single, a host
 * or a joining machine, and feeds the host's message to a peer. The slots are stepped by hand, and
 * troopsMade counts what the troop maker was asked for. A joining machine shows the effect but
 * makes no troop itself; it gets one through receive_summon_message. That message holds five
 * 32-bit words, with the side in a byte of its own.
 */
#include "battle/control/summon_creature.h"

#include <gtest/gtest.h>

#include "battle/control/summon_circle.h"
#include "battle/control/summon_messages.h"
#include "battle/control/summon_receive.h"
#include "summon_fixture.h"

namespace {

constexpr int kCaster = 5;
constexpr int kNewTroop = 1;  // the first free slot of the troop maker

struct MachineCase {
  const char* name;
  int machine;   // 0 single, 1 host, 2 joining
  bool creates;  // a troop is made here
  bool tells;    // LOAD_SINGLE_UNIT is sent
};

class SummonMachineTest : public SummonTest, public ::testing::WithParamInterface<MachineCase> {};

TEST_P(SummonMachineTest, APortalSummonsOnlyOnTheDecidingMachineAndTheHostTellsBeforeChangingTheTroop) {
  const MachineCase& c = GetParam();
  play_as(c.machine);
  soldier(kCaster, 20, 4, 4);
  // The result is kept with each sent message, so it shows troop 1's class at the moment of
  // sending, or -1 if it did not exist yet.
  probe = [](const uint8_t*) { return troops[kNewTroop] ? troops[kNewTroop]->troopClass : -1; };
  ASSERT_GE(start_summon_portal(kCaster, 10, 10, 0), 0);
  tick_effect_slots(1, 0);
  // A second pass, to catch a portal that would summon again.
  tick_effect_slots(1, 1);

  EXPECT_EQ(troopsMade, c.creates ? 1 : 0) << "attempted once, on the first pass only";
  const auto told = sent_of(kMsgLoadSingleUnit);
  ASSERT_EQ(told.size(), c.tells ? 1u : 0u);
  if (c.tells) {
    const int expected[] = {109, kCaster, kNewTroop, 10, 10};  // type, reference troop, slot, cell
    for (int i = 0; i < 5; ++i) EXPECT_EQ(told[0].word(i), expected[i]) << "word " << i;
    EXPECT_EQ(told[0].bytes[kLoadSingleUnitSide], kSummonSide);
    EXPECT_EQ(told[0].bytes[21] | told[0].bytes[22] | told[0].bytes[23], 0) << "spare bytes";
    // The host has to send while the troop still has its old class; changing the troop first would
    // make the probe return the summoned class.
    EXPECT_NE(told[0].probe, kSummonedTroopClass) << "sent before the troop was changed";
  }
  // A joining machine has no troop in this slot, so the lines below would read through a null
  // pointer.
  if (!c.creates) return;
  const Troop& t = *troops[kNewTroop];
  EXPECT_EQ(t.troopClass, kSummonedTroopClass);
  EXPECT_EQ(t.side, kSummonSide);
  EXPECT_EQ(t.summoner, kCaster);
  EXPECT_EQ(t.unitValue229, 227) << "portrait";
  EXPECT_EQ(t.deployCol, 10);
  EXPECT_EQ(t.deployRow, 10);
  // Figures here are numbered 1000 + troop for these summoned creatures: 1001 for troop 1.
  EXPECT_EQ(cell(10, 10).figureSlots[0], 1000 + kNewTroop) << "standing on the target cell";
}

INSTANTIATE_TEST_SUITE_P(Machines, SummonMachineTest,
                         ::testing::Values(MachineCase{"single", 0, true, false}, MachineCase{"host", 1, true, true},
                                           MachineCase{"joining", 2, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SummonTest, AFallingSummonWithFiftyTickPassesSummonsAndEndsOnTheSecondPassAfterLanding) {
  soldier(kCaster, 20, 4, 4);
  const int slot = start_summon_fall(kCaster, 12, 12, 1);
  ASSERT_GE(slot, 0);
  EXPECT_EQ(objects_of(kEffectObjectType, 12, 12), 1);
  int pass = 0;
  while (effectSlots[slot].startHeight >= 171) tick_effect_slots(50, pass++);
  // 800, 600, 400, 200, 0: at 200 the height is still not below 171, so a fourth pass is needed.
  EXPECT_EQ(pass, 4) << "800 down by 200 a pass";
  tick_effect_slots(50, pass++);
  EXPECT_EQ(troopsMade, 0) << "50 ticks of glowing";
  // The second glowing pass reaches 100 ticks and so meets the summoning and the end together; the
  // creature must be made before the slot is freed.
  tick_effect_slots(50, pass++);
  EXPECT_EQ(troopsMade, 1);
  EXPECT_EQ(troops[kNewTroop]->unitValue229, 228);
  EXPECT_EQ(effect_slot_kind(slot), kEffectFree) << "70 and 100 passed together";
  EXPECT_EQ(objects_of(kEffectObjectType, 12, 12), 0);
}

TEST_F(SummonTest, ACreatureWithoutRoomOnItsCellIsLostOnceAndThePortalStillEndsAfterFiftyTicks) {
  soldier(kCaster, 20, 4, 4);
  cell(9, 9).terrain = 24;  // a solid wall
  const int slot = start_summon_portal(kCaster, 9, 9, 0);
  ASSERT_GE(slot, 0);
  tick_effect_slots(10, 0);
  // The slot's length field keeps the outcome of the attempt.
  EXPECT_EQ(effectSlots[slot].length, kSummonNoRoom);
  EXPECT_EQ(troops[kNewTroop]->figureCount, 0) << "its only figure died";
  // The first pass used 10 ticks, and five more passes bring it to 60, the first count past 50.
  EXPECT_EQ(run_until_free(slot, 10), 5) << "60 ticks in all";
  // Still one: the failed attempt is not repeated in later passes.
  EXPECT_EQ(troopsMade, 1);
}

TEST_F(SummonTest, TheCircleSummonsItsTroopOnItsFifthCountAndEndsOnTheTwelfth) {
  struct Case {
    int machine;
    int made;
  } cases[] = {{0, 1}, {2, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.machine);
    play_as(c.machine);
    // The count and the caster are set afresh, so the joining machine's case starts without traces
    // of the first.
    troopsMade = 0;
    soldier(kCaster, 20, 4, 4)->hp = 100;
    // The troop takes this side, unlike the portal's creature, which gets kSummonSide.
    troops[kCaster]->side = 7;
    const int slot = create_summon_circle(kCaster, 14, 14, 1);
    ASSERT_GE(slot, 0);
    EXPECT_EQ(objects_of(kEffectObjectType, 14, 14), 1);
    int passes = 0;
    while (effectSlots[slot].startHeight > 0) tick_effect_slots(10, passes++);
    EXPECT_EQ(passes, 30) << "1200 down by 40 a pass";
    // Five passes after landing bring nothing and the sixth summons; six more end the circle,
    // twelve in all. The joining machine makes no troop but must count just as far.
    for (int i = 0; i < 5; ++i) tick_effect_slots(10, passes++);
    EXPECT_EQ(troopsMade, 0);
    tick_effect_slots(10, passes++);
    EXPECT_EQ(troopsMade, c.made);
    if (c.made) {
      EXPECT_EQ(troops[kNewTroop]->side, 7) << "the caster's side";
      EXPECT_EQ(troops[kNewTroop]->unitValue229, 21);
      EXPECT_EQ(troops[kNewTroop]->unitKind, 111);
    }
    EXPECT_EQ(run_until_free(slot, 10), 6) << "counts on to 12 either way";
    EXPECT_EQ(objects_of(kEffectObjectType, 14, 14), 0);
  }
}

TEST_F(SummonTest, APeerTakesTheHostsSummonedTroopAndDropsAnythingElse) {
  soldier(kCaster, 20, 4, 4);
  struct Case {
    const char* name;
    bool fromHost;
    int words[6];
    int size;
    bool made;
  } cases[] = {
      {"from another machine", false, {110, 3, 10, 10, kCaster, 7}, kLoadSingleUnitBytes, false},
      {"troop 0", true, {110, 3, 10, 10, kCaster, 0}, kLoadSingleUnitBytes, false},
      {"troop 800", true, {110, 3, 10, 10, kCaster, 800}, kLoadSingleUnitBytes, false},
      {"negative troop", true, {110, 3, 10, 10, kCaster, -5}, kLoadSingleUnitBytes, false},
      {"summoner beyond the table", true, {110, 3, 10, 10, 810, 7}, kLoadSingleUnitBytes, false},
      {"cell off the map", true, {110, 3, 32, 10, kCaster, 7}, kLoadSingleUnitBytes, false},
      {"short", true, {110, 3, 10, 10, kCaster, 7}, kLoadSingleUnitBytes - 1, false},
      {"from the host", true, {110, 3, 10, 10, kCaster, 7}, kLoadSingleUnitBytes, true},
      {"again into the standing troop", true, {110, 3, 11, 11, kCaster, 7}, kLoadSingleUnitBytes, false},
  };
  // The order of the cases matters: the last one finds troop 7 already standing because the case
  // before it made that troop.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    troopsMade = 0;
    // The words as named: type, side, column, row, summoner, troop; sent in the message's order.
    uint8_t bytes[kLoadSingleUnitBytes] = {};
    // The message order is type, summoner, troop, column, row, so the named words are picked as 0,
    // 4, 5, 2, 3. The side, word 1, goes into its own byte.
    const int sent[] = {c.words[0], c.words[4], c.words[5], c.words[2], c.words[3]};
    for (int i = 0; i < 5; ++i) store_le<int32_t>(bytes + 4 * i, sent[i]);
    bytes[kLoadSingleUnitSide] = static_cast<uint8_t>(c.words[1]);
    // True says that the message was one of the summoning kind, not that it was accepted: the
    // dropped ones return it too, and troopsMade tells them apart.
    EXPECT_TRUE(receive_summon_message(kMsgLoadSingleUnit, c.fromHost, bytes, c.size));
    EXPECT_EQ(troopsMade, c.made ? 1 : 0);
    if (!c.made) continue;
    EXPECT_EQ(troops[7]->troopClass, kSummonedTroopClass);
    EXPECT_EQ(troops[7]->unitValue229, 228);
    EXPECT_EQ(cell(10, 10).figureSlots[0], 1007);
  }
  // The type alone decides here, so no bytes are needed for a message of another kind.
  EXPECT_FALSE(receive_summon_message(kMsgLoadSingleUnit + 1, true, nullptr, 0)) << "not a summoning message";
}

}  // namespace
