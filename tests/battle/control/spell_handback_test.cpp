/*
 * Checks that casting effects give the ability back to their caster exactly once, whether they run
 * out or find no free slot. The fixture's `spells` list collects the troop numbers handed back, so
 * {3} means once for troop 3 and a second hand-back would lengthen it. Auras are followed spark by
 * spark through the particles of their slot, rings through three slots that share one casting.
 */
#include "battle/control/spell_handback.h"

#include <gtest/gtest.h>

#include "battle/control/particle_effects.h"
#include "particle_fixture.h"

namespace {

constexpr int kAura = 38, kRings = 42;
constexpr int kWaiting = -1, kReleased = 1;

class HandBackTest : public ParticleTest {
 protected:
  void SetUp() override {
    ParticleTest::SetUp();
    caster(3, 30, 10, 10, 37);
  }
};

TEST_F(HandBackTest, AnAuraReleasesOneSparkAtTheStartThenOnThe8thPassThenEvery7) {
  const int slot = start_casting_aura(3, 10, 10, 15);
  ASSERT_GE(slot, 0);
  // The pointer looks straight into the slot's particles, so later passes show through it.
  const Particle* sparks = slot_particles(effectSlots[slot]);
  EXPECT_EQ(sparks[0].life, kReleased);
  for (int i = 1; i < 15; ++i) EXPECT_EQ(sparks[i].life, kWaiting);
  std::vector<int> releases;
  for (int pass = 1; pass <= 110; ++pass) {
    std::vector<int> before;
    for (int i = 0; i < 15; ++i) before.push_back(sparks[i].life);
    tick_effect_slots(1, pass);
    for (int i = 0; i < 15; ++i)
      if (before[i] == kWaiting && sparks[i].life != kWaiting) releases.push_back(pass);
  }
  std::vector<int> expected;
  // The 14 sparks left after the first go at passes 8, 15 and so on up to 8 + 7 x 13 = 99; running
  // to 110 leaves room to notice a late one.
  for (int k = 0; k < 14; ++k) expected.push_back(8 + 7 * k);
  EXPECT_EQ(releases, expected);
}

struct AuraEnd {
  const char* name;
  bool fillSlots;
  int ticks;
};
constexpr AuraEnd kAuraEnds[] = {
    {"when every spark is spent, at 1 tick a pass", false, 1},
    {"when every spark is spent, at 20 ticks a pass", false, 20},
    {"at once when no slot is free", true, 1},
};

TEST_F(HandBackTest, AnAuraHandsTheAbilityBackExactlyOnce) {
  for (const AuraEnd& c : kAuraEnds) {
    SCOPED_TRACE(c.name);
    spells.clear();
    // The case before ended troop 3's casting, so the caster is set up again for each one.
    caster(3, 30, 10, 10, 37);
    if (c.fillSlots) fill_slots();
    const int slot = start_casting_aura(3, 10, 10, 15);
    // With the table full there is no slot to step, and the hand-back must already have happened
    // inside start_casting_aura.
    if (slot >= 0) {
      run_passes(1, c.ticks);
      EXPECT_TRUE(spells.empty()) << "still casting";
      EXPECT_LT(run_until_free(slot, c.ticks), 5000);
    }
    EXPECT_EQ(spells, std::vector<int>{3});
    EXPECT_EQ(slots_of(kAura), 0);
    // Empties the table, which the last case leaves full.
    reset_effect_slots();
  }
}

TEST_F(HandBackTest, AnAuraWhoseCasterDiesEndsInItsNextPass) {
  const int slot = start_casting_aura(3, 10, 10, 15);
  ASSERT_GE(slot, 0);
  // A troop without figures counts as dead. The aura must stop at once although 14 sparks are
  // still waiting.
  troops[3]->figureCount = 0;
  tick_effect_slots(1, 0);
  EXPECT_EQ(effect_slot_kind(slot), kEffectFree);
}

TEST_F(HandBackTest, RingsAtOneTickSweepTheirArcsIn20Ticks) {
  const int last = start_casting_rings(3, 0, 0, 300);
  ASSERT_GE(last, 0);
  ASSERT_EQ(slots_of(kRings), 3);
  run_passes(19, 1);
  for (int i = 0; i < kEffectSlots; ++i)
    if (effect_slot_kind(i) == kRings) {
      EXPECT_LT(effectSlots[i].step, effectSlots[i].length);
    }
  run_passes(1, 1);
  int swept = 0;
  // An arc that has swept its length keeps its slot for now, with step resting exactly on length.
  for (int i = 0; i < kEffectSlots; ++i)
    if (effect_slot_kind(i) == kRings) swept += effectSlots[i].step == effectSlots[i].length;
  EXPECT_EQ(swept, 3);
}

TEST_F(HandBackTest, RingsHandTheAbilityBackOnceWhenTheFirstArcEnds) {
  for (int ticks : {1, 4, 30}) {
    SCOPED_TRACE(ticks);
    spells.clear();
    caster(3, 30, 10, 10, 37);
    const int args[] = {3, 10, 10, 300};
    ASSERT_GE(create_effect_by_kind(kRings, args, 4), 0);
    // Stops in the pass that ends the first arc, when one hand-back must already be listed. The
    // passes after it let the other arcs end too, and the list may not grow.
    int passes = 0;
    while (slots_of(kRings) == 3 && passes < 5000) tick_effect_slots(ticks, passes++);
    EXPECT_EQ(spells, std::vector<int>{3});
    run_passes(5000, ticks);
    EXPECT_EQ(slots_of(kRings), 0);
    EXPECT_EQ(spells, std::vector<int>{3}) << "the later arcs find the casting over";
    reset_effect_slots();
  }
}

TEST_F(HandBackTest, RingsWithoutASlotHandTheAbilityBackAtOnce) {
  fill_slots();
  EXPECT_EQ(start_casting_rings(3, 0, 0, 300), -1);
  EXPECT_EQ(spells, std::vector<int>{3});
}

}  // namespace
