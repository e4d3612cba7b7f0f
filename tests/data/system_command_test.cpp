/*
 * Runs system commands against hooks that record instead of touching a real window, then compares
 * the recorded order with the expected one. A command goes in through run_system_command; its
 * dialogs and messages land in the fixture's hooks, which photograph the mode and flag words while
 * the dialog is up, because those words change again before the command returns. The later tests
 * drive the helpers around it directly: parking the palette, the progress lines and the file
 * chooser's start folder. Hook lambdas capture nothing, so whatever they share with a test is
 * static and has to be set again for each test or case.
 */
#include "data/system_command.h"

#include <cstring>
#include <string>
#include <vector>

#include "base/globals.h"
#include "base/registry.h"
#include "base/reset.h"
#include "base/screen_mode.h"
#include "base/shared_flags.h"
#include "battle/troops/reset.h"
#include "data/hooks.h"
#include "data/load_progress.h"
#include "data/reset.h"
#include "platform/sys/paths.h"
#include "platform/testing/dialog_recorder.h"
#include "render/primitives/palette_banks.h"
#include "render/primitives/reset.h"
#include "support/testsupport.h"

namespace {

class SystemCommandTest : public gh2test::PlatformTest {
 protected:
  gh2test::ResetState state{reset_data_state, reset_troops_state, reset_primitives_state, reset_base_state};
  gh2test::FakeClockScope clock;

  struct Seen {
    uint32_t controlFlags;
    int32_t gameMode;
    int32_t wndProcRequest;
  };
  // Static members outlive a test, so SetUp empties this list; otherwise a comparison of the whole
  // vector would also see the calls of the test before.
  static inline std::vector<std::string> calls;
  static inline std::vector<Seen> seen;  // the words while a dialog or message was up
  // Copied on entry to the chooser hook, before a path is written, so it shows the start folder
  // the command asked for. SetUp leaves it alone, so it means something only after a chooser has
  // run.
  static inline FileChooserRequest request{};
  static inline std::string chosen;  // empty: the chooser is cancelled
  static inline int groundDirty = 0;

  // Initialised when the fixture is constructed, before the test body can open a dialog, so
  // TearDown has the right folder even if an ASSERT ends the test early.
  const std::string folder = plat::current_dir();  // the dialogs change the current folder

  void TearDown() override { plat::set_current_dir(folder); }

  static void look() { seen.push_back({controlFlags.load(), gameMode.load(), wndProcRequest.load()}); }

  void SetUp() override {
    calls.clear();
    seen.clear();
    chosen.clear();
    groundDirty = 0;
    // The snapshot and the text go to separate lists: seen tells which state the message was shown
    // in, calls tells where it came among the other effects.
    dataHooks.showMessage = [](const char* text) {
      look();
      calls.push_back(std::string("message ") + text);
    };
    dataHooks.runFileChooser = [](FileChooserRequest* r) {
      look();
      request = *r;
      // Overwrites the first 64 bytes, which are 32 entries of 0x7777, so a command that fails to
      // put the palette back is caught by a comparison of those 32 entries.
      std::memset(paletteBanks, 0x77, 64);  // the menu screen draws with its own colours
      if (chosen.empty()) return 0;
      // Bounded by the size of the request's own array: a longer path would be cut off, not
      // written past the end.
      std::snprintf(r->path, sizeof r->path, "%s", chosen.c_str());
      return 1;
    };
    dataHooks.setGroundDirty = [](int v) { groundDirty = v; };
    dataHooks.postMainMessage = [](uint32_t m, uintptr_t w, intptr_t l) {
      calls.push_back("post " + std::to_string(m) + " " + std::to_string(w) + " " + std::to_string(l));
    };
    dataHooks.restoreWindow = [] { calls.push_back("restore"); };
    dataHooks.minimiseWindow = [] { calls.push_back("minimise"); };
    dataHooks.clearCommandBarGroups = [] { calls.push_back("clear groups"); };
    std::filesystem::create_directories(home.drive_c());
  }
};

// SC_SAVE and SC_LOAD run with an empty chosen path here, so they are cancelled; the pause must be
// lifted on that way out too.
TEST_F(SystemCommandTest, EveryCommandButMinimiseLetsAPausedBattleRunAgain) {
  const struct {
    int code;
    bool pausedAtEnd;
  } cases[] = {{SC_SAVE, false}, {SC_LOAD, false}, {SC_OPTIONS, false},  {SC_RESTORE, false}, {SC_MISSION_END, false},
               {SC_WON, false},  {SC_LOST, false}, {SC_AUTOSAVE, false}, {SC_MINIMISE, true}};
  for (const auto& c : cases) {
    // Both bits are set again for each case, since the command before has normally cleared them
    // and a later case would then prove nothing.
    controlFlags = CF_PAUSE_REQUEST | CF_PLAYER_PAUSE;
    gameMode = GM_BATTLE;
    run_system_command(c.code);
    EXPECT_EQ((controlFlags.load() & CF_PAUSE_REQUEST) != 0, c.pausedAtEnd) << c.code;
    EXPECT_EQ((controlFlags.load() & CF_PLAYER_PAUSE) != 0, c.pausedAtEnd) << c.code;
  }
}

TEST_F(SystemCommandTest, MissionEndSetsNoPauseFirstAndMinimiseStaysPausedUntilRestore) {
  gameMode = GM_BATTLE;
  // A true verdict leads to the winning message, whose hook takes the only snapshot this test
  // expects.
  dataHooks.evaluateBattle = [] { return true; };
  run_system_command(SC_MISSION_END);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].controlFlags & CF_PAUSE_REQUEST, 0u);
  EXPECT_EQ(calls, std::vector<std::string>{"message Sie haben gewonnen."});

  calls.clear();
  // Preset to the command's own code so that the 0 expected below shows that minimising uses up
  // the pending event.
  inputEvent = SC_MINIMISE;
  run_system_command(SC_MINIMISE);
  EXPECT_TRUE(controlFlags.load() & CF_PAUSE_REQUEST);
  EXPECT_EQ(inputEvent.load(), 0);
  run_system_command(SC_RESTORE);
  EXPECT_FALSE(controlFlags.load() & CF_PAUSE_REQUEST);
  // The list covers both commands, as it is not cleared between them: the post has to come after
  // minimising and before the window is restored.
  EXPECT_EQ(calls, (std::vector<std::string>{"minimise", "post 1029 0 0", "restore"}));
}

