// The demo data set's network menus: every screen of the custom network game loads with the
// callbacks and named actions its buttons run, and the game, started headless in the set's folder,
// hosts a game from its menus that a second seat joins.
#include <strings.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "base/registry.h"
#include "core/startup.h"
#include "core/text_table.h"
#include "data/ghlib.h"
#include "demo_game_fixture.h"
#include "demodata/network_menus.h"
#include "net/game_session.h"
#include "net/message_catalogue.h"
#include "net/message_payloads.h"
#include "net/reset.h"
#include "net/session_control.h"
#include "net/socketcomm.h"
#include "platform/net/bind_address.h"
#include "platform/testing/scripted_input.h"
#include "platform/testing/text_recorder.h"
#include "platform/window/input.h"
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

TEST_F(DemoSet, EveryNetworkMenuLoadsWithItsCallbacksAndNamedActions) {
  ASSERT_NO_FATAL_FAILURE(load_menus());
  EXPECT_TRUE(boxes().empty()) << ::testing::PrintToString(boxes());

  const std::vector<std::string> names = network_menus();
  EXPECT_EQ(names,
            (std::vector<std::string>{"MULTI", "EIGEN_V", "EIGEN_V_INIT_HOST", "EIGEN_V_INIT_JOIN", "EIGEN_V_LEVEL",
                                      "EIGEN_V_MITOHNE", "EIGEN_V_PRESYNC", "EIGEN_V_SYNC", "I_PREFS"}));
  for (const std::string& menu : names) {
    SCOPED_TRACE(menu);
    EXPECT_TRUE(menu_defined(menu));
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

// A screen on the way to the seat menu: texts it shows, and where the next click goes.
struct Stop {
  const char* screen;
  std::vector<std::string> shown;
  int x, y;
};

// The game on loopback address 1 of this process (its transport binds there); scripted peers on
// the other addresses.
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

  // Clicks through the screens once each has shown its texts; the last screen reached.
  static std::string walk(const std::vector<Stop>& stops) {
    std::string reached = "nothing";
    for (const Stop& stop : stops) {
      if (!texts_drawn(stop.shown)) break;
      if (reached == "nothing") plat::input_script({{plat::ScriptEvent::Activate, 1}});  // the window has the focus
      reached = stop.screen;
      plat::gdi::clear_text_calls();
      click(stop.x, stop.y);
    }
    return reached;
  }

  // The game played by `script` (DemoGame::play, which records the texts it draws); its network
  // game ended afterwards.
  static void play_recorded(const std::function<void()>& script) {
    EXPECT_EQ(play(script), 0);
    end_gamecom_session();
  }

  gh2test::ResetState netState{reset_net_state};
};

template <class Record>
std::vector<uint8_t> bytes_of(const Record& r) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(&r);
  return std::vector<uint8_t>(bytes, bytes + sizeof r);
}

// A second seat asks to join over the host's port and answers the level check with the size of
// its copy of the level; true once the host has sent it the game.
bool join_as_second_seat(gh2test::ScriptedPeer& peer, const std::filesystem::path& level) {
  constexpr uint32_t kWaitMs = 20000;
  if (!peer.connect(gh2test::loopback_address(2), gh2test::loopback_address(1), kBasePort)) return false;
  if (!peer.send_frame(message_type_value(T::WILL_MITSPIELEN), {msg::kProtocolVersion}) ||
      !peer.wait_messages(1, kWaitMs))
    return false;
  if (peer.messages()[0].type != message_type_value(T::AKT_LEVEL)) return false;
  msg::LevelCheck check{};
  check.levelBytes = static_cast<int32_t>(std::filesystem::file_size(level));
  std::snprintf(check.name, sizeof check.name, "%s", "Gast");
  check.realmSlot = -1;
  if (!peer.send_frame(message_type_value(T::LEVEL_CHECK), bytes_of(check))) return false;
  if (!peer.wait_messages(2, kWaitMs)) return false;
  return peer.messages()[1].type == message_type_value(T::GAME_INFO);
}

