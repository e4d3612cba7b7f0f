// The custom network game's screens as the game reaches them: a generated menu script whose
// actions and element callbacks name the setup's functions, run through the game's wiring on a
// generated level.
#include <unistd.h>

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "base/globals.h"
#include "base/registry.h"
#include "base/reset.h"
#include "core/reset.h"
#include "data/join_path.h"
#include "data/reset.h"
#include "gfx3d/reset.h"
#include "net/game_session.h"
#include "net/reset.h"
#include "net/session_control.h"
#include "platform/net/bind_address.h"
#include "platform/sys/paths.h"
#include "programs/gh2/wire_hooks.h"
#include "support/testsupport.h"
#include "testdata/level_files.h"
#include "testdata/testdata.h"
#include "ui/menu/action_executor.h"
#include "ui/menu/menu_access.h"
#include "ui/menu/menu_loader.h"
#include "ui/menu/menu_records.h"
#include "ui/menu/menu_runtime.h"
#include "ui/menu/menu_state.h"
#include "ui/menu/menu_table.h"
#include "ui/menu/reset.h"

namespace {

// The host screen with its two edit fields and five buttons ("Host starten" third), entered with
// its entry action; a settings screen with the heroes' check box.
const std::vector<std::string> kScript = {
    "DEF_MENU:EIGEN_V_INIT_HOST",
    "DEF_FUNK:f",
    "MODE:OnInit",
    "DEF_ACTION:",
    "CALLBACK:Eigen_V_EnterHost",
    "ACTION_END",
    "FUNK_END",
    "DEF_EDIT:",
    "CHARS:100",
    "EDIT_END",
    "DEF_EDIT:",
    "CHARS:20",
    "EDIT_END",
    "DEF_BUTTON:waehlen",
    "BUTTON_END",
    "DEF_BUTTON:default",
    "DEF_ACTION:",
    "CALLBACK:Eigen_V_InitHost_Default",
    "ACTION_END",
    "BUTTON_END",
    "DEF_BUTTON:host",
    "DEF_ACTION:",
    "CALLBACK:Eigen_V_Host",
    "ACTION_END",
    "BUTTON_END",
    "DEF_BUTTON:zurueck",
    "BUTTON_END",
    "DEF_BUTTON:einstellungen",
    "BUTTON_END",
    "MENU_END",
    "DEF_MENU:I_PREFS",
    "DEF_BUTTON:helden",
    "DEF_ACTION:",
    "CALLBACK:OnPrefsHelden",
    "ACTION_END",
    "BUTTON_END",
    "MENU_END",
};

// Fixture with the host screen as menu 0, the settings screen as menu 1 and a level file in the
// save directory, so that both screens can be driven without drawing or mouse input.
class MultiplayerSetupWiring : public gh2test::PlatformTest {
 protected:
  gh2test::ResetState state{reset_net_state,  reset_menu_state, reset_gfx3d_state,
                            reset_data_state, reset_core_state, reset_base_state};

  void SetUp() override {
    wire_game_hooks();
    std::filesystem::create_directories(home.drive_c());
    ASSERT_TRUE(testdata::write_script((home.drive_c() / "menu.srp").string(), kScript));
    ASSERT_TRUE(load_menu_script("c:\\menu.srp"));
    // Has to be set before the level's path is joined from it below; host_path then turns the c:
    // path into one the test can write to.
    std::snprintf(saveDir, sizeof saveDir, "%s", "c:\\daten");
    testdata::LevelRecipe recipe;
    // The three sides set here match the three players that the host screen test expects in the
    // session and the registry.
    recipe.sides[0] = 1;
    recipe.sides[1] = 4;
    recipe.sides[2] = 3;
    const std::filesystem::path path = plat::host_path(join_path(saveDir, "drei.gh2"));
    std::filesystem::create_directories(path.parent_path());
    ASSERT_TRUE(testdata::write_level(path.string(), recipe));
  }
  // Runs before the fixture's members are destroyed, and also after a failed assertion, so a
  // hosted session is ended in either case.
  void TearDown() override { end_gamecom_session(); }

  static MenuButton* button(int menu, int n) {
    MenuWalk walk(&menus[menu]);
    // Only buttons count down n, because the type is tested first. For button(0, 2) the edit
    // fields are passed over, "waehlen" takes n to 1, "default" to 0, and "host" is returned. Too
    // large an n gives null.
    for (MenuElement* e = walk.next(); e; e = walk.next())
      if (e->type == MENU_BUTTON && n-- == 0) return menu_record<MenuButton>(e, MENU_BUTTON);
    return nullptr;
  }
  // Runs the button's action list directly, without looking at whether the button is shown. A
  // failed assertion leaves only this helper, not the calling test.
  static void click(int menu, int n) {
    MenuButton* b = button(menu, n);
    ASSERT_NE(b, nullptr);
    run_menu_action(b->actions.get<const uint8_t>(), b->actionBytes);
  }
  static std::string edit_text(int n) {
    char text[128] = {};
    menu_copy_edit_text(n, text, sizeof text);
    return text;
  }
};

TEST_F(MultiplayerSetupWiring, TheHostScreenShowsTheLastLevelAndHostsIt) {
  // Both values must be stored before the menu is entered, since its OnInit action fills the edit
  // fields from them.
  write_registry_string("GH2_EIGENV_LEVELNAME", "drei.gh2");
  write_registry_string("GH2_EIGENV_USERNAME", "Gerda");
  ASSERT_EQ(enter_menu(-1, "EIGEN_V_INIT_HOST"), 1);
  EXPECT_EQ(edit_text(0), "drei.gh2");
  EXPECT_EQ(edit_text(1), "Gerda");
  EXPECT_EQ(button(0, 2)->value & 0xFF, 0) << "Host starten is shown";
  EXPECT_NE(button(0, 4)->value & 0xFF, 0) << "the settings button waits for own settings";
  EXPECT_EQ(gameSession.playersExpected.load(), 3);

  click(0, 1);
  EXPECT_EQ(gameSession.settings.custom, 1);
  EXPECT_STREQ(button(0, 1)->text, "Defaulteinstellungen aus");

  // The process id picks the loopback address, so that test processes running side by side rarely
  // share one. For id 4660 the middle octets are 1 + 18 = 19 and 52.
  const unsigned pid = static_cast<unsigned>(getpid());
  {
    // The bind address holds only for this block, which has to enclose the click that opens the
    // session.
    plat::ScopedBindAddress at("127." + std::to_string(1 + (pid >> 8) % 254) + "." + std::to_string(pid & 0xFF) + ".1");
    click(0, 2);
  }
  EXPECT_NE(gameComm.load(), nullptr);
  EXPECT_EQ(gameSession.isHost.load(), 1);
  EXPECT_STREQ(gameSession.seatName[0], "Gerda");
  EXPECT_STREQ(currentLevelFile, "c:\\daten\\drei.gh2");
  uint32_t players = 0;
  read_registry_dword("GH2_EIGENV_ANZ", &players);
  EXPECT_EQ(players, 3u);
}

TEST_F(MultiplayerSetupWiring, TheSettingsScreensCheckBoxReachesItsCallbackByName) {
  ASSERT_EQ(enter_menu(-1, "I_PREFS"), 1);
  gameSession.settings.unitClasses[0] = 255;
  click(1, 0);
  // Only the bit of value 4 is cleared: 255 becomes 251, and the other classes stay allowed.
  EXPECT_EQ(gameSession.settings.unitClasses[0], 255 & ~4);
}

}  // namespace
