// A battle started from the menus by the game's own wiring, headless: the generated data set and
// level, the menus loaded and entered, start_battle on a thread of its own as on the timer thread,
// and this thread in the main thread's part (it installs the window procedures asked for). The
// deployment screen's and the referee's parts are played by this thread too: it ends the deployment
// to fight (or to go back to the menus) and, once the battle loop has drawn frames, stops it.
#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "base/globals.h"
#include "base/registry.h"
#include "base/shared_flags.h"
#include "base/world_lock.h"
#include "battle/control/mission_opcodes.h"
#include "battle/control/player_table.h"
#include "battle/troops/troop_tables.h"
#include "battle_fixture.h"
#include "campaign/army_camp.h"
#include "campaign/campaign.h"
#include "campaign/reset.h"
#include "core/battle_loop.h"
#include "core/hooks.h"
#include "core/startup.h"
#include "core/startup_globals.h"
#include "core/window_procs.h"
#include "data/hooks.h"
#include "data/level_tables.h"
#include "data/save_game.h"
#include "platform/window/window.h"
#include "testdata/testdata.h"
#include "ui/battle/reset.h"
#include "ui/menu/battle_start.h"
#include "ui/menu/battle_start_calls.h"
#include "ui/menu/hooks.h"
#include "ui/menu/menu_loader.h"
#include "ui/menu/menu_runtime.h"
#include "ui/menu/menu_table.h"
#include "ui/menu/reset.h"
#include "ui/screen/modal_dialog.h"
#include "view/level_inputs.h"
#include "view/view_inputs.h"

namespace {

constexpr uint32_t kBattleSlotStop = 1u << SLOT_COM;
constexpr uint32_t kDifficultyBits = 0x180;
constexpr uint32_t kUnset = 0xDEADBEEF;

uint32_t registry_value(const char* name) {
  uint32_t value = kUnset;
  read_registry_dword(name, &value);
  return value;
}

class BattleFromTheMenus : public battletest::GameBattle {
 protected:
  gh2test::ResetState upper{reset_menu_state, reset_battle_ui_state, reset_campaign_state};

  void SetUp() override {
    GameBattle::SetUp();
    ASSERT_TRUE(testdata::write_script(
        (home.path() / "menu.srp").string(),
        {"DEF_MENU:HAUPT", "MENU_END", "DEF_MENU:LEVELWAHL", "MENU_END", "DEF_MENU:EIGEN_V_PRESYNC", "MENU_END",
         "DEF_MENU:EIGEN_V_SYNC", "MENU_END", "DEF_MENU:MULTI", "MENU_END", "DEF_MENU:I_SPIELE", "MENU_END"}));
    ASSERT_TRUE(load_menu_script((home.path() / "menu.srp").string().c_str()));
    enter_menu(-1, "HAUPT");
    enter_menu(-1, "LEVELWAHL");
    ASSERT_EQ(menuStackTop, 1);
    gameMode = GM_MENUS;
    appActive = 1;
  }

  // The army camp that opens before a single battle (the level's gold) is left as its "Fertig"
  // does, with nothing bought.
  static void answer_camp() {
    int32_t camp = GM_SIDE_SCREENS;
    if (gameMode.compare_exchange_strong(camp, GM_NONE)) ++campsLeft;
  }
  static inline int campsLeft = 0;

