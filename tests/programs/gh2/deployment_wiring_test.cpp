// The deployment screen in the running game: the deployment loop's open hook builds the screen on
// a level written by the test data writer and loaded by the level loader (lists, the rendered map
// and its overview picture beside the level) and paints it, the loop hands it the player's events
// (a troop carried from the list onto the deployment area, then Start) and its close hook deletes it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "base/globals.h"
#include "base/registry.h"
#include "base/shared_flags.h"
#include "battle/control/gh2_schiri.h"
#include "battle/control/player_table.h"
#include "battle/control/reset.h"
#include "battle/troops/map_tables.h"
#include "battle/troops/reset.h"
#include "battle/troops/troop_tables.h"
#include "core/battle_loop.h"
#include "core/deploy_loop.h"
#include "core/game_clock.h"
#include "core/hooks.h"
#include "core/init_globals.h"
#include "data/ghlib.h"
#include "data/level_file.h"
#include "data/level_load.h"
#include "data/level_unload.h"
#include "data/reset.h"
#include "display/dxdriver.h"
#include "display_fixture.h"
#include "platform/testing/text_recorder.h"
#include "programs/gh2/wire_hooks.h"
#include "render/primitives/palette_banks.h"
#include "testdata/battle_dataset.h"
#include "testdata/level_files.h"
#include "ui/battle/deployment_input.h"
#include "ui/battle/deployment_screen.h"
#include "ui/battle/reset.h"

namespace {

constexpr uint16_t kDeployArea = 1u << 0;

class DeploymentWiring : public dxtest::DisplayTest {
 protected:
  gh2test::ResetState state{reset_battle_ui_state, reset_control_state, reset_data_state, reset_troops_state};

  void SetUp() override {
    DisplayTest::SetUp();
    wire_game_hooks();
    ASSERT_EQ(create(1024, 768, 1), 1);
    generalHeap = plat::heap_create();
    ASSERT_TRUE(testdata::write_battle_dataset((home.drive_c() / "gh2").string()));
  }
  void TearDown() override {
    coreHooks.deploymentClose();
    unload_level();
    gameMode = GM_NONE;
    reset_data_state();
    plat::heap_destroy(generalHeap);
    generalHeap = nullptr;
    DisplayTest::TearDown();
  }
  // Writes and loads a level whose deployment area covers columns 1..4 of rows 4..9 (columns 1..20
  // of rows 2..13 when `wide`), with the battle start's archives and colour banks; the local
  // player deploys the level's first troop, which waits off the map. Its slot.
  int load_deployment_level(bool wide) {
    testdata::LevelRecipe recipe = testdata::battle_level_recipe(testdata::BattleLevelOptions{});
    width = recipe.width;
    height = recipe.height;
    recipe.cellWords.assign(static_cast<size_t>(width * height), 0xffff0000u);
    const int c1 = wide ? 20 : 4, r0 = wide ? 2 : 4, r1 = wide ? 13 : 9;
    for (int row = r0; row <= r1; ++row)
      for (int col = 1; col <= c1; ++col) recipe.cellWords[static_cast<size_t>(row * width + col)] |= kDeployArea;
    level = home.drive_c() / "gh2" / "Aufmarsch.gh2";
    EXPECT_TRUE(testdata::write_level(level.string(), recipe));
    // The battle start's archives, the level and the colour banks; the warm-up ends the load screen.
    GHLibClass* grf = open_lib(&grfmap, "grf.dat", "grf.key", 0);
    EXPECT_NE(grf, nullptr);
    if (grf == nullptr) return -1;
    grf->map_key();
    EXPECT_NE(open_lib(&artLib, "art_grf.dat", "art_grf.key", 1), nullptr);
    EXPECT_EQ(load_level(level.string().c_str()), 1);
    load_palette_banks();
    plat::flags_clear(controlFlags, CF_LOADING_SCREEN);
    write_registry_string("LastLevel", "c:\\gh2\\Aufmarsch.gh2");

    playerTable.AddPlayer(1, 1);
    DeploymentRules& rules = referee.GetData()->rules[0];
    rules.deployAreaMask = kDeployArea;
    rules.maxUnits = rules.maxHeroes = rules.maxMages = rules.maxCavalry = rules.maxFoot = 800;
    int waiting = -1;
    for (int t = 0; t < kRegimentSlots && waiting < 0; ++t)
      if (troops[t] != nullptr && troops[t]->figureCount > 0) waiting = t;
    EXPECT_GE(waiting, 0);
    if (waiting < 0) return -1;
    troops[waiting]->owner = 0;
    troops[waiting]->mapFlags = 1;
    return waiting;
  }

