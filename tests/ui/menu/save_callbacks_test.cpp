// The saved-game buttons and the commands that end the game or the campaign, in generated menus
// entered through the run time: the chooser's request through a stand-in that answers with a path,
// the questions and messages as real dialogs answered by scripted events, and the files written,
// kept or deleted in the saved-game folder.
#include <filesystem>
#include <fstream>

#include "base/registry.h"
#include "base/shared_flags.h"
#include "battle/troops/map_tables.h"
#include "callback_fixture.h"
#include "campaign/campaign.h"
#include "campaign/reset.h"
#include "core/text_table.h"
#include "data/hooks.h"
#include "data/save_game.h"
#include "platform/testing/dialog_recorder.h"
#include "platform/window/reset.h"
#include "platform/window/window.h"
#include "platform/window/window_backend.h"
#include "ui/menu/menu_stack.h"
#include "ui/menu/options_screens.h"

namespace {

namespace fs = std::filesystem;
using screentest::ScriptedEvent;

// The chooser's request as the stand-in saw it, and the path it answers with ("" cancels).
FileChooserRequest lastRequest;
// Read at the moment the chooser is called, so a test sets it before pressing the button.
std::string chosenPath;
int chooserCalls = 0;

// The request is copied before its path is overwritten; that way lastRequest.path still holds the
// folder the chooser was to open in, not the answer. An empty answer returns 0, which the buttons
// treat as cancelled.
int answer_chooser(FileChooserRequest* request) {
  ++chooserCalls;
  lastRequest = *request;
  std::snprintf(request->path, sizeof request->path, "%s", chosenPath.c_str());
  return chosenPath.empty() ? 0 : 1;
}

// This event differs from the answers below in its last field, 0 instead of 1. Every script whose
// dialog text is compared begins with it; the scripts holding kOk alone leave the text unchecked.
constexpr ScriptedEvent kPointerAway{IE_MOUSE, 10, 10, 0};
constexpr ScriptedEvent kOk{IE_MOUSE, 441, 465, 1};
constexpr ScriptedEvent kCancel{IE_MOUSE, 583, 465, 1};
// The single button of a message sits midway between the two of a question: (441 + 583) / 2 = 512.
constexpr ScriptedEvent kMessageOk{IE_MOUSE, 512, 465, 1};

class SaveButtonsTest : public callbacktest::CallbackTest {
 protected:
  void SetUp() override {
    CallbackTest::SetUp();
    reset_campaign_state();
    fs::create_directories(saves());
    // The saved-game folder comes from this registry value; the chooser is expected to open there.
    write_registry_string("GH2_SAVEGAMES", "c:\\saves");
    // Only the announcements and the two ending questions are looked up here. The overwrite and
    // delete questions compared in the tests are not among these texts.
    ASSERT_TRUE(testdata::write_lng((home.drive_c() / "deu2.lng").string(), {{"ISSPEIC", "Kampagne gespeichert"},
                                                                             {"ISLADEN", "Kampagne geladen"},
                                                                             {"SpielEnde", "Spiel beenden?"},
                                                                             {"KampaEnde", "Kampagne beenden?"}}));
    ASSERT_EQ(lngTable2.Open("c:\\deu2.lng"), 1);
    dataHooks.runFileChooser = answer_chooser;
    chooserCalls = 0;
    chosenPath.clear();
    screentest::onPoll = [this] {
      // Only text drawn at left edge 370 counts as a dialog's, which keeps other screen text out.
      // A dialog may be polled many times, so the same text can be added repeatedly; press_with
      // folds the repeats.
      for (const auto& t : screentest::drawn_texts())
        if (t.drawText && t.rect.left == 370) shown.push_back(t.text);
    };
    // Menu 0 is the entry menu and menu 1 the options. The buttons must stay in the order of the
    // constants SAVE to END_CAMPAIGN, because press takes their index.
    enter({"DEF_MENU:Start",
           "MENU_END",
           "DEF_MENU:OPTIONEN",
           "DEF_BUTTON:Speichern",
           "POS:10,10,70,30",
           "CALLBACK:MySave",
           "BUTTON_END",
           "DEF_BUTTON:Laden",
           "POS:90,10,70,30",
           "CALLBACK:MyLoad",
           "BUTTON_END",
           "DEF_BUTTON:L\xf6schen",
           "POS:170,10,70,30",
           "CALLBACK:MyDel",
           "BUTTON_END",
           "DEF_BUTTON:Ende",
           "POS:250,10,70,30",
           "DEF_ACTION:",
           "CALLBACK:ExitGame",
           "ACTION_END",
           "BUTTON_END",
           "DEF_BUTTON:Kampagne",
           "POS:330,10,70,30",
           "DEF_ACTION:",
           "CALLBACK:KAMPABEENDEN",
           "ACTION_END",
           "BUTTON_END",
           "MENU_END"});
    // The options are entered over the entry menu, so ending the campaign has a menu to go back
    // to.
    ASSERT_EQ(enter_menu(1, nullptr), 1);
  }
  // threadStop is cleared because the test that ends the game sets a bit in it, which would
  // otherwise stay set for the tests that follow.
  void TearDown() override {
    dataHooks.runFileChooser = nullptr;
    reset_campaign_state();
    lngTable2.stream.Close();
    lngTable2.shortCount = lngTable2.longCount = 0;
    threadStop = 0;
    CallbackTest::TearDown();
  }
  fs::path saves() { return home.drive_c() / "saves"; }
  static std::string read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // Presses button n with the dialogs' events scripted; the dialog texts shown.
  std::vector<std::string> press_with(int n, std::vector<ScriptedEvent> events) {
    // The events are queued before the press because a dialog asks for its answer while the
    // button's callback is still running.
    shown.clear();
    screentest::scriptedEvents.assign(events.begin(), events.end());
    press(n);
    // An event left over means that an expected dialog did not appear or closed too early.
    EXPECT_TRUE(screentest::scriptedEvents.empty()) << "button " << n;
    std::vector<std::string> out;
    // Neighbouring repeats become one: polls that saw A, A, B give A, B. Two dialogs in a row with
    // the same text would therefore count as one.
    for (const std::string& t : shown)
      if (out.empty() || out.back() != t) out.push_back(t);
    return out;
  }
  // The name must match a menu of the script in SetUp, as it is the entry menu that ending the
  // campaign returns to.
  void start_campaign() {
    campaign.active = 1;
    std::snprintf(campaign.screenMenu, sizeof campaign.screenMenu, "%s", "Start");
  }

