/*
 * Runs the mode's full cycle against small archives written to a temporary folder, with the
 * command runner and the display change replaced by recorders. run_mode16 blocks its caller, so a
 * second thread supplies the command that ends it; the recorder then sets gameMode, which makes
 * the loop stop. The remaining tests cover a failed start, leaving without archives, and single
 * loop passes while the application is inactive.
 */
#include "core/game_mode16.h"

#include <chrono>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "base/globals.h"
#include "base/reset.h"
#include "base/screen_mode.h"
#include "base/shared_flags.h"
#include "battle/troops/map_tables.h"
#include "battle/troops/reset.h"
#include "battle/troops/troop_tables.h"
#include "core/game_clock.h"
#include "core/hooks.h"
#include "core/reset.h"
#include "data/ghlib.h"
#include "data/reset.h"
#include "platform/sys/paths.h"
#include "render/primitives/palette_banks.h"
#include "render/primitives/pixel_format.h"
#include "render/primitives/reset.h"
#include "support/testsupport.h"
#include "testdata/testdata.h"

namespace {

struct Mode16Record {
  std::vector<int> commands;
  bool acknowledged = true;
  std::vector<int> modes;  // width, height, full screen of each display change
};
// Global because the hook lambdas capture nothing; the fixture's constructor empties it for each
// test.
Mode16Record run;

// The archives of the mode in a temporary current folder: "grf" with two sprites, "art_grf" whose
// first entry holds a 5-6-5 colour block of the word 0x1234, and "menu" with the word 0x0777.
class Mode16Test : public gh2test::PlatformTest {
 protected:
  Mode16Test() {
    oldDir = plat::current_dir();
    plat::set_current_dir(home.path().string());
    plat::flags_set(renderFlags, RF_565);
    run = Mode16Record{};
    coreHooks.runSystemCommand = [](int code) {
      run.commands.push_back(code);
      // Once one command runs without the flag held, this stays false, so a later good one cannot
      // hide it.
      run.acknowledged = run.acknowledged && plat::flags_test(controlFlags, CF_TIMER_PAUSED);
      gameMode = GM_MENUS;  // the command ends the mode
    };
    coreHooks.changeDisplayMode = [](int w, int h, int full) { run.modes.insert(run.modes.end(), {w, h, full}); };
  }
  ~Mode16Test() override { plat::set_current_dir(oldDir); }

  // Repeats the word over the whole block, low byte first: 0x1234 is stored as 0x34, 0x12.
  static std::vector<uint8_t> colour_block(uint16_t word) {
    std::vector<uint8_t> b(kPaletteBanksBytes);
    for (size_t i = 0; i < b.size(); i += 2) {
      b[i] = static_cast<uint8_t>(word);
      b[i + 1] = static_cast<uint8_t>(word >> 8);
    }
    return b;
  }
  // A failed ASSERT here returns only from this helper, so the calling test carries on.
  void write_archives(bool withGrf) {
    if (withGrf) {
      ASSERT_TRUE(testdata::write_archive("grf.dat", "grf.key", {{"GRAPHIC  ", {1, 2, 3}}, {"GRAPHIC  ", {4}}}, true));
    }
    ASSERT_TRUE(testdata::write_archive("art_grf.dat", "art_grf.key", {{"GRAPHIC  ", colour_block(0x1234)}}, true));
    ASSERT_TRUE(testdata::write_archive("menu.dat", "menu.key", {{"GRAPHIC  ", colour_block(0x0777)}}, true));
  }
  // Gives a minimise command once the mode is entered.
  static std::thread minimise_when_entered() {
    return std::thread([] {
      // The wait keeps the command from arriving before the mode is entered. After 2000 sleeps of
      // at least 1 ms it gives up and the command is sent anyway.
      for (int i = 0; i < 2000 && gameMode.load() != GM_EMPTY; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      inputEvent = SC_MINIMISE;
    });
  }

  std::string oldDir;
  gh2test::ResetState state{reset_core_state, reset_data_state, reset_troops_state, reset_primitives_state,
                            reset_base_state};
};

TEST_F(Mode16Test, RunsUntilACommandEndsItThenUnloadsAndRestoresTheMenus) {
  write_archives(true);
  appActive = 1;
  screenWidth = 800;
  screenHeight = 600;
  fullScreen = 1;
  // Started first, because run_mode16 does not return until the command arrives. It is joined
  // below because destroying a joinable std::thread would end the program.
  std::thread commander = minimise_when_entered();
  EXPECT_EQ(run_mode16(0), 1);
  commander.join();

  EXPECT_EQ(run.commands, std::vector<int>{SC_MINIMISE});
  EXPECT_TRUE(run.acknowledged);  // the pause hand-shake finds the loop's own 0x800
  EXPECT_EQ(gameMode.load(), GM_MENUS);
  EXPECT_EQ(wndProcRequest.load(), WP_MENU);
  EXPECT_EQ(run.modes, (std::vector<int>{1024, 768, 1}));
  EXPECT_EQ(levelHeap, nullptr);
  EXPECT_EQ(grfmap, nullptr);
  EXPECT_EQ(artLib, nullptr);
  ASSERT_NE(menuLib, nullptr);
  EXPECT_EQ(paletteBanks[0], 0x0777);
  EXPECT_EQ(threadStop.load(), 0u);
}

TEST_F(Mode16Test, MissingGraphicsArchiveLeavesTheMenusAsTheyWere) {
  write_archives(false);
  gameMode = GM_MENUS;
  // The failure comes before any display change, and the menu archive ends up open with its
  // colours in the palette.
  EXPECT_EQ(run_mode16(0), 0);
  EXPECT_EQ(gameMode.load(), GM_MENUS);
  EXPECT_TRUE(run.commands.empty());
  EXPECT_TRUE(run.modes.empty());
  ASSERT_NE(menuLib, nullptr);
  EXPECT_NE(menuLib->dataView, nullptr);
  EXPECT_EQ(paletteBanks[0], 0x0777);
}

TEST_F(Mode16Test, LeavingWithoutAMenuArchiveKeepsTheColours) {
  paletteBanks[0] = 0x4321;
  leave_mode16();
  EXPECT_EQ(paletteBanks[0], 0x4321);
  EXPECT_TRUE(plat::flags_test(controlFlags, CF_STOP_BATTLE));
}

TEST_F(Mode16Test, PassRunsOnlyRestoreAndMinimiseWhileInactive) {
  // Declared ahead of the clock, so that the clock is built on the fake counter.
  gh2test::FakeClockScope fake;
  CGameClock clock;
  appActive = 0;
  gameMode = GM_EMPTY;
  inputEvent = SC_SAVE;
  fake.clock().AdvanceMs(100);
  mode16_loop_pass(clock);
  EXPECT_TRUE(run.commands.empty());
  inputEvent = SC_RESTORE;
  mode16_loop_pass(clock);
  EXPECT_EQ(run.commands, std::vector<int>{SC_RESTORE});
  EXPECT_TRUE(run.acknowledged);
}

}  // namespace
