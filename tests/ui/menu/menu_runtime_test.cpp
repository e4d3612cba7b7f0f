// The menu run time on loaded scripts: entering (stack, file lists and their cache), the mouse
// (buttons, lists, sliders, edit focus) and the keys (edit fields, lists). The display is absent
// (gameMode stays 0), so draw_menu paints nothing and the records are inspected directly.
#include <fstream>

#include "base/shared_flags.h"
#include "menu_fixture.h"
#include "testdata/level_files.h"
#include "testdata/testdata.h"
#include "ui/menu/hooks.h"
#include "ui/menu/menu_callbacks.h"
#include "ui/menu/menu_draw.h"
#include "ui/menu/menu_file_list.h"
#include "ui/menu/menu_runtime.h"
#include "ui/menu/menu_state.h"

namespace gh2test {
namespace {

// Both counters are globals because the hook and the callback are plain functions without a
// context argument; SetUp sets them back to 0 for each test.
int actionsRun = 0;
int refreshCalls = 0;
int count_action(const uint8_t*, int32_t) { return ++actionsRun; }
// Callbacks arrive with several event types; only the refresh of a list is counted.
void count_refresh(int32_t type, MenuElement*, intptr_t, int32_t) { refreshCalls += type == CALLBACK_REFRESH; }

class MenuRuntimeTest : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    actionsRun = refreshCalls = 0;
    // From here on action lists are only counted, not carried out, so a click in these tests can't
    // change menus or variables through its actions.
    menuHooks.runMenuAction = count_action;
  }
  // Loads one menu "M" and enters it.
  void enter(const std::vector<std::string>& lines) {
    // ASSERT leaves only this helper, not the test that called it; tests therefore still check the
    // element pointers they fetch.
    ASSERT_TRUE(load_menu(lines));
    ASSERT_EQ(enter_menu(0, nullptr), 1);
  }
  // A file of the list's folder; a level file holds a level the loader takes.
  void touch(const std::string& name) {
    std::filesystem::create_directories(home.drive_c() / "levels");
    const std::filesystem::path file = home.drive_c() / "levels" / name;
    // Level files must be real levels, as a list leaves out those the loader refuses; for other
    // names any content will do.
    if (name.find(".gh2") == std::string::npos) {
      std::ofstream(file) << "x";
      return;
    }
    ASSERT_TRUE(testdata::write_level(file.string(), testdata::LevelRecipe{}));
  }
  // The items of a list as one text, "|" between names.
  static std::string items(const MenuListBox* l) {
    std::string all;
    for (int32_t i = 0; i < l->itemCount; ++i) all += (i ? "|" : "") + std::string(list_item(l, i));
    return all;
  }
  // A mouse event: the left button word as the poll leaves it, then the tick.
  static void mouse(int x, int y, int button) {
    // button is 0 for a move, 1 for pressed and 2 for released. The shared word is set before the
    // tick, and only while the button is down.
    leftButton.store(button == 1);
    menu_tick(x, y, button);
  }
  static void type(const std::string& keys) {
    // The cast keeps characters above 127 from reaching menu_key as negative numbers.
    for (char c : keys) menu_key(static_cast<unsigned char>(c), 0);
  }
};

// menuStackTop is the index of the top entry, so a full stack of 20 stands at 19. Entering the
// same menu again takes a new entry each time.
TEST_F(MenuRuntimeTest, TheStackRefusesAMenuBeyondItsTwentyEntries) {
  ASSERT_TRUE(load_menu({"DEF_TEXT:t", "TEXT_END"}));
  for (int i = 0; i < kMenuStackSize; ++i) ASSERT_EQ(enter_menu(0, nullptr), 1) << i;
  EXPECT_EQ(enter_menu(0, nullptr), 0);
  EXPECT_EQ(menuStackTop, kMenuStackSize - 1);
  EXPECT_EQ(enter_menu(-1, "m"), 0) << "by name, any case, still refused";
  EXPECT_EQ(enter_menu(5, "FEHLT"), 0);
}

