// The element accessors on a loaded menu: finding by type and number, the edit texts with their
// cut, the buttons, the list buffer's growth, the focus, the redraw request, and the copy that the
// network's receive thread reads while the menu thread writes.
#include <atomic>
#include <string>
#include <thread>

#include "base/shared_flags.h"
#include "menu_fixture.h"
#include "ui/menu/menu_access.h"
#include "ui/menu/menu_runtime.h"
#include "ui/menu/menu_state.h"

namespace gh2test {
namespace {

class MenuAccessTest : public MenuTest {
 protected:
  // One menu with two buttons, two list boxes and three edit fields of 10 bytes, entered.
  void SetUp() override {
    MenuTest::SetUp();
    ASSERT_TRUE(load_menu({"DEF_BUTTON:a", "BUTTON_END", "DEF_BUTTON:b", "BUTTON_END", "DEF_LISTBOX:l", "LISTBOX_END",
                           "DEF_LISTBOX:m", "LISTBOX_END", "DEF_EDIT:", "CHARS:10", "EDIT_END", "DEF_EDIT:", "CHARS:10",
                           "EDIT_END", "DEF_EDIT:", "CHARS:10", "EDIT_END"}));
    ASSERT_EQ(enter_menu(0, nullptr), 1);
    // Forgets what entering left behind, so that the first redraw_asked() speaks only for the call
    // under test.
    inputEvent.store(IE_NONE);
  }
  static MenuListBox* list(int n) { return element<MenuListBox>(MENU_LISTBOX, n); }
  static std::string edit_text(int n) { return menu_find_edit(n)->text.get<const char>(); }
  // True when the last change asked for a redraw; clears the request.
  static bool redraw_asked() { return inputEvent.exchange(IE_NONE) == IE_TIMER; }
};

TEST_F(MenuAccessTest, EditFieldsAreFoundByNumberAndFocusIsCountedAmongThem) {
  // The number counts edit fields only; the buttons and list boxes before them in the menu do not
  // count.
  EXPECT_EQ(menu_find_edit(2), element<MenuEdit>(MENU_EDIT, 2));
  EXPECT_EQ(menu_find_edit(3), nullptr);
  EXPECT_EQ(menu_find_edit(-1), nullptr);
  EXPECT_EQ(menu_focused_edit(), 0) << "entering focuses the first field";

  menu_focus_edit(2);
  EXPECT_EQ(menu_focused_edit(), 2);
  EXPECT_TRUE(redraw_asked());
  menu_set_edit_output(1, 1);
  EXPECT_TRUE(menu_find_edit(1)->editMode & EDIT_OUTPUT);
  menu_focus_edit(1);
  EXPECT_EQ(menu_focused_edit(), 1) << "an output field takes the focus here";
  menu_set_edit_output(1, 0);
  EXPECT_FALSE(menu_find_edit(1)->editMode & EDIT_OUTPUT);

  menu_focus_edit(7);
  EXPECT_EQ(menu_focused_edit(), -1) << "a number beyond the fields leaves none focused";
  EXPECT_TRUE(redraw_asked());

  menuStackTop = -1;
  // Without a menu the answer is 0, while a menu with no focused field gives -1. A caller cannot
  // tell the first case from a focused first field.
  EXPECT_EQ(menu_focused_edit(), 0) << "no current menu";
  EXPECT_EQ(menu_find_edit(0), nullptr);
  menu_focus_edit(0);
  EXPECT_FALSE(redraw_asked());
}

TEST_F(MenuAccessTest, ACutEditTextDropsTheCodesSixToNineteenAndAFittingOneKeepsThem) {
  const int32_t capacity = menu_find_edit(0)->capacity;
  // The cut text has room for capacity - 1 characters, and the seven leading ones of tooLong, up
  // to 0xE4, must all be among them.
  ASSERT_GE(capacity, 8);
  struct Case {
    std::string text;
    std::string stored;
  };
  // The literal is split because b and c are hex digits: written in one piece, \x06b would be read
  // as a single code.
  const std::string fits =
      "a\x06"
      "b\x13"
      "c";
  const std::string tooLong =
      "a\x06"
      "b\x13"
      "\x05\x14\xE4" +
      std::string(static_cast<size_t>(capacity), 'z');
  // One byte of the capacity belongs to the closing zero.
  std::string cut = tooLong.substr(0, static_cast<size_t>(capacity) - 1);
  // The text is cut first and filtered afterwards, so the two dropped codes leave it shorter and
  // no further z moves up. As a signed byte 0xE4 is -28, which is below 6 and therefore stays.
  std::string kept;
  for (char c : cut)
    if (static_cast<int8_t>(c) < 6 || static_cast<int8_t>(c) > 19) kept += c;
  for (const Case& c : {Case{fits, fits}, Case{tooLong, kept}, Case{"", ""}}) {
    menu_set_edit_text(1, c.text.c_str());
    EXPECT_EQ(edit_text(1), c.stored);
    EXPECT_TRUE(redraw_asked());
  }
  EXPECT_EQ(kept.substr(0, 4), "ab\x05\x14") << "code 5 and 20 stay, 0xE4 too";

  // The focused field takes a text cut to its capacity, with nothing removed.
  menu_focus_edit(2);
  // The same long text as before, but this way of setting it does not filter: codes 6 and 19 are
  // still there.
  menu_set_focused_edit_text(tooLong.c_str());
  EXPECT_EQ(edit_text(2), cut);
  menu_focus_edit(9);
  menu_set_focused_edit_text("x");
  EXPECT_EQ(edit_text(2), cut) << "no field focused: nothing";
}

TEST_F(MenuAccessTest, ButtonsTakeTheirValueAndATextCutToNinetyNineCharacters) {
  menu_set_button_value(1, 1);
  EXPECT_EQ(element<MenuButton>(MENU_BUTTON, 1)->value, 1);
  EXPECT_TRUE(redraw_asked());
  const std::string longText(150, 'k');
  menu_set_button_text(0, longText.c_str());
  EXPECT_EQ(std::string(element<MenuButton>(MENU_BUTTON, 0)->text), longText.substr(0, 99));
  menu_set_button_text(0, "radio_button1");
  EXPECT_STREQ(element<MenuButton>(MENU_BUTTON, 0)->text, "radio_button1");
  EXPECT_TRUE(redraw_asked());
  // The menu has buttons 0 and 1 only. The earlier request was cleared by the check above, so a
  // new one could only come from these two calls.
  menu_set_button_text(2, "x");
  menu_set_button_value(2, 1);
  EXPECT_FALSE(redraw_asked()) << "no third button: nothing changes";
}

TEST_F(MenuAccessTest, TheListBufferGrowsAndKeepsItsItemsAndEmptyingKeepsTheSelection) {
  const std::string item(98, 'i');  // 99 bytes with its zero
  // Five items use 5 × 99 = 495 bytes of the first 500.
  for (int i = 0; i < 5; ++i) menu_list_add(1, item.c_str());
  EXPECT_EQ(list(1)->itemsCapacity, 500);
  menu_list_add(1, "x");  // 495 + 2 bytes still below 500
  // 497 + 4 = 501 bytes pass 500, so the buffer grows by 100 and the earlier items keep their
  // places.
  menu_list_add(1, "yyy");
  EXPECT_EQ(list(1)->itemsCapacity, 600) << "the item would reach the end";
  EXPECT_EQ(list(1)->itemCount, 7);
  EXPECT_EQ(std::string(list(1)->items.get<const char>()), item);
  EXPECT_STREQ(list(1)->items.get<const char>() + 5 * 99, "x");
  EXPECT_STREQ(list(1)->items.get<const char>() + 5 * 99 + 2, "yyy");

  const std::string lobbyLine(300, 'L');
  // 501 + 301 = 802 bytes, so one step of 100 is not enough: 700 and 800 are still too small and
  // 900 holds it.
  menu_list_add(1, lobbyLine.c_str());
  EXPECT_EQ(list(1)->itemsCapacity, 900) << "grown until the long item fits";
  EXPECT_EQ(std::string(list(1)->items.get<const char>() + list(1)->itemsUsed - 301), lobbyLine);

  menu_list_select(1, 4);
  menu_list_set_top(1, 2);
  EXPECT_EQ(menu_list_get_top(1), 2);
  // A null item empties the list and gives up its buffer, which is why the next item starts again
  // with 500 bytes.
  menu_list_add(1, nullptr);
  EXPECT_EQ(list(1)->items.value(), 0u);
  EXPECT_EQ(list(1)->itemCount, 0);
  EXPECT_EQ(list(1)->topRow, 0);
  EXPECT_EQ(list(1)->selectedRow, 4) << "the selection stays for the rebuilt list";
  menu_list_add(1, "neu");
  EXPECT_EQ(list(1)->itemsCapacity, 500);
  EXPECT_EQ(list(0)->itemCount, 0) << "the other list is untouched";
}

TEST_F(MenuAccessTest, AMissingListReadsMinusOneAndChangesNothing) {
  EXPECT_EQ(menu_list_get_top(2), -1);
  menu_list_add(5, "x");
  menu_list_select(-1, 3);
  EXPECT_FALSE(redraw_asked());
  // A redraw request is stored only when no event is waiting; otherwise setting the top row would
  // swallow the key.
  inputEvent.store(IE_KEY);
  menu_list_set_top(0, 1);
  EXPECT_EQ(inputEvent.load(), IE_KEY) << "a pending event stays";
  menuStackTop = -1;
  EXPECT_EQ(menu_list_get_top(0), -1);
}

TEST_F(MenuAccessTest, TheReceiveThreadReadsWholeTextsWhileTheMenuThreadWritesThem) {
  // Both texts have the same length and share no letter, so any mixture of two writes equals
  // neither of them.
  const std::string a(9, 'a'), b(9, 'b');
  std::atomic<bool> done{false};
  std::atomic<int> torn{0};
  std::thread receiver([&] {
    char copy[64];
    while (!done.load()) {
      if (!menu_copy_edit_text(0, copy, sizeof copy)) continue;
      // An empty text is also whole: the receiver may read before the first write.
      if (copy != a && copy != b && copy[0] != '\0') ++torn;
    }
  });
  for (int i = 0; i < 2000; ++i) menu_set_edit_text(0, (i % 2 ? a : b).c_str());
  // Set before the join, since the receiver leaves its loop only on this flag.
  done = true;
  receiver.join();
  EXPECT_EQ(torn.load(), 0);

  char small[4];
  ASSERT_TRUE(menu_copy_edit_text(0, small, sizeof small));
  // The last round, i = 1999, wrote the a's; a buffer of four takes three of them and the zero.
  EXPECT_EQ(std::string(small), "aaa");
  // There is no fourth field, so the copy fails and leaves an empty text in place of the old one.
  EXPECT_FALSE(menu_copy_edit_text(3, small, sizeof small));
  EXPECT_STREQ(small, "");
}

}  // namespace
}  // namespace gh2test