  int width = 0, height = 0;
  std::filesystem::path level;
};

TEST_F(DeploymentWiring, TheLoopsOpenHookBuildsTheScreenOnALoadedLevelAndItsCloseHookDeletesIt) {
  const int waiting = load_deployment_level(false);
  ASSERT_GE(waiting, 0);

  gameMode = GM_DEPLOYMENT;
  plat::gdi::text_record(true);
  coreHooks.deploymentOpen();
  plat::gdi::text_record(false);
  ASSERT_NE(deploymentScreen, nullptr);
  const CDeploymentScreen& screen = *deploymentScreen;
  ASSERT_NE(screen.mapSurface, nullptr);
  EXPECT_EQ(screen.mapSurface->width(), width * 8 - 4);
  EXPECT_EQ(screen.mapSurface->height(), height * 7 - 3);
  ASSERT_GE(screen.troopCount, 1);
  EXPECT_EQ(screen.troopList[0], waiting);
  EXPECT_EQ(deployAreaBox.minCol, 1);
  EXPECT_EQ(deployAreaBox.maxCol, 4);

  // The data set's ground tiles are drawn into the map.
  int drawn = 0;
  for (int y = 0; y < screen.mapSurface->height(); ++y)
    for (int x = 0; x < screen.mapSurface->width(); ++x) {
      uint16_t p;
      std::memcpy(&p, screen.mapSurface->pixels() + y * screen.mapSurface->pitch() + 2 * x, 2);
      drawn += p != 0;
    }
  EXPECT_GT(drawn, screen.mapSurface->width() * screen.mapSurface->height() / 2);
  EXPECT_EQ(std::filesystem::file_size(home.drive_c() / "gh2" / "Aufmarsch.ghp"), 192216u);
  EXPECT_TRUE(std::filesystem::exists(level)) << "the level file itself stays";

  // Init painted the screen: the map area shows the deployment map's view window (the troop
  // markers aside), kept in the off-screen copy with everything else, and the tool-tip line
  // names the level.
  plat::dd::Surface* back = dxDispDev->getBackBuffer();
  plat::dd::Surface* off = dxDispDev->getOffscreen();
  auto at = [](plat::dd::Surface* s, int x, int y) {
    uint16_t p;
    std::memcpy(&p, s->pixels() + y * s->pitch() + 2 * x, 2);
    return p;
  };
  int same = 0, shown = 0, kept = 0;
  for (int y = std::max(deployView.top, 0); y < std::min(deployView.bottom, screen.mapSurface->height()); ++y)
    for (int x = std::max(deployView.left, 0); x < std::min(deployView.right, screen.mapSurface->width()); ++x) {
      const int sx = 480 + x - deployView.left, sy = 47 + y - deployView.top;
      ++shown;
      same += at(back, sx, sy) == at(screen.mapSurface, x, y);
      kept += at(back, sx, sy) == at(off, sx, sy);
    }
  ASSERT_GT(shown, 0);
  EXPECT_GT(same, shown * 9 / 10);
  EXPECT_EQ(kept, shown);
  bool levelName = false;
  for (const plat::gdi::TextCall& c : plat::gdi::recorded_text_calls())
    levelName |= c.rect.left == 490 && c.rect.top == 5 && c.text == std::string(levelTrailer.info.name);
  EXPECT_TRUE(levelName);

  // The reduced battle view: drawn full size by the view, stretched into the map area of the
  // off-screen copy, and the copy shown whole.
  std::vector<uint16_t> before;
  for (int y = 47; y < 407; ++y)
    for (int x = 480; x < 1011; ++x) before.push_back(at(back, x, y));
  deployMapKind = DEPLOY_MAP_BATTLE_VIEW;
  center_deploy_view(DEPLOY_MAP_BATTLE_VIEW);
  deploymentScreen->Draw(0x10);
  int changed = 0, differing = 0;
  for (int y = 0; y < 768; ++y)
    for (int x = 0; x < 1024; ++x) differing += at(back, x, y) != at(off, x, y);
  for (int y = 47, i = 0; y < 407; ++y)
    for (int x = 480; x < 1011; ++x, ++i) changed += at(back, x, y) != before[static_cast<size_t>(i)];
  EXPECT_EQ(differing, 0);
  EXPECT_GT(changed, 0);

  coreHooks.deploymentClose();
  EXPECT_EQ(deploymentScreen, nullptr);
}

TEST_F(DeploymentWiring, TheLoopHandsThePlayersEventsToTheScreenWhichPlacesATroopAndStartsTheBattle) {
  const int waiting = load_deployment_level(true);
  ASSERT_GE(waiting, 0);
  gameMode = GM_DEPLOYMENT;
  appActive = 1;
  coreHooks.deploymentOpen();
  ASSERT_NE(deploymentScreen, nullptr);
  ASSERT_EQ(deploymentScreen->troopCount, 1);
  DeploymentLoopState loop = begin_deployment_loop(gameClock, 5);
  auto pass = [&](int x, int y, bool left) {
    mouseX = x;
    mouseY = y;
    mouseDeltaX = mouseDeltaY = 0;
    leftButton = left ? 1 : 0;
    inputEvent = IE_MOUSE;
    return deployment_loop_pass(loop);
  };
  // The list row: pressed it makes the troop current, held it picks it up.
  ASSERT_TRUE(pass(100, 50, true));
  ASSERT_TRUE(pass(101, 50, true));
  ASSERT_EQ(dragMode, DRAG_LIST_ENTRY);
  // Released over cell (8, 8) of the deployment map, wherever its view lies.
  const int x = 480 + 8 * 8 + 2 - deployView.left, y = 40 + 7 * 8 - deployView.top;
  ASSERT_TRUE(pass(x, y, true));
  ASSERT_TRUE(pass(x, y, false));
  EXPECT_EQ(deploymentScreen->troopCount, 0);
  EXPECT_EQ(troops[waiting]->mapFlags & 1, 0);
  EXPECT_EQ(member_figure(*troops[waiting], 0)->col, 8);
  EXPECT_EQ(member_figure(*troops[waiting], 0)->row, 8);
  EXPECT_EQ(referee.GetData()->rules[0].deployedUnits, 1);

  // Start: the battle takes the view over the deployment area and the loop ends.
  const DeployRect start = tool_button_rect(TOOL_START);
  EXPECT_TRUE(pass(start.left + 5, start.top + 5, true));
  EXPECT_EQ(gameMode.load(), GM_NONE);
  center_deploy_view(DEPLOY_MAP_BATTLE_VIEW);
  EXPECT_EQ(viewScroll[0], deployView.left + 336);
  EXPECT_EQ(viewScroll[1], deployView.top + 238);
  EXPECT_FALSE(pass(start.left + 5, start.top + 5, false));
  leftButton = 0;
  appActive = 0;
}

}  // namespace
