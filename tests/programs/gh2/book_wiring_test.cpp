// The book viewer in the running game's menus: a menu's book element and its ShowBook and page
// actions reach the viewer through the game's wiring, the drawn page's link is followed by a click
// and a click elsewhere goes back, all on generated books.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/shared_flags.h"
#include "core/hooks.h"
#include "core/reset.h"
#include "data/hooks.h"
#include "data/reset.h"
#include "display_fixture.h"
#include "gfx3d/reset.h"
#include "platform/sys/paths.h"
#include "platform/testing/text_recorder.h"
#include "programs/gh2/wire_hooks.h"
#include "testdata/book_files.h"
#include "testdata/testdata.h"
#include "ui/menu/book_viewer.h"
#include "ui/menu/hooks.h"
#include "ui/menu/menu_state.h"
#include "ui/menu/menu_table.h"
#include "ui/menu/reset.h"
#include "ui/screen/reset.h"
#include "ui/screen/wrapped_text.h"

namespace {

using testdata::TestBook;
using testdata::TestBookPage;

class BookWiring : public dxtest::DisplayTest {
 protected:
  gh2test::ResetState state{reset_menu_state, reset_screen_state, reset_gfx3d_state, reset_data_state,
                            reset_core_state};

  void SetUp() override {
    DisplayTest::SetUp();
    wire_game_hooks();
    ASSERT_EQ(create(1024, 768, 1), 1);
    std::filesystem::create_directories(plat::host_path("c:\\data"));
    ASSERT_TRUE(plat::set_current_dir("c:\\data"));
    const TestBookPage start{"Start", {"TPOS:100,100,600,400"}, "Zu den <Kriegern,orks.txt,2 krieger>"};
    ASSERT_TRUE(testdata::write_book(host("c:\\data\\buch.txt"), TestBook{{}, {start}}));
    ASSERT_TRUE(testdata::write_book(host("c:\\data\\orks.txt"),
                                     TestBook{{},
                                              {{"1 Schamane", {"TPOS:100,100,600,400"}, "Der Schamane"},
                                               {"2 Krieger", {}, "Der Krieger"},
                                               {"3 Wolf", {}, "Der Wolf"}}}));
    ASSERT_TRUE(testdata::write_script(host("c:\\data\\menu.srp"),
                                       {"DEF_MENU:BUECHER", "DEF_BUTTON:Orks", "DEF_ACTION:", "ShowBook:orks.txt",
                                        "ACTION_END", "BUTTON_END", "DEF_BUTTON:Vor", "DEF_ACTION:", "BLATTERN_VOR",
                                        "ACTION_END", "BUTTON_END", "SHOWBOOK:buch.txt", "MENU_END"}));
    ASSERT_EQ(coreHooks.loadMenuScript("c:\\data\\menu.srp"), 1);
    plat::gdi::text_record(true);
    gameMode.store(GM_MENUS);
  }
  void TearDown() override {
    gameMode.store(GM_NONE);
    plat::gdi::text_record(false);
    plat::gdi::clear_text_calls();
    DisplayTest::TearDown();
  }
  static std::string host(const char* game) { return plat::host_path(game).string(); }
  // Runs the action list of the menu's button `n`.
  static void press(int n) {
    MenuWalk walk(current_menu());
    for (MenuElement* e = walk.next(); e; e = walk.next()) {
      const MenuButton* b = menu_record<MenuButton>(e, MENU_BUTTON);
      if (b && n-- == 0) {
        menuHooks.runMenuAction(b->actions.get<const uint8_t>(), b->actionBytes);
        return;
      }
    }
    FAIL() << "no such button";
  }
  // Draws the menu; whether its texts showed `text`.
  static bool drawn(const std::string& text) {
    plat::gdi::clear_text_calls();
    dataHooks.drawMenu();
    for (const plat::gdi::TextCall& c : plat::gdi::recorded_text_calls())
      if (c.text == text) return true;
    return false;
  }
  // A click released at (x, y).
  static void release_at(int32_t x, int32_t y) {
    leftButton.store(0);
    prevLeftButtonDown = 1;
    coreHooks.menuTick(x, y, 0);
  }
};

TEST_F(BookWiring, TheMenusOpenTurnAndFollowBooksThroughTheViewer) {
  dataHooks.enterMenu(-1, "BUECHER");
  // The book element opened its book when the menu was drawn.
  EXPECT_TRUE(menuHooks.bookIsOpen());
  EXPECT_STRCASEEQ(menuHooks.bookFileName(), "buch.txt");
  EXPECT_TRUE(drawn("Kriegern"));

  press(0);  // ShowBook:orks.txt
  EXPECT_STRCASEEQ(menuHooks.bookFileName(), "ORKS.TXT");
  EXPECT_TRUE(drawn("Schamane"));
  press(1);  // BLATTERN_VOR
  EXPECT_EQ(menuHooks.bookPage(), 1);
  EXPECT_TRUE(drawn("Krieger"));

  // Back in the first book, its link leads to the page of the other book; a click elsewhere returns.
  menuHooks.bookOpen("buch.txt");
  ASSERT_TRUE(drawn("Kriegern"));
  ASSERT_EQ(bookLinkCount, 1);
  const BookLink link = bookLinks[0];
  release_at((link.area[0] + link.area[2]) / 2, (link.area[1] + link.area[3]) / 2);
  EXPECT_STRCASEEQ(menuHooks.bookFileName(), "orks.txt");
  EXPECT_EQ(menuHooks.bookPage(), 1);
  EXPECT_STREQ(bookViewer.page.pageTitle, "2 KRIEGER");
  release_at(900, 700);
  EXPECT_STRCASEEQ(menuHooks.bookFileName(), "buch.txt");
  EXPECT_EQ(menuHooks.bookPage(), 0);

  // Entering a menu closes the book; its element opens it again.
  dataHooks.enterMenu(-1, "BUECHER");
  EXPECT_TRUE(menuHooks.bookIsOpen());
  EXPECT_STRCASEEQ(menuHooks.bookFileName(), "buch.txt");
}

}  // namespace
