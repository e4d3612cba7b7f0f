// The menu pool and the walk over a menu's elements.
#include <gtest/gtest.h>

#include "menu_fixture.h"

namespace {

using gh2test::MenuTest;

TEST_F(MenuTest, ThePoolHandsOutBytesWhileTheFillStaysBelowItsSize) {
  uint8_t* start = alloc_menu_text(10);
  ASSERT_NE(start, nullptr);
  EXPECT_TRUE(plat::in_window(start));
  EXPECT_EQ(alloc_menu_text(5), start + 10);
  // -1 empties the pool: null, and the next request gets the pool's start again.
  EXPECT_EQ(alloc_menu_text(-1), nullptr);
  EXPECT_EQ(alloc_menu_text(1), start);

  alloc_menu_text(-1);
  EXPECT_EQ(alloc_menu_text(kMenuTextPoolSize), nullptr);  // a fill of exactly 200,000
  EXPECT_EQ(menuTextFill, 0);
  EXPECT_EQ(alloc_menu_text(kMenuTextPoolSize - 1), start);  // 199,999
  EXPECT_EQ(alloc_menu_text(1), nullptr);
  EXPECT_NE(alloc_menu_text(0), nullptr);
  EXPECT_EQ(menuTextFill, kMenuTextPoolSize - 1);
  alloc_menu_text(-1);
  EXPECT_EQ(alloc_menu_text(-2), nullptr);
  EXPECT_EQ(menuTextFill, 0);
}

TEST_F(MenuTest, AnAlignedRequestThatDoesNotFitLeavesTheFillAsItWas) {
  alloc_menu_text(3);
  uint8_t* aligned = alloc_menu_aligned(8, 4);
  ASSERT_NE(aligned, nullptr);
  EXPECT_EQ(plat::to_addr32(aligned) % 4, 0u);
  EXPECT_EQ(menuTextFill, 4 + 8);
  alloc_menu_text(kMenuTextPoolSize - 12 - 3);  // the fill is now 199,997
  EXPECT_EQ(alloc_menu_aligned(1, 4), nullptr);
  EXPECT_EQ(menuTextFill, kMenuTextPoolSize - 3);
}

TEST_F(MenuTest, TheWalkStopsAtTheElementCountAndAtTheBlockEnd) {
  ASSERT_TRUE(load_menu({"DEF_TEXT:a", "TEXT_END", "DEF_TEXT:b", "TEXT_END", "DEF_MESH:", "MESH_END"}));
  ASSERT_EQ(menuCount, 1);
  Menu& menu = menus[0];
  EXPECT_EQ(menu.elementCount, 3);
  EXPECT_EQ(menu.elementBytes, static_cast<int32_t>(2 * sizeof(MenuText) + sizeof(MenuMesh)));
  auto walked = [&] {
    int n = 0;
    MenuWalk walk(&menu);
    while (walk.next()) ++n;
    return n;
  };
  EXPECT_EQ(walked(), 3);
  menu.elementCount = 2;
  EXPECT_EQ(walked(), 2);
  menu.elementCount = 3;
  menu.elementBytes = static_cast<int32_t>(2 * sizeof(MenuText));  // the mesh lies past the bytes
  EXPECT_EQ(walked(), 2);
  menu.elements.get<MenuElement>()->size = 1 << 20;  // a header that would leave the block
  EXPECT_EQ(walked(), 0);
}

TEST_F(MenuTest, AMenuWithoutElementsHasNoBlock) {
  ASSERT_TRUE(load_menu({"BGPIC:-1"}));
  ASSERT_EQ(menuCount, 1);
  EXPECT_EQ(menus[0].elements.value(), 0u);
  EXPECT_EQ(menus[0].elementCount, 0);
  EXPECT_EQ(menus[0].elementBytes, 0);
  MenuWalk walk(&menus[0]);
  EXPECT_EQ(walk.next(), nullptr);
}

}  // namespace
