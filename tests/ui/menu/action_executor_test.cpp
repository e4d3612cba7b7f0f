// The action executor on loaded scripts: the stack moves with GOSUBMENU's waiting lists, the
// battle and campaign starts through fakes, the named actions with their waits, CALL with a
// stand-in program, the troop management loop. gameMode stays 0 unless a test sets it, so drawing
// paints nothing; the marks that show how far a list ran are bits of runFlags set by SETBITS.
#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>

#include "base/globals.h"
#include "base/registry.h"
#include "base/shared_flags.h"
#include "campaign/campaign.h"
#include "campaign/reset.h"
#include "data/hooks.h"
#include "data/join_path.h"
#include "menu_fixture.h"
#include "platform/sys/paths.h"
#include "platform/sys/thread.h"
#include "platform/window/input.h"
#include "ui/menu/action_compiler.h"
#include "ui/menu/action_executor.h"
#include "ui/menu/hooks.h"
#include "ui/menu/menu_callbacks.h"
#include "ui/menu/menu_runtime.h"
#include "ui/menu/menu_state.h"
#include "ui/menu/menu_variables.h"
#include "ui/menu/named_actions.h"
#include "ui/screen/modal_dialog.h"

namespace gh2test {
namespace {

// What the fakes saw.
struct Seen {
  int battles = 0;
  // An empty stack has menuStackTop -1, so -2 shows that no battle was started.
  int32_t battleDepth = -2;
  std::string battlePath;
  // An input to the fakes rather than a record: fake_battle returns it, and 1 stands for a started
  // battle. namedResult does the same for fake_named_action.
  int battleResult = 1;
  std::string namedAction;
  bool namedResult = true;
  int status = -100;
  int sessionClears = 0;
  int rowClicks = 0;
  int troopEvents[4] = {};
  int troopEventCount = 0;
  bool troopClosed = false;
  std::string chosenSave;
};
// The fakes are plain functions and lambdas without captures, so they can report only through
// globals or statics. SetUp replaces the whole record before each test.
Seen seen;
// Atomic because a test's second thread writes it while the executor waits on it. -1 means no
// reply yet, 0 a refusal and 1 consent.
std::atomic<int32_t> reply{0};
// Events the troop management stand-in was handed, as the test's user thread sees them.
std::atomic<int> troopEventsHandled{0};

int fake_battle(char* path) {
  ++seen.battles;
  // The depth is taken at the moment of the call, which shows which menus had been left before the
  // battle began.
  seen.battleDepth = menuStackTop;
  seen.battlePath = path;
  return seen.battleResult;
}
bool fake_named_action(int index) {
  seen.namedAction = namedActions[index].name;
  return seen.namedResult;
}
int32_t fake_reply() { return reply.load(); }

// A test loads menus from script lines, builds the stack with stack() and runs a button's compiled
// list with click(); run_list() does all three for a single menu. The executor under test is the
// real one, also for lists it starts itself through menuHooks.runMenuAction, while battles, named
// actions and lobby replies go to the fakes.
class ActionExecutorTest : public MenuTest {
 protected:
  ResetState campaignState{reset_campaign_state};
  // The saved-game dialogs and CALL change the current folder, which lies in the test's home.
  std::filesystem::path folderBefore = std::filesystem::current_path();

  void TearDown() override {
    // The folder is put back before the base class tears down, so that no later test starts from a
    // folder inside this test's home.
    std::filesystem::current_path(folderBefore);
    MenuTest::TearDown();
  }

  void SetUp() override {
    // The base class goes first: the hooks set below have to be the last ones written.
    MenuTest::SetUp();
    seen = Seen{};
    reply = 0;
    menuHooks.runMenuAction = run_menu_action;
    menuHooks.startBattle = fake_battle;
    menuHooks.namedAction = fake_named_action;
    menuHooks.lobbyReply = fake_reply;
    menuHooks.joinAnswer = fake_reply;
    menuHooks.showLobbyStatus = [](int code) { seen.status = code; };
    menuHooks.clearGameSession = [] { ++seen.sessionClears; };
    runFlags.store(0);
  }

