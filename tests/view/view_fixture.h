// A generated battle drawn through the headless frame harness, with every library's state and the
// recorded passes put back around each test.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "base/reset.h"
#include "battle/control/reset.h"
#include "battle/troops/reset.h"
#include "battlegen/battle_builder.h"
#include "battlegen/frame_harness.h"
#include "core/reset.h"
#include "display/frame_present.h"
#include "pass_recorder.h"
#include "render/primitives/reset.h"
#include "support/testsupport.h"
#include "view/frame_state.h"
#include "view/reset.h"

namespace viewtest {

class ViewTest : public ::testing::Test {
 protected:
  gh2test::ResetState state{reset_view_state,       reset_troops_state, reset_control_state, reset_core_state,
                            reset_primitives_state, reset_base_state,   reset_frame_present, reset_pass_recorder};

  // A battle without animated tiles unless asked, so that every ground pixel comes from a still tile.
  void open(battlegen::HarnessMode mode = {}, int animatedPerMille = 0) {
    harness = std::make_unique<battlegen::FrameHarness>(mode);
    battlegen::BattleRecipe recipe;
    recipe.animatedPerMille = animatedPerMille;
    battle = std::make_unique<battlegen::GeneratedBattle>(recipe);
  }
  void TearDown() override {
    battle.reset();
    harness.reset();
  }

  std::unique_ptr<battlegen::FrameHarness> harness;
  std::unique_ptr<battlegen::GeneratedBattle> battle;
};

// A pixel value no generated tile makes in these tests: tiles are drawn from banks 0..3, which the
// battle fills from a generator; the probes compare against this value only after a draw that
// covers the pixel or none.
constexpr uint16_t kPoison = 0xDEAD & 0x7FFF;

}  // namespace viewtest
