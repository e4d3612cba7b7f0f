// The demo data set written into a test's home with the game's wiring on the headless back ends
// (`DemoSet`), and the game started in process in the set's folder as `scripts/run` starts it,
// played by scripted input and watched through the texts it draws (`DemoGame`).
#pragma once

#include <strings.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "base/shared_flags.h"
#include "core/startup.h"
#include "core/text_table.h"
#include "data/ghlib.h"
#include "game_reset.h"
#include "platform/sound/mixer.h"
#include "platform/testing/dialog_recorder.h"
#include "platform/testing/scripted_input.h"
#include "platform/testing/text_recorder.h"
#include "platform/window/window.h"
#include "platform/window/window_backend.h"
#include "programs/gh2/wire_hooks.h"
#include "support/demo_set.h"
#include "support/testsupport.h"
#include "ui/menu/menu_loader.h"
#include "ui/menu/menu_table.h"

namespace demogame {

namespace fs = std::filesystem;

// The current folder for the life of the object, as `scripts/run` starts the game in the set's folder.
class InFolder {
 public:
  explicit InFolder(const fs::path& folder) : old_(fs::current_path()) { fs::current_path(folder); }
  ~InFolder() { fs::current_path(old_); }
  InFolder(const InFolder&) = delete;
  InFolder& operator=(const InFolder&) = delete;

 private:
  fs::path old_;
};

// The demo set written into the test's home, the game's wiring and the headless back ends.
class DemoSet : public gh2test::PlatformTest {
 protected:
  gh2test::ResetState state{reset_game};

  void SetUp() override {
    plat::snd::set_mixer_backend(plat::snd::make_silent_mixer);
    plat::set_window_backend(plat::headless_window_backend());
    ASSERT_TRUE(gh2test::write_demo_set(home.path()));
    folder = std::make_unique<InFolder>(home.drive_c() / "gh2");
    wire_game_hooks();
    plat::dialog_clear();
  }
  void TearDown() override { folder.reset(); }

  static std::vector<std::string> boxes() {
    std::vector<std::string> out;
    for (const plat::MessageBoxCall& box : plat::dialog_message_boxes()) out.push_back(box.caption + ": " + box.text);
    return out;
  }

  // The German table, the menu archive and the set's menu script, loaded as the game loads them.
  static void load_menus() {
    ASSERT_EQ(lngTable.Open("deu.lng"), 1);
    ASSERT_NE(open_lib(&menuLib, "menu.dat", "menu.key", 1), nullptr);
    ASSERT_TRUE(load_menu_script("gh2_1024.srp"));
  }
  // Whether the loaded script defines a menu of that name (names compare without case).
  static bool menu_defined(const std::string& name) {
    for (int32_t i = 0; i < menuCount; ++i) {
      const char* defined = menus[i].name.get<const char>();
      if (defined && strcasecmp(defined, name.c_str()) == 0) return true;
    }
    return false;
  }

  std::unique_ptr<InFolder> folder;
};

// The game itself, started in the set's folder as `scripts/run` starts it.
class DemoGame : public DemoSet {
 protected:
  // Waits in real time until every one of `texts` has been drawn; false after the limit.
  static bool texts_drawn(const std::vector<std::string>& texts, std::chrono::seconds limit = std::chrono::minutes(2)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
      const std::set<std::string> seen = drawn();
      bool all = true;
      for (const std::string& text : texts) all = all && seen.count(text) > 0;
      if (all) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }
  // The texts drawn since the last clear, once each.
  static std::set<std::string> drawn() {
    std::set<std::string> out;
    for (const plat::gdi::TextCall& call : plat::gdi::recorded_text_calls()) out.insert(call.text);
    return out;
  }
  // The rectangle a text was last drawn in (TextOut: its place in left and top).
  static plat::RECT drawn_rect(const std::string& text) {
    plat::RECT rect{};
    for (const plat::gdi::TextCall& call : plat::gdi::recorded_text_calls())
      if (call.text == text) rect = call.rect;
    return rect;
  }
  // Waits in real time until the game is in that mode; false after two minutes.
  static bool mode_reached(int32_t mode) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    while (gameMode.load() != mode)
      if (std::chrono::steady_clock::now() > end)
        return false;
      else
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return true;
  }
  // Starts the game, waits for its main menu and enters the single battle's level list.
  bool to_the_level_list() {
    if (!texts_drawn({"Einzelspiel", "Spiel beenden"})) return false;
    plat::input_script({{plat::ScriptEvent::Activate, 1}});  // the window has the focus
    plat::gdi::clear_text_calls();
    click(512, 318);  // "Einzelspiel"
    return texts_drawn({"Flussufer", "Grenzland"});
  }
  // Starts the game as `scripts/run` does with its texts recorded, plays `steps` on a thread of their
  // own, and then closes the game until it has ended; WinMain's result.
  static int play(const std::function<void()>& steps) {
    plat::gdi::text_record(true);
    std::atomic<bool> over{false};
    std::thread player([&] {
      steps();
      while (!over) {
        plat::input_script({{plat::ScriptEvent::Close}});
        std::this_thread::sleep_for(std::chrono::seconds(1));
      }
    });
    const int result = WinMain("nosound intro window", plat::SW_SHOWNORMAL);
    over = true;
    player.join();
    plat::gdi::text_record(false);
    return result;
  }
  // A click as a hand gives it: the pointer comes to rest on the spot before the button goes down,
  // and stirs by a pixel while it is held (the army camp's poll takes the button only with a move).
  static void click(int x, int y) {
    for (const plat::ScriptEvent& e :
         {plat::ScriptEvent{plat::ScriptEvent::MouseTo, x, y}, plat::ScriptEvent{plat::ScriptEvent::Button, 0, 1},
          plat::ScriptEvent{plat::ScriptEvent::MouseBy, 1, 0}, plat::ScriptEvent{plat::ScriptEvent::Button, 0, 0}}) {
      plat::input_script({e});
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
  }
};

}  // namespace demogame