  // Menus of one button each (a list of action lines), in order; menu "name" is then found by name.
  bool load_menus(const std::vector<std::pair<std::string, std::vector<std::string>>>& buttons) {
    std::vector<std::string> lines;
    for (const auto& [name, actions] : buttons) {
      // {"M", {"RETURN"}} becomes seven lines: DEF_MENU:M, DEF_BUTTON:b, DEF_ACTION:, RETURN,
      // ACTION_END, BUTTON_END and MENU_END.
      lines.insert(lines.end(), {"DEF_MENU:" + name, "DEF_BUTTON:b", "DEF_ACTION:"});
      lines.insert(lines.end(), actions.begin(), actions.end());
      lines.insert(lines.end(), {"ACTION_END", "BUTTON_END", "MENU_END"});
    }
    return load(lines);
  }
  static int index_of(const std::string& name) {
    // The comparison is exact, case included, so tests must spell a name as the loaded menu holds
    // it. -1 means not found.
    for (int i = 0; i < menuCount; ++i)
      if (name == menus[i].name.get<const char>()) return i;
    return -1;
  }
  // Enters the menus by name, bottom first.
  static void stack(const std::vector<std::string>& names) {
    // Emptying the stack this way leaves no menu properly and runs no RETURN, so lists waiting on
    // a menu stay where they are. The nested call test builds on that.
    menuStackTop = -1;
    // A failed ASSERT leaves this helper but not the calling test, which then runs on with a
    // shorter stack.
    for (const std::string& n : names) ASSERT_EQ(enter_menu(index_of(n), nullptr), 1) << n;
  }
  // The names on the stack, bottom first, "/" between them.
  static std::string stack_names() {
    std::string all;
    for (int i = 0; i <= menuStackTop; ++i) all += (i ? "/" : "") + std::string(menus[menuStack[i]].name.get<char>());
    return all;
  }
  // Clicks the button of the named menu: runs its action list.
  static void click(const std::string& menu) {
    const MenuButton* b = element<MenuButton>(MENU_BUTTON, 0, index_of(menu));
    ASSERT_NE(b, nullptr) << menu;
    // The list is handed straight to the executor with its length in bytes; no mouse event takes
    // part.
    run_menu_action(b->actions.get<const uint8_t>(), b->actionBytes);
  }
  // Runs one menu "M" with the button's list from the bottom of the stack.
  void run_list(const std::vector<std::string>& actions) {
    ASSERT_TRUE(load_menus({{"M", actions}}));
    stack({"M"});
    click("M");
  }
};

TEST_F(ActionExecutorTest, ALevelButtonEntersItsSubMenuAfterTheBattleAndLeavesOneMoreMenuOnItsReturn) {
  // LEVELS runs four steps: SETLEVEL leaves LEVELS, STARTLEVEL fights the battle, GOSUBMENU enters
  // X above MAIN, and the final RETURN has to wait until X returns.
  ASSERT_TRUE(load_menus({{"ROOT", {"NOOP"}},
                          {"MAIN", {"NOOP"}},
                          {"LEVELS", {"SETLEVEL:KARTE.GH2", "STARTLEVEL", "GOSUBMENU:X", "RETURN"}},
                          {"X", {"RETURN"}}}));
  std::snprintf(saveDir, sizeof saveDir, "%s", "c:\\daten");
  playMode = PLAY_SINGLE;
  stack({"ROOT", "MAIN", "LEVELS"});
  click("LEVELS");
  EXPECT_EQ(seen.battlePath, "c:\\daten\\KARTE.GH2");
  EXPECT_EQ(seen.battleDepth, 1) << "SETLEVEL left the level menu before the battle";
  EXPECT_EQ(stack_names(), "ROOT/MAIN/X");
  // The rest of the list waits on the menu that was on top when GOSUBMENU ran. That is MAIN,
  // because SETLEVEL had already taken LEVELS off.
  EXPECT_NE(menus[index_of("MAIN")].pendingGosub.value(), 0u);

  // Cleared so that the IE_MOUSE checked below can only come from the RETURNs of this click.
  inputEvent.store(IE_NONE);
  click("X");
  EXPECT_EQ(stack_names(), "ROOT") << "X's RETURN and then the button's own RETURN";
  EXPECT_EQ(menus[index_of("MAIN")].pendingGosub.value(), 0u);
  EXPECT_EQ(inputEvent.load(), IE_MOUSE) << "ROOT had nothing waiting";
  EXPECT_STREQ(helpText, "Kampagne");
}

TEST_F(ActionExecutorTest, NestedSubMenuCallsChainThroughTheirLinks) {
  ASSERT_TRUE(load({"DEF_MENU:ROOT", "DEF_BUTTON:a", "DEF_ACTION:", "GOSUBMENU:A",  "SETBITS:1,RunFlags", "ACTION_END",
                    "BUTTON_END",    "DEF_BUTTON:b", "DEF_ACTION:", "GOSUBMENU:B",  "SETBITS:2,RunFlags", "ACTION_END",
                    "BUTTON_END",    "MENU_END",     "DEF_MENU:A",  "DEF_BUTTON:r", "DEF_ACTION:",        "RETURN",
                    "ACTION_END",    "BUTTON_END",   "MENU_END",    "DEF_MENU:B",   "DEF_BUTTON:r",       "DEF_ACTION:",
                    "RETURN",        "ACTION_END",   "BUTTON_END",  "MENU_END"}));
  // click() reaches a menu's first button only, and ROOT has two here.
  const auto button = [](int n) { return element<MenuButton>(MENU_BUTTON, n, index_of("ROOT")); };
  stack({"ROOT"});
  run_menu_action(button(0)->actions.get<const uint8_t>(), button(0)->actionBytes);
  // A went back to ROOT without returning; ROOT's second call links to the first.
  stack({"ROOT", "ROOT"});
  run_menu_action(button(1)->actions.get<const uint8_t>(), button(1)->actionBytes);
  EXPECT_EQ(stack_names(), "ROOT/ROOT/B");
  click("B");
  // Waiting lists resume newest first. B's RETURN runs the rest of button b, which sets bit 2, and
  // leaves button a's list waiting.
  EXPECT_EQ(runFlags.load(), 2u) << "the second call resumed first";
  EXPECT_EQ(stack_names(), "ROOT/ROOT");
  // A is entered by hand to get a second RETURN above ROOT. It resumes the older list, whose bit 1
  // makes 2 into 3 and empties the chain.
  ASSERT_EQ(enter_menu(index_of("A"), nullptr), 1);
  click("A");
  EXPECT_EQ(runFlags.load(), 3u) << "then the first, through the link";
  EXPECT_EQ(menus[index_of("ROOT")].pendingGosub.value(), 0u);
}

TEST_F(ActionExecutorTest, ReturnGoesOnAtTheBottomAndStopsWithNothingWaiting) {
  // M is the only menu here, so RETURN has nothing to go back to and the list carries on to its
  // mark. With ROOT below, in the loop, the same RETURN leaves the menu and ends the list.
  run_list({"RETURN", "SETBITS:1,RunFlags"});
  EXPECT_EQ(runFlags.load(), 1u) << "at the bottom RETURN does nothing";

  for (const int32_t before : {IE_NONE, IE_KEY}) {
    ASSERT_TRUE(load_menus({{"ROOT", {"NOOP"}}, {"A", {"RETURN", "SETBITS:1,RunFlags"}}}));
    runFlags.store(0);
    inputEvent.store(before);
    stack({"ROOT", "A"});
    click("A");
    EXPECT_EQ(stack_names(), "ROOT");
    EXPECT_EQ(runFlags.load(), 0u) << "nothing to resume: the list stops";
    // RETURN puts in IE_MOUSE only where no event is pending. A key that is already waiting must
    // not be overwritten.
    EXPECT_EQ(inputEvent.load(), before == IE_NONE ? IE_MOUSE : IE_KEY) << "a pending event stays";
  }
}

TEST_F(ActionExecutorTest, TheCampaignMenuNameEntersTheCampaignsScreenMenu) {
  for (const char* action : {"GOTOMENU:ASK_KAMPAGNE", "GOSUBMENU:ask_kampagne_weiter"}) {
    ASSERT_TRUE(load_menus({{"ROOT", {"NOOP"}}, {"M", {action}}, {"KARTE", {"NOOP"}}}));
    // Menu names that begin with ASK_KAMPAGNE stand for the menu named in the campaign. "Karte"
    // finds the loaded KARTE, so case does not matter in this lookup.
    std::snprintf(campaign.screenMenu, sizeof campaign.screenMenu, "%s", "Karte");
    stack({"ROOT", "M"});
    click("M");
    // GOTOMENU puts KARTE in M's place, while GOSUBMENU keeps M below it.
    EXPECT_EQ(stack_names(), std::string(action).starts_with("GOTO") ? "ROOT/KARTE" : "ROOT/M/KARTE") << action;
  }
}

TEST_F(ActionExecutorTest, BreakAndGotoMenuReplaceTheTopOfTheStack) {
  ASSERT_TRUE(load_menus({{"ROOT", {"NOOP"}}, {"A", {"BREAK", "SETBITS:1,RunFlags"}}, {"B", {"GOTOMENU:A"}}}));
  stack({"ROOT", "B"});
  click("B");
  EXPECT_EQ(stack_names(), "ROOT/A");
  click("A");
  EXPECT_EQ(stack_names(), "ROOT");
  // Unlike RETURN, BREAK takes the menu off the stack without ending the running list.
  EXPECT_EQ(runFlags.load(), 1u) << "BREAK goes on";
}

TEST_F(ActionExecutorTest, MenusWhoseEntryListsEnterEachOtherEndInsteadOfRunningTheStackOut) {
  // Each menu gets an OnInit function that enters the other one, so entering A starts a chain of
  // nested lists. The mark stands behind GOTOMENU and is reached only when the nested entry comes
  // back.
  const auto menu = [](const std::string& name, const std::string& next) {
    return std::vector<std::string>{"DEF_MENU:" + name, "DEF_FUNK:f",       "MODE:OnInit",
                                    "DEF_ACTION:",      "GOTOMENU:" + next, "SETBITS:1,RunFlags",
                                    "ACTION_END",       "FUNK_END",         "MENU_END"};
  };
  std::vector<std::string> lines = menu("A", "B");
  for (const std::string& l : menu("B", "A")) lines.push_back(l);
  ASSERT_TRUE(load(lines));
  ASSERT_EQ(enter_menu(-1, "A"), 1);
  EXPECT_EQ(runFlags.load(), 1u) << "the lists unwind and finish";
  EXPECT_EQ(menuStackTop, 0) << "each GOTOMENU replaced the top";
}

TEST_F(ActionExecutorTest, SmallActionsChangeTheirWordsAndUnknownOpcodesStop) {
  menuMeshRotation = 1;
  // UNSETBITS finds nothing to clear, then 9 and 16 are set: 9 + 16 = 25. The last mark also
  // proves that BACK and the DIALOG without callback let the list go on.
  run_list({"MESH_ROT", "MESH_ROT", "MESH_ROT", "SETVAL:7,VOL_MUS", "UNSETBITS:2,RunFlags", "SETBITS:9,RunFlags",
            "BACK", "DIALOG:Unbekannt", "SETBITS:16,RunFlags"});
  EXPECT_EQ(menuMeshRotation, 1) << "three turns come back";
  EXPECT_EQ(runFlags.load(), 25u);
  // Bit 1 is set beside the modal flag to show that BACK clears that flag alone.
  uiFlags.store(UF_MODAL_DIALOG | 1);
  click("M");
  EXPECT_EQ(uiFlags.load(), 1u) << "BACK ends a modal loop; a DIALOG without callback does nothing";

  // Opcode 23 and any value the compiler never writes end the run before the next record.
  for (const int32_t opcode : {23, 99, -1}) {
    runFlags.store(0);
    // Built by hand because the compiler doesn't write these opcodes. If the executor skipped an
    // unknown opcode as a four-byte record, it would land on SETBITS and set the mark.
    const int32_t records[] = {opcode, ACT_SETBITS, 1, menu_variable_ref("RunFlags")};
    run_menu_action(reinterpret_cast<const uint8_t*>(records), sizeof records);
    EXPECT_EQ(runFlags.load(), 0u) << opcode;
  }
}

TEST_F(ActionExecutorTest, ADialogRecordRunsItsCallbackAsAModalDialog) {
  ASSERT_TRUE(load_menus({{"M", {"DIALOG:test1", "SETBITS:1,RunFlags"}}}));
  // References count from 1, so the row is one less. An unknown name would give -1, which the next
  // line catches before it is used as an index.
  const int row = menu_callback_ref("test1") - 1;
  ASSERT_GE(row, 0);
  static int opened;
  opened = 0;
  menuCallbacks[row].function = [](int32_t type, MenuElement*, intptr_t, int32_t) {
    if (type == DIALOG_OPEN) ++opened;
    // The callback has to clear the modal flag itself, otherwise the dialog's loop would not end
    // and the test would hang.
    plat::flags_clear(uiFlags, UF_MODAL_DIALOG);
  };
  stack({"M"});
  click("M");
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(runFlags.load(), 1u);
}

TEST_F(ActionExecutorTest, StartLevelStopsOrKeepsTheStackAsTheBattleAndThePlayModeSay) {
  struct Case {
    bool network;
    int32_t mode;
    int result;
    bool goesOn;
    int32_t depthAfter;  // the stack top after the list
  };
  // A started battle comes back to the stack it left; one that did not start keeps what it did and
  // ends the list (no evaluation of a battle never fought).
  for (const Case& c : {Case{false, PLAY_SINGLE, 1, true, 1}, Case{false, PLAY_SINGLE, 0, false, 0},
                        Case{false, PLAY_TUTORIAL, 1, false, 0}, Case{true, PLAY_MULTI, 0, false, 0},
                        Case{true, PLAY_MULTI, 1, true, 1}}) {
    ASSERT_TRUE(load_menus({{"ROOT", {"NOOP"}}, {"M", {"STARTLEVEL", "SETBITS:1,RunFlags"}}}));
    runFlags.store(0);
    playMode = c.mode;
    seen.battleResult = c.result;
    // The plus turns each lambda into a function pointer. Two different lambda types have no
    // common type for the conditional operator.
    menuHooks.multiplayerOn = c.network ? +[] { return 1; } : +[] { return 0; };
    menuHooks.sessionLevelName = [] { return "netz.gh2"; };
    menuHooks.startBattle = [](char* path) {
      --menuStackTop;  // the battle start leaves the calling menu
      return fake_battle(path);
    };
    std::snprintf(saveDir, sizeof saveDir, "%s", "c:\\daten");
    std::snprintf(selectedLevelPath, sizeof selectedLevelPath, "%s", "c:\\daten\\eins.gh2");
    stack({"ROOT", "M"});
    click("M");
    EXPECT_EQ(runFlags.load(), c.goesOn ? 1u : 0u) << c.network << c.mode << c.result;
    EXPECT_EQ(menuStackTop, c.depthAfter) << c.network << c.mode << c.result;
    // In a network game the level comes from the session name joined to saveDir, and
    // selectedLevelPath is passed over though it is filled.
    EXPECT_EQ(seen.battlePath, c.network ? "c:\\daten\\netz.gh2" : "c:\\daten\\eins.gh2");
  }
}

TEST_F(ActionExecutorTest, PlayModesSetTheSettingsAndClearTheSessionExceptForMultiplayer) {
  struct Case {
    const char* action;
    int32_t mode;
    int clears;
  };
  for (const Case& c : {Case{"SET_EINZELPLAYER", PLAY_SINGLE, 1}, Case{"SET_TUTORIAL", PLAY_TUTORIAL, 1},
                        Case{"SET_MULTI", PLAY_MULTI, 0}}) {
    seen.sessionClears = 0;
    settingsFlags.store(0x105);
    run_list({c.action});
    EXPECT_EQ(playMode, c.mode) << c.action;
    EXPECT_EQ(seen.sessionClears, c.clears) << c.action;
    // 0x105 is 0x100 + 0x5 and 0x85 is 0x80 + 0x5. The action clears 0x100, sets 0x80 and leaves
    // the low bits alone.
    EXPECT_EQ(settingsFlags.load(), 0x85u) << c.action;
    // Starts at zero so that a value missing from the registry fails the check. The settings must
    // be stored, not just changed in memory.
    uint32_t stored = 0;
    read_registry_dword("EINST", &stored);
    EXPECT_EQ(stored, 0x85u) << c.action;
  }
}

TEST_F(ActionExecutorTest, LoadGameStartsTheChosenSaveAndStopsWhenCancelled) {
  // Static because the chooser lambda captures nothing and has to see the value of the current
  // pass.
  static const char* answer;
  dataHooks.runFileChooser = [](FileChooserRequest* r) {
    EXPECT_STREQ(r->filter, "*.ghs");
    EXPECT_STREQ(r->title, "Laden");
    std::snprintf(r->path, sizeof r->path, "%s", answer);
    return answer[0] ? 1 : 0;
  };
  playMode = PLAY_SINGLE;
  const std::string tooLong = "c:\\" + std::string(100, 's') + ".ghs";  // beyond selectedLevelPath
  // Three ways to get no battle: the chooser reports a cancel (empty), it returns 1 with the path
  // "0", or the path has 107 characters and doesn't fit. Each one also ends the list.
  for (const char* chosen : {"", "0", tooLong.c_str(), "c:\\saves\\eins.ghs"}) {
    answer = chosen;
    runFlags.store(0);
    seen.battles = 0;
    run_list({"LOAD_GAME", "SETBITS:1,RunFlags"});
    // Compares addresses, not texts. That works because the loop takes its pointer from the same
    // unchanged string.
    const bool starts = std::strlen(chosen) > 1 && chosen != tooLong.c_str();
    EXPECT_EQ(seen.battles, starts ? 1 : 0) << chosen;
    EXPECT_EQ(runFlags.load(), starts ? 1u : 0u) << chosen;
    if (starts) {
      EXPECT_EQ(seen.battlePath, chosen);
    }
  }
}

TEST_F(ActionExecutorTest, ACampaignSaveThatIsRefusedLeavesNoCampaignAndTheMenusAsTheyWere) {
  home.write("drive_c/saves/kaputt.gka", "not a save game");
  dataHooks.runFileChooser = [](FileChooserRequest* r) {
    EXPECT_STREQ(r->filter, "*.gka");
    std::snprintf(r->path, sizeof r->path, "%s", "c:\\saves\\kaputt.gka");
    return 1;
  };
  campaignScriptReader = [](const char*) { return true; };
  ASSERT_TRUE(load_menus({{"ROOT", {"NOOP"}}, {"M", {"KAMPA_LOAD", "SETBITS:1,RunFlags"}}, {"KARTE", {"NOOP"}}}));
  // KARTE exists and could be entered, so a load that wrongly went on to the campaign's menu would
  // show up in stack_names().
  std::snprintf(campaign.screenMenu, sizeof campaign.screenMenu, "%s", "KARTE");
  stack({"ROOT", "M"});
  click("M");
  EXPECT_FALSE(campaign.IsActive());
  EXPECT_EQ(stack_names(), "ROOT/M");
  EXPECT_EQ(runFlags.load(), 1u) << "KAMPA_LOAD goes on in every case";
  EXPECT_EQ(seen.sessionClears, 1);
}

TEST_F(ActionExecutorTest, CallbackRunsTheFirstNamedActionItsNameBeginsWithElseTheTableRows) {
  struct Case {
    const char* action;
    const char* named;  // "" none
    int rowClicks;
  };
  static int clicks;
  const int row = menu_callback_ref("test1") - 1;
  ASSERT_GE(row, 0);
  menuCallbacks[row].function = [](int32_t type, MenuElement* e, intptr_t a, int32_t b) {
    EXPECT_EQ(type, CALLBACK_CLICK);
    EXPECT_EQ(e, nullptr);
    EXPECT_EQ(a + b, 0);
    ++clicks;
  };
  // The reply is already there, so named actions that wait for one finish at once and the test
  // needs no second thread.
  reply = 1;
  // Named actions match by the beginning of the name, hence disconnect_now runs Disconnect. Table
  // rows need the whole name: TEST1 clicks the row in any case, while test does nothing. Unknown
  // names are passed over and the list goes on.
  for (const Case& c : {Case{"CALLBACK:OnSendMailTo", "OnSendMailTo", 0}, Case{"CALLBACK:OnSendMail", "OnSendMail", 0},
                        Case{"CALLBACK:disconnect_now", "Disconnect", 0}, Case{"CALLBACK:TEST1", "", 1},
                        Case{"CALLBACK:test", "", 0}, Case{"CALLBACK:Unbekannt", "", 0}}) {
    clicks = 0;
    seen.namedAction.clear();
    runFlags.store(0);
    run_list({c.action, "SETBITS:1,RunFlags"});
    EXPECT_EQ(seen.namedAction, c.named) << c.action;
    EXPECT_EQ(clicks, c.rowClicks) << c.action;
    EXPECT_EQ(runFlags.load(), 1u) << c.action;
  }
}

TEST_F(ActionExecutorTest, NamedActionsStopOnAFalseResultOrAZeroReplyFromTheReceiveThread) {
  struct Case {
    const char* action;
    bool result;
    int32_t answer;  // the receive thread's answer after the wait began
    bool goesOn;
  };
  // A false result stops the list even when the reply would be 1. After a true result,
  // LoginToAuthServer and Eigen_V_Join depend on the reply, while OnProfil2erTurnier goes on
  // although the reply is 0.
  for (const Case& c :
       {Case{"CALLBACK:OnSpieleNeu", false, 1, false}, Case{"CALLBACK:OnSpieleNeu", true, 1, true},
        Case{"CALLBACK:LoginToAuthServer", true, 0, false}, Case{"CALLBACK:LoginToAuthServer", true, 1, true},
        Case{"CALLBACK:OnProfil2erTurnier", true, 0, true}, Case{"CALLBACK:Eigen_V_Join", false, 1, false},
        Case{"CALLBACK:Eigen_V_Join", true, 0, false}, Case{"CALLBACK:Eigen_V_Join", true, 1, true}}) {
    seen.namedResult = c.result;
    // Must be set before the thread starts, or it could overwrite the thread's answer and leave
    // the executor waiting.
    reply = -1;
    runFlags.store(0);
    std::thread receiver([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      reply = c.answer;
    });
    run_list({c.action, "SETBITS:1,RunFlags"});
    // Joined within each pass, so that a late write can't replace the -1 of the next case. The
    // thread also refers to this pass's case.
    receiver.join();
    EXPECT_EQ(runFlags.load(), c.goesOn ? 1u : 0u) << c.action << " " << c.result << " " << c.answer;
  }
}

TEST_F(ActionExecutorTest, EscapeDuringAWaitShowsTheActionsStatusAndStops) {
  // The reply stays at -1 for the whole test, so the held Escape key is what ends the wait.
  reply = -1;
  plat::input_key(plat::VK_ESCAPE, true);
  run_list({"CALLBACK:CreateNewUser", "SETBITS:1,RunFlags"});
  // The key state outlives the list and has to be released for later tests.
  plat::input_key(plat::VK_ESCAPE, false);
  EXPECT_EQ(seen.status, 1);
  EXPECT_EQ(runFlags.load(), 0u);
}

TEST_F(ActionExecutorTest, TroopManagementRunsOnItsOwnInputPollUntilTheScreenChangesTheMode) {
  menuHooks.openTroopManagement = [] { return true; };
  menuHooks.troopManagementEvent = [](int32_t event) {
    if (seen.troopEventCount < 4) seen.troopEvents[seen.troopEventCount++] = event;
    // The user thread waits on this counter, because seen is not atomic and belongs to the thread
    // that runs the list.
    troopEventsHandled.fetch_add(1);
    if (event == IE_KEY) gameMode.store(GM_BATTLE);  // the screen ends itself
  };
  menuHooks.closeTroopManagement = [] { seen.troopClosed = true; };
  gameMode.store(GM_MENUS);
  // The counter is not part of seen, so SetUp does not reset it.
  troopEventsHandled.store(0);
  // The steps need this order: wait until the executor has switched to GM_SIDE_SCREENS, move the
  // mouse, wait until that event was handled, then post the key. Posting is repeated until it is
  // accepted. Without the middle wait the key could end the screen before the mouse event arrived.
  std::thread user([] {
    while (gameMode.load() != GM_SIDE_SCREENS) std::this_thread::yield();
    plat::input_mouse_to(40, 30);
    while (troopEventsHandled.load() == 0) std::this_thread::yield();
    while (!post_input_event(IE_KEY)) std::this_thread::yield();
  });
  run_list({"TRUVER", "SETBITS:1,RunFlags"});
  user.join();
  EXPECT_EQ(seen.troopEventCount, 2);
  EXPECT_EQ(seen.troopEvents[0], IE_MOUSE);
  EXPECT_EQ(seen.troopEvents[1], IE_KEY);
  EXPECT_EQ(mouseX.load(), 40);
  EXPECT_TRUE(seen.troopClosed);
  // The screen ended itself by setting GM_BATTLE, yet the executor puts back GM_MENUS, the mode
  // from before TRUVER.
  EXPECT_EQ(gameMode.load(), GM_MENUS) << "the mode the executor found";
  EXPECT_EQ(runFlags.load(), 1u);
  gameMode.store(GM_NONE);
}

TEST_F(ActionExecutorTest, TroopManagementEndsWhenTheGameStopsTheTimerSlot) {
  menuHooks.openTroopManagement = [] { return true; };
  // This screen does not react to events and so never ends itself; the stop bit has to break the
  // loop.
  menuHooks.troopManagementEvent = [](int32_t) {};
  menuHooks.closeTroopManagement = [] { seen.troopClosed = true; };
  gameMode.store(GM_MENUS);
  std::thread shutdown([] {
    while (gameMode.load() != GM_SIDE_SCREENS) std::this_thread::yield();
    // Set only after the mode shows that the loop's screen is up, so that the stop arrives during
    // troop management and not before it.
    plat::flags_set(threadStop, 1u << SLOT_TIMER);
  });
  run_list({"TRUVER"});
  shutdown.join();
  EXPECT_TRUE(seen.troopClosed);
  // A stop bit left standing would end the loops of later tests at once.
  threadStop.store(0);
  gameMode.store(GM_NONE);
}

class CallProgramTest : public ActionExecutorTest {
 protected:
  FakeClockScope clock;
  std::filesystem::path folder = home.path() / "programm";