TEST_F(MenuRuntimeTest, StartingOpensTheEntryMenuAndASessionEndReturnsToTheNamedMenu) {
  ASSERT_TRUE(load({"DEF_MENU:HAUPT", "DEF_TEXT:t", "TEXT_END", "MENU_END", "DEF_MENU:LOBBY", "DEF_TEXT:t", "TEXT_END",
                    "MENU_END", "DEF_MENU:MULTI", "DEF_TEXT:t", "TEXT_END", "MENU_END"}));
  // A failed start must leave both the request word and the game mode as they were.
  EXPECT_EQ(start_menus(-1, "FEHLT"), 0);
  EXPECT_EQ(wndProcRequest.load(), -1);
  EXPECT_EQ(gameMode.load(), GM_NONE);
  EXPECT_EQ(start_menus(-1, "haupt"), 1);
  EXPECT_EQ(wndProcRequest.load(), 1);
  EXPECT_EQ(gameMode.load(), GM_MENUS);
  ASSERT_EQ(enter_menu(-1, "LOBBY"), 1);
  // The name has to be set before the return, which reads it to choose the menu. The stack goes
  // from HAUPT, LOBBY (0, 1) to HAUPT, MULTI (0, 2).
  set_next_menu_name("MULTI");
  return_to_previous_menu();
  EXPECT_EQ(menuStackTop, 1) << "the lobby was replaced, not stacked on";
  EXPECT_EQ(menuStack[0], 0);
  EXPECT_EQ(menuStack[1], 2);
  // Puts back the mode the test began with.
  gameMode.store(GM_NONE);
}

// The view may scroll one row past the last full page: with 10 items and 5 visible rows the
// highest top row is 10 - 5 + 1 = 6.
TEST_F(MenuRuntimeTest, ListsScrollToOneEmptyRowAtTheEndAndDragOneRowPer33Pixels) {
  enter({"DEF_LISTBOX:l", "POS:100,100,200,200", "ANZELE:5", "ESIZE:150,25,180,40", "LISTBOX_END"});
  MenuListBox* l = element<MenuListBox>(MENU_LISTBOX);
  ASSERT_NE(l, nullptr);
  // The script names no files, so the items are only a count here. The rows are set by hand too,
  // since the position and row size would give (200 - 100) / 40 = 2.
  l->itemCount = 10;
  l->visibleRows = 5;
  // The list is dragged with the right button held; the left one stays up in these events.
  rightButton.store(1);
  struct Drag {
    int32_t dy;
    int32_t top;
  };
  // Upward drags pull later rows in; the rest below 33 pixels is kept for the next event (-2010
  // leaves -30, so +99 moves two rows back, not three).
  for (const Drag& d : {Drag{-40, 1}, Drag{-26, 2}, Drag{-10, 2}, Drag{-2000, 6}, Drag{+99, 4}, Drag{+5000, 0}}) {
    mouseDeltaY.store(d.dy);
    mouse(150, 150, 0);
    EXPECT_EQ(l->topRow, d.top) << "drag " << d.dy;
  }
  rightButton.store(0);
  // The arrow keys move the selection, the view follows it.
  for (int i = 0; i < 12; ++i) menu_key(40, 0);
  EXPECT_EQ(l->selectedRow, 9);
  EXPECT_EQ(l->topRow, 5);
  for (int i = 0; i < 8; ++i) menu_key(38, 0);
  EXPECT_EQ(l->selectedRow, 1);
  EXPECT_EQ(l->topRow, 1);
}

// The prefix of a level's name assigns it to a mode: "0_" to the tutorial, "Mu_" to multiplayer,
// no prefix to single player. Shift lifts the filter, and files that are not levels are listed in
// each case. The order ignores case.
TEST_F(MenuRuntimeTest, LevelListsFollowThePlayModeAndShift) {
  for (const char* f : {"plain.gh2", "1_x.gh2", "12_y.gh2", "0_tut.gh2", "Mu_a.gh2", "b.txt"}) touch(f);
  struct Case {
    int32_t mode;
    bool shift;
    const char* listed;
  };
  for (const Case& c : {Case{PLAY_SINGLE, false, "b.txt|plain.gh2"},
                        Case{PLAY_SINGLE, true, "0_tut.gh2|12_y.gh2|1_x.gh2|b.txt|Mu_a.gh2|plain.gh2"},
                        Case{PLAY_TUTORIAL, false, "0_tut.gh2|b.txt"}, Case{PLAY_MULTI, false, "b.txt|Mu_a.gh2"}}) {
    playMode = c.mode;
    shiftDown.store(c.shift);
    // Empties the menu stack, so each case enters its freshly loaded menu as the first one.
    menuStackTop = -1;
    enter({"DEF_LISTBOX:l", "FILE:c:\\levels\\*.*", "LISTBOX_END"});
    EXPECT_EQ(items(element<MenuListBox>(MENU_LISTBOX)), c.listed) << c.mode << " shift " << c.shift;
  }
  shiftDown.store(0);
}