  std::vector<std::string> shown;
};

using Texts = std::vector<std::string>;
constexpr int SAVE = 0, LOAD = 1, DELETE = 2, EXIT = 3, END_CAMPAIGN = 4;

TEST_F(SaveButtonsTest, TheChooserListsTheKindOfSaveTheGameStandsAt) {
  struct Case {
    bool campaignRuns, pauseRequest;
    const char* pattern;
  };
  // A single battle saves as .ghs, a campaign between battles as .gka, and a campaign with a pause
  // requested as .ghk.
  const Case cases[] = {{false, false, "*.ghs"}, {true, false, "*.gka"}, {true, true, "*.ghk"}};
  for (const Case& c : cases) {
    reset_campaign_state();
    if (c.campaignRuns) start_campaign();
    controlFlags = c.pauseRequest ? static_cast<uint32_t>(CF_PAUSE_REQUEST) : 0u;
    for (int button : {SAVE, LOAD, DELETE}) {
      // chosenPath is still empty, so each chooser is cancelled and no dialog needs an event; only
      // the request it received is of interest.
      press_with(button, {});
      EXPECT_STREQ(lastRequest.filter, c.pattern) << button;
      EXPECT_STREQ(lastRequest.path, "c:\\saves") << "the chooser opens in the saved-game folder";
      EXPECT_EQ(lastRequest.mode, button == SAVE ? 1 : 0);
      // The title equals the button's caption: octal 366 is the same byte as the hex f6 in the
      // script.
      EXPECT_STREQ(lastRequest.title, button == SAVE ? "Speichern" : button == LOAD ? "Laden" : "L\366schen");
    }
  }
  controlFlags = 0;
  EXPECT_EQ(fs::canonical(fs::current_path()), fs::canonical(saves())) << "the folder is made the current one";
}

TEST_F(SaveButtonsTest, SavingOverAFileAsksFirstAndARefusalWritesNothing) {
  // The temporary stream is closed at the end of the statement, so the file is complete on disk
  // before the button is pressed.
  std::ofstream(saves() / "alt.ghs") << "alter Stand";
  chosenPath = "c:\\saves\\alt.ghs";
  // The umlaut is written in octal because a hex escape would also swallow the following "be",
  // which are hex digits.
  EXPECT_EQ(press_with(SAVE, {kPointerAway, kCancel}), Texts{"Wollen Sie den Spielstand \334berschreiben?"});
  EXPECT_EQ(read(saves() / "alt.ghs"), "alter Stand");

  EXPECT_EQ(press_with(SAVE, {kPointerAway, kOk}), Texts{"Wollen Sie den Spielstand \334berschreiben?"});
  // Only the length is compared with a newly made battle save; that is enough to tell it from the
  // 11 bytes of the old text.
  EXPECT_EQ(read(saves() / "alt.ghs").size(), save_game_bytes(false).size()) << "the battle was saved over it";

  chosenPath = "c:\\saves\\neu.ghs";
  EXPECT_EQ(press_with(SAVE, {}), Texts{}) << "a new file is written without a question or message";
  EXPECT_TRUE(fs::exists(saves() / "neu.ghs"));
}

TEST_F(SaveButtonsTest, ACampaignSaveBetweenBattlesIsAnnouncedAndLoadedBack) {
  start_campaign();
  chosenPath = "c:\\saves\\kampa.gka";
  EXPECT_EQ(press_with(SAVE, {kPointerAway, kMessageOk}), Texts{"Kampagne gespeichert"});
  EXPECT_TRUE(fs::exists(saves() / "kampa.gka"));
  // The load reads the file that the save above has just written, as chosenPath is unchanged.
  EXPECT_EQ(press_with(LOAD, {kPointerAway, kMessageOk}), Texts{"Kampagne geladen"});
}

TEST_F(SaveButtonsTest, NothingHappensWithoutAnAnswerOrAFileThatLoads) {
  start_campaign();
  std::ofstream(saves() / "kaputt.gka") << "kein Spielstand";
  struct Case {
    const char* what;
    int button;
    std::string path;
  };
  const Case cases[] = {
      {"a cancelled save", SAVE, ""},
      {"a save path beginning with '0'", SAVE, "0"},
      // A save that cannot be written is reported by the writer and not announced as saved.
      {"a save into a folder that is not there", SAVE, "c:\\fehlt\\kampa.gka"},
      {"a cancelled load", LOAD, ""},
      {"a load path beginning with '0'", LOAD, "0kaputt.gka"},
      {"a file that is not there", LOAD, "c:\\saves\\fehlt.gka"},
      // A refused file leaves the game as it was and is not announced as loaded.
      {"a damaged file", LOAD, "c:\\saves\\kaputt.gka"},
      {"a deletion of no file", DELETE, "c:\\saves\\fehlt.gka"},
  };
  for (const Case& c : cases) {
    chosenPath = c.path;
    // No events are scripted, so any question or announcement would show up in the returned texts.
    EXPECT_EQ(press_with(c.button, {}), Texts{}) << c.what;
    EXPECT_TRUE(campaign.IsActive()) << c.what;
  }
  EXPECT_EQ(fs::directory_iterator(saves())->path().filename(), "kaputt.gka") << "nothing was written";
}

TEST_F(SaveButtonsTest, ASaveDeletedAfterItWasChosenIsReportedAndTheGameGoesOnAsItWas) {
  for (const bool inCampaign : {false, true}) {
    if (inCampaign) start_campaign();
    chosenPath = inCampaign ? "c:\\saves\\weg.gka" : "c:\\saves\\weg.ghs";
    // The recorder is emptied for each round so that the single box counted below belongs to this
    // load.
    plat::dialog_clear();
    EXPECT_EQ(press_with(LOAD, {}), Texts{}) << "nothing announced as loaded";
    const auto boxes = plat::dialog_message_boxes();
    ASSERT_EQ(boxes.size(), 1u) << inCampaign;
    // The failure is reported in a platform message box rather than a drawn dialog, which is why
    // press_with returns no text. It names the failed call and the chosen path.
    EXPECT_NE(boxes[0].text.find("CreateFile"), std::string::npos) << boxes[0].text;
    EXPECT_NE(boxes[0].text.find(chosenPath), std::string::npos) << boxes[0].text;
    EXPECT_EQ(campaign.IsActive(), inCampaign);
    // The save/load flag must be down again after the failure, or the game would still count as
    // loading.
    EXPECT_EQ(controlFlags.load() & CF_SAVE_LOAD, 0u);
  }
}

// In the menus no battle runs that could go on with a loaded one: the battle start starts the save's
// battle. In a battle the save is loaded in its place (here a damaged file, refused by the load).
TEST_F(SaveButtonsTest, ASingleBattlesSaveLoadedInTheMenusIsStartedByTheBattleStart) {
  // Static storage lets the lambda below use the list without capturing it. The list therefore
  // outlives the test and is cleared at the start.
  static std::vector<std::string> started;
  started.clear();
  const auto gameStart = menuHooks.startBattle;
  menuHooks.startBattle = [](char* path) {
    started.emplace_back(path);
    return 1;
  };
  std::ofstream(saves() / "schlacht.ghs") << "kein Spielstand";
  chosenPath = "c:\\saves\\schlacht.ghs";
  MapCell cell{};
  // A non-null mapCells is what marks a running battle: the first round loads from the menus, the
  // second from within a battle.
  for (MapCell* battle : {static_cast<MapCell*>(nullptr), &cell}) {
    started.clear();
    mapCells = battle;
    plat::dialog_clear();
    EXPECT_EQ(press_with(LOAD, {}), Texts{});
    // The pointer is taken back before anything is checked, as it refers to a local cell that must
    // not be reached after the test.
    mapCells = nullptr;
    if (battle == nullptr) {
      EXPECT_EQ(started, std::vector<std::string>{chosenPath});
    } else {
      EXPECT_TRUE(started.empty()) << "loaded in the running battle's place";
    }
    EXPECT_EQ(controlFlags.load() & CF_SAVE_LOAD, 0u);
  }
  // The hook is global, so the game's own start function is put back for later tests.
  menuHooks.startBattle = gameStart;
}

TEST_F(SaveButtonsTest, ADeletionNeedsTheConfirmation) {
  std::ofstream(saves() / "alt.ghs") << "alter Stand";
  chosenPath = "c:\\saves\\alt.ghs";
  // Cancel comes first, as the file has to survive it to be there for the confirmed deletion.
  EXPECT_EQ(press_with(DELETE, {kPointerAway, kCancel}), Texts{"Wollen Sie den Spielstand L\366schen?"});
  EXPECT_TRUE(fs::exists(saves() / "alt.ghs"));
  EXPECT_EQ(press_with(DELETE, {kPointerAway, kOk}), Texts{"Wollen Sie den Spielstand L\366schen?"});
  EXPECT_FALSE(fs::exists(saves() / "alt.ghs"));
}

TEST_F(SaveButtonsTest, EndingTheGameStopsTheBattleLoopAndClosesTheWindowOnlyWhenConfirmed) {
  gh2test::ResetState windows{plat::reset_window_state};
  plat::set_window_backend(plat::headless_window_backend());
  plat::WindowDesc desc;
  desc.proc = plat::DefWindowProc;
  ASSERT_NE(plat::create_main_window(desc), nullptr);
  // The message is removed when found, so each call reports only a close requested since the
  // previous one; the WM_CLOSE range leaves other messages in the queue.
  const auto close_requested = [] {
    plat::MSG m;
    return plat::PeekMessage(&m, nullptr, plat::WM_CLOSE, plat::WM_CLOSE, plat::PM_REMOVE);
  };
  EXPECT_EQ(press_with(EXIT, {kPointerAway, kCancel}), Texts{"Spiel beenden?"});
  EXPECT_EQ(threadStop.load(), 0u);
  EXPECT_FALSE(close_requested());
  press_with(EXIT, {kOk});
  // The comparison is with the whole value, so the bit of SLOT_COM must be set and no other.
  EXPECT_EQ(threadStop.load(), 1u << SLOT_COM);
  EXPECT_TRUE(close_requested()) << "the game closes from the menus as its window's close button closes it";
}

TEST_F(SaveButtonsTest, EndingTheCampaignGoesBackToTheEntryMenu) {
  start_campaign();
  // The depth is noted with the options on top. If the entry menu were merely opened over them,
  // menu_top would be 0 as well, but the stack would be one deeper.
  const int32_t depth = menuStackTop;
  EXPECT_EQ(press_with(END_CAMPAIGN, {kPointerAway, kCancel}), Texts{"Kampagne beenden?"});
  EXPECT_TRUE(campaign.IsActive());
  EXPECT_EQ(menu_top(), 1);

  press_with(END_CAMPAIGN, {kOk});
  EXPECT_FALSE(campaign.IsActive());
  EXPECT_EQ(menuStackTop, depth) << "the options menu gave way to the entry menu";
  EXPECT_EQ(menu_top(), 0);
}

}  // namespace
