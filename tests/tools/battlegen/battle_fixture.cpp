/*
 * Starts and stops a whole game around each test and offers two ways to look at it: the cells of
 * the figures and a summary of the presented frame. SetUp writes the data set and the level into
 * the temporary home, then restart brings the program up on them; start_level begins the battle.
 * The game's state is global, so reset_game_state runs when the fixture is made, in each restart
 * and when the fixture goes, which is after TearDown and before the home is removed.
 */
#include "battle_fixture.h"

#include <cstdlib>
#include <set>

#include "base/reset.h"
#include "battle/control/reset.h"
#include "battle/troops/reset.h"
#include "battle/troops/troop_tables.h"
#include "core/reset.h"
#include "core/shutdown.h"
#include "data/reset.h"
#include "display/reset.h"
#include "gfx3d/reset.h"
#include "platform/d3d/reset.h"
#include "platform/ddraw/reset.h"
#include "platform/gdi/reset.h"
#include "platform/sound/reset.h"
#include "platform/video/reset.h"
#include "platform/window/present.h"
#include "platform/window/reset.h"
#include "programs/gh2/wire_hooks.h"
#include "render/blit/reset.h"
#include "render/primitives/reset.h"
#include "support/beside_program.h"
#include "view/reset.h"

namespace battletest {

std::filesystem::path artifact_folder() {
  // A variable that is set but empty counts as unset.
  if (const char* env = std::getenv("GH2_TEST_ARTIFACTS"); env != nullptr && *env != '\0') return env;
  return gh2test::beside_program(GH2_BUILD_DIR) / "test-artifacts";
}

void reset_game_state() {
  reset_view_state();
  reset_gfx3d_state();
  reset_display_state();
  reset_blit_state();
  reset_primitives_state();
  reset_control_state();
  reset_troops_state();
  reset_core_state();
  reset_data_state();
  reset_base_state();
  plat::reset_video_state();
  plat::reset_sound_state();
  plat::reset_gdi_state();
  plat::reset_d3d_state();
  plat::reset_ddraw_state();
  plat::reset_window_state();
}

// `level` is read here, so a test that wants another level has to change it before SetUp runs, for
// instance in its fixture's constructor.
void GameBattle::SetUp() {
  ASSERT_TRUE(testdata::write_battle_dataset((home.path() / "data").string()));
  ASSERT_TRUE(testdata::write_level(level_path(), testdata::battle_level_recipe(level)));
  restart();
}

void GameBattle::TearDown() {
  battlegen::end_battle();
  shutdown_game();
}

// Does not end a battle: a test in the middle of one calls end_battle first. The hooks and book
// counters go in after the reset, so that no reset runs over them, and before the program's
// start-up. A failed start leaves only this function, and the caller goes on.
void GameBattle::restart() {
  shutdown_game();
  reset_game_state();
  wire_game_hooks();
  battlegen::install_book_counters();
  ASSERT_TRUE(battlegen::start_program("window low sound"));
}

void GameBattle::start_level(uint32_t seed, int idleSide) {
  battlegen::StartOptions options;
  options.seed = seed;
  options.idleSide = idleSide;
  ASSERT_TRUE(battlegen::start_level_battle(level_path(), options));
  battlegen::enter_battle_mode();
}

std::vector<int> figure_cells() {
  // Slot 0 is skipped and stays -1 like the empty slots. Row 12, column 34 gives 120034, which is
  // unique while columns stay below 10000.
  std::vector<int> cells(kFigureSlots, -1);
  for (int f = 1; f < kFigureSlots; ++f) {
    if (const Figure* fig = figures[f]) cells[static_cast<size_t>(f)] = fig->row * 10000 + fig->col;
  }
  return cells;
}

FrameLook look_at_presented_frame() {
  const plat::PresentedFrame frame = plat::presented_frame();
  FrameLook look;
  uint64_t h = 1469598103934665603ull;
  std::set<uint16_t> colours;
  for (uint16_t p : frame.pixels) {
    // Mixes in a whole 16-bit pixel at each step, not single bytes, so compare the result only
    // with checksums made here.
    h = (h ^ p) * 1099511628211ull;
    // The cap bounds the set on colourful frames: `colours` reads 4096 for that many or more.
    if (colours.size() < 4096) colours.insert(p);
  }
  // 0 stands for no frame presented yet, and callers skip it.
  look.checksum = frame.pixels.empty() ? 0 : h;
  look.colours = static_cast<int>(colours.size());
  look.serial = frame.serial;
  return look;
}

}  // namespace battletest
