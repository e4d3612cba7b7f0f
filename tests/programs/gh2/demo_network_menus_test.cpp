// The demo data set's network menus: every screen of the custom network game loads with the
// callbacks and named actions its buttons run, and the game, started headless in the set's folder,
// hosts a game from its menus that a second seat joins.
#include <strings.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "core/startup.h"
#include "core/text_table.h"
#include "data/ghlib.h"
#include "demo_game_fixture.h"
#include "demodata/network_menus.h"
#include "net/message_catalogue.h"
#include "net/message_payloads.h"
#include "net/reset.h"
#include "net/session_control.h"
#include "net/socketcomm.h"
#include "platform/net/bind_address.h"
#include "platform/testing/scripted_input.h"
#include "platform/testing/text_recorder.h"
#include "support/net_relay.h"
#include "support/scripted_peer.h"
#include "ui/menu/menu_callbacks.h"
#include "ui/menu/menu_loader.h"
#include "ui/menu/menu_table.h"
#include "ui/menu/named_actions.h"

namespace {

using demogame::DemoGame;
using demogame::DemoSet;
using T = GameComMessageType;

// The element or action callbacks of one menu's lines, and whether each is a named action.
struct Callback {
  std::string name;
  bool inActionList;
};

std::vector<Callback> callbacks_of(const std::string& menu) {
  std::vector<Callback> out;
  bool inMenu = false, inActions = false;
  for (const std::string& line : demodata::network_menu_lines()) {
    if (line.rfind("DEF_MENU:", 0) == 0) inMenu = line.substr(9) == menu;
    if (!inMenu) continue;
    if (line == "DEF_ACTION:") inActions = true;
    if (line == "ACTION_END") inActions = false;
    if (line.rfind("CALLBACK:", 0) == 0) out.push_back({line.substr(9), inActions});
  }
  return out;
}

std::vector<std::string> network_menus() {
  std::vector<std::string> names;
  for (const std::string& line : demodata::network_menu_lines())
    if (line.rfind("DEF_MENU:", 0) == 0) names.push_back(line.substr(9));
  return names;
}

bool menu_loaded(const std::string& name) {
  for (int32_t i = 0; i < menuCount; ++i) {
    const char* defined = menus[i].name.get<const char>();
    if (defined && strcasecmp(defined, name.c_str()) == 0) return true;
  }
  return false;
}

TEST_F(DemoSet, EveryNetworkMenuLoadsWithItsCallbacksAndNamedActions) {
  ASSERT_EQ(lngTable.Open("deu.lng"), 1);
  ASSERT_NE(open_lib(&menuLib, "menu.dat", "menu.key", 1), nullptr);
  ASSERT_TRUE(load_menu_script("gh2_1024.srp"));
  EXPECT_TRUE(boxes().empty()) << ::testing::PrintToString(boxes());

  const std::vector<std::string> names = network_menus();
  EXPECT_EQ(names,
            (std::vector<std::string>{"MULTI", "EIGEN_V", "EIGEN_V_INIT_HOST", "EIGEN_V_INIT_JOIN", "EIGEN_V_LEVEL",
                                      "EIGEN_V_MITOHNE", "EIGEN_V_PRESYNC", "EIGEN_V_SYNC", "I_PREFS"}));
  for (const std::string& menu : names) {
    SCOPED_TRACE(menu);
    EXPECT_TRUE(menu_loaded(menu));
    // An action list's callback runs a named action of the network code; an element's is a row of
    // the callback table.
    for (const Callback& c : callbacks_of(menu)) {
      if (c.inActionList)
        EXPECT_GE(find_named_action(c.name.c_str()), 0) << c.name;
      else
        EXPECT_NE(find_menu_callback(c.name.c_str()), nullptr) << c.name;
    }
  }
  // The screens' entries, as the network code expects them.
  const struct {
    const char* menu;
    const char* entry;
  } entries[] = {{"EIGEN_V", "Eigen_V_EnterEigenV"},
                 {"EIGEN_V_INIT_HOST", "Eigen_V_EnterHost"},
                 {"EIGEN_V_INIT_JOIN", "Eigen_V_EnterJoin"},
                 {"EIGEN_V_MITOHNE", "EnterIMitOhne"},
                 {"EIGEN_V_PRESYNC", "Eigen_V_EnterPreSync"},
                 {"EIGEN_V_SYNC", "EnterISync"},
                 {"I_PREFS", "EnterIPrefs"}};
  for (const auto& e : entries) {
    const std::vector<Callback> found = callbacks_of(e.menu);
    ASSERT_FALSE(found.empty()) << e.menu;
    EXPECT_EQ(found.front().name, e.entry) << e.menu;
  }
  close_lib(&menuLib);
}

// The game on loopback address 1 of this process (its transport binds there), and a scripted
// second seat on address 2.
class DemoNetGame : public DemoGame {
 protected:
  void SetUp() override {
    DemoGame::SetUp();
    setenv(plat::kBindAddressVariable, gh2test::loopback_address(1).c_str(), 1);
  }
  void TearDown() override {
    unsetenv(plat::kBindAddressVariable);
    DemoGame::TearDown();
  }