TEST_F(MenuRuntimeTest, ReenteringKeepsTheCachedListUntilTheModeChanges) {
  touch("a.gh2");
  ASSERT_TRUE(
      load({"DEF_MENU:M", "DEF_LISTBOX:l", "FILE:c:\\levels\\*.gh2", "CALLBACK:MAILSLIST", "LISTBOX_END", "MENU_END"}));
  MenuListBox* l = element<MenuListBox>(MENU_LISTBOX);
  ASSERT_NE(l, nullptr);
  // The element's number counts from 1, hence the - 1. The function is exchanged after the load
  // and before the first entry, so that the very first refresh is counted.
  menuCallbacks[l->callback - 1].function = count_refresh;
  playMode = PLAY_SINGLE;
  ASSERT_EQ(enter_menu(0, nullptr), 1);
  EXPECT_EQ(refreshCalls, 1);
  // The new file is on the disk but must not show up, as the cached list is used without another
  // search.
  touch("b.gh2");
  ASSERT_EQ(enter_menu(0, nullptr), 1);
  EXPECT_EQ(items(l), "a.gh2") << "same mode and pattern: the old items stay";
  EXPECT_EQ(refreshCalls, 1) << "and the callback is skipped";
  playMode = PLAY_TUTORIAL;
  touch("0_t.gh2");
  ASSERT_EQ(enter_menu(0, nullptr), 1);
  EXPECT_EQ(items(l), "0_t.gh2");
  EXPECT_EQ(refreshCalls, 2);
}

TEST_F(MenuRuntimeTest, LevelFilesTheLoaderRefusesAreLeftOut) {
  for (const char* f : {"gut.gh2", "b.txt"}) touch(f);
  std::vector<uint8_t> noise(200000);
  uint32_t seed = 3;
  // A generator with a fixed seed yields the same noise in every run; the unsigned arithmetic may
  // wrap around.
  for (uint8_t& b : noise) b = static_cast<uint8_t>((seed = seed * 1103515245u + 12345u) >> 16);
  ASSERT_TRUE(testdata::write_bytes((home.drive_c() / "levels" / "kaputt.gh2").string(), noise));
  std::vector<uint8_t> cut = testdata::level_bytes(testdata::LevelRecipe{});
  // The first 30 bytes of a valid level: the start is genuine, but the data ends too early.
  cut.resize(30);
  ASSERT_TRUE(testdata::write_bytes((home.drive_c() / "levels" / "kurz.gh2").string(), cut));
  playMode = PLAY_SINGLE;
  enter({"DEF_LISTBOX:l", "FILE:c:\\levels\\*.*", "LISTBOX_END"});
  EXPECT_EQ(items(element<MenuListBox>(MENU_LISTBOX)), "b.txt|gut.gh2");
}

TEST_F(MenuRuntimeTest, APatternThatMatchesNothingKeepsTheItems) {
  touch("a.gh2");
  enter({"DEF_LISTBOX:l", "FILE:c:\\levels\\*.gh2", "LISTBOX_END"});
  MenuListBox* l = element<MenuListBox>(MENU_LISTBOX);
  std::filesystem::remove(home.drive_c() / "levels" / "a.gh2");
  // Forgets the mode of the cached list, so that the unchanged result comes from the search
  // without a match and not from the cache.
  levelListCacheMode = -1;
  EXPECT_EQ(rebuild_file_list(l), FileList::UNCHANGED);
  EXPECT_EQ(items(l), "a.gh2");
}

TEST_F(MenuRuntimeTest, EditFieldsTakeKeysWithinTheirCapacityAndMode) {
  enter({"DEF_EDIT:", "POS:10,10,100,20", "CHARS:10", "EDIT_END"});
  MenuEdit* e = element<MenuEdit>(MENU_EDIT);
  ASSERT_NE(e, nullptr);
  ASSERT_EQ(e->focused, 1) << "the first edit field gets the focus";
  char* text = e->text.get<char>();
  text[0] = '\0';
  struct Case {
    int32_t mode;
    const char* keys;
    const char* stored;
  };
  // With a capacity of 10 the field accepts eight typed characters, two fewer than the buffer has
  // bytes. The digit mode drops letters one by one, and an output field ignores typing altogether.
  for (const Case& c :
       {Case{0, "abcdefghijkl", "abcdefgh"}, Case{EDIT_DIGIT, "a1b2", "12"}, Case{EDIT_OUTPUT, "ab", ""}}) {
    text[0] = '\0';
    e->editMode = c.mode;
    type(c.keys);
    EXPECT_STREQ(text, c.stored) << "mode " << c.mode;
  }
  e->editMode = EDIT_OUTPUT;
  // The field still had the focus from entering the menu, so the call has to take it away, not
  // merely refuse to give it.
  set_edit_focus(e);
  EXPECT_EQ(e->focused, 0) << "an output field takes no focus";
}

