// The battle window's keys, chat line, closing and end message: synthetic messages on troops built
// in the landed tables, judged by the words the window leaves, the settings it stores and what the
// fake network hooks were asked.
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "base/globals.h"
#include "base/registry.h"
#include "base/shared_flags.h"
#include "battle/control/gh2_schiri.h"
#include "battle/troops/group_slot.h"
#include "battle/troops/hooks.h"
#include "battle/troops/map_objects.h"
#include "battle/troops/map_tables.h"
#include "battle/troops/troop_tables.h"
#include "core/battle_loop.h"
#include "core/hooks.h"
#include "display/frame_present.h"
#include "platform/window/input.h"
#include "platform/window/window_types.h"
#include "support/testsupport.h"
#include "ui/battle/bar_fixture.h"
#include "ui/battle/battle_window.h"
#include "ui/battle/hooks.h"
#include "ui/battle/interface_words.h"
#include "ui/battle/window_keys.h"
#include "view/frame_state.h"
#include "view/level_inputs.h"
#include "view/view_inputs.h"

namespace {

// Sends key, character, close and end messages straight to the battle window procedure and checks
// the state they leave behind. Fake hooks stand in for the network side and count what was asked
// of them, while a fake clock lets long waits finish at once. Most results are shared words such
// as the control flags, the input event and the selected troop, so the fixture resets them before
// a test. The same key often has several meanings, decided by the modifiers, the network game, the
// chat page and a pending event.
constexpr uint32_t kUnset = 0xdeadbeef;

// What the fake network side saw.
bool networkGame = false;
bool pauseAllowed = false;
int networkPauses = 0;
int sessionsEnded = 0;
std::vector<std::string> sentLines;

// Tests switch between single-player and network play through the flags the hook lambdas read,
// without replacing the hooks.
class BattleKeysTest : public CommandBarTest {
 protected:
  void SetUp() override {
    CommandBarTest::SetUp();
    networkGame = pauseAllowed = false;
    networkPauses = sessionsEnded = 0;
    sentLines.clear();
    // The lambdas capture nothing, so the state they use has to live at namespace scope.
    troopsHooks.multiplayerOn = [] { return networkGame ? 1 : 0; };
    battleUiHooks.networkPauseAllowed = [] { return pauseAllowed; };
    battleUiHooks.togglePauseNetworked = [] { ++networkPauses; };
    battleUiHooks.sendChatLine = [](const char* text) { sentLines.emplace_back(text); };
    coreHooks.endGamecomSession = [] { ++sessionsEnded; };
    shiftDown = ctrlDown = altDown = 0;
    controlFlags = 0;
    threadStop = 0;
    inputEvent = 0;
    settingsFlags2 = 0;
    selectedTroop = -1;
  }
  void TearDown() override {
    reset_core_hooks();
    // The test with a loop that does not answer leaves its slot marked as running, which would
    // make a later close wait as well.
    threadRunning[SLOT_COM] = 0;
    threadStop = 0;
    controlFlags = 0;
    inputEvent = 0;
    CommandBarTest::TearDown();
  }

  // Calls the window procedure directly, so the whole effect of a key, waits included, is finished
  // on return.
  static plat::LRESULT key(unsigned vk) { return battle_wnd_proc(nullptr, plat::WM_KEYDOWN, vk, 0); }
  static void key_up(unsigned vk) { battle_wnd_proc(nullptr, plat::WM_KEYUP, vk, 0); }
  static void type(unsigned code) { battle_wnd_proc(nullptr, plat::WM_CHAR, code, 0); }
  // Sets the modifier words without sending key messages; all three are needed to unlock the
  // developer keys.
  static void developer_keys() { shiftDown = ctrlDown = altDown = 1; }

  // Getting kUnset back means the key stored nothing since the test planted that value.
  static uint32_t stored_speed() {
    uint32_t value = kUnset;
    read_registry_dword("EINST_S", &value);
    return value;
  }