  gh2test::ResetState netState{reset_net_state};
};

// A second seat asks to join over the host's port and answers the level check with the size of
// its copy of the level; true once the host has sent it the game.
bool join_as_second_seat(gh2test::ScriptedPeer& peer, const std::filesystem::path& level) {
  constexpr uint32_t kWaitMs = 20000;
  if (!peer.connect(gh2test::loopback_address(2), gh2test::loopback_address(1), kBasePort)) return false;
  if (!peer.send_frame(message_type_value(T::WILL_MITSPIELEN), {0}) || !peer.wait_messages(1, kWaitMs)) return false;
  if (peer.messages()[0].type != message_type_value(T::AKT_LEVEL)) return false;
  msg::LevelCheck check{};
  check.levelBytes = static_cast<int32_t>(std::filesystem::file_size(level));
  std::snprintf(check.name, sizeof check.name, "%s", "Gast");
  check.realmSlot = -1;
  const auto* bytes = reinterpret_cast<const uint8_t*>(&check);
  if (!peer.send_frame(message_type_value(T::LEVEL_CHECK), std::vector<uint8_t>(bytes, bytes + sizeof check)))
    return false;
  if (!peer.wait_messages(2, kWaitMs)) return false;
  return peer.messages()[1].type == message_type_value(T::GAME_INFO);
}

// A screen the way to the seat menu passes: texts it shows, and where the next click goes.
struct Stop {
  const char* screen;
  std::vector<std::string> shown;
  int x, y;
};

TEST_F(DemoNetGame, HostsAGameWithOwnSettingsFromTheMenusThatASecondSeatJoins) {
  // Multiplayer, the custom game, its host screen with own settings switched on and their screen
  // left by "OK", the level list (the levels for several players only), back with the level, hosting.
  const std::vector<Stop> stops = {
      {"main menu", {"Mehrspieler", "Spiel beenden"}, 512, 382},
      {"multiplayer", {"Eigene Verbindung", "NetForum"}, 512, 318},
      {"custom game", {"Spiel er\366ffnen", "Spiel beitreten"}, 512, 318},
      {"host screen", {"Level w\xE4hlen", "Defaulteinstellungen ein"}, 525, 370},
      {"own settings on", {"Defaulteinstellungen aus", "Einstellungen"}, 770, 370},
      {"settings screen", {"Einstellungen", "Aufstellen", "Spieler 1", "Sonnenschein", "Wind aus N"}, 886, 710},
      {"host screen again", {"Level w\xE4hlen", "Defaulteinstellungen aus"}, 525, 320},
      {"level list", {"Mu_Duell"}, 790, 732},
      {"level chosen", {"Mu_Duell.gh2", "Host starten"}, 525, 470},
  };
  plat::gdi::text_record(true);
  std::string reached = "nothing";
  std::set<std::string> seatMenu;
  bool joined = false;
  gh2test::ScriptedPeer peer;
  std::thread player([&] {
    for (const Stop& stop : stops) {
      if (!texts_drawn(stop.shown)) break;
      if (reached == "nothing") plat::input_script({{plat::ScriptEvent::Activate, 1}});  // the window has the focus
      reached = stop.screen;
      plat::gdi::clear_text_calls();
      click(stop.x, stop.y);
    }
    if (reached == stops.back().screen && texts_drawn({"Spieler", "Multiplayermen\xFC", "Verbindung beenden"})) {
      reached = "seat menu";
      seatMenu = drawn();
      plat::gdi::clear_text_calls();
      joined = join_as_second_seat(peer, home.drive_c() / "gh2" / "gh2level" / "Mu_Duell.gh2");
      if (joined && texts_drawn({"Gast", "Spieler"})) reached = "second seat shown";
    }
    plat::input_script({{plat::ScriptEvent::Close}});
  });
  EXPECT_EQ(WinMain("nosound intro window", plat::SW_SHOWNORMAL), 0);
  player.join();
  plat::gdi::text_record(false);
  end_gamecom_session();

  EXPECT_EQ(reached, "second seat shown") << ::testing::PrintToString(drawn());
  EXPECT_TRUE(joined) << "the host did not seat the second player";
  EXPECT_TRUE(std::any_of(seatMenu.begin(), seatMenu.end(),
                          [](const std::string& t) { return t.find("(benutzerdefiniert)") != std::string::npos; }))
      << "the player list names the own settings: " << ::testing::PrintToString(seatMenu);
  EXPECT_TRUE(boxes().empty()) << ::testing::PrintToString(boxes());
}

}  // namespace
