/*
 * Checks the looping decoration effect: where a new one is placed, how its phase advances and
 * wraps, and what a full slot table does to it. The tests script the die through the fixture,
 * start effects by cell and read the claimed slot after passes of tick_effect_slots.
 */
#include "battle/control/decoration_effect.h"

#include <gtest/gtest.h>

#include "battle/control/particle_effects.h"
#include "battle/control/swimmer.h"
#include "effect_fixture.h"

namespace {

class DecorationEffectTest : public EffectTest {
 protected:
  void SetUp() override {
    EffectTest::SetUp();
    make_effect_map(20, 20);
  }
};

TEST_F(DecorationEffectTest, StartsAtARandomPhaseOfItsCellAndLoopsRoundAHundred) {
  effects.rolls = {195};  // phase 195 mod 101 = 94
  const int slot = start_decoration_loop(0, 4, 6, 812);
  ASSERT_GE(slot, 0);
  const EffectSlot& s = effectSlots[slot];
  EXPECT_EQ(s.x, 42 * 11 + 42);  // row 6 + 6 is even
  EXPECT_EQ(s.y, 34 * 12 + 42);
  EXPECT_EQ(s.arcA, 812);
  EXPECT_EQ(s.step, 94);
  struct Step {
    int ticks, phase;
  } steps[] = {{6, 100}, {1, 1}, {50, 51}, {50, 101 - 100}};
  // The phase grows by the ticks of the pass, and a sum above 100 loses 100: 94 + 6 stays at 100,
  // while 100 + 1 becomes 1.
  for (const Step& st : steps) {
    tick_effect_slots(st.ticks, 0);
    EXPECT_EQ(s.step, st.phase);
  }
  EXPECT_EQ(effect_slot_kind(slot), kEffectDecoration);
}

TEST_F(DecorationEffectTest, NoFreeSlotMeansNoDecoration) {
  while (claim_effect_slot(0) >= 0) {
  }
  EXPECT_EQ(start_decoration_loop(0, 4, 6, 812), -1);
}

TEST_F(DecorationEffectTest, TheLevelStartsSwimmersAndDecorationsOfItsObjects) {
  create_object_effect(kEffectSwimmer, -1, 3, 4, 0);
  create_object_effect(kEffectDecoration, -1, 5, 6, 901);
  ASSERT_EQ(slots_of(kEffectSwimmer), 1);
  ASSERT_EQ(slots_of(kEffectDecoration), 1);
  // Claims take the lowest free slot, so the order of creation puts the swimmer in slot 0 and the
  // decoration in slot 1.
  EXPECT_EQ(effectSlots[0].y, 34 * 10 + 42) << "the swimmer of row 4";
  EXPECT_EQ(effectSlots[1].arcA, 901);
}

}  // namespace