TEST_F(MenuRuntimeTest, ReturnAddsALineFeedOnlyToSeveralLinesThenRunsTheActions) {
  enter({"DEF_EDIT:", "CHARS:10", "LINES:1", "DEF_ACTION:", "NOOP", "ACTION_END", "EDIT_END"});
  MenuEdit* e = element<MenuEdit>(MENU_EDIT);
  char* text = e->text.get<char>();
  std::strcpy(text, "ab");
  e->lines = 1;
  menu_key(13, 0);
  EXPECT_STREQ(text, "ab");
  EXPECT_EQ(actionsRun, 1);
  // Only the line count changes; the text stays "ab", so the line feed is seen on its own.
  e->lines = 2;
  menu_key(13, 0);
  EXPECT_STREQ(text, "ab\n");
  EXPECT_EQ(actionsRun, 2);
}

// 100 pixels cover the range of 100, so x = 110 stands for the value 30. Near the knob the value
// jumps there: 20 becomes 30. At x = 190 the target 110 is too far away, so it moves by a tenth of
// the range, again to 30. From 70 and 115 the step goes down by 10, and 119 ends at the maximum of
// 120.
TEST_F(MenuRuntimeTest, SlidersJumpInsideTheKnobZoneAndStepATenthOutside) {
  enter({"DEF_HSCROLL:s", "POS:100,100,100,20", "RANGE:20-120,NIRGENDS", "HSCROLL_END"});
  MenuSlider* s = element<MenuSlider>(MENU_SLIDER);
  ASSERT_NE(s, nullptr);
  struct Case {
    int32_t before, x, after;
  };
  for (const Case& c : {Case{20, 100, 20}, Case{20, 110, 30}, Case{20, 190, 30}, Case{70, 100, 60}, Case{115, 150, 105},
                        Case{119, 201, 120}}) {
    s->value = c.before;
    mouse(c.x, 110, 1);
    EXPECT_EQ(s->value, c.after) << c.before << " at " << c.x;
  }
}

// The states are 0 normal, 1 lit and 2 pressed. Leaving the button while it is pressed drops it to
// 0, so the release elsewhere finds nothing to run.
TEST_F(MenuRuntimeTest, AButtonRunsItsActionsOnlyForAReleaseOnItself) {
  enter({"DEF_BUTTON:b", "POS:10,10,50,20", "DEF_ACTION:", "NOOP", "ACTION_END", "BUTTON_END"});
  MenuButton* b = element<MenuButton>(MENU_BUTTON);
  ASSERT_NE(b, nullptr);
  mouse(20, 15, 0);
  EXPECT_EQ(b->state, 1);
  mouse(20, 15, 1);
  EXPECT_EQ(b->state, 2);
  mouse(200, 200, 1);
  EXPECT_EQ(b->state, 0) << "moved off";
  mouse(200, 200, 2);
  EXPECT_EQ(actionsRun, 0);
  mouse(20, 15, 1);
  mouse(20, 15, 2);
  EXPECT_EQ(actionsRun, 1);
  EXPECT_EQ(b->state, 1) << "the menu stayed: lit";
  b->value = 1;  // hidden
  // The pressed state is set by hand, so that only the hidden mark can keep the release from
  // running the actions.
  b->state = 2;
  mouse(20, 15, 2);
  EXPECT_EQ(actionsRun, 1) << "a hidden button is not hit";
}

// The first state comes from the action list: a radio is selected when its variable already has
// the value its action would set. The low 16 bits of group hold 0 for off, 1 for selected and 2
// for lit.
TEST_F(MenuRuntimeTest, RadiosStartFromTheirVariablesAndAClickSelectsOneOfTheGroup) {
  enter({"DEF_RADIO:a", "POS:0,0,20,20", "GROUP:1", "DEF_ACTION:", "SETBITS:4,RunFlags", "ACTION_END", "RADIO_END",
         "DEF_RADIO:b", "POS:0,40,20,20", "GROUP:1", "DEF_ACTION:", "UNSETBITS:4,RunFlags", "ACTION_END", "RADIO_END"});
  MenuRadio* a = element<MenuRadio>(MENU_RADIO, 0);
  MenuRadio* b = element<MenuRadio>(MENU_RADIO, 1);
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->group & 0xFFFF, 0);
  EXPECT_EQ(b->group & 0xFFFF, 1) << "bit 4 of runFlags is clear";
  mouse(5, 5, 0);
  EXPECT_EQ(a->group & 0xFFFF, 2) << "lit under the mouse";
  // The release alone selects the radio. As the actions are only counted, runFlags stays
  // unchanged, and the switch from b to a comes from the click itself.
  mouse(5, 5, 2);
  EXPECT_EQ(a->group & 0xFFFF, 1);
  EXPECT_EQ(b->group & 0xFFFF, 0);
  EXPECT_EQ(actionsRun, 1);
}

}  // namespace
}  // namespace gh2test
