// What a frame starts with, with the real passes: effects register their lens flares and lightning
// glow strips while the frame draws them, and the next frame starts without them, so an effect
// that stays registers the same number in every frame.
#include <gtest/gtest.h>

#include <memory>

#include "base/reset.h"
#include "battle/control/reset.h"
#include "battle/troops/effect_slot.h"
#include "battle/troops/reset.h"
#include "battlegen/battle_builder.h"
#include "battlegen/frame_harness.h"
#include "core/reset.h"
#include "data/reset.h"
#include "display/frame_present.h"
#include "gfx3d/lens_flares.h"
#include "gfx3d/lightning.h"
#include "gfx3d/reset.h"
#include "platform/sys/crt_rand.h"
#include "render/primitives/reset.h"
#include "support/testsupport.h"
#include "view/frame_state.h"
#include "view/reset.h"

namespace {

constexpr int32_t kX = 1200, kY = 1100;  // the view's top-left in map pixels
constexpr int kStarBurst = 38;           // registers a lens flare above itself
constexpr int kSkyBolt = 46;             // a bolt from the top edge, with its glow strip

class FrameStartTest : public ::testing::Test {
 protected:
  gh2test::ResetState state{reset_view_state,    reset_troops_state,     reset_control_state,
                            reset_core_state,    reset_data_state,       reset_base_state,
                            reset_frame_present, reset_primitives_state, reset_gfx3d_state};

  void SetUp() override {
    harness = std::make_unique<battlegen::FrameHarness>();
    battle = std::make_unique<battlegen::GeneratedBattle>(battlegen::BattleRecipe{});
  }
  void TearDown() override {
    battle.reset();
    harness.reset();
  }
  // An effect of the kind at a point of the view (x, y in view pixels).
  static void put_effect(int slot, int kind, int x, int y) {
    EffectSlot& s = effectSlots[slot];
    s = EffectSlot{};
    s.x = static_cast<int16_t>(kX + x);
    s.y = static_cast<int16_t>(kY + y);
    s.owner = -1;
    s.step = 3;
    s.kind = kind;
  }
  void draw() {
    plat::srand(1);
    harness->draw(kX, kY);
  }

  std::unique_ptr<battlegen::FrameHarness> harness;
  std::unique_ptr<battlegen::GeneratedBattle> battle;
};

TEST_F(FrameStartTest, EachFrameKeepsOnlyTheFlaresAndGlowStripsOfItsOwnEffects) {
  put_effect(0, kStarBurst, 500, 500);
  put_effect(1, kSkyBolt, 300, 400);
  draw();
  const int flares = flareSources.count, strips = glowStripCount;
  ASSERT_GT(flares, 0);
  ASSERT_GT(strips, 0);
  for (int frame = 0; frame < 3; ++frame) {
    draw();
    EXPECT_EQ(flareSources.count, flares) << frame;
    EXPECT_EQ(glowStripCount, strips) << frame;
  }

  effectSlots[0] = EffectSlot{};
  effectSlots[1] = EffectSlot{};
  draw();
  EXPECT_EQ(flareSources.count, 0);
  EXPECT_EQ(glowStripCount, 0);
}

}  // namespace
