// The menu stack as other libraries see it, and the menu position of a campaign save.
#include <gtest/gtest.h>

#include "menu_fixture.h"
#include "platform/sys/byte_order.h"
#include "ui/menu/menu_stack.h"

namespace {

using gh2test::MenuTest;

// Each test starts from a table of three menus, A, B and C at indices 0 to 2, of which only B has
// an element, a single cut. The tests write menuStack and the depth directly instead of entering
// menus.
class MenuStack : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    ASSERT_TRUE(
        load({"DEF_MENU:A", "MENU_END", "DEF_MENU:B", "DEF_CUT:k", "CUT_END", "MENU_END", "DEF_MENU:C", "MENU_END"}));
  }
  // A saved position of count, depth and five entries.
  static std::vector<uint8_t> position(int32_t count, int32_t depth, std::vector<int32_t> entries) {
    std::vector<uint8_t> bytes(kMenuPositionSize);
    write_le32(bytes.data(), static_cast<uint32_t>(count));
    write_le32(bytes.data() + 4, static_cast<uint32_t>(depth));
    // A short list is filled up with 0, itself a valid index: {0, 1, 3} becomes 0, 1, 3, 0, 0.
    entries.resize(kMenuPositionEntries, 0);
    for (int i = 0; i < kMenuPositionEntries; ++i)
      write_le32(bytes.data() + 8 + 4 * i, static_cast<uint32_t>(entries[i]));
    return bytes;
  }
};

TEST_F(MenuStack, TheTopAndTheCurrentBlockFollowTheStack) {
  // Starting from -1 shows that the byte size is written as 0 even when no block is returned.
  int32_t bytes = -1, count = -1;
  EXPECT_EQ(menu_top(), -1);
  EXPECT_EQ(current_menu_block(&bytes, &count), nullptr);
  EXPECT_EQ(bytes, 0);
  menuStack[0] = 1;
  set_menu_depth(0);
  EXPECT_EQ(menu_depth(), 0);
  EXPECT_EQ(menu_top(), 1);
  EXPECT_EQ(current_menu_block(&bytes, &count), menus[1].elements.get<uint8_t>());
  EXPECT_EQ(bytes, static_cast<int32_t>(sizeof(MenuCut)));
  EXPECT_EQ(count, 1);
  menuStack[0] = 2;  // a menu without elements
  EXPECT_EQ(current_menu_block(&bytes, &count), nullptr);
  menuStack[0] = 7;  // no such menu
  EXPECT_EQ(current_menu_block(&bytes, &count), nullptr);
  // The depth is clamped at both ends: 40 becomes the last slot, -9 becomes -1, the empty stack.
  set_menu_depth(40);
  EXPECT_EQ(menu_depth(), kMenuStackSize - 1);
  set_menu_depth(-9);
  EXPECT_EQ(menu_depth(), -1);
  // The stack is empty and slot 0 holds 7, yet the name is that of the table's first menu.
  EXPECT_STREQ(entry_menu_name(), "A");
}

TEST_F(MenuStack, AMenuPositionComesBackWhenItNamesMenusOfTheTable) {
  menuStack[0] = 2;
  menuStack[1] = 1;
  set_menu_depth(1);
  std::vector<uint8_t> saved(kMenuPositionSize);
  save_menu_position(saved.data());
  // The count 3 is the size of the table, and depth 1 means that two entries are in use.
  EXPECT_EQ(saved, position(3, 1, {2, 1}));

  set_menu_depth(-1);
  ASSERT_TRUE(load_menu_position(saved.data()));
  EXPECT_EQ(menu_depth(), 1);
  EXPECT_EQ(menu_top(), 1);

  const std::vector<uint8_t> bad[] = {
      position(4, 0, {0}),                              // another script's table
      position(3, 20, {0}),                             // a depth past the stack
      position(3, -2, {}),  position(3, 2, {0, 1, 3}),  // an entry past the table
      position(3, 0, {-1}),
  };
  for (const auto& b : bad) {
    // A refused position must leave the stack as the good load above set it.
    EXPECT_FALSE(load_menu_position(b.data()));
    EXPECT_EQ(menu_depth(), 1);
    EXPECT_EQ(menu_top(), 1);
  }
  // Depth -1 is accepted as an empty stack, while -2 above is refused.
  EXPECT_TRUE(load_menu_position(position(3, -1, {}).data()));
  EXPECT_EQ(menu_top(), -1);
}

}  // namespace