TEST_F(DemoNetGame, HostsAGameWithOwnSettingsFromTheMenusThatASecondSeatJoins) {
  // Multiplayer, the custom game, its host screen with own settings switched on and their screen
  // left by "OK", the level list (the levels for several players only), back with the level, hosting.
  const std::vector<Stop> stops = {
      {"main menu", {"Mehrspieler", "Spiel beenden"}, 512, 382},
      {"multiplayer", {"Eigene Verbindung", "Internet"}, 512, 318},
      {"custom game", {"Spiel er\366ffnen", "Spiel beitreten"}, 512, 318},
      {"host screen", {"Level w\xE4hlen", "Defaulteinstellungen ein"}, 525, 370},
      {"own settings on", {"Defaulteinstellungen aus", "Einstellungen"}, 770, 370},
      {"settings screen", {"Einstellungen", "Aufstellen", "Spieler 1", "Sonnenschein", "Wind aus N"}, 886, 710},
      {"host screen again", {"Level w\xE4hlen", "Defaulteinstellungen aus"}, 525, 320},
      {"level list", {"Mu_Duell"}, 790, 732},
      {"level chosen", {"Mu_Duell.gh2", "Host starten"}, 525, 470},
  };
  std::string reached;
  std::set<std::string> seatMenu;
  bool joined = false;
  gh2test::ScriptedPeer peer;
  play_recorded([&] {
    reached = walk(stops);
    if (reached == stops.back().screen && texts_drawn({"Spieler", "Multiplayermen\xFC", "Verbindung beenden"})) {
      reached = "seat menu";
      seatMenu = drawn();
      plat::gdi::clear_text_calls();
      joined = join_as_second_seat(peer, home.drive_c() / "gh2" / "gh2level" / "Mu_Duell.gh2");
      if (joined && texts_drawn({"Gast", "Spieler"})) reached = "second seat shown";
    }
  });

  EXPECT_EQ(reached, "second seat shown") << ::testing::PrintToString(drawn());
  EXPECT_TRUE(joined) << "the host did not seat the second player";
  EXPECT_TRUE(std::any_of(seatMenu.begin(), seatMenu.end(),
                          [](const std::string& t) { return t.find("(benutzerdefiniert)") != std::string::npos; }))
      << "the player list names the own settings: " << ::testing::PrintToString(seatMenu);
  EXPECT_TRUE(boxes().empty()) << ::testing::PrintToString(boxes());
}

// A scripted host takes the game's join: it answers the ask with the level and the level check
// with the game, seating the game as seat 1 beside its own seat 0; true once both went out.
bool host_the_joiner(gh2test::ScriptedPeer& host) {
  constexpr uint32_t kWaitMs = 20000;
  if (!host.accept(kWaitMs) || !host.wait_messages(1, kWaitMs)) return false;
  if (host.messages()[0].type != message_type_value(T::WILL_MITSPIELEN)) return false;
  msg::TextBlock level{};
  std::snprintf(level.text, sizeof level.text, "%s", "Mu_Duell.gh2");
  if (!host.send_frame(message_type_value(T::AKT_LEVEL), bytes_of(level))) return false;
  if (!host.wait_messages(2, kWaitMs) || host.messages()[1].type != message_type_value(T::LEVEL_CHECK)) return false;
  msg::GameInfo game{};
  game.playersPresent = 2;
  game.playersExpected = 2;
  game.connection = 0;
  std::snprintf(game.seats.seatName[0], kSeatTextSize, "%s", "Gastgeber");
  std::snprintf(game.seats.seatName[1], kSeatTextSize, "%s", "Spieler");
  game.seats.seatState[0] = game.seats.seatState[1] = PS_MULTIPLAYER_MENU;
  game.seats.seatRealm[1] = 1;
  std::snprintf(game.levelName, sizeof game.levelName, "%s", "Mu_Duell.gh2");
  return host.send_frame(message_type_value(T::GAME_INFO), bytes_of(game));
}

TEST_F(DemoNetGame, JoinsAGameAtTheAddressItLastJoinedAndShowsTheHostInItsSeatMenu) {
  gh2test::ScriptedPeer host;
  ASSERT_TRUE(host.listen(gh2test::loopback_address(5), kBasePort));
  write_registry_string("GH2_EIGENV_IP", gh2test::loopback_address(5).c_str());
  const std::vector<Stop> stops = {
      {"main menu", {"Mehrspieler", "Spiel beenden"}, 512, 382},
      {"multiplayer", {"Eigene Verbindung", "Internet"}, 512, 318},
      {"custom game", {"Spiel er\366ffnen", "Spiel beitreten"}, 512, 382},
      {"join screen", {"Adresse:", "Spieler", "Join"}, 525, 320},  // the address is that of the last join
  };
  std::string reached;
  bool hosted = false;
  play_recorded([&] {
    reached = walk(stops);
    if (reached == stops.back().screen) {
      hosted = host_the_joiner(host);
      if (hosted && texts_drawn({"Gastgeber", "Spieler", "Multiplayermen\xFC", "Verbindung beenden"}))
        reached = "seat menu";
    }
    if (!hosted) plat::input_key(plat::VK_ESCAPE, true);  // gives up a join that waits for its answer
  });

  EXPECT_EQ(reached, "seat menu") << ::testing::PrintToString(drawn());
  EXPECT_TRUE(hosted) << "the game did not answer the host's handshake";
  EXPECT_TRUE(boxes().empty()) << ::testing::PrintToString(boxes());
}

}  // namespace
