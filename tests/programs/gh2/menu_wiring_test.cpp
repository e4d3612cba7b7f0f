// The menu system as the start-up, the shutdown, the options command, the save game and the
// animation scripts reach it through the game's wiring.
#include <filesystem>

#include <gtest/gtest.h>

#include "core/hooks.h"
#include "core/reset.h"
#include "data/hooks.h"
#include "data/reset.h"
#include "gfx3d/hooks.h"
#include "gfx3d/reset.h"
#include "net/game_session.h"
#include "net/hooks.h"
#include "programs/gh2/wire_hooks.h"
#include "support/testsupport.h"
#include "testdata/testdata.h"
#include "ui/menu/hooks.h"
#include "ui/menu/menu_access.h"
#include "ui/menu/menu_state.h"
#include "ui/menu/menu_table.h"
#include "ui/menu/reset.h"

namespace {

// Fixture that loads a two-menu script through the core's hook: START is menu 0 and empty, HAUPT
// is menu 1 and holds one cut-out.
class MenuWiring : public gh2test::PlatformTest {
 protected:
  gh2test::ResetState state{reset_menu_state, reset_gfx3d_state, reset_data_state, reset_core_state};

  void SetUp() override {
    wire_game_hooks();
    std::filesystem::create_directories(home.drive_c());
    // ENTRYPOINT names the second menu, so a lookup that merely took the first one would be
    // noticed.
    ASSERT_TRUE(testdata::write_script((home.drive_c() / "gh2_1024.srp").string(),
                                       {"ENTRYPOINT:HAUPT", "DEF_MENU:START", "MENU_END", "DEF_MENU:HAUPT",
                                        "DEF_CUT:KARTE", "POS:10,20,300,200", "CUT_END", "MENU_END"}));
    // The script is written under the host's drive_c and loaded by its c: path. A fatal failure
    // here keeps the test body from running on an empty table.
    ASSERT_EQ(coreHooks.loadMenuScript("c:\\gh2_1024.srp"), 1);
  }
};

TEST_F(MenuWiring, TheStartUpLoadsTheTableThatTheOtherLibrariesRead) {
  EXPECT_EQ(menuCount, 2);
  EXPECT_STREQ(dataHooks.entryMenuName(), "HAUPT");
  // Loading enters no menu: depth -1 means an empty stack, and the top is then -1 and the element
  // block null.
  EXPECT_EQ(dataHooks.menuDepth(), -1);
  EXPECT_EQ(dataHooks.menuTop(), -1);
  int32_t bytes = 0, count = 0;
  EXPECT_EQ(gfx3dHooks.menuElementBlock(&bytes, &count), nullptr);

  // The depth is the index of the top entry, so depth 0 makes menuStack[0], menu 1 (HAUPT), the
  // current one.
  menuStack[0] = 1;
  dataHooks.setMenuDepth(0);
  EXPECT_EQ(dataHooks.menuTop(), 1);
  const uint8_t* block = gfx3dHooks.menuElementBlock(&bytes, &count);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(reinterpret_cast<const MenuElement*>(block)->type, MENU_CUT);

  // The animation player finds the cut-out's place through the same block and scrolls it.
  auto* cut = const_cast<MenuElement*>(reinterpret_cast<const MenuElement*>(block));
  // The scroll comes back as 64 and 32, while POS:10,20,300,200 supplies the place and size, in
  // the order x, y, width, height.
  gfx3dHooks.setMapViewScroll(cut, 64, 32);
  MapViewGeometry view{};
  ASSERT_TRUE(gfx3dHooks.mapViewGeometry(cut, &view));
  EXPECT_EQ(view.screenX, 10);
  EXPECT_EQ(view.screenY, 20);
  EXPECT_EQ(view.width, 300);
  EXPECT_EQ(view.height, 200);
  EXPECT_EQ(view.scrollX, 64);
  EXPECT_EQ(view.scrollY, 32);
  EXPECT_FALSE(gfx3dHooks.mapViewGeometry(nullptr, &view));

  // The shutdown drops the menu heap; a missing script is reported and fails the start.
  coreHooks.destroyMenuHeap();
  EXPECT_EQ(menuHeap, nullptr);
  EXPECT_EQ(coreHooks.loadMenuScript("c:\\fehlt.srp"), 0);
  // Must be fatal: back() on an empty list is undefined.
  ASSERT_FALSE(plat::dialog_message_boxes().empty());
  EXPECT_EQ(plat::dialog_message_boxes().back().caption, "Script nicht gefunden");
}

TEST_F(MenuWiring, ACampaignSaveKeepsTheMenuPosition) {
  menuStack[0] = 0;
  menuStack[1] = 1;
  dataHooks.setMenuDepth(1);
  uint8_t saved[28] = {};
  dataHooks.getSavePart(SAVE_PART_MENU_POSITION, saved, sizeof saved);
  dataHooks.setMenuDepth(-1);
  dataHooks.setSavePart(SAVE_PART_MENU_POSITION, saved, sizeof saved);
  EXPECT_EQ(dataHooks.menuDepth(), 1);
  EXPECT_EQ(dataHooks.menuTop(), 1);
  // Another script's position is not taken.
  saved[0] = 9;
  dataHooks.setMenuDepth(-1);
  dataHooks.setSavePart(SAVE_PART_MENU_POSITION, saved, sizeof saved);
  EXPECT_EQ(dataHooks.menuDepth(), -1);
}

TEST_F(MenuWiring, TheSessionWritesTheCurrentMenuAndTheActionListsRunThroughTheExecutor) {
  ASSERT_TRUE(testdata::write_script((home.drive_c() / "lobby.srp").string(),
                                     {"DEF_MENU:LOBBY", "DEF_EDIT:", "CHARS:20", "EDIT_END", "DEF_BUTTON:b",
                                      "DEF_ACTION:", "SET_EINZELPLAYER", "ACTION_END", "BUTTON_END", "MENU_END"}));
  ASSERT_EQ(coreHooks.loadMenuScript("c:\\lobby.srp"), 1);
  dataHooks.enterMenu(-1, "LOBBY");
  // Edit fields and buttons are counted separately: both are number 0 here, although the button is
  // the menu's second element.
  netHooks.setEditText(0, "Hallo");
  netHooks.setButtonText(0, "Spielen");
  char text[32];
  ASSERT_TRUE(menu_copy_edit_text(0, text, sizeof text));
  EXPECT_STREQ(text, "Hallo");

  MenuWalk walk(current_menu());
  // Steps over the edit field, so that the following next() yields the button.
  walk.next();
  const MenuButton* button = menu_record<MenuButton>(walk.next(), MENU_BUTTON);
  ASSERT_NE(button, nullptr);
  EXPECT_STREQ(button->text, "Spielen");
  // Set beforehand so that the 0 expected below can only come from the button's SET_EINZELPLAYER
  // action.
  gameSession.multiplayerOn = 1;
  menuHooks.runMenuAction(button->actions.get<const uint8_t>(), button->actionBytes);
  EXPECT_EQ(playMode, PLAY_SINGLE);
  EXPECT_EQ(gameSession.multiplayerOn.load(), 0) << "the single-player mode clears the session";
  // The fixture's reset list has no entry for the net library, so the session is reset by hand.
  reset_game_session();
}

}  // namespace
