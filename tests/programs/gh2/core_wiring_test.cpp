// The core's calls into the libraries above it, through the game's own wiring: the control pass
// on a loaded battle, the event sounds' view of it, the options and debug dialogs' changes to
// battle control, the start values of the upper words, and the display as the start-up and the
// loading screen use it.
#include <cstdint>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "base/globals.h"
#include "base/reset.h"
#include "base/screen_mode.h"
#include "base/shared_flags.h"
#include "battle/control/ai_module.h"
#include "battle/control/map_tick.h"
#include "battle/control/order_troop_fields.h"
#include "battle/control/player_table.h"
#include "battle/control/realm_hostility.h"
#include "battle/control/reset.h"
#include "battle/troops/map_tables.h"
#include "battle/troops/reset.h"
#include "battle/troops/troop_tables.h"
#include "core/battle_loop.h"
#include "core/control_thread.h"
#include "core/event_sound.h"
#include "core/hooks.h"
#include "core/init_globals.h"
#include "core/options_dialog.h"
#include "core/reset.h"
#include "data/level_load.h"
#include "data/level_unload.h"
#include "data/reset.h"
#include "display/cdisplay.h"
#include "display/dxdriver.h"
#include "display/frame_present.h"
#include "display/reset.h"
#include "gfx3d/reset.h"
#include "platform/d3d/reset.h"
#include "platform/ddraw/reset.h"
#include "platform/gdi/reset.h"
#include "platform/window/reset.h"
#include "platform/window/window.h"
#include "platform/window/window_backend.h"
#include "programs/gh2/wire_hooks.h"
#include "render/primitives/pixel_format.h"
#include "render/primitives/reset.h"
#include "support/testsupport.h"
#include "testdata/level_files.h"
#include "view/level_inputs.h"
#include "view/reset.h"
#include "view/view_inputs.h"
#include "view/view_words.h"

namespace {

// A small loaded battle: troop 0 a summoned troop of realm 1 whose summoner is gone, troop 1 a
// troop of realm 4; the rows of the map are 16, so a pass's two map ticks never wrap.
class LoadedBattle : public gh2test::PlatformTest {
 protected:
  gh2test::ResetState state{reset_core_state, reset_control_state, reset_troops_state,
                            reset_data_state, reset_view_state,    reset_base_state};
  static constexpr int kWidth = 8, kHeight = 16;
  static constexpr uint8_t kForestTerrain = 6;

