// The game's start-up with its own wiring, headless: the display opens on the main window, as the
// command line asks, before the menu script is looked for; a termination signal ends the game also
// while a message box waits for a click.
#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "base/registry.h"
#include "base/shared_flags.h"
#include "core/hooks.h"
#include "core/shutdown.h"
#include "core/startup.h"
#include "display/dxdriver.h"
#include "game_reset.h"
#include "platform/sound/mixer.h"
#include "platform/window/close_signals.h"
#include "platform/window/window.h"
#include "platform/window/window_backend.h"
#include "programs/gh2/wire_hooks.h"
#include "support/testsupport.h"
#include "ui/menu/menu_loader.h"

namespace {

// What the game looked like when it looked for its menu script.
struct AtScript {
  bool display = false;  // the display driver had its screen
  bool popup = false;
  plat::RECT client{};
  plat::POINT origin{};
};
AtScript atScript;

int probe_menu_script(const char* name) {
  atScript.display = dxDispDev != nullptr && dxDispDev->getFront() != nullptr;
  atScript.popup = plat::window_is_popup(gameWindow);
  plat::GetClientRect(gameWindow, &atScript.client);
  atScript.origin = {};
  plat::ClientToScreen(gameWindow, &atScript.origin);
  return load_menu_script(name) ? 1 : 0;
}

// Waits in real time until `done` holds; false after ten seconds.
template <typename F>
bool eventually(F done, std::chrono::seconds limit = std::chrono::seconds(10)) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

// Sends SIGTERM once a box is open, as a user's `kill` would while the box waits for a click. A
// start-up slowed by a loaded machine may take long to open it; without a box after two minutes
// the signal goes anyway, so that the test fails instead of waiting for ever.
void terminate_at_open_box() {
  eventually([] { return plat::dialog_open_boxes() > 0; }, std::chrono::seconds(120));
  std::raise(SIGTERM);
}

bool any_slot_running() {
  for (const auto& running : threadRunning)
    if (running.load()) return true;
  return false;
}

// A game folder with the unit archive and nothing else; the game's wiring in place.
class GameStart : public gh2test::PlatformTest {
 protected:
  gh2test::ResetState state{reset_game};

  void SetUp() override { prepare(); }

  // Puts the game back to its start between two runs of WinMain.
  void prepare() {
    reset_game();
    plat::snd::set_mixer_backend(plat::snd::make_silent_mixer);
    plat::set_window_backend(plat::headless_window_backend());
    std::filesystem::create_directories(home.path() / "data");
    write_registry_string("GH2_SAVE", (home.path() / "data").c_str());
    home.write("data/new_unit.dat", "");
    home.write("data/new_unit.key", "");
    wire_game_hooks();
    plat::dialog_clear();
    atScript = {};
  }

  static bool script_reported_missing() {
    for (const plat::MessageBoxCall& box : plat::dialog_message_boxes())
      if (box.caption == "Script nicht gefunden" && box.text == "gh2_1024.srp") return true;
    return false;
  }
};

TEST_F(GameStart, TheDisplayOpensTheWindowOfTheCommandLineBeforeTheMenuScriptIsLookedFor) {
  struct Case {
    const char* line;
    bool popup;  // the full screen
    int32_t width, height, x, y;
  };
  // The headless screen is 1024 x 768 until a full-screen mode sets its own size.
  const Case cases[] = {
      {"nosound intro", true, 1024, 768, 0, 0},
      {"nosound intro low", true, 800, 600, 0, 0},
      {"nosound intro window", false, 1024, 768, 0, 0},
      {"nosound intro window low", false, 800, 600, 112, 84},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    prepare();
    coreHooks.loadMenuScript = probe_menu_script;
    EXPECT_EQ(WinMain(c.line, plat::SW_SHOWNORMAL), 0);
    EXPECT_TRUE(atScript.display);
    EXPECT_EQ(atScript.popup, c.popup);
    EXPECT_EQ(atScript.client.right, c.width);
    EXPECT_EQ(atScript.client.bottom, c.height);
    EXPECT_EQ(atScript.origin.x, c.x);
    EXPECT_EQ(atScript.origin.y, c.y);
    // The missing script is reported and the game ends: the display is closed again.
    EXPECT_TRUE(script_reported_missing());
    EXPECT_TRUE(shutdown_done());
    EXPECT_EQ(dxDispDev, nullptr);
  }
}

TEST_F(GameStart, ATerminationEndsTheGameWhileTheMissingScriptWaitsForAClick) {
  plat::close_on_signals();
  // Without game data the display reports its missing models; only the script's box waits.
  coreHooks.loadMenuScript = [](const char* name) {
    plat::dialog_hold_boxes(true);
    return load_menu_script(name) ? 1 : 0;
  };
  std::thread killer(terminate_at_open_box);
  EXPECT_EQ(WinMain("nosound intro window", plat::SW_SHOWNORMAL), 0);
  killer.join();
  EXPECT_TRUE(script_reported_missing());
  EXPECT_TRUE(shutdown_done());
  EXPECT_EQ(dxDispDev, nullptr);
}

TEST_F(GameStart, ATerminationClosesTheRunningGameWhileABoxHoldsItsTimerThread) {
  plat::close_on_signals();
  coreHooks.loadMenuScript = [](const char*) { return 1; };
  coreHooks.startMenus = [](int, const char*) {
    plat::dialog_hold_boxes(true);
    plat::MessageBox("Menue", "Fehler", plat::MB_OK);
    return 0;
  };
  std::thread killer(terminate_at_open_box);
  EXPECT_EQ(WinMain("nosound intro window", plat::SW_SHOWNORMAL), 0);
  killer.join();
  ASSERT_FALSE(plat::dialog_message_boxes().empty());
  EXPECT_EQ(plat::dialog_message_boxes().back().text, "Menue");
  // Closed as the window's close request closes it: every slot stopped, then everything released.
  EXPECT_TRUE(shutdown_done());
  EXPECT_FALSE(any_slot_running());
  EXPECT_EQ(dxDispDev, nullptr);
}

}  // namespace