  // Runs start_battle on its own thread while this thread takes the window procedure requests and
  // calls `step` on every round; the start's result.
  template <typename Step>
  int run_start(const std::string& file, Step step) {
    char path[260] = {};
    std::snprintf(path, sizeof path, "%s", file.c_str());
    int result = -1;
    std::atomic<bool> done{false};
    std::thread timer([&] {
      result = start_battle(path);
      done = true;
    });
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (!done) {
      install_requested_window_proc(gameWindow);
      answer_camp();
      step();
      if (std::chrono::steady_clock::now() > limit) {
        ADD_FAILURE() << "the battle start did not come back";
        plat::flags_set(threadStop, kBattleSlotStop | (1u << SLOT_TIMER));
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    timer.join();
    install_requested_window_proc(gameWindow);
    return result;
  }
};

TEST_F(BattleFromTheMenus, RunsThroughTheDeploymentIntoTheBattleLoopAndBackToTheMenu) {
  settingsFlags = settingsFlags.load() & ~kDifficultyBits;
  bool deployed = false, fought = false;
  uint32_t difficulty = 0;
  campsLeft = 0;
  const int result = run_start(level_path(), [&] {
    if (gameMode.load() == GM_DEPLOYMENT && threadRunning[SLOT_COM].load()) {
      deployed = true;
      gameMode = GM_NONE;  // the deployment screen's "fight"
    }
    if (gameMode.load() == GM_BATTLE && battleFrameCount.load() > 3 && !fought) {
      fought = true;
      difficulty = settingsFlags.load() & kDifficultyBits;
      plat::flags_set(threadStop, kBattleSlotStop);  // the battle's close
    }
  });
  EXPECT_EQ(result, 1);
  EXPECT_EQ(campsLeft, 1) << "the army camp opens on the level's gold before the deployment";
  EXPECT_TRUE(deployed);
  EXPECT_TRUE(fought);
  EXPECT_EQ(difficulty, 0x80u) << "a single battle outside a campaign plays with difficulty 1";
  // Back in the menu it came from, the level gone, the settings written.
  EXPECT_EQ(gameMode.load(), GM_MENUS);
  EXPECT_EQ(menuStackTop, 1);
  EXPECT_EQ(menuStack[menuStackTop], 1);
  EXPECT_EQ(levelHeap, nullptr);
  EXPECT_NE(registry_value("GH2_FogOfWar"), kUnset);
  EXPECT_NE(registry_value("GH2_VOL_MUS"), kUnset);
  char last[REGISTRY_STRING_SIZE] = {};
  read_registry_string("LastLevel", last);
  EXPECT_EQ(std::string(last), level_path());
}

// The click on the deployment's Start as a player makes it: pressed while the deployment's window
// procedure is installed (the screen starts the battle on the press), released once the battle's
// is. The release ends no click of the battle: it does not arm the troop under the pointer, which
// a whole click in the battle does.
TEST_F(BattleFromTheMenus, TheClickOnTheDeploymentsStartIsNoClickOfTheBattle) {
  ASSERT_NE(gameWindow, nullptr);
  auto send = [](uint32_t message) {
    plat::SendMessage(gameWindow, message, message == plat::WM_LBUTTONDOWN ? plat::WPARAM{plat::MK_LBUTTON} : 0, 0);
  };
  bool pressed = false, released = false;
  int own = -1, armedByRelease = -2, armedByClick = -2;
  run_start(level_path(), [&] {
    if (!pressed && gameMode.load() == GM_DEPLOYMENT && plat::get_window_proc(gameWindow) == deployment_wnd_proc) {
      pressed = true;
      send(plat::WM_LBUTTONDOWN);
      gameMode = GM_NONE;  // the screen's Start
    }
    if (pressed && !released && gameMode.load() == GM_BATTLE &&
        plat::get_window_proc(gameWindow) == coreHooks.battleWndProc && battleFrameCount.load() > 3) {
      released = true;
      {
        // Held so that no frame picks another troop or drags a selection meanwhile.
        WorldLockGuard lock(worldLock);
        for (int t = 0; t < kRegimentSlots && own < 0; ++t)
          if (troops[t] != nullptr && troops[t]->figureCount > 0 && troops[t]->owner == 0) own = t;
        mouseX = mouseY = 100;
        selectedTroop = own;  // the view's pick of the troop under the pointer
        send(plat::WM_LBUTTONUP);
        armedByRelease = activeTroop.load();
        send(plat::WM_LBUTTONDOWN);
        send(plat::WM_LBUTTONUP);
        armedByClick = activeTroop.load();
      }
      plat::flags_set(threadStop, kBattleSlotStop);
    }
  });
  ASSERT_TRUE(released);
  ASSERT_GE(own, 0);
  EXPECT_EQ(armedByRelease, -1) << "the deployment's click armed a troop in the battle";
  EXPECT_EQ(armedByClick, own);
}

TEST_F(BattleFromTheMenus, LeavingTheDeploymentForTheMenusUnloadsAndWritesNoSettings) {
  bool fought = false;
  const int result = run_start(level_path(), [&] {
    if (gameMode.load() == GM_DEPLOYMENT && threadRunning[SLOT_COM].load()) gameMode = GM_MENUS;
    if (gameMode.load() == GM_BATTLE) fought = true;
  });
  EXPECT_EQ(result, 1);
  EXPECT_FALSE(fought);
  EXPECT_EQ(levelHeap, nullptr);
  EXPECT_EQ(registry_value("GH2_FogOfWar"), kUnset);
  EXPECT_EQ(registry_value("GH2_VOL_SFX"), kUnset);
}

// What the stand-in loops saw.
struct Seen {
  int deployments = 0, battles = 0;
  std::vector<int> hp;  // hit points per figure of every troop when the deployment began
  bool weakenedSome = false;
  std::vector<int> playerIds;  // the player table's controller ids when the battle began
};
Seen seen;

void snapshot_hit_points() {
  seen.hp.assign(kTroopSlots, -1);
  for (int t = 0; t < kTroopSlots; ++t)
    if (troops[t]) seen.hp[t] = troops[t]->hitPoints.get();
}

TEST_F(BattleFromTheMenus, DifficultyZeroWeakensTheEnemyOnlyInACampaign) {
  for (const bool inCampaign : {false, true}) {
    SCOPED_TRACE(inCampaign);
    seen = {};
    campaign.active = inCampaign ? 1 : 0;
    settingsFlags = settingsFlags.load() & ~kDifficultyBits;
    battleStartCalls.runDeploymentLoop = [](int) {
      ++seen.deployments;
      snapshot_hit_points();
    };
    battleStartCalls.runBattleLoop = [](int) {
      ++seen.battles;
      for (int t = 0; t < kTroopSlots; ++t)
        if (troops[t] && seen.hp[t] >= 0) {
          // Slots 800 on are the battle's special troops, which the handicap leaves alone.
          const bool weakened = campaign.active && troops[t]->owner != 0 && t < kRegimentSlots;
          const int expected = weakened ? seen.hp[t] * 9 / 10 : seen.hp[t];
          EXPECT_EQ(troops[t]->hitPoints.get(), expected) << t;
          if (troops[t]->hitPoints.get() != seen.hp[t]) seen.weakenedSome = true;
        }
    };
    EXPECT_EQ(run_start(level_path(), [] {}), 1);
    EXPECT_EQ(seen.deployments, 1);
    EXPECT_EQ(seen.battles, 1);
    EXPECT_TRUE(seen.weakenedSome == inCampaign);
  }
  campaign.active = 0;
}

TEST_F(BattleFromTheMenus, ASavedBattleSkipsThePlayersAndTheDeploymentAndGoesToTheDuel) {
  start_level(3);
  ASSERT_EQ(save_game(save_path("mitte.ghs").c_str(), 0), 1);
  battlegen::end_battle();
  seen = {};
  battleStartCalls.runDeploymentLoop = [](int) { ++seen.deployments; };
  battleStartCalls.runBattleLoop = [](int) { ++seen.battles; };
  duelWord = 100 << 16 | 100;  // a duel is asked for; the generated armies have no heroes
  dialogResult = 7;
  EXPECT_EQ(run_start(save_path("mitte.ghs"), [] {}), 1);
  EXPECT_EQ(seen.deployments, 0);
  EXPECT_EQ(seen.battles, 1);
  EXPECT_EQ(dialogResult, -1) << "the duel dialog found no heroes";
  EXPECT_FALSE(plat::flags_test(runFlags, RF_TIMER_EVENTS));
}

// A network game as the session would show it: two seats, and the synchronisation menus that the
// host's next message ends (here at once, or with the game broken off).
struct Net {
  std::vector<std::string> syncMenus;
  bool aborted = false;
  int sessionEnds = 0;
};
Net net;

class NetworkBattle : public BattleFromTheMenus {
 protected:
  void SetUp() override {
    BattleFromTheMenus::SetUp();
    net = {};
    seen = {};
    menuHooks.multiplayerOn = [] { return 1; };
    menuHooks.netSessionAborted = [] { return net.aborted; };
    menuHooks.netBattleSeats = [](NetBattleSeat* seats, int room) {
      const NetBattleSeat own{1, 1, 0}, peer{5, 4, 0};
      if (room >= 2) {
        seats[0] = own;
        seats[1] = peer;
      }
      return 2;
    };
    menuHooks.endNetSession = [] { ++net.sessionEnds; };
    menuHooks.armyCampOpen = [](int, int) {
      ADD_FAILURE() << "no camp in a network game";
      return false;
    };
    dataHooks.runMenuPass = [] {
      net.syncMenus.push_back(menus[menuStack[menuStackTop]].name.get<const char>());
      plat::flags_clear(uiFlags, UF_MODAL_DIALOG);
    };
    // The control thread's acknowledgements of the pause stand ready.
    plat::flags_set(controlFlags, CF_CONTROL_PAUSED | CF_CONTROL_PAUSED2);
    battleStartCalls.runDeploymentLoop = [](int) {
      ++seen.deployments;
      snapshot_hit_points();
    };
    battleStartCalls.runBattleLoop = [](int) {
      ++seen.battles;
      for (int p = 0; p < playerTable.count; ++p) seen.playerIds.push_back(playerTable.players[p].controllerId);
      for (int t = 0; t < kRegimentSlots; ++t)
        if (troops[t] && seen.hp[t] >= 0 && troops[t]->hitPoints.get() != seen.hp[t]) seen.weakenedSome = true;
    };
  }
};

TEST_F(NetworkBattle, SynchronisesBeforeAndAfterTheDeploymentWithTheSeatsAsPlayersAndNoHandicap) {
  settingsFlags = settingsFlags.load() & ~kDifficultyBits;
  settingsFlags2 = 0x0203;
  EXPECT_EQ(run_start(level_path(), [] {}), 1);
  EXPECT_EQ(net.syncMenus, (std::vector<std::string>{"EIGEN_V_PRESYNC", "EIGEN_V_SYNC"}));
  EXPECT_EQ(seen.deployments, 1);
  EXPECT_EQ(seen.battles, 1);
  EXPECT_FALSE(seen.weakenedSome) << "no handicap in a network game";
  EXPECT_NE(std::find(seen.playerIds.begin(), seen.playerIds.end(), 1), seen.playerIds.end());
  EXPECT_NE(std::find(seen.playerIds.begin(), seen.playerIds.end(), 5), seen.playerIds.end());
  EXPECT_EQ(settingsFlags2.load(), 0x0200u) << "normal game speed";
  EXPECT_FALSE(plat::flags_test(controlFlags, CF_PAUSE_REQUEST));
  EXPECT_EQ(net.sessionEnds, 0);
}

TEST_F(NetworkBattle, ABreakOffInTheSynchronisationLeadsBackToTheMultiplayerMenu) {
  net.aborted = true;
  EXPECT_EQ(run_start(level_path(), [] {}), 0);
  EXPECT_EQ(net.syncMenus, std::vector<std::string>{"EIGEN_V_PRESYNC"});
  EXPECT_EQ(seen.deployments, 0);
  EXPECT_EQ(net.sessionEnds, 1);
  EXPECT_EQ(gameMode.load(), GM_MENUS);
  EXPECT_STREQ(menus[menuStack[menuStackTop]].name.get<const char>(), "MULTI");
  EXPECT_FALSE(plat::flags_test(controlFlags, CF_PAUSE_REQUEST));
}

}  // namespace