  // As members these are in place before SetUp runs and are released after TearDown.
  gh2test::TempHome home;
  // Waits in the window code advance this clock and not real time.
  gh2test::FakeClockScope clock;
  gh2test::DialogRecorder dialogs;
};

TEST_F(BattleKeysTest, GameSpeedMovesBetweenHalfAndTripleAndStoresOnlyAChange) {
  struct Case {
    int8_t from;
    unsigned vk;
    int8_t to;
  };
  // The speed is the low byte, ordered 3, 0, 1, 2 from slow to fast. Plus turns 3 into 0 and stops
  // at 2, minus turns 0 into 3 and stops there, and the unknown value 4 is left alone.
  const Case cases[] = {
      {0, plat::VK_ADD, 1},      {1, plat::VK_ADD, 2},      {3, plat::VK_ADD, 0},
      {2, plat::VK_ADD, 2},      {0, plat::VK_SUBTRACT, 3}, {2, plat::VK_SUBTRACT, 1},
      {3, plat::VK_SUBTRACT, 3}, {4, plat::VK_ADD, 4},      {4, plat::VK_SUBTRACT, 4},
  };
  for (const Case& c : cases) {
    write_registry_dword("EINST_S", kUnset);
    // The upper bits have to survive: 0x1203 becomes 0x1200 on plus.
    settingsFlags2 = 0x1200u | static_cast<uint8_t>(c.from);
    key(c.vk);
    const uint32_t expected = 0x1200u | static_cast<uint8_t>(c.to);
    EXPECT_EQ(settingsFlags2.load(), expected) << int{c.from} << " key " << c.vk;
    EXPECT_EQ(stored_speed(), c.from == c.to ? kUnset : expected) << int{c.from} << " key " << c.vk;
  }
}

TEST_F(BattleKeysTest, SinglePlayerPauseWaitsForEachAcknowledgementAtMostThreeAndAHalfSeconds) {
  const int64_t start = plat::QueryPerformanceCounter();
  key(plat::VK_SPACE);
  const int64_t waited = plat::QueryPerformanceCounter() - start;
  EXPECT_EQ(controlFlags.load(), CF_PAUSE_REQUEST | CF_PLAYER_PAUSE);
  // Nobody acknowledges here, so both waits of 3.5 seconds run out and add up to 7.
  EXPECT_GE(waited, 7 * plat::QueryPerformanceFrequency());
  EXPECT_LT(waited, 7 * plat::QueryPerformanceFrequency() + plat::QueryPerformanceFrequency() / 10);

  // Ctrl+P acts on the same pause as the space bar, so this press clears both flags.
  ctrlDown = 1;
  key('P');
  EXPECT_EQ(controlFlags.load(), 0u) << "pressed again it resumes";
}

TEST_F(BattleKeysTest, AcknowledgedPauseDoesNotWait) {
  // Both acknowledgements are already present, so neither wait has to run.
  controlFlags = CF_CONTROL_PAUSED | CF_CONTROL_PAUSED2;
  const int64_t start = plat::QueryPerformanceCounter();
  key(plat::VK_SPACE);
  EXPECT_LT(plat::QueryPerformanceCounter() - start, plat::QueryPerformanceFrequency() / 10);
}

TEST_F(BattleKeysTest, NetworkPauseOnlyWhenTheGameAllowsIt) {
  networkGame = true;
  key(plat::VK_SPACE);
  EXPECT_EQ(networkPauses, 0);
  EXPECT_EQ(controlFlags.load(), 0u);
  pauseAllowed = true;
  key(plat::VK_SPACE);
  EXPECT_EQ(networkPauses, 1);
  EXPECT_EQ(controlFlags.load(), 0u) << "the session pauses, not the key";
}

TEST_F(BattleKeysTest, SystemCommandKeysPostOnlyIntoAFreeInputWord) {
  add({.slot = 4, .col = 1, .row = 1, .figures = 3, .shots = 5, .range = 8});
  // Ctrl stays down for the whole test, so S, L and O are tried as system commands throughout.
  ctrlDown = 1;
  inputEvent = SC_OPTIONS;  // still pending
  key('S');
  EXPECT_EQ(inputEvent.load(), SC_OPTIONS);
  // With the input word taken, S falls through to its plain meaning; troop 4 has shots and range,
  // so it is the one picked.
  EXPECT_EQ(selectedTroop.load(), 4) << "picks the next ranged troop instead";
  key('L');
  key('O');
  EXPECT_EQ(inputEvent.load(), SC_OPTIONS);

  struct Case {
    unsigned vk;
    bool network;
    int32_t event;
  };
  // Loading is still posted in a network game, while options are refused there and leave the word
  // at 0.
  for (const Case& c :
       {Case{'S', false, SC_SAVE}, Case{'L', true, SC_LOAD}, Case{'O', false, SC_OPTIONS}, Case{'O', true, 0}}) {
    inputEvent = 0;
    networkGame = c.network;
    key(c.vk);
    EXPECT_EQ(inputEvent.load(), c.event) << static_cast<char>(c.vk);
  }
}

TEST_F(BattleKeysTest, WhileTheChatPageIsOpenLettersTypeAndEnterSends) {
  add({.slot = 2, .col = 1, .row = 1, .hero = true});
  networkGame = true;
  commandBar.chatEntry = 1;
  // These arrive as key-down messages, the route on which letters pick troops; the text itself
  // arrives as character messages.
  for (unsigned c : {'Q', 'W'}) key(c);
  EXPECT_EQ(selectedTroop.load(), -1) << "no letter picks a troop";

  // The case follows the Shift word and not the character received, so a capital H typed without
  // Shift becomes h.
  for (unsigned c : {'H', 'i', ' '}) type(c);
  shiftDown = 1;
  // With Shift, 0x61 becomes A, 0xe4 becomes 0xc4 and 0xff becomes 0x9f. The last pair is not 0x20
  // apart, so subtracting a fixed offset would get it wrong.
  for (unsigned c : {0x61u, 0xe4u, 0xffu}) type(c);
  shiftDown = 0;
  // Without Shift the capital 0xc4 is lowered to 0xe4.
  type(0xc4);
  type(0x1f);  // control characters are not typed
  EXPECT_STREQ(chatLine, "hi A\xc4\x9f\xe4");
  // Backspace edits the chat line here and removes one byte; with the page closed it stops troops.
  key(plat::VK_BACK);
  EXPECT_STREQ(chatLine, "hi A\xc4\x9f");

  key(plat::VK_RETURN);
  ASSERT_EQ(sentLines.size(), 1u);
  EXPECT_EQ(sentLines[0], "hi A\xc4\x9f");
  EXPECT_STREQ(chatLine, "hi A\xc4\x9f") << "sending keeps the line";
}

TEST_F(BattleKeysTest, AFullChatLineIgnoresFurtherCharacters) {
  networkGame = true;
  commandBar.chatEntry = 1;
  for (int i = 0; i < 85; ++i) type('x');
  // Of 85 characters 80 are kept, so the buffer needs 81 bytes with its terminator.
  EXPECT_EQ(std::strlen(chatLine), 80u);
}

TEST_F(BattleKeysTest, ChatIsTypedOnlyInANetworkGameWithThePageOpenAndNoTroopActive) {
  struct Case {
    bool network;
    uint8_t page;
    int active;
  };
  add({.slot = 2, .col = 1, .row = 1});
  // Each case breaks one of the three conditions and meets the other two.
  for (const Case& c : {Case{false, 1, -1}, Case{true, 0, -1}, Case{true, 1, 2}}) {
    chatLine[0] = 0;
    networkGame = c.network;
    commandBar.chatEntry = c.page;
    activeTroop = c.active;
    type('a');
    EXPECT_STREQ(chatLine, "") << c.network << int{c.page} << c.active;
  }
}

TEST_F(BattleKeysTest, EscapeOpensTheGameMenuOrResetsTheBar) {
  add({.slot = 2, .col = 1, .row = 1});
  key(plat::VK_ESCAPE);
  EXPECT_GT(commandBar.buttonCount.load(), 0) << "the game menu";

  networkGame = true;
  // The menu from the first press is still open, so the second press has to close it along with
  // the selection and the held Ctrl.
  commandBar.chatEntry = 1;
  select({2});
  selectedTroop = 2;
  ctrlDown = 1;
  key(plat::VK_ESCAPE);
  EXPECT_EQ(commandBar.buttonCount.load(), 0);
  EXPECT_EQ(commandBar.selCount.load(), 0);
  EXPECT_EQ(ctrlDown.load(), 0);
}

TEST_F(BattleKeysTest, FormationKeysStepToTheNextAllowedBit) {
  struct Case {
    uint8_t allowed, current;
    unsigned vk;
    uint8_t next;
  };
  const int t = add({.slot = 3, .col = 2, .row = 2, .figures = 6});
  // The semicolon key steps to the next higher allowed bit and the plus key to the next lower one,
  // both wrapping around. With 0x81 allowed, 0x80 goes up to 0x01 and 0x01 goes down to 0x80. From
  // 0 the first finds the lowest bit and the second the highest.
  for (const Case& c : {Case{0x04, 0x04, plat::VK_OEM_1, 0x04}, Case{0x0a, 0x02, plat::VK_OEM_1, 0x08},
                        Case{0x81, 0x80, plat::VK_OEM_1, 0x01}, Case{0x81, 0x01, plat::VK_OEM_PLUS, 0x80},
                        Case{0x12, 0x00, plat::VK_OEM_PLUS, 0x10}, Case{0x12, 0x00, plat::VK_OEM_1, 0x02}}) {
    troops[t]->allowedFormations = c.allowed;
    troops[t]->formation = c.current;
    // Cleared so that a matching target can only come from this key press.
    troops[t]->targetFormation = 0;
    selectedTroop = t;
    activeTroop = t;  // moving: the formation is taken up on the way
    key(c.vk);
    EXPECT_EQ(troops[t]->formation, c.next) << int{c.allowed} << " from " << int{c.current};
    EXPECT_EQ(troops[t]->targetFormation, c.next);
  }
}

TEST_F(BattleKeysTest, ControlF1TogglesTheLockModeInsteadOfTheFirstBattleGroup) {
  add({.slot = 2, .col = 1, .row = 1, .hero = true});
  add({.slot = 3, .col = 2, .row = 1});
  group(2, 3);
  ctrlDown = 1;
  key(plat::VK_F1);
  EXPECT_EQ(controlFlags.load(), CF_LOCK_OPTION);
  EXPECT_EQ(selectedTroop.load(), -1);
  key(plat::VK_F1);
  EXPECT_EQ(controlFlags.load(), 0u);
  ctrlDown = 0;
  // Without Ctrl the key picks battle group 0, whose leader is troop 2.
  key(plat::VK_F1);
  EXPECT_EQ(selectedTroop.load(), 2);
}

TEST_F(BattleKeysTest, FunctionKeysNineToTwelveSetTheGroupFormationAndShiftTheSecondFour) {
  add({.slot = 2, .col = 1, .row = 1, .hero = true});
  add({.slot = 3, .col = 2, .row = 1});
  group(2, 3);
  battleGroupSlots[6][4] = 1;  // of the shifted layouts only 6 has places
  struct Case {
    unsigned vk;
    bool shift;
    uint8_t formation;
  };
  // The selected troop is a follower; the formation is set on its leader, troop 2.
  selectedTroop = 3;
  // F9 to F12 give layouts 0 to 3 and Shift adds 4: Shift+F11 is 2 + 4 = 6. Shift+F10 would be 5,
  // which has no places, so the 6 from the case before stays.
  for (const Case& c :
       {Case{plat::VK_F1 + 9, false, 1}, Case{plat::VK_F12, false, 3}, Case{plat::VK_F1 + 10, true, 6},
        Case{plat::VK_F1 + 9, true, 6} /* layout 5 is empty: refused */, Case{plat::VK_F1 + 8, false, 0}}) {
    shiftDown = c.shift ? 1 : 0;
    key(c.vk);
    EXPECT_EQ(troops[2]->groupFormation, c.formation) << c.vk << (c.shift ? " with Shift" : "");
  }
  // The layout table is shared between tests, so the place added above is taken out again.
  reset_battle_group_slots();
}

TEST_F(BattleKeysTest, ModifiersPressedAsKeysUnlockTheDeveloperKeysUntilOneIsReleased) {
  add({.slot = 2, .col = 1, .row = 1});
  renderOptions = 0;
  // The modifiers are sent as messages here, so the test also covers how the window tracks them.
  for (unsigned vk : {plat::VK_SHIFT, plat::VK_CONTROL, plat::VK_MENU}) key(vk);
  key('C');
  EXPECT_NE(renderOptions.load() & 0x1000u, 0u) << "developer mode";
  key_up(plat::VK_SHIFT);
  // With Shift up this press must not toggle, so the bit set by the first press is still there.
  key('C');
  EXPECT_NE(renderOptions.load() & 0x1000u, 0u) << "Ctrl+Alt alone is not enough";
  key(plat::VK_SHIFT);
  key('C');
  EXPECT_EQ(renderOptions.load() & 0x1000u, 0u);
}

// Troops that a plain Q could pick are present, so an unchanged selection shows that the question
// came first.
TEST_F(BattleKeysTest, ControlQAsksWhetherToQuitInsteadOfPickingInfantry) {
  add({.slot = 2, .col = 1, .row = 1});
  add({.slot = 3, .col = 2, .row = 1});
  ctrlDown = 1;
  key('Q');
  EXPECT_GT(commandBar.buttonCount.load(), 0) << "the quit question";
  EXPECT_EQ(selectedTroop.load(), -1);
}

TEST_F(BattleKeysTest, DeveloperTKillsTheFigureInTheFirstOccupiedSlot) {
  const int a = add({.slot = 2, .col = 1, .row = 1});
  const int b = add({.slot = 3, .col = 3, .row = 1});
  // Both figures share cell (5, 2), in its second and third slots.
  MapCell& cell = mapCells[2 * mapWidth + 5];
  for (int i : {0, 1}) {
    Figure* f = member_figure(*troops[i == 0 ? a : b], 0);
    // The figure is taken out of its old cell first, so that it is listed in a single place on the
    // map.
    for (le16& s : mapCells[f->cell.get()].figureSlots)
      if (s.get() == troops[i == 0 ? a : b]->figureList[0].get()) s = 0;
    f->col = 5;
    f->row = 2;
    // The cell index has to agree with column and row, as row * mapWidth + col.
    f->cell = 2 * mapWidth + 5;
    // Slot 0 stays empty, so the search has to pass it before it meets troop a in slot 1; b in
    // slot 2 survives.
    cell.figureSlots[i + 1] = troops[i == 0 ? a : b]->figureList[0].get();
  }
  hoverCol = 5;
  hoverRow = 2;
  key('T');  // without the developer keys nothing happens
  EXPECT_EQ(troops[a]->figureCount, 1);
  developer_keys();
  EXPECT_EQ(key('T'), 0);
  EXPECT_EQ(troops[a]->figureCount, 0);
  EXPECT_EQ(troops[b]->figureCount, 1);
}

TEST_F(BattleKeysTest, DeveloperKeysNeedAllThreeModifiersInASinglePlayerGame) {
  add({.slot = 2, .col = 1, .row = 1});
  selectedTroop = 2;
  troops[2]->abilityPoints = 5;
  networkGame = true;
  // The modifiers are all held, so the network game alone is what blocks the developer meaning of
  // M.
  developer_keys();
  key('M');  // in a network game M only toggles the minimap
  EXPECT_EQ(troops[2]->abilityPoints, 5);
  EXPECT_EQ(uiFlags.load() & 1u, 0u);
  networkGame = false;
  key('M');
  EXPECT_EQ(troops[2]->abilityPoints, 100);
  // The bit is as the first press left it, so developer M does not also toggle the minimap.
  EXPECT_EQ(uiFlags.load() & 1u, 0u);
}

TEST_F(BattleKeysTest, ModifierKeysFollowDownAndUp) {
  add({.slot = 2, .col = 1, .row = 1});
  for (unsigned vk : {plat::VK_SHIFT, plat::VK_CONTROL, plat::VK_MENU}) key(vk);
  EXPECT_TRUE(shiftDown.load() && ctrlDown.load() && altDown.load());
  activeTroop = 2;
  pendingOrderKind = 1;
  // Shift is cleared by hand, so the release of Control is judged without it.
  shiftDown = 0;
  key_up(plat::VK_CONTROL);
  EXPECT_EQ(ctrlDown.load(), 0);
  EXPECT_EQ(activeTroop.load(), -1) << "releasing Control ends the armed order";
  key_up(plat::VK_MENU);
  EXPECT_EQ(altDown.load(), 0);
}

TEST_F(BattleKeysTest, ZPutsTheMarkerObjectOnTheCellAndTakesItAway) {
  struct Case {
    int8_t terrain, marked;
  };
  hoverRow = 1;
  // The terrain decides the marked value: 20, 24 and 25 become 29, while 0 and 21 become 28.
  for (const Case& c : {Case{0, 28}, Case{20, 29}, Case{24, 29}, Case{25, 29}, Case{21, 28}}) {
    // Switching between columns 2 and 4 gives each case another cell than the one before.
    hoverCol = hoverCol == 2 ? 4 : 2;
    MapCell& cell = mapCells[hoverRow * mapWidth + hoverCol];
    cell.terrain = c.terrain;
    key('Z');
    EXPECT_GE(find_map_object(46, hoverCol, hoverRow), 1) << int{c.terrain};
    EXPECT_EQ(cell.terrain, c.marked) << int{c.terrain};
    key('Z');
    EXPECT_LT(find_map_object(46, hoverCol, hoverRow), 1) << int{c.terrain};
  }
  // This is the first column past the edge. Computed as a plain index it would land on the first
  // cell of the next row, so the column itself has to be checked.
  hoverCol = mapWidth;  // off the map
  key('Z');
  EXPECT_LT(find_map_object(46, mapWidth - 1, hoverRow), 1);
}

TEST_F(BattleKeysTest, ArrowsScrollTheViewAndThePointerTogether) {
  struct Case {
    unsigned vk;
    int dx, dy;
  };
  for (const Case& c : {Case{plat::VK_LEFT, -100, 0}, Case{plat::VK_UP, 0, -70}, Case{plat::VK_RIGHT, 100, 0},
                        Case{plat::VK_DOWN, 0, 70}}) {
    // View and pointer share map coordinates, so moving both by the same step keeps the pointer at
    // the same place on the screen.
    viewScroll[0] = gameMouse[0] = 1000;
    viewScroll[1] = gameMouse[1] = 500;
    key(c.vk);
    EXPECT_EQ(viewScroll[0], 1000 + c.dx) << c.vk;
    EXPECT_EQ(gameMouse[0], 1000 + c.dx) << c.vk;
    EXPECT_EQ(viewScroll[1], 500 + c.dy) << c.vk;
    EXPECT_EQ(gameMouse[1], 500 + c.dy) << c.vk;
  }
}

TEST_F(BattleKeysTest, BackspaceStopsTheSelectionOrTheSelectedTroop) {
  for (int s : {2, 3, 4}) {
    add({.slot = s, .col = s, .row = 1});
    troops[s]->state = B_BEWEGEN;
  }
  select({2, 3});
  selectedTroop = 2;
  // With a selection the key stops its members, and troop 4 keeps moving; with an empty selection
  // it falls back to the selected troop.
  key(plat::VK_BACK);
  EXPECT_EQ(troops[2]->state, B_NIX);
  EXPECT_EQ(troops[3]->state, B_NIX);
  EXPECT_EQ(troops[4]->state, B_BEWEGEN);
  commandBar.selCount = 0;
  selectedTroop = 4;
  key(plat::VK_BACK);
  EXPECT_EQ(troops[4]->state, B_NIX);
}

TEST_F(BattleKeysTest, DigitKeysStoreAddAndCallGroupsAndBookmarks) {
  add({.slot = 2, .col = 1, .row = 1});
  add({.slot = 3, .col = 2, .row = 1});
  select({2, 3});
  selectedTroop = 2;
  ctrlDown = 1;
  // Digits 1 to 6 stand for groups 0 to 5, and 7, 8, 9, 0 for bookmarks 0 to 3.
  key('1');  // Ctrl+1 stores group 0
  key('7');  // Ctrl+7 sets bookmark 0 on the selected troop
  ctrlDown = 0;
  EXPECT_EQ(commandBar.g.groupSize[0], 2);
  // A bookmark on troop 2 is stored as ~2 = -3, which no scroll position inside the limits can
  // equal.
  EXPECT_EQ(commandBar.g.bookmarks[0].x, ~2);

  shiftDown = 1;
  selectedTroop = 3;
  key('6');  // Shift+6 adds the selected troop to group 5 and selects it
  shiftDown = 0;
  EXPECT_EQ(commandBar.g.groupSize[5], 1);
  // Adding to a group also makes that group the selection, so the two troops from before are
  // replaced by one.
  EXPECT_EQ(commandBar.selCount.load(), 1);

  // Calling group 0 brings back both members and selects the first one stored, troop 2.
  key('1');
  EXPECT_EQ(commandBar.selCount.load(), 2);
  EXPECT_EQ(selectedTroop.load(), 2);

  selectedTroop = -1;
  ctrlDown = 1;
  viewScroll[0] = 400;
  viewScroll[1] = 300;
  key('0');  // with nothing selected bookmark 3 keeps the view
  ctrlDown = 0;
  EXPECT_EQ(commandBar.g.bookmarks[3].x, 400);
  EXPECT_EQ(commandBar.g.bookmarks[3].y, 300);
}

TEST_F(BattleKeysTest, TheEndMessageCountsOnlyInABattleWithAMap) {
  gameMode = GM_NONE;
  battle_wnd_proc(nullptr, kBattleEndMessage, 0, 1);
  EXPECT_EQ(inputEvent.load(), 0);
  gameMode = GM_BATTLE;
  battle_wnd_proc(nullptr, kBattleEndMessage, 0, 1);
  EXPECT_EQ(inputEvent.load(), SC_WON);
  // The last parameter tells victory (1) from defeat (0). The event is still pending from the line
  // before and is overwritten, unlike with the system command keys.
  battle_wnd_proc(nullptr, kBattleEndMessage, 0, 0);
  EXPECT_EQ(inputEvent.load(), SC_LOST);
}

TEST_F(BattleKeysTest, ClosingStopsTheBattleLoopAndWaitsForIt) {
  networkGame = true;
  threadRunning[SLOT_COM] = 1;
  controlFlags = CF_PAUSE_REQUEST | CF_PLAYER_PAUSE;
  // Plays the battle loop: it waits for the stop bit, reports that it is no longer running and
  // then takes the bit back.
  std::thread loop([] {
    while (!(threadStop.load() & (1u << SLOT_COM))) std::this_thread::yield();
    threadRunning[SLOT_COM] = 0;
    plat::flags_clear(threadStop, 1u << SLOT_COM);
  });
  plat::set_clock(nullptr);  // real 50 ms steps, so the loop thread surely gets its turn
  EXPECT_EQ(battle_wnd_proc(nullptr, plat::WM_CLOSE, 0, 0), 0);
  // The fake clock returns before any assertion about the result, since the fixture's clock is
  // expected to be in place for the rest of the test.
  plat::set_clock(&clock.clock());
  loop.join();
  EXPECT_EQ(sessionsEnded, 1);
  EXPECT_EQ(controlFlags.load(), 0u);
  EXPECT_EQ(threadStop.load(), 0u);
  // A wait that ran out would be logged under this name, so finding none shows that the loop left
  // in time.
  for (const std::string& line : plat::dialog_debug_output())
    EXPECT_EQ(line.find("close_battle_window"), std::string::npos) << line;
}

TEST_F(BattleKeysTest, ALoopThatNeverLeavesHoldsTheWindowFiveSecondsAtMost) {
  threadRunning[SLOT_COM] = 1;
  const int64_t start = plat::QueryPerformanceCounter();
  // No thread answers the stop bit, so the wait has to end by its own limit on the fake clock.
  EXPECT_EQ(battle_wnd_proc(nullptr, plat::WM_CLOSE, 0, 0), 0);
  const int64_t waited = plat::QueryPerformanceCounter() - start;
  EXPECT_GE(waited, 5 * plat::QueryPerformanceFrequency());
  EXPECT_LT(waited, 6 * plat::QueryPerformanceFrequency());
  EXPECT_EQ(sessionsEnded, 0) << "a single-player game has no session";
  // The one line is the report of the wait that ran out.
  EXPECT_EQ(plat::dialog_debug_output().size(), 1u);
}

TEST_F(BattleKeysTest, ClosingOutsideARunningBattleDoesNothing) {
  // The loop slot is not marked as running, so closing must leave even a pending pause request
  // alone.
  controlFlags = CF_PAUSE_REQUEST;
  EXPECT_EQ(battle_wnd_proc(nullptr, plat::WM_CLOSE, 0, 0), 0);
  EXPECT_EQ(controlFlags.load(), CF_PAUSE_REQUEST);
  EXPECT_EQ(threadStop.load(), 0u);
}

}  // namespace
