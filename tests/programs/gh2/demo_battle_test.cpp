// A single battle of the demo data set played end to end by the game started in process and
// headless: from the main menu through the level list, the army camp and the deployment into the
// battle, which both sides fight until the player wins it with the game's own key for a won battle
// (Ctrl+Shift+Alt+S), through the message of the won battle to the mission's evaluation and on to the
// level list again.
#include <chrono>
#include <mutex>
#include <set>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "base/shared_flags.h"
#include "base/world_lock.h"
#include "battle/control/gh2_schiri.h"
#include "battlegen/battle_books.h"
#include "core/startup.h"
#include "demo_game_fixture.h"
#include "platform/testing/scripted_input.h"
#include "platform/testing/text_recorder.h"
#include "platform/window/input.h"
#include "ui/battle/deployment_input.h"
#include "ui/battle/deployment_screen.h"

namespace {

using demogame::DemoGame;

// Waits in real time until both sides have lost figures; false after two minutes.
bool both_sides_fought() {
  const battlegen::RunStart start = battlegen::run_start();
  const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(2);
  while (std::chrono::steady_clock::now() < end && gameMode.load() == GM_BATTLE) {
    battlegen::BattleBooks books;
    {
      // The battle thread changes the troops under the world lock.
      std::lock_guard hold(worldLock);
      books = battlegen::read_books(start);
    }
    int sidesHit = 0;
    for (const battlegen::PlayerBooks& p : books.players) sidesHit += p.figuresLost > 0 ? 1 : 0;
    if (sidesHit >= 2) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
  return false;
}

// The keys held down in order and let go in reverse.
void chord(std::initializer_list<int> keys) {
  for (int vk : keys) plat::input_script({{plat::ScriptEvent::Key, vk, 1}});
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  for (auto k = std::rbegin(keys); k != std::rend(keys); ++k) plat::input_script({{plat::ScriptEvent::Key, *k, 0}});
}

TEST_F(DemoGame, ASingleBattleRunsFromTheLevelListThroughCampAndDeploymentToItsEvaluation) {
  bool listed = false, camp = false, deployment = false, battle = false, fought = false, won = false,
       evaluation = false, again = false;
  std::set<std::string> afterTheBattle;
  const auto steps = [&] {
    listed = to_the_level_list();
    if (listed) {
      click(300, drawn_rect("Grenzland").top + 10);
      click(790, 732);  // "Schlacht beginnen"
      camp = mode_reached(GM_SIDE_SCREENS);
    }
    if (camp) {
      click(850, 460);  // "Fertig", with the level's army
      deployment = mode_reached(GM_DEPLOYMENT);
    }
    if (deployment) {
      // The level has placed every troop: the tool bar's start.
      const DeployRect start = tool_button_rect(TOOL_START);
      click((start.left + start.right) / 2, (start.top + start.bottom) / 2);
      battle = mode_reached(GM_BATTLE);
    }
    if (battle) {
      fought = both_sides_fought();
      plat::gdi::clear_text_calls();
      chord({plat::VK_CONTROL, plat::VK_SHIFT, plat::VK_MENU, 'S'});
      won = texts_drawn({"Sie haben gewonnen."});
    }
    if (won) {
      click(512, 465);  // the message's "OK"
      evaluation = mode_reached(GM_MENUS) && texts_drawn({"Gesamtwert", "Gewonnen"});
      afterTheBattle = drawn();
    }
    if (evaluation) {
      plat::gdi::clear_text_calls();
      click(904, 720);  // "Weiter"
      again = texts_drawn({"Flussufer", "Grenzland"});
    }
  };
  EXPECT_EQ(play(steps), 0);
  EXPECT_TRUE(listed);
  EXPECT_TRUE(camp) << "no army camp";
  EXPECT_TRUE(deployment) << "no deployment";
  EXPECT_TRUE(battle) << "no battle";
  EXPECT_TRUE(fought) << "the armies did not meet";
  EXPECT_TRUE(won) << "no message of the won battle";
  EXPECT_TRUE(evaluation) << ::testing::PrintToString(drawn());
  EXPECT_EQ(referee.GetData()->decided, 1);
  EXPECT_EQ(referee.GetData()->result[0], 1) << "the player won";
  EXPECT_TRUE(again) << "no way back to the level list";
  // Every text the troop cards and the evaluation looked up was there.
  for (const std::string& text : afterTheBattle) EXPECT_EQ(text.find("Blindtext"), std::string::npos) << text;
  EXPECT_TRUE(boxes().empty()) << ::testing::PrintToString(boxes());
}

}  // namespace