  void SetUp() override {
    wire_game_hooks();
    testdata::LevelRecipe r;
    r.width = kWidth;
    r.height = kHeight;
    r.cells.resize(kWidth * kHeight);
    r.cells[kWidth + 1].terrain = kForestTerrain;
    r.troops.push_back(testdata::level_troop(1, 1, 1, 1));
    r.troops[0].troop.troopClass = kSummonedClass;
    r.troops[0].troop.summoner = 700;
    r.troops.push_back(testdata::level_troop(2, 5, 12, 4));
    const std::string file = (home.path() / "battle.gh2").string();
    ASSERT_TRUE(testdata::write_level(file, r));
    ASSERT_EQ(load_level(file.c_str()), 1);
    ASSERT_NE(troops[0], nullptr);
    ASSERT_NE(troops[1], nullptr);
  }
  void TearDown() override { unload_level(); }
};

TEST_F(LoadedBattle, AControlPassTicksTheMapStepsTheTroopsAndGivesTheComputerItsStep) {
  const int computer = playerTable.AddPlayer(4, kFirstComputerId);
  ASSERT_GE(computer, 0);
  CAiModule* module = playerTable.aiModules[computer];
  ASSERT_NE(module, nullptr);
  module->status = 0;
  // The battle start: the loader's loading screen ends, the battle runs.
  plat::flags_clear(controlFlags, CF_LOADING_SCREEN);
  gameMode.store(GM_BATTLE);
  appActive.store(1);
  mapTickRow = 0;

  EXPECT_GE(control_pass(), 1);
  EXPECT_GE(mapTickRow, 2);                       // the map rows at both ends of the pass
  EXPECT_EQ(troops[0]->side, kSideHostileToAll);  // the troop step: alone, it turned on everybody
  EXPECT_EQ(module->status, 1);                   // the computer player's step refreshed its picture
  EXPECT_FALSE(coreHooks.aiStep(3, 0));           // no player has controller id 3
}

TEST_F(LoadedBattle, TheEventSoundsSeeTheTroopsTheTerrainAndTheViewScroll) {
  EventSoundTroop t;
  ASSERT_EQ(coreHooks.eventSoundTroop(1, &t), 1);
  EXPECT_EQ(t.side, 4);
  EXPECT_EQ(t.figureCount, 2);
  EXPECT_EQ(coreHooks.eventSoundTroop(-1, &t), 0);
  EXPECT_EQ(coreHooks.eventSoundTroop(kTroopSlots, &t), 0);

  EXPECT_EQ(coreHooks.cellTerrain(kWidth + 1), kForestTerrain);
  EXPECT_EQ(coreHooks.cellTerrain(-1), -1);
  EXPECT_EQ(coreHooks.cellTerrain(mapCellCount), -1);

  // The hearing distance is measured from the battle loop's view.
  viewScroll[0] = 42 * 10;
  viewScroll[1] = 34 * 6;
  EXPECT_EQ(event_sound_distance(15, 10), 0);
}

// The cheat dialog's peace choice: only the orcs marked.
TEST_F(LoadedBattle, ThePeaceChoiceRefillsThePlayersAndSetsTheHostilityOfBattleControl) {
  apply_peace_choice(FOW_PEACE_ORCS);
  EXPECT_EQ(seatRealms[0], 4);
  EXPECT_EQ(seatRealms[1], 1);
  ASSERT_EQ(playerTable.count, 2);
  EXPECT_EQ(playerTable.players[0].controllerId, kControllerLocal);
  EXPECT_EQ(playerTable.players[0].value, 4);
  EXPECT_EQ(playerTable.players[1].controllerId, kFirstComputerId);
  EXPECT_NE(playerTable.aiModules[1], nullptr);
  EXPECT_EQ(troops[1]->owner, 0);  // an orc troop: the marked realm goes to the local player
  EXPECT_EQ(troops[0]->owner, 1);
  EXPECT_EQ(realmHostility[4][1], 1);
  EXPECT_EQ(realmHostility[1][4], 1);
  EXPECT_EQ(realmHostility[4][4], 0);
  // Side codes outside the matrix change nothing.
  int before[kSideCodes][kSideCodes];
  std::memcpy(before, realmHostility, sizeof before);
  coreHooks.setRealmHostility(kSideCodes, 0, 0);
  coreHooks.setRealmHostility(0, -1, 0);
  EXPECT_EQ(std::memcmp(before, realmHostility, sizeof before), 0);
}

// The AI type debug dialog: mode and status as given, without the status reset of a mode change.
TEST_F(LoadedBattle, TheAiTypeOfTheComputerPlayerIsSetAsGiven) {
  EXPECT_EQ(coreHooks.setAiType(kFirstComputerId, 3, 2), 0);  // no computer player yet
  const int computer = playerTable.AddPlayer(4, kFirstComputerId);
  CAiModule* module = playerTable.aiModules[computer];
  ASSERT_NE(module, nullptr);
  module->status = 1;
  EXPECT_EQ(coreHooks.setAiType(kFirstComputerId, module->mode + 1, 2), 1);
  EXPECT_EQ(module->status, 2);
  const int mode = module->mode;
  EXPECT_EQ(coreHooks.setAiType(kFirstComputerId, mode, 1), 1);
  EXPECT_EQ(module->status, 1);
  EXPECT_EQ(coreHooks.setAiType(kControllerLocal, 5, 2), 0);  // the local player has no module
}

TEST(UpperWordsWiring, TheStartValuesOfTheUpperWordsAreTheirOwnersWords) {
  gh2test::ResetState state{reset_core_state, reset_view_state, reset_display_state};
  wire_game_hooks();
  renderOptions.store(0x81);
  fogOfWar.store(0);
  selectedTroop.store(7);
  hoverTroop.store(3);
  menuCursorGraphic.store(0);
  coreHooks.resetUpperGlobals();
  EXPECT_EQ(renderOptions.load(), 0u);
  EXPECT_EQ(fogOfWar.load(), 1280u);
  EXPECT_EQ(coreHooks.selectedTroop(), -1);
  EXPECT_EQ(hoverTroop.load(), -1);
  EXPECT_EQ(menuCursorGraphic.load(), 2);
  EXPECT_EQ(seatRealms[0], 1);
  EXPECT_EQ(seatRealms[1], 4);
}

// A display opened headless on the main window through the start-up's hook.
class DisplayOnTheWindow : public gh2test::PlatformTest {
 protected:
  gh2test::ResetState state{reset_core_state,        reset_display_state,    reset_view_state,
                            reset_gfx3d_state,       reset_primitives_state, reset_base_state,
                            plat::reset_d3d_state,   plat::reset_gdi_state,  plat::reset_ddraw_state,
                            plat::reset_window_state};

