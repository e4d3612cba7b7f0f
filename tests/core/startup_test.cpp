/*
 * Checks the start of the game in parts and then as a whole: command line words, language file
 * names, the capture folder number, the intro videos and finally WinMain itself. For the WinMain
 * runs a hook in place of the menu script loader notes the state reached and reports failure,
 * which makes the game shut down again. The intro and WinMain tests go through the registry and
 * the test's own home folder.
 */
#include "core/startup.h"

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/globals.h"
#include "base/registry.h"
#include "base/reset.h"
#include "base/screen_mode.h"
#include "base/shared_flags.h"
#include "core/hooks.h"
#include "core/reset.h"
#include "core/shutdown.h"
#include "core/sound_system.h"
#include "data/reset.h"
#include "platform/sound/mixer.h"
#include "platform/sound/reset.h"
#include "platform/testing/dialog_recorder.h"
#include "platform/window/reset.h"
#include "platform/window/window.h"
#include "platform/window/window_backend.h"
#include "support/testsupport.h"

namespace {

class Startup : public gh2test::PlatformTest {
 protected:
  gh2test::ResetState state{reset_core_state, reset_data_state, reset_base_state, plat::reset_window_state};
};

TEST_F(Startup, CommandLineWordsSetTheModeAndTheRunFlags) {
  struct Case {
    const char* line;
    int width, height, fullScreen;
    uint32_t runFlags;
  };
  // "high" wins over "low" in either order, and the flags of several words are combined: 0x8080
  // for nosound and 0x80000000 for Reload give 0x80008080.
  const Case cases[] = {
      {"", 1024, 768, 1, 0},
      {"low", 800, 600, 1, 0},
      {"low high", 1024, 768, 1, 0},
      {"high low", 1024, 768, 1, 0},
      {"slowly", 800, 600, 1, 0},  // a word matches inside a longer one
      {"LOW", 1024, 768, 1, 0},    // and only with its own case
      {"window low", 800, 600, 0, 0},
      {"nosound", 1024, 768, 1, 0x8080},
      {"nosound Reload", 1024, 768, 1, 0x80008080u},
      {"Reload", 1024, 768, 1, 0x80000000u},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // The globals are set back for each line, as a row without a size or window word expects these
    // values and not those left by the row before.
    screenWidth = 1024;
    screenHeight = 768;
    fullScreen = 1;
    runFlags.store(0);
    apply_command_line(c.line);
    EXPECT_EQ(screenWidth, c.width);
    EXPECT_EQ(screenHeight, c.height);
    EXPECT_EQ(fullScreen, c.fullScreen);
    EXPECT_EQ(runFlags.load(), c.runFlags);
  }
}

TEST_F(Startup, LanguageFilesComeFromTheLastWordOfTheLine) {
  struct Case {
    const char* line;
    const char* names[3];
  };
  // The name is everything after the colon up to the end of the line, so a word that follows stays
  // in the first name. The other two are built from the part before the extension, with 1 and 2
  // added, and do not carry that word.
  const Case cases[] = {
      {"window", {"deu.lng", "deu1.lng", "deu2.lng"}},
      {"GH2_LNG:eng.lng", {"eng.lng", "eng1.lng", "eng2.lng"}},
      {"low GH2_LNG:c:\\lang\\fra.lng", {"c:\\lang\\fra.lng", "c:\\lang\\fra1.lng", "c:\\lang\\fra2.lng"}},
      {"GH2_LNG:eng.lng window", {"eng.lng window", "eng1.lng", "eng2.lng"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    std::string names[3];
    language_file_names(c.line, names);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(names[i], c.names[i]);
  }
}

TEST_F(Startup, CaptureNumberIsTheFirstMissingFolderUpToAHundred) {
  std::filesystem::create_directories(home.drive_c());
  find_capture_folder();
  EXPECT_EQ(captureFolderNumber, 0);
  // Folder 2 is left out on purpose: the number is that of the first gap, not one more than the
  // highest folder.
  for (int n : {0, 1, 3}) std::filesystem::create_directories(home.drive_c() / ("movie" + std::to_string(n)));
  find_capture_folder();
  EXPECT_EQ(captureFolderNumber, 2);
  for (int n = 0; n < 100; ++n) std::filesystem::create_directories(home.drive_c() / ("movie" + std::to_string(n)));
  find_capture_folder();
  // With movie0 to movie99 all there, the search ends at 100 without having found a gap.
  EXPECT_EQ(captureFolderNumber, 100);
  EXPECT_EQ(captureFrameNumber, 0);
}

std::vector<std::string> played;
const char* escapedVideo = nullptr;
// Plays nothing: it notes the name and returns 0 for the video that counts as escaped, 1 for one
// that ran to its end.
int record_video(const char* name) {
  played.push_back(name);
  return escapedVideo && std::string(name) == escapedVideo ? 0 : 1;
}

TEST_F(Startup, IntroStopsAtAnEscapedLogoAndPlaysTheLongOneOnce) {
  struct Case {
    const char* escaped;
    bool seenBefore;
    std::vector<std::string> played;
  };
  const Case cases[] = {
      {nullptr, false, {"GH2 Logo1.bik", "GH2 Logo2.bik", "gh2.bik"}},
      {nullptr, true, {"GH2 Logo1.bik", "GH2 Logo2.bik"}},
      {"GH2 Logo1.bik", false, {"GH2 Logo1.bik"}},
      {"GH2 Logo2.bik", false, {"GH2 Logo1.bik", "GH2 Logo2.bik"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.escaped ? c.escaped : "no escape");
    write_registry_dword("GH2_INTRO", c.seenBefore ? 1 : 0);
    played.clear();
    escapedVideo = c.escaped;
    play_intro(record_video);
    EXPECT_EQ(played, c.played);
    uint32_t seen = 0;
    read_registry_dword("GH2_INTRO", &seen);
    // The condition groups as (seenBefore || three videos played) ? 1 : 0. An intro left at a logo
    // played one or two videos, so the value stays 0 and the long video is still due at the next
    // start.
    EXPECT_EQ(seen, c.seenBefore || c.played.size() == 3 ? 1u : 0u);
  }
}

// What the game looked like when it reached its menu script.
struct AtMenuScript {
  bool reached = false;
  uint32_t runFlags = 0;
  bool soundDevice = false;
  int width = 0;
  bool window = false;
};
AtMenuScript atScript;
// The state is copied here because the shutdown that follows closes the sound device; returning 0
// says that the script could not be loaded.
int menu_script_missing(const char*) {
  atScript = {true, runFlags.load(), digitalDriver != nullptr, screenWidth, gameWindow != nullptr};
  return 0;
}

class WinMainRun : public Startup {
 protected:
  void SetUp() override {
    // Both backends are chosen before WinMain runs, since it opens the sound device and the window
    // itself.
    plat::snd::set_mixer_backend(plat::snd::make_silent_mixer);
    plat::set_window_backend(plat::headless_window_backend());
    std::filesystem::create_directories(home.path() / "data");
    write_registry_string("GH2_SAVE", (home.path() / "data").c_str());
    coreHooks.loadMenuScript = menu_script_missing;
    atScript = {};
  }
  void TearDown() override { plat::reset_sound_state(); }
  void unit_archive() const {
    // Empty files are enough for the start to get past the unit archive; a test that leaves this
    // call out sees it end early.
    home.write("data/new_unit.dat", "");
    home.write("data/new_unit.key", "");
  }
};

TEST_F(WinMainRun, ReachesTheMenuScriptWithTheCommandLineApplied) {
  unit_archive();
  struct Case {
    const char* line;
    uint32_t runFlags;
    bool sound;
    int width;
  };
  const Case cases[] = {
      {"nosound Reload", 0x80008080u, false, 1024},
      {"low", 0, true, 800},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // Shutdown does its work only once, so its state is reset before each run; otherwise the
    // second run would release nothing.
    reset_shutdown_state();
    // Cleared so that the window check cannot pass on the window of the run before.
    gameWindow = nullptr;
    atScript = {};
    EXPECT_EQ(WinMain(c.line, plat::SW_SHOWNORMAL), 0);
    ASSERT_TRUE(atScript.reached);
    // The mask limits the check to the bits set by the two words and ignores other run flags.
    EXPECT_EQ(atScript.runFlags & 0x80008080u, c.runFlags);
    EXPECT_EQ(atScript.soundDevice, c.sound);
    EXPECT_EQ(atScript.width, c.width);
    EXPECT_TRUE(atScript.window);
    // A missing script ends the game: everything is released.
    EXPECT_TRUE(shutdown_done());
    EXPECT_EQ(digitalDriver, nullptr);
  }
}

// Without the archive files WinMain returns 0 as well, so the early end shows only in the script
// not being reached and in the missing window.
TEST_F(WinMainRun, EndsBeforeTheWindowWithoutTheUnitArchive) {
  EXPECT_EQ(WinMain("", plat::SW_SHOWNORMAL), 0);
  EXPECT_FALSE(atScript.reached);
  EXPECT_EQ(gameWindow, nullptr);
}

}  // namespace