  void SetUp() override {
    ActionExecutorTest::SetUp();
    std::filesystem::create_directories(folder / "werkzeug");
    set_call_program_folder(folder.string());
    archive({});
    // The current folder is deliberately not the program folder, so a relative path that works
    // must have been resolved against the program folder.
    plat::set_current_dir("c:\\");
  }
  // A stand-in program that leaves a file beside itself.
  void stand_in(const std::string& relative) {
    const std::filesystem::path p = folder / relative;
    // The script finds its own folder through $0, so the mark lands beside it whatever the current
    // folder is. The temporary stream closes at the end of the statement, before the file is made
    // executable.
    std::ofstream(p) << "#!/bin/sh\ntouch \"$(dirname \"$0\")/ran\"\n";
    chmod(p.c_str(), 0755);
  }
};

TEST_F(CallProgramTest, AProgramBesideTheGameRunsAndTheMenusComeBack) {
  stand_in("werkzeug/helfer");
  gameMode.store(GM_MENUS);
  // The compiler turns the unquoted path into capitals and the file on disk is helfer without an
  // extension. CALL therefore has to find it regardless of case and without the ".exe".
  run_list({"CALL:werkzeug\\helfer.exe", "SETBITS:1,RunFlags"});
  EXPECT_TRUE(std::filesystem::exists(folder / "werkzeug" / "ran"));
  EXPECT_NE(menuLib, nullptr) << "the menu archive is open again";
  EXPECT_EQ(gameMode.load(), GM_MENUS);
  EXPECT_EQ(runFlags.load(), 1u);
  gameMode.store(GM_NONE);
}

TEST_F(CallProgramTest, APathOutsideTheProgramFolderStartsNothing) {
  stand_in("werkzeug/helfer");
  // A real file at this place makes sure that c:\helfer is refused for where it lies and not
  // because it is missing.
  home.write("drive_c/helfer", "#!/bin/sh\n");
  const std::string absolute = (folder / "werkzeug" / "helfer").string();
  // The refused forms are a way up out of the folder, a drive path, a full host path, a missing
  // file, a path with ".." that ends inside the folder again, and a quoted path followed by an
  // argument.
  for (const std::string& path :
       {std::string("..\\programm\\werkzeug\\helfer"), std::string("c:\\helfer"), absolute, std::string("fehlt.exe"),
        std::string("werkzeug\\..\\werkzeug\\helfer"), std::string("\"werkzeug\\helfer\" -x")}) {
    gameMode.store(GM_MENUS);
    run_list({"CALL:" + path, "SETBITS:1,RunFlags"});
    EXPECT_FALSE(std::filesystem::exists(folder / "werkzeug" / "ran")) << path;
    EXPECT_EQ(gameMode.load(), GM_MENUS) << path << ": the display was not given up";
    // A refused CALL does not end the list; the next action still runs.
    EXPECT_EQ(runFlags.load(), 1u) << path;
  }
  EXPECT_FALSE(plat::dialog_debug_output().empty()) << "each refusal is reported";
  gameMode.store(GM_NONE);
}

}  // namespace
}  // namespace gh2test
