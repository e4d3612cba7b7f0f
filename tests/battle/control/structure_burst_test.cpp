/*
 * Checks the burst that a structure throws out at intervals: when it comes, where its twelve
 * pieces start and how it ends. The burst's slot adds up ticks in step, and once that passes 3000
 * it sends out pieces in slots of their own and plays a sound. Tests of a single burst set step to
 * 3000 and give one tick, which saves running up to it. The pieces chain, each starting where the
 * one before it was placed.
 */
#include "battle/control/structure_burst.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "battle/control/effect_geometry.h"
#include "effect_fixture.h"

namespace {

class StructureBurstTest : public EffectTest {
 protected:
  void SetUp() override {
    EffectTest::SetUp();
    make_effect_map(20, 20);
  }
  // The live shrapnel slots in table order.
  static std::vector<int> pieces() {
    std::vector<int> out;
    for (int i = 0; i < kEffectSlots; ++i)
      if (effect_slot_kind(i) == kEffectFragment) out.push_back(i);
    return out;
  }
};

TEST_F(StructureBurstTest, TheFirstBurstComesOnceMoreThan200TicksHavePassedThenEvery3000) {
  const int slot = start_structure_burst(6, 6);
  ASSERT_GE(slot, 0);
  // Shrapnel is not stepped here: only the burst's own slot runs.
  for (int pass = 0; pass < 200; ++pass) tick_structure_burst(1, pass, slot);
  EXPECT_TRUE(pieces().empty()) << "200 ticks reach 3000 but do not pass it";
  tick_structure_burst(1, 200, slot);
  EXPECT_EQ(pieces().size(), 12u);
  // 3001 less 3000: the excess is carried over, not dropped, so the next burst comes on time.
  EXPECT_EQ(effectSlots[slot].step, 1);
  // Frees the first twelve pieces so that the checks below see just the next burst.
  for (int piece : pieces()) free_effect_slot(piece);
  for (int pass = 0; pass < 59; ++pass) tick_structure_burst(50, pass, slot);
  EXPECT_TRUE(pieces().empty()) << "1 + 59 x 50 ticks";
  // 2951 + 50 = 3001, past the mark again.
  tick_structure_burst(50, 59, slot);
  EXPECT_EQ(pieces().size(), 12u);
}

TEST_F(StructureBurstTest, TheTwelvePiecesStartRoundTwoHexagonsAndEndWhereTheyBegan) {
  const int slot = start_structure_burst(6, 5);
  ASSERT_GE(slot, 0);
  // Column 6 + 7 = 13 and row 5 + 7 = 12 give the pixel point 587, 389.
  const int px = 42 * 13 + 41, py = 34 * 12 - 19;  // row 5 + 7 is even
  EXPECT_EQ(effectSlots[slot].x, px);
  EXPECT_EQ(effectSlots[slot].y, py);
  effectSlots[slot].step = 3000;
  tick_structure_burst(1, 0, slot);
  const std::vector<int> made = pieces();
  ASSERT_EQ(made.size(), 12u);
  int x = px, y = py;
  for (int d = 0; d < 12; ++d) {
    SCOPED_TRACE(d);
    // Takes made[d] as the piece of direction d, which holds while slots are claimed in table
    // order.
    const EffectSlot& s = effectSlots[made[d]];
    const HexStep step = hexPixelSteps[d];
    EXPECT_EQ(s.x, x + step.dx);
    // dy counts upwards while y grows downwards, so it is subtracted here and the test of signY is
    // turned round.
    EXPECT_EQ(s.y, y - step.dy);
    EXPECT_EQ(s.owner, -1);
    EXPECT_EQ(s.picture, 116);
    EXPECT_EQ(s.distX, 8 * std::abs(step.dx));
    EXPECT_EQ(s.distY, 8 * std::abs(step.dy));
    EXPECT_EQ(s.signX, step.dx >= 0 ? 1 : -1);
    EXPECT_EQ(s.signY, step.dy <= 0 ? 1 : -1);
    EXPECT_EQ(s.length, std::max(s.distX.get(), s.distY.get()));
    // Starting at half the longer distance is the usual set-up of an integer line walk, which
    // steps along the longer axis and spreads the shorter one evenly.
    EXPECT_EQ(s.accumulator, s.length / 2);
    EXPECT_EQ(s.step, 1);
    x = s.x, y = s.y;
  }
  // The twelve steps add up to zero, so the chain closes on its starting point.
  EXPECT_EQ(x, px);
  EXPECT_EQ(y, py);
  ASSERT_EQ(effects.sounds.size(), 1u);
  // Whole division: 587 / 42 is 13, less 8 gives column 5, and 389 / 34 is 11, less 7 gives row 4.
  EXPECT_EQ(effects.sounds[0].col, px / 42 - 8);
  EXPECT_EQ(effects.sounds[0].row, py / 34 - 7);
  EXPECT_EQ(effects.sounds[0].sound, 52063);
}

TEST_F(StructureBurstTest, DirectionsWithoutAFreeSlotAreSkippedAndLeaveTheStartPoint) {
  const int slot = start_structure_burst(6, 6);
  ASSERT_GE(slot, 0);
  // Leave three free slots.
  std::vector<int> taken;
  for (int s; (s = claim_effect_slot(0)) >= 0;) taken.push_back(s);
  // Frees the three lowest claims, so directions 0 to 2 get a piece and the other nine find no
  // slot.
  for (int i = 0; i < 3; ++i) release_effect_slot(taken[static_cast<size_t>(i)]);
  effectSlots[slot].step = 3000;
  const int px = effectSlots[slot].x, py = effectSlots[slot].y;
  tick_structure_burst(1, 0, slot);
  const std::vector<int> made = pieces();
  ASSERT_EQ(made.size(), 3u);
  const EffectSlot& last = effectSlots[made[2]];
  // The last piece lies three steps along the chain, as each piece made moves the point on.
  EXPECT_EQ(last.x, px + hexPixelSteps[0].dx + hexPixelSteps[1].dx + hexPixelSteps[2].dx);
  EXPECT_EQ(last.y, py - hexPixelSteps[0].dy - hexPixelSteps[1].dy - hexPixelSteps[2].dy);
  EXPECT_EQ(effects.sounds.size(), 1u);
}

TEST_F(StructureBurstTest, ABurstStartsOnlyOnTheMapAndEndsWithItsStructure) {
  EXPECT_EQ(start_structure_burst(-1, 3), -1);
  // Rows run from 0 to 19 on this map, so 20 is the first one off it.
  EXPECT_EQ(start_structure_burst(3, 20), -1);
  const int a = start_structure_burst(3, 3);
  const int b = start_structure_burst(8, 9);
  ASSERT_GE(a, 0);
  ASSERT_GE(b, 0);
  EXPECT_EQ(effectSlots[a].step, 2800);
  // The burst is found by its cell, and the one at 3, 3 must go on.
  end_structure_burst(8, 9);
  EXPECT_EQ(effect_slot_kind(b), 0);
  EXPECT_EQ(effect_slot_kind(a), kEffectStructureBurst);
  tick_effect_slots(50, 0);
  EXPECT_EQ(effect_slot_kind(a), kEffectStructureBurst) << "the dispatcher steps it and it stays";
  EXPECT_EQ(effectSlots[a].step, 2850);
}

}  // namespace
