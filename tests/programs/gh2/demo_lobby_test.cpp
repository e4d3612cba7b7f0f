// The demo set's lobby menus: each screen has its fields, buttons and lists in the order the
// lobby's actions count them; and the game, started headless in the set's folder, goes from the
// main menu to the lobby against the stand-in lobby server: an account is made, the player logs in
// again, the lobby's players and a room's games are drawn, and a chat line comes back.
#include <strings.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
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
#include "demodata/lobby_menus.h"
#include "forum_server.h"
#include "support/net_relay.h"
#include "ui/menu/menu_callbacks.h"
#include "ui/menu/menu_loader.h"
#include "ui/menu/menu_pictures.h"
#include "ui/menu/menu_records.h"
#include "ui/menu/menu_table.h"

namespace {

using demogame::DemoGame;
using demogame::DemoSet;

const Menu* find_menu(const char* name) {
  for (int32_t i = 0; i < menuCount; ++i) {
    const char* defined = menus[i].name.get<const char>();
    if (defined && strcasecmp(defined, name) == 0) return &menus[i];
  }
  return nullptr;
}

std::string callback_name(int32_t ref) {
  return ref > 0 && ref <= static_cast<int32_t>(std::size(menuCallbacks)) ? menuCallbacks[ref - 1].name : "";
}

// A screen's elements as the lobby's actions count them: edits, buttons and lists each from 0;
// the element callbacks by kind and number ("edit 1 chatedit").
struct Elements {
  int edits = 0, buttons = 0, lists = 0;
  std::vector<std::string> callbacks;
  bool operator==(const Elements&) const = default;
};

void PrintTo(const Elements& e, std::ostream* out) {
  *out << e.edits << " edits, " << e.buttons << " buttons, " << e.lists << " lists "
       << ::testing::PrintToString(e.callbacks);
}

Elements elements_of(const Menu* menu) {
  Elements out;
  MenuWalk walk(menu);
  for (MenuElement* e = walk.next(); e; e = walk.next()) {
    if (const auto* edit = menu_record<MenuEdit>(e, MENU_EDIT)) {
      if (edit->callback)
        out.callbacks.push_back("edit " + std::to_string(out.edits) + " " + callback_name(edit->callback));
      ++out.edits;
    }
    if (menu_record<MenuButton>(e, MENU_BUTTON)) ++out.buttons;
    if (const auto* list = menu_record<MenuListBox>(e, MENU_LISTBOX)) {
      if (list->callback)
        out.callbacks.push_back("list " + std::to_string(out.lists) + " " + callback_name(list->callback));
      ++out.lists;
    }
  }
  return out;
}

TEST_F(DemoSet, EveryLobbyScreenHasItsElementsInTheOrderTheLobbysActionsCountThem) {
  ASSERT_NO_FATAL_FAILURE(load_menus());
  EXPECT_TRUE(boxes().empty()) << ::testing::PrintToString(boxes());

  struct Screen {
    const char* menu;
    Elements elements;
  };
  const Screen screens[] = {
      {"NET_FORUM", {3, 3, 0, {}}},
      {"I_CREATENEWUSER", {4, 2, 0, {}}},
      {"I_LOBBY", {3, 8, 1, {"edit 1 chatedit", "list 0 lobbylist"}}},
      {"I_ROOM", {3, 2, 1, {"edit 1 chatedit", "list 0 lobbylist"}}},
      {"I_SPIELE", {3, 3, 1, {"edit 1 chatedit", "list 0 DrawSpieleList"}}},
      {"I_NEUESSPIEL", {2, 6, 0, {}}},
      {"I_RANGLISTE", {2, 1, 0, {"edit 1 DrawRangliste"}}},
      {"I_PROFIL_ANSEHEN", {8, 7, 0, {"edit 4 DrawPortrait", "edit 7 historyedit"}}},
      {"I_ALLESPIELER", {9, 4, 1, {"edit 4 DrawPortrait", "list 0 lobbylist"}}},
      {"I_NEWS", {2, 1, 0, {}}},
      {"I_READMAILS", {4, 4, 1, {"list 0 mailslist"}}},
      {"I_DOWNLOAD", {1, 3, 1, {"list 0 downloadlist"}}},
      {"I_GETUPDATE", {1, 1, 0, {}}},
  };
  ASSERT_EQ(std::size(screens), std::size(demodata::kLobbyMenus));
  for (const Screen& s : screens) {
    const Menu* menu = find_menu(s.menu);
    ASSERT_NE(menu, nullptr) << s.menu;
    EXPECT_EQ(elements_of(menu), s.elements) << s.menu;
  }
  close_lib(&menuLib);
}

// How far the walk through the lobby came.
struct Reached {
  bool login = false, account = false, again = false, chat = false, games = false;
};

// The game against the stand-in lobby server on a loopback address of this process.
class DemoLobby : public DemoGame {
 protected:
  void SetUp() override {
    DemoGame::SetUp();
    nfserver::ServerOptions options;
    options.dataDir = home.path() / "forum";
    options.bindAddress = gh2test::loopback_address(1);
    options.passwordCost = nfserver::HashCost::kMinimal;
    server = std::make_unique<nfserver::ForumServer>(options);
    ASSERT_TRUE(server->start());
    thread = std::thread([this] { server->run(); });
    write_registry_string("GH2_NETFORUM_AUTHIP", options.bindAddress.c_str());
  }
  void TearDown() override {
    if (server) server->stop();
    if (thread.joinable()) thread.join();
    DemoGame::TearDown();
  }

