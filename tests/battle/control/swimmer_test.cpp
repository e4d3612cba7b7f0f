/*
 * Drives a swimmer through its effect slot: where it starts, how it steers towards water, how fast
 * it moves and what ripples it leaves. Each test starts one with a chosen heading, advances the
 * effect slots by some ticks and reads the swimmer's record. The random draws come from the
 * fixture, so headings and wobbles are exact.
 */
#include "battle/control/swimmer.h"

#include <gtest/gtest.h>

#include "effect_fixture.h"

namespace {

constexpr int kWater = 12;

class SwimmerTest : public EffectTest {
 protected:
  void SetUp() override {
    EffectTest::SetUp();
    make_effect_map(30, 30);
    effects.die = 1;  // no random wobble of the course
  }
  // Water on the columns from `first` to `last` of every row.
  void water_columns(int first, int last) {
    for (int row = 0; row < mapHeight; ++row)
      for (int col = first; col <= last; ++col) cell(col, row).terrain = kWater;
  }
  // The heading is passed as the roll that start_swimmer draws. Assigning the list drops rolls
  // left from before.
  int start(int col, int row, int heading) {
    effects.rolls = {heading};
    return start_swimmer(0, col, row);
  }
};

TEST_F(SwimmerTest, StartsAtTheCellWithItsRecordAndNoSlotOrMemoryMeansNoSwimmer) {
  const int slot = start(10, 9, 33);
  ASSERT_GE(slot, 0);
  const EffectSlot& s = effectSlots[slot];
  // For column 10 and row 9 this gives x = 735 and y = 552.
  EXPECT_EQ(s.x, 42 * 17 + 42 - 21);  // row 9 + 6 is odd
  EXPECT_EQ(s.y, 34 * 15 + 42);
  EXPECT_EQ(s.accumulator, 33);
  const SwimmerRecord* r = swimmer_record(slot);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->heading, 33);
  EXPECT_EQ(r->x, s.x);
  EXPECT_EQ(r->y, s.y);
  for (const auto& ripple : r->ripples) EXPECT_EQ(ripple.size, 0);

  // Claims slots until none is left, so the next start must fail.
  while (claim_effect_slot(0) >= 0) {
  }
  EXPECT_EQ(start(3, 3, 0), -1);
}

TEST_F(SwimmerTest, ASwimmerSurroundedByLandTurnsRoundEachPass) {
  const int slot = start(10, 10, 30);
  ASSERT_GE(slot, 0);
  // With no water anywhere the course turns by 180 degrees: 30 becomes 210, and 390 wraps back to
  // 30.
  for (int heading : {210, 30, 210}) {
    tick_effect_slots(4, 0);
    EXPECT_EQ(swimmer_record(slot)->heading, heading);
  }
}

TEST_F(SwimmerTest, TheCourseTurnsTheLeastAngleThatPointsAtWater) {
  struct Case {
    const char* what;
    int firstWater, lastWater, heading;
    int lo, hi;  // the new heading lies within
  } cases[] = {
      {"open water straight ahead", 0, 29, 90, 90, 90},
      {"water only to the east: a right turn", 12, 29, 0, 1, 90},
      {"water only to the west: a left turn below 0 wraps", 0, 8, 0, 270, 359},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new map for each case, as water_columns only adds water and would leave that of the case
    // before.
    make_effect_map(30, 30);
    water_columns(c.firstWater, c.lastWater);
    const int slot = start(10, 10, c.heading);
    ASSERT_GE(slot, 0);
    tick_effect_slots(4, 0);
    const float h = swimmer_record(slot)->heading;
    EXPECT_GE(h, c.lo);
    EXPECT_LE(h, c.hi);
  }
}

TEST_F(SwimmerTest, ItSwimsAQuarterPixelATickAndLeavesRipplesThatStayBehind) {
  water_columns(0, 29);
  const int slot = start(10, 10, 90);
  ASSERT_GE(slot, 0);
  const SwimmerRecord* r = swimmer_record(slot);
  const float x0 = r->x, y0 = r->y;
  tick_effect_slots(20, 0);
  // 20 ticks at a quarter pixel make 5 pixels, and heading 90 runs along growing x.
  EXPECT_NEAR(r->x - x0, 5, 0.01);
  EXPECT_NEAR(r->y - y0, 0, 0.2);
  EXPECT_EQ(effectSlots[slot].x, static_cast<int>(r->x));
  // 20 ticks passed 17: one ripple, grown by 20 / 5 and left behind by the swimmer's move.
  EXPECT_EQ(effectSlots[slot].step, 3);
  EXPECT_EQ(r->ripples[0].size, 14);
  // Ripple positions are relative to the swimmer, so its move of 5 is subtracted from the ripple's
  // offset of 2.
  EXPECT_NEAR(r->ripples[0].x, 2 - 5, 0.01);
  EXPECT_EQ(r->ripples[1].size, 0);
  // A ripple frees itself once it has grown above 50.
  for (int pass = 1; pass <= 10; ++pass) tick_effect_slots(20, pass);
  // At 4 a pass the size goes from 14 to 50 in nine passes, which is not yet above the limit, and
  // to 54 in the tenth.
  EXPECT_EQ(r->ripples[0].size, 0);
}

TEST_F(SwimmerTest, AnOccasionalWobbleTurnsTheCourseByTenDegrees) {
  water_columns(0, 29);
  struct Case {
    int wobble, side;
    float heading;
  } cases[] = {{0, 1, 100}, {0, 2, 80}, {5, 1, 90}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.heading);
    reset_effect_slots();
    const int slot = start(10, 10, 90);
    // Set after the start, which replaces the list with the heading. A first roll of 0 causes the
    // wobble, and the second picks its side: 1 adds ten degrees, 2 takes them away.
    effects.rolls = {c.wobble, c.side};
    tick_effect_slots(1, 0);
    EXPECT_EQ(swimmer_record(slot)->heading, c.heading);
  }
}

}  // namespace
