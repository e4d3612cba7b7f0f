/*
 * Launches orb and spirit spells from a caster of magic 3 at a target troop, steps their effect
 * slots by hand and checks how long they fly, how often they act and when they free the slot. The
 * slot's step field is the count of actions or waiting passes still to come, and it stays at its
 * starting value during the flight. The tests use this to tell arrival from flight. The last two
 * tests cover the melee drain, whose damage depends on the ticks that pass.
 */
#include "battle/control/orb_spells.h"

#include <gtest/gtest.h>

#include "battle/control/melee_drain.h"
#include "battle/control/particle_effects.h"
#include "battle/troops/troop_effects.h"
#include "summon_fixture.h"

namespace {

constexpr int kCaster = 5;
constexpr int kTarget = 6;
constexpr int kAnimation = 2;

class OrbTest : public SummonTest {
 protected:
  void SetUp() override {
    SummonTest::SetUp();
    soldier(kCaster, 20, 5, 5)->hp = 100;
    troops[kCaster]->magic = 3;
  }
  // A target troop of n figures (numbered from 100) standing in a row from (9, 5).
  void target_troop(int n) {
    std::vector<std::pair<int, int>> at;
    // Ten figures fill a row, then the next row begins: figure 10 of a troop of 12 stands at (9,
    // 6).
    for (int i = 0; i < n; ++i) at.push_back({9 + i % 10, 5 + i / 10});
    make_troop(kTarget, 2, at, 100);
    for (int i = 0; i < n; ++i) figures[100 + i]->hp = 100;
  }
  // Steps an orb until it has reached its target (its count went down); the passes taken.
  static int run_to_target(void (*tick)(int, int, int), int slot, int start) {
    // The pass that first lowers the count is included, so on return the orb has already acted
    // once. The limit of 100 keeps an orb that never arrives from hanging the test.
    int passes = 0;
    while (effect_slot_kind(slot) != kEffectFree && effectSlots[slot].step == start && passes < 100)
      tick(10, passes++, slot);
    return passes;
  }
};

TEST_F(OrbTest, AStrikeOrbOfAMagicThreeCasterStrikesTenTimesOncePerPassAtTheTarget) {
  target_troop(3);
  const int slot = launch_strike_orb(kCaster, kTarget);
  ASSERT_GE(slot, 0);
  EXPECT_EQ(effectSlots[slot].step, 10);
  EXPECT_GT(run_to_target(tick_strike_orb, slot, 10), 1) << "it flies first";
  EXPECT_EQ(slots_of(kAnimation), 1);
  // Starts at 2 because run_to_target already made the first strike. The slot must still be in use
  // before each strike and is free only after the tenth.
  for (int strike = 2; strike <= 10; ++strike) {
    ASSERT_EQ(effect_slot_kind(slot), 43) << strike;
    tick_strike_orb(10, 0, slot);
    EXPECT_EQ(slots_of(kAnimation), strike);
  }
  EXPECT_EQ(effect_slot_kind(slot), kEffectFree);
}

TEST_F(OrbTest, TheStrikeOrbsPictureRunsDownSlowlyThenSwings) {
  target_troop(1);
  const int slot = launch_strike_orb(kCaster, kTarget);
  std::vector<int> codes;
  for (int i = 0; i < 12; ++i) {
    // Each strike lowers the count, and at 0 the slot would be freed before the twelve pictures
    // are collected.
    effectSlots[slot].step = 10;  // keeps the orb alive
    tick_strike_orb(16, i, slot);
    codes.push_back(effectSlots[slot].picture);
  }
  // The first eight passes go down one by one from -338 to -345; after that the picture swings
  // through -347, -348 and -346 back to -345.
  const std::vector<int> expected = {-338, -339, -340, -341, -342, -343, -344, -345, -347, -348, -346, -345};
  EXPECT_EQ(codes, expected);
}

TEST_F(OrbTest, ASpiritWaitsOnePassAFigureAtTheTargetBeforeItActs) {
  struct Case {
    const char* name;
    int (*launch)(int, int, int, int);
    void (*tick)(int, int, int);
    int figures;
  } cases[] = {{"fear, 12 figures", launch_fear_spirit, tick_fear_spirit, 12},
               {"curse, 4 figures", launch_curse_spirit, tick_curse_spirit, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    target_troop(c.figures);
    // A call through a function pointer gets no default arguments, so all four are given here.
    const int slot = c.launch(kCaster, kTarget, 0, 0);
    ASSERT_GE(slot, 0);
    // The count starts at the number of figures, which is why that number serves as the starting
    // value to watch.
    run_to_target(c.tick, slot, c.figures);
    // The arrival pass counts as the first at the target, so 12 figures need 11 more.
    int atTarget = 1;
    while (effect_slot_kind(slot) != kEffectFree && atTarget < 50) {
      c.tick(10, 0, slot);
      ++atTarget;
    }
    EXPECT_EQ(atTarget, c.figures);
    reset_effect_slots();
  }
  // With the caster's magic of 3 this is 3 * 25 + 25 = 100. The effect belongs to the troop and is
  // still there after the slots were reset.
  EXPECT_EQ(troop_effect_value(kTarget, effect_id(7, 4)), 100) << "the curse: 25 magic + 25";
}

TEST_F(OrbTest, ASpiritAgainstATroopWithoutFiguresEndsOnItsFirstPass) {
  target_troop(1);
  // Emptied before the launch, so the spirit has no figures to count from the start.
  troops[kTarget]->figureCount = 0;
  const int slot = launch_fear_spirit(kCaster, kTarget);
  ASSERT_GE(slot, 0);
  tick_fear_spirit(10, 0, slot);
  EXPECT_EQ(effect_slot_kind(slot), kEffectFree);
}

TEST_F(OrbTest, AReturningOrbStrikesFiveTimesThenFliesBackToTheCaster) {
  target_troop(2);
  const int slot = launch_returning_orb(kCaster, kTarget);
  ASSERT_GE(slot, 0);
  run_to_target(tick_returning_orb, slot, 5);
  // Four more strikes after the one in run_to_target bring the count from 5 to 0. Unlike the
  // strike orb, this one keeps its slot at 0 and turns back.
  for (int i = 0; i < 4; ++i) tick_returning_orb(10, 0, slot);
  EXPECT_EQ(slots_of(kAnimation), 5);
  EXPECT_EQ(effectSlots[slot].step, 0);
  int back = 0;
  // Passes of 9 ticks: with 10 the orb would rest exactly 20 pixels short, where the homing step
  // neither moves nor arrives.
  while (effect_slot_kind(slot) != kEffectFree && back < 100) tick_returning_orb(9, back++, slot);
  EXPECT_GT(back, 1) << "it flies back";
  EXPECT_LT(back, 100);
  EXPECT_EQ(slots_of(kAnimation), 5) << "no strikes on the way back";
  // The slot is already free, but its last position can still be read and shows where the orb
  // ended.
  EXPECT_LT(std::abs(effectSlots[slot].x - pixel_x(5, 5)), 18);
}

TEST_F(OrbTest, TheMeleeDrainTakesFiveForEveryHundredTicksItLasts) {
  struct Case {
    // Only full hundreds count: 250 ticks take 2 * 5 = 10 points, 101 take 5, and 99 take none.
    // The size of a pass must not change the damage.
    int duration, ticks, hp;
  } cases[] = {{13, 1, 100}, {13, 5, 100}, {250, 1, 90}, {250, 50, 90}, {99, 1, 100}, {101, 1, 95}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.duration << " ticks in passes of " << c.ticks);
    target_troop(1);
    const int args[] = {kCaster, kTarget, c.duration, 2000};
    const int slot = create_effect_by_kind(52, args, 4);
    ASSERT_GE(slot, 0);
    int passes = 0;
    while (effect_slot_kind(slot) != kEffectFree && passes < 1000) tick_effect_slots(c.ticks, passes++);
    EXPECT_EQ(figures[100]->hp, c.hp);
    // The duration divided by the ticks, rounded up: 13 ticks in passes of 5 need (13 + 4) / 5 = 3
    // passes.
    EXPECT_EQ(passes, (c.duration + c.ticks - 1) / c.ticks);
  }
}

TEST_F(OrbTest, TheDrainKillsItsVictimBelowOneHitPoint) {
  target_troop(1);
  figures[100]->hp = 5;
  const int slot = start_drain(kCaster, kTarget, 250, 2000);
  // One hundred single ticks bring the first loss of 5, which takes the figure from 5 to 0 while
  // the drain still has 150 ticks to run.
  for (int i = 0; i < 100; ++i) tick_melee_drain(1, i, slot);
  EXPECT_EQ(troops[kTarget]->figureCount, 0);
}

}  // namespace