// Each case starts in another screen and cancels the dialog. During the dialog the menu mode must
// be in force, afterwards the old mode with its matching window procedure request.
TEST_F(SystemCommandTest, FileDialogsRunOnTheMenuScreenAndComeBackToTheirScreen) {
  write_registry_string("GH2_SAVEGAMES", "c:\\Spiele");
  std::filesystem::create_directories(home.drive_c() / "Spiele");
  // Gives the 32 compared entries distinct values; the largest, 31 * 1111 = 34441, still fits 16
  // bits.
  for (int i = 0; i < 64 / 2; ++i) paletteBanks[i] = static_cast<uint16_t>(i * 1111);
  const std::vector<uint16_t> battleColours(paletteBanks, paletteBanks + 32);
  // The filter follows the campaign flag: *.ghk with a campaign running, *.ghs without. The side
  // screens return with WP_DEPLOYMENT, so mode and procedure do not map one to one.
  const struct {
    int32_t mode;
    int32_t procAfter;
    bool campaignRuns;
    const char* filter;
  } cases[] = {{GM_BATTLE, WP_BATTLE, false, "*.ghs"},
               {GM_DEPLOYMENT, WP_DEPLOYMENT, true, "*.ghk"},
               {GM_SIDE_SCREENS, WP_DEPLOYMENT, false, "*.ghs"}};
  for (const auto& c : cases) {
    // Static so that the captureless hook can read it; the assignment is separate because a static
    // initialiser would run for the first case only.
    static bool campaignRuns;
    campaignRuns = c.campaignRuns;
    dataHooks.campaignActive = [] { return campaignRuns; };
    seen.clear();
    gameMode = c.mode;
    run_system_command(SC_SAVE);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].gameMode, GM_MENUS);
    EXPECT_EQ(seen[0].wndProcRequest, WP_MENU);
    EXPECT_TRUE(seen[0].controlFlags & CF_PAUSE_REQUEST);
    EXPECT_STREQ(request.filter, c.filter);
    EXPECT_STREQ(request.title, "Speichern");
    EXPECT_STREQ(request.path, "c:\\Spiele");
    EXPECT_EQ(request.mode, 1);
    EXPECT_EQ(gameMode.load(), c.mode);
    EXPECT_EQ(wndProcRequest.load(), c.procAfter);
    EXPECT_EQ(std::vector<uint16_t>(paletteBanks, paletteBanks + 32), battleColours) << "the parked table is back";
    EXPECT_EQ(groundDirty, 0) << "a cancelled dialog does nothing further";
  }
}

// The same file is tried twice. With a leading 0 the confirmed choice counts as none: no file, no
// redraw request and no error box. Without it the file appears and the ground is marked with 2.
TEST_F(SystemCommandTest, ConfirmedSaveWritesTheChosenFileButAPathBeginningWithZeroDoesNot) {
  gameMode = GM_BATTLE;
  const std::string file = (home.drive_c() / "eins.ghs").string();
  chosen = "0" + file;
  run_system_command(SC_SAVE);
  EXPECT_FALSE(std::filesystem::exists(file));
  EXPECT_EQ(groundDirty, 0);
  EXPECT_TRUE(plat::dialog_message_boxes().empty());
  chosen = file;
  run_system_command(SC_SAVE);
  EXPECT_TRUE(std::filesystem::exists(file));
  EXPECT_EQ(groundDirty, 2);
}

