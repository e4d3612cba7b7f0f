// The effect pass's models and glows: the guardian's phases, the star burst's light and the
// creature drawers' screen bounds.
#include "effect_pass_fixture.h"

namespace mainpasstest {
namespace {

using EffectGlows = EffectPassTest;

// Draws guardian, star burst and creature slots with draw_effect_slots and checks the models,
// beams, lights and creature calls recorded. Word 11 holds the guardian's phase and word 2 its
// step, and together they decide whether a model is drawn and at what scale. The remaining tests
// cover the figure list, both drawing paths, the screen bounds and kinds that draw nothing.
TEST_F(EffectGlows, TheGuardianDrawsOnlyInItsThreePhases) {
  // The model grows with the step in phase 0, stays at 1.5 in phase 1 and shrinks in phase 2,
  // where step 40 leaves 60 of 100. A scale of 0 marks a phase that draws nothing.
  struct Case {
    int phase, step;
    float scale;
  } cases[] = {{0, 20, 20 / 66.7f}, {1, 20, 1.5f}, {2, 40, 60 / 66.7f}, {3, 20, 0}, {-1, 20, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.phase);
    reset_draw_recorder();
    slot(0, 57, 300, 300, {{2, c.step}, {11, c.phase}});
    draw_effect_slots();
    const auto models = rec.of("model at");
    if (c.scale == 0) {
      EXPECT_TRUE(rec.calls.empty());
      continue;
    }
    ASSERT_EQ(models.size(), 1u);
    EXPECT_EQ(models[0].model, 14);
    EXPECT_FLOAT_EQ(models[0].scale, c.scale);
    EXPECT_EQ(rec.of("frame time").size(), 1u);
  }
}

TEST_F(EffectGlows, TheStandingGuardianBeamsToItsPresentFigures) {
  units->add_troop(2, 1, {{4, 4}});
  auto* list = static_cast<les16*>(alloc_particles(nullptr, 0, 6));
  ASSERT_NE(list, nullptr);
  // Only figure 1 exists, so the -1 and the 9 are passed over and one beam remains.
  list[0] = -1, list[1] = 1, list[2] = 9;
  slot(0, 57, 300, 300, {{11, 1}, {3, 3}}, static_cast<int32_t>(plat::to_addr32(list)));
  draw_effect_slots();
  const auto beams = rec.of("beam");
  ASSERT_EQ(beams.size(), 1u);
  EXPECT_EQ(beams[0].y, 270);
  EXPECT_EQ(rec.of("quad").size(), 1u);
  free_particles(nullptr, 0, list);
}

TEST_F(EffectGlows, TheStarBurstAddsItsLightOnEveryPath) {
  for (bool d3 : {false, true}) {
    reset_draw_recorder();
    use_3d(d3);
    slot(0, 38, 300, 300, {{2, 6}});
    draw_effect_slots();
    const auto lights = rec.of("light");
    ASSERT_EQ(lights.size(), 1u);
    // The strength is 6 * 128 / 3 + 256 = 512, the same with and without Direct3D.
    EXPECT_EQ(lights[0].param, 6u * 128 / 3 + 256);
    EXPECT_EQ(rec.of("flare").size(), 1u);
  }
}

TEST_F(EffectGlows, CreaturesAreDrawnNearTheScreen) {
  // The range is not symmetric: x may go 19 pixels past the left edge, but 49 past the last
  // column, 1023 + 50 = 1073, on the right.
  struct Case {
    int x, y;
    bool drawn;
  } cases[] = {{300, 300, true}, {-19, 300, true}, {-20, 300, false}, {1073, 300, true}, {1074, 300, false}};
  for (int kind : {45, 48, 56, 58, 59}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << kind << " at " << c.x);
      reset_draw_recorder();
      slot(12, kind, c.x, c.y);
      draw_effect_slots();
      const auto calls = rec.of("creatures");
      ASSERT_EQ(calls.size(), c.drawn ? 1u : 0u);
      if (c.drawn) {
        EXPECT_EQ(calls[0].row, kind);
        EXPECT_EQ(calls[0].variant, 12);
      }
    }
  }
}

TEST_F(EffectGlows, FreeBuildingAndUnknownKindsDrawNothing) {
  for (int kind : {0, 7, 9, 12, 100, 250, 252, 60}) {
    SCOPED_TRACE(kind);
    // The words and the data are nonzero, so an empty slot cannot be the reason for drawing
    // nothing. The recorders are not reset between kinds, so a stray call would fail the later
    // kinds too.
    slot(0, kind, 300, 300, {{13, 3}, {2, 5}}, 5);
    draw_effect_slots();
    EXPECT_TRUE(rec.calls.empty());
    EXPECT_TRUE(late.calls.empty());
  }
}

}  // namespace
}  // namespace mainpasstest