  void open(int width, int height, int full) {
    plat::set_window_backend(plat::headless_window_backend());
    wire_game_hooks();
    plat::WindowDesc desc;
    desc.title = "GH2_MAIN";
    desc.proc = plat::DefWindowProc;
    window = plat::create_main_window(desc);
    screenWidth = width;
    screenHeight = height;
    fullScreen = full;
  }
  plat::HWND window = nullptr;
  void TearDown() override { coreHooks.shutdownDisplay(); }
};

TEST_F(DisplayOnTheWindow, AModeAnchorsTheViewsMinimapAtTheBottomRight) {
  open(800, 600, 1);
  minimapSize[0] = 100;
  minimapSize[1] = 80;
  ASSERT_EQ(coreHooks.createDisplay(window), 1);
  EXPECT_EQ(minimapRect[0], 700);
  EXPECT_EQ(minimapRect[1], 520);
  EXPECT_EQ(minimapRect[2], 800);
  EXPECT_EQ(minimapRect[3], 600);
  coreHooks.changeDisplayMode(1024, 768, 1);
  EXPECT_EQ(minimapRect[0], 924);
  EXPECT_EQ(coreHooks.d3dMode(), d3dMode);
  coreHooks.markDisplayClosing();
  EXPECT_NE(renderOptions.load() & RO_CLOSING, 0u);
  coreHooks.shutdownDisplay();
  EXPECT_EQ(dxDispDev, nullptr);
}

// In a window the loading screen draws on the client area, which the front surface holds where
// the window lies on the screen.
TEST_F(DisplayOnTheWindow, TheLoadingScreenShowsTheOffscreenPictureAndItsBarOnTheWindow) {
  open(800, 600, 0);
  ASSERT_EQ(coreHooks.createDisplay(window), 1);
  plat::POINT origin{};
  plat::ClientToScreen(window, &origin);
  ASSERT_EQ(origin.x, 112);
  ASSERT_EQ(origin.y, 84);
  constexpr uint16_t kPicture = 0x1234;
  plat::dd::LockInfo off;
  ASSERT_EQ(dxDispDev->lockOffscreen(&off), 0);
  for (int y = 0; y < off.height; ++y)
    for (int x = 0; x < off.width; ++x) reinterpret_cast<uint16_t*>(off.pixels + y * off.pitch)[x] = kPicture;
  dxDispDev->unlockOffscreen();

  coreHooks.beginLoadingScreen();
  uint16_t* pixels = nullptr;
  int pitch = 0;
  ASSERT_TRUE(coreHooks.lockFrontSurface(&pixels, &pitch));
  draw_load_bar(pixels, pitch, screenWidth, screenHeight, 100, 0xF800);
  coreHooks.unlockFrontSurface();

  plat::dd::Surface* front = dxDispDev->getFront();
  auto at = [front](int x, int y) {
    return reinterpret_cast<const uint16_t*>(front->pixels() + y * front->pitch())[x];
  };
  EXPECT_EQ(at(112, 84), kPicture);              // the client area's first pixel
  EXPECT_EQ(at(112 + 799, 84 + 579), kPicture);  // above the bar
  EXPECT_EQ(at(112, 84 + 599), 0xF800);          // the bar's bottom left
  EXPECT_EQ(at(112 + 99, 84 + 580), 0xF800);     // 50 units of two pixels
  EXPECT_EQ(at(112 + 100, 84 + 599), kPicture);
  EXPECT_NE(at(111, 84 + 599), 0xF800);  // nothing left of the window
}

}  // namespace
