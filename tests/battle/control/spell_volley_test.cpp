/*
 * Follows missile volleys from launch to strike, through the state of a single missile and through
 * the hit points of troops around the target. A missile's state is -1 while it waits, then the
 * passes left to fly, and -2 once it is spent. The slot outlives its last strike by one pass.
 */
#include "battle/control/spell_volley.h"

#include <gtest/gtest.h>

#include "battle/control/particle_effects.h"
#include "battle/troops/hooks.h"
#include "particle_fixture.h"

namespace {

constexpr int kVolley = 51;
constexpr int kSpent = -2;

class VolleyTest : public ParticleTest {
 protected:
  void SetUp() override {
    ParticleTest::SetUp();
    soldier(3, 30, 10, 10);
  }
  // The cast makes the negative marks -1 and -2 compare as such, whatever type the field has.
  static int state_of(const Particle& m) { return static_cast<int8_t>(m.state); }
};

struct Flight {
  const char* name;
  int col, row;    // the target cell
  bool firstPass;  // strikes on its first flying pass
};
constexpr Flight kFlights[] = {
    {"a missile setting off within 40 pixels of the target", 11, 7, true},
    {"a missile setting off far from the target", 11, 1, false},
};

TEST_F(VolleyTest, AMissileFliesOnePassPer40PixelsAndAtLeastOne) {
  for (const Flight& c : kFlights) {
    SCOPED_TRACE(c.name);
    const int slot = launch_missile_volley(3, c.col, c.row, 1);
    ASSERT_GE(slot, 0);
    const Particle& m = slot_particles(effectSlots[slot])[0];
    int pass = 0;
    while (state_of(m) == -1 && pass < 1000) tick_effect_slots(1, pass++);
    ASSERT_GE(state_of(m), 0) << "set off";
    // Read in the pass that sets the missile off, before any flying pass has lowered it.
    const int flight = state_of(m);
    EXPECT_EQ(flight == 0, c.firstPass);
    int flying = 0;
    while (state_of(m) != kSpent && flying < 100) tick_effect_slots(1, pass + flying++);
    // A flight of 0 still needs one pass to strike, hence the lower bound of 1.
    EXPECT_EQ(flying, std::max(flight, 1));
    EXPECT_EQ(effect_slot_kind(slot), kVolley);
    tick_effect_slots(1, pass + flying);
    EXPECT_EQ(effect_slot_kind(slot), kEffectFree) << "the pass after the last strike";
    reset_effect_slots();
  }
}

TEST_F(VolleyTest, EachStrikeHitsTheCellOneColumnLeftInAnOddRaisedRow) {
  // Troop 5 stands one column left of the target and takes all three strikes of 10, leaving 70.
  // Troop 6 stands on the target cell itself and must stay at 100.
  soldier(5, 50, 10, 7, 100);
  soldier(6, 60, 11, 7, 100);
  const int args[] = {3, 11, 7, 3};
  const int slot = create_effect_by_kind(kEffectCreator51b, args, 4);
  ASSERT_GE(slot, 0);
  for (int pass = 0; pass < 2000 && effect_slot_kind(slot) == kVolley; ++pass) tick_effect_slots(5, pass);
  EXPECT_EQ(effect_slot_kind(slot), kEffectFree);
  EXPECT_EQ(figures[50]->hp, 100 - 3 * 10);
  EXPECT_EQ(figures[60]->hp, 100);
}

TEST_F(VolleyTest, AVolleyAtTheMouseEndsOnItsFirstPass) {
  const int slot = start_volley_at_mouse(-1);
  ASSERT_GE(slot, 0);
  // Refused while the first volley still holds its slot.
  EXPECT_EQ(start_volley_at_mouse(-1), -1) << "one unowned volley at a time";
  tick_effect_slots(1, 0);
  EXPECT_EQ(effect_slot_kind(slot), kEffectFree);
}

}  // namespace
