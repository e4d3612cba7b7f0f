// A complete generated battle frame drawn with the real drawers on the software path: regiments
// with their selection, a ring marker, and rain under a night light. The
// frame is written as a TGA picture into the test artifact folder ($GH2_TEST_ARTIFACTS, else
// <build>/test-artifacts), and the same seed drawn again gives the same picture.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "base/reset.h"
#include "base/shared_flags.h"
#include "battle/control/reset.h"
#include "battle/control/world_clock.h"
#include "battle/troops/reset.h"
#include "battle/troops/troop_tables.h"
#include "battlegen/battle_builder.h"
#include "battlegen/battle_units.h"
#include "battlegen/frame_harness.h"
#include "core/reset.h"
#include "display/frame_present.h"
#include "display/screenshot.h"
#include "platform/sys/crt_rand.h"
#include "render/primitives/reset.h"
#include "support/beside_program.h"
#include "support/testsupport.h"
#include "view/frame_state.h"
#include "view/level_inputs.h"
#include "view/reset.h"
#include "view/view_inputs.h"

namespace {

constexpr int32_t kX = 1200, kY = 1100;  // the view's top-left in map pixels

std::filesystem::path artifact_folder() {
  if (const char* env = std::getenv("GH2_TEST_ARTIFACTS"); env != nullptr && *env != '\0') return env;
  return gh2test::beside_program(GH2_BUILD_DIR) / "test-artifacts";
}

class FrameShotTest : public ::testing::Test {
 protected:
  gh2test::ResetState state{reset_view_state,       reset_troops_state, reset_control_state, reset_core_state,
                            reset_primitives_state, reset_base_state,   reset_frame_present};

  // Builds the battle of the seed and draws one frame of it; the frame's checksum.
  uint64_t draw(uint32_t seed) {
    units.reset();
    battle.reset();
    harness.reset();
    reset_view_state();
    reset_troops_state();
    harness = std::make_unique<battlegen::FrameHarness>();
    battlegen::BattleRecipe recipe;
    recipe.seed = seed;
    battle = std::make_unique<battlegen::GeneratedBattle>(recipe);
    units = std::make_unique<battlegen::BattleUnits>();
    int figure = 1;
    for (int troop = 0; troop < 6; ++troop) {
      std::vector<std::pair<int, int>> cells;
      for (int i = 0; i < 8; ++i) cells.push_back({24 + (troop % 3) * 6 + i % 4, 28 + (troop / 3) * 6 + i / 4});
      Troop& t = units->add_troop(troop, figure, cells);
      t.hitPoints = 100;
      for (int i = 0; i < 8; ++i) {
        units->add_set(figure + i, 0, {});
        figures[figure + i]->hp = static_cast<int16_t>(20 + 10 * i);
      }
      figure += 8;
    }
    units->add_object(30, 34, 3, 0, 40);
    selectedTroop = 1;
    activeTroop = 1;
    targetTroop = 4;
    gameMode = GM_BATTLE;
    worldClock.weatherFlags = 2;
    worldClock.ambient = 0x80808080;
    plat::flags_set(renderOptions, RO_OPTION_BIT2);
    groundDirty = GD_REDRAW_ALL;
    plat::srand(seed);
    harness->draw(kX, kY, kX + 400, kY + 300);
    return harness->frame_checksum();
  }
  void TearDown() override {
    units.reset();
    battle.reset();
    harness.reset();
  }

  std::unique_ptr<battlegen::FrameHarness> harness;
  std::unique_ptr<battlegen::GeneratedBattle> battle;
  std::unique_ptr<battlegen::BattleUnits> units;
};

TEST_F(FrameShotTest, BattleFrameIsWrittenAndTheSameSeedDrawsTheSamePicture) {
  const uint64_t first = draw(7);
  const std::filesystem::path folder = artifact_folder();
  std::filesystem::create_directories(folder);
  const std::string file = (folder / "battle_frame.tga").string();
  const battlegen::HarnessMode& m = harness->mode();
  ASSERT_TRUE(write_tga16(file.c_str(), reinterpret_cast<const uint8_t*>(harness->frame_pixels()), m.width, m.height,
                          m.width * 2));
  EXPECT_EQ(std::filesystem::file_size(file), static_cast<uintmax_t>(18 + m.width * m.height * 2));

  EXPECT_EQ(draw(7), first);
  EXPECT_NE(draw(8), first);
}

}  // namespace
