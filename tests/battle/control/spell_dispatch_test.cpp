/*
 * Sends thirteen effect kinds through create_effect_by_kind with full argument lists, steps each
 * until its slots are free again, and checks that lists that are too short make nothing.
 */
#include <gtest/gtest.h>

#include "battle/control/particle_effects.h"
#include "battle/troops/hooks.h"
#include "particle_fixture.h"

namespace {

// The argument lists the troops' abilities hand over, and the kind each makes.
struct Creation {
  int kind;
  std::vector<int> args;
  // Usually equal to kind; kEffectCreator51b is the exception, a creator number of its own whose
  // effect is stored as kind 51.
  int madeKind;
};

class SpellDispatchTest : public ParticleTest {
 protected:
  void SetUp() override {
    ParticleTest::SetUp();
    make_effect_map(30, 30, 1024);  // room for the fires and craters the spells leave
    caster(3, 30, 10, 10, 37);
    soldier(5, 50, 14, 10, 30000);  // outlives every spell cast at it
  }
};

TEST_F(SpellDispatchTest, EachSpellIsMadeFromItsCallersArgumentsAndStepped) {
  const std::vector<Creation> creations = {
      {14, {3, 2, 0, 14, 10, 3}, 14},
      {15, {3, 14, 10, 5}, 15},
      {22, {3, 14, 10, 5}, 22},
      {25, {3, 14, 10, 150}, 25},
      {26, {3, 14, 10, 1}, 26},
      {28, {3, 5, -1, 15}, 28},
      {29, {3, 5, 60, 10}, 29},
      {30, {3, 5, 0, 50}, 30},
      {31, {3, 14, 10, 250, 300, 1}, 31},
      {33, {3, 14, 10, 3}, 33},
      {38, {3, 10, 10, 15}, 38},
      {42, {3, 10, 10, 300}, 42},
      {kEffectCreator51b, {3, 14, 10, 10}, 51},
  };
  for (const Creation& c : creations) {
    SCOPED_TRACE(c.kind);
    EXPECT_GE(create_effect_by_kind(c.kind, c.args.data(), static_cast<int>(c.args.size())), 0);
    EXPECT_GT(slots_of(c.madeKind), 0);
    run_passes(3000, 10);
    EXPECT_EQ(slots_of(c.madeKind), 0) << "ends by itself";
    // An empty slot table and a fresh caster keep one spell's leftovers from influencing the next.
    reset_effect_slots();
    caster(3, 30, 10, 10, 37);
  }
}

TEST_F(SpellDispatchTest, TooFewArgumentsMakeNothing) {
  // The shortest list above has four values, so three are too few for each kind. Troop 3 exists,
  // so the refusal comes from the count and not from a missing caster.
  const int args[] = {3, 14, 10};
  for (int kind : {14, 15, 22, 25, 26, 28, 29, 30, 31, 33, 38, 42, kEffectCreator51b}) {
    SCOPED_TRACE(kind);
    EXPECT_EQ(create_effect_by_kind(kind, args, 3), -1);
  }
}

}  // namespace