TEST_F(SystemCommandTest, AutosaveGoesIntoTheSaveFolderUnderTheNameOfTheGameKind) {
  write_registry_string("GH2_SAVEGAMES", "c:\\Spiele");
  std::filesystem::create_directories(home.drive_c() / "Spiele");
  static bool campaignRuns;
  dataHooks.campaignActive = [] { return campaignRuns; };
  for (const bool campaign : {false, true}) {
    campaignRuns = campaign;
    run_system_command(SC_AUTOSAVE);
    EXPECT_TRUE(std::filesystem::exists(home.drive_c() / "Spiele" / (campaign ? "AutoSave.ghk" : "AutoSave.ghs")));
  }
  // Both the message and the chooser hook call look(), so an empty list rules out either of them.
  EXPECT_TRUE(seen.empty()) << "no dialog and no message";
}

TEST_F(SystemCommandTest, BattleOverShowsTheVerdictOnlyInASinglePlayerGameAndEndsTheBattle) {
  static bool tutorial, network;
  dataHooks.tutorialRunning = [] { return tutorial; };
  dataHooks.networkGame = [] { return network; };
  // strcmp gives 0 only for VERLOREN, so that key alone gets a text and other keys get null. The
  // verdict for a win therefore shows the built-in wording.
  dataHooks.lookupText = [](const char* key) -> const char* {
    return std::strcmp(key, "VERLOREN") ? nullptr : "Verloren!";
  };
  // \374 is the single byte 252. An octal escape ends after three digits, so the f that follows
  // stays a letter; a hex escape would swallow it.
  const struct {
    int code;
    bool tutorial, network;
    std::vector<std::string> calls;
  } cases[] = {
      {SC_WON, false, false, {"message Sie haben gewonnen.", "clear groups", "post 16 0 1"}},
      {SC_LOST, false, false, {"message Verloren!", "clear groups", "post 16 0 1"}},
      {SC_WON, true, false, {"message Sie haben diese Pr\374fung bestanden.", "clear groups", "post 16 0 1"}},
      {SC_LOST, true, false, {"message Sie haben versagt.", "clear groups", "post 16 0 1"}},
      {SC_WON, false, true, {"post 16 0 1"}},
  };
  for (const auto& c : cases) {
    tutorial = c.tutorial;
    network = c.network;
    calls.clear();
    seen.clear();
    run_system_command(c.code);
    EXPECT_EQ(calls, c.calls) << c.code << c.tutorial << c.network;
    // In the network case no message is shown, seen is empty and this loop checks nothing; the
    // flag being clear afterwards is still checked.
    for (const Seen& s : seen) EXPECT_TRUE(s.controlFlags & CF_TIMER_PAUSED) << "it holds the timer side itself";
    EXPECT_FALSE(controlFlags.load() & CF_TIMER_PAUSED);
  }
}

// A menu already open at depth 2 is re-entered by its top index, 7, with a null name. At depth -1
// there is no such menu, so the entry menu is opened by name after the depth is set twice.
TEST_F(SystemCommandTest, OptionsScreenComesBackToTheMenuDepthItHad) {
  static int depth, passes;
  dataHooks.menuDepth = [] { return depth; };
  // Only records the request. menuDepth keeps answering with the case's value, so the expected
  // depths are the ones saved on entry.
  dataHooks.setMenuDepth = [](int d) { calls.push_back("depth " + std::to_string(d)); };
  dataHooks.menuTop = [] { return 7; };
  dataHooks.entryMenuName = [] { return "HAUPT"; };
  dataHooks.enterMenu = [](int index, const char* name) {
    calls.push_back("enter " + std::to_string(index) + " " + (name ? name : "-"));
  };
  // Clearing the modal flag on the third pass is what ends the command's loop; without it the test
  // would not return.
  dataHooks.runMenuPass = [] {
    if (++passes == 3) plat::flags_clear(uiFlags, UF_MODAL_DIALOG);
  };
  const struct {
    int depth;
    std::vector<std::string> calls;
  } cases[] = {{2, {"enter -1 OPTIONEN", "depth 2", "enter 7 -"}},
               {-1, {"enter -1 OPTIONEN", "depth -1", "depth -1", "enter -1 HAUPT"}}};
  for (const auto& c : cases) {
    depth = c.depth;
    passes = 0;
    calls.clear();
    gameMode = GM_BATTLE;
    run_system_command(SC_OPTIONS);
    EXPECT_EQ(calls, c.calls) << c.depth;
    EXPECT_EQ(passes, 3);
    EXPECT_EQ(gameMode.load(), GM_BATTLE);
  }
}