  // Focuses the field at (x, y) and types the text into it a key at a time, each once the field
  // shows the one before (the menus take one key at a time and drop keys that come sooner); a
  // hidden field shows stars. False when a key was not taken.
  static bool type_into(int x, int y, const std::string& text, bool hidden = false) {
    click(x, y);
    for (size_t i = 0; i < text.size(); ++i) {
      key(static_cast<unsigned char>(text[i]));
      const std::string shown = hidden ? std::string(i + 1, '*') : text.substr(0, i + 1);
      if (!texts_drawn({shown + "_"})) return false;
    }
    return true;
  }
  static void key(int character) { plat::input_script({{plat::ScriptEvent::Char, character}}); }
  // Waits until the name is drawn as a row of the lobby's player list (left of the login's fields).
  static bool listed(const std::string& name) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (std::chrono::steady_clock::now() < end) {
      for (const plat::gdi::TextCall& call : plat::gdi::recorded_text_calls())
        if (call.text == name && call.rect.left < kListRight) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }
  static constexpr int kListRight = 300;
  // A new screen: the texts drawn from now on.
  static void next_screen() { plat::gdi::clear_text_calls(); }

  // From the main menu to the login, a new account, a new login, a chat line and a room's games;
  // it stops at the first screen that does not come.
  void walk_through_the_lobby(Reached& r);

  std::unique_ptr<nfserver::ForumServer> server;
  std::thread thread;
};

// The places of the lobby's fields and buttons in the demo set's script.
constexpr int kColumnX = 880;
int column_y(int n) { return 100 + 50 * n; }

void DemoLobby::walk_through_the_lobby(Reached& r) {
  if (!texts_drawn({"Mehrspieler"})) return;
  plat::input_script({{plat::ScriptEvent::Activate, 1}});
  click(512, 382);  // "Mehrspieler"
  next_screen();
  click(512, 250);  // "Internet"
  if (!(r.login = texts_drawn({"Login und Passwort eingeben", "Neuer Benutzer"}))) return;
  next_screen();
  click(382, 470);  // "Neuer Benutzer"
  if (!texts_drawn({"Anlegen"})) return;
  if (!type_into(612, 266, "hagen") || !type_into(612, 316, "geheim", true)) return;
  next_screen();  // the next field's stars are its own
  if (!type_into(612, 366, "geheim", true)) return;
  next_screen();
  click(382, 470);  // "Anlegen"
  if (!(r.account = texts_drawn({"Lobby", "Rangliste"}) && listed("hagen"))) return;

  next_screen();
  click(kColumnX, column_y(7));  // "Disconnect"
  if (!texts_drawn({"Login und Passwort eingeben"})) return;
  if (!type_into(612, 316, "hagen") || !type_into(612, 366, "geheim", true)) return;
  next_screen();
  click(642, 470);  // "Login"
  if (!(r.again = texts_drawn({"Lobby", "Rangliste"}) && listed("hagen"))) return;

  next_screen();
  if (!type_into(370, 696, "hallo")) return;
  key(13);  // Return sends the line
  if (!(r.chat = texts_drawn({"hagen: hallo"}))) return;

  next_screen();
  click(kColumnX, column_y(0));  // "Räume"
  if (!texts_drawn({"Emessas Heldentafel I (T)", "Die Ehrenhaften I"})) return;
  next_screen();
  click(kColumnX, column_y(0));  // "Betreten": the first room
  r.games = texts_drawn({"Emessas Heldentafel I", "1 Leer", "2 Leer"});
}

TEST_F(DemoLobby, AnAccountIsMadeLogsInAgainAndSeesPlayersGamesAndItsOwnChatLine) {
  Reached r;
  std::set<std::string> seen;
  EXPECT_EQ(play([&] {
              walk_through_the_lobby(r);
              seen = drawn();
            }),
            0);

  EXPECT_TRUE(r.login) << "no login screen: " << ::testing::PrintToString(seen);
  EXPECT_TRUE(r.account) << "no lobby after the new account: " << ::testing::PrintToString(seen);
  EXPECT_TRUE(r.again) << "no lobby after the login: " << ::testing::PrintToString(seen);
  EXPECT_TRUE(r.chat) << "the chat line did not come back: " << ::testing::PrintToString(seen);
  EXPECT_TRUE(r.games) << "no games list: " << ::testing::PrintToString(seen);
  EXPECT_TRUE(boxes().empty()) << ::testing::PrintToString(boxes());
}

}  // namespace