// The pause request must survive, unlike with the known codes: a code that is not recognised may
// not resume the battle as a side effect.
TEST_F(SystemCommandTest, UnknownCodesDoNothing) {
  controlFlags = CF_PAUSE_REQUEST;
  for (const int code : {0, -6, -13, -113, -115, 1}) run_system_command(code);
  EXPECT_EQ(controlFlags.load(), CF_PAUSE_REQUEST);
  EXPECT_TRUE(calls.empty());
}

TEST_F(SystemCommandTest, ParkedColourTableComesBackByteForByteAndAMissingFileChangesNothing) {
  // Multiplying by an odd number and keeping 16 bits gives no repeats within 65536 entries, so
  // shifted or swapped data is noticed. Entry 2, for example, is 81006 - 65536 = 15470.
  for (uint32_t i = 0; i < kPaletteBanksBytes / 2; ++i) paletteBanks[i] = static_cast<uint16_t>(i * 40503u);
  const std::vector<uint16_t> parked(paletteBanks, paletteBanks + kPaletteBanksBytes / 2);
  park_palette_banks();
  // Wiping the table proves that the values compared next come from the parked copy and are not
  // simply still there.
  std::memset(paletteBanks, 0, kPaletteBanksBytes);
  restore_palette_banks();
  EXPECT_TRUE(std::equal(parked.begin(), parked.end(), paletteBanks));
  plat::delete_file(kParkedPaletteFile);
  std::memset(paletteBanks, 0x11, kPaletteBanksBytes);
  restore_palette_banks();
  EXPECT_EQ(paletteBanks[12345], 0x1111);
}

TEST_F(SystemCommandTest, ProgressLinesFillThreeColumnsOf35LinesAtHeight600) {
  static std::vector<std::pair<int, int>> drawn;
  dataHooks.drawProgressText = [](int x, int y, const char*) { drawn.emplace_back(x, y); };
  screenHeight = 600;
  fullScreen = 0;
  for (int i = 0; i < 3 * 35 + 1; ++i) show_load_progress("x", 0);
  ASSERT_EQ(drawn.size(), 106u);
  EXPECT_EQ(drawn[34], std::make_pair(0, 578));
  EXPECT_EQ(drawn[35], std::make_pair(300, 0));
  EXPECT_EQ(drawn[70], std::make_pair(600, 0));
  EXPECT_EQ(drawn[104], std::make_pair(600, 578));
  EXPECT_EQ(drawn[105], std::make_pair(0, 0));

  // The order matters, since each call starts where the last one ended. The 106th line left y at
  // 17; mode -1 ends at 17 again, mode 0 moves on to 34 and mode -2 brings it back to 17.
  const struct {
    int mode;
    int yAfter;
  } modes[] = {{-1, 17}, {0, 34}, {-2, 17}};
  for (const auto& m : modes) {
    show_load_progress("y", m.mode);
    EXPECT_EQ(load_progress_y(), m.yAfter) << m.mode;
  }
  drawn.clear();
  fullScreen = 1;
  show_load_progress("z", 0);
  EXPECT_TRUE(drawn.empty());
  // In full screen the position stands still as well as the drawing.
  EXPECT_EQ(load_progress_y(), 17);
}

// Mode 2 stores the given folder without opening a dialog, mode 1 asks for a save and is refused
// by the hook, mode 0 asks for a load and succeeds. Only the success moves the remembered folder.
TEST_F(SystemCommandTest, ChosenFileMakesItsFolderTheNextStartFolder) {
  static int dialogs;
  static std::string initial;
  dialogs = 0;
  dataHooks.runFileDialog = [](FileDialogRequest* r) {
    ++dialogs;
    initial = r->initialFolder;
    if (r->save) return false;
    std::snprintf(r->file, static_cast<size_t>(r->fileSize), "c:\\Spiele\\Burg\\a.ghs");
    return true;
  };
  char file[260] = {};
  EXPECT_EQ(choose_file(file, "*.ghs\0*.ghs\0", 2, nullptr, "c:\\Start"), nullptr);
  EXPECT_EQ(dialogs, 0);
  EXPECT_STREQ(last_chosen_folder(), "c:\\Start");
  EXPECT_EQ(choose_file(file, "", 1, nullptr, nullptr), nullptr) << "cancelled";
  EXPECT_STREQ(last_chosen_folder(), "c:\\Start");
  EXPECT_EQ(choose_file(file, "", 0, nullptr, nullptr), file);
  // The last call passed no start folder, so the dialog was given the one remembered from the
  // first call.
  EXPECT_EQ(initial, "c:\\Start");
  EXPECT_STREQ(last_chosen_folder(), "c:\\Spiele\\Burg");
}

}  // namespace
