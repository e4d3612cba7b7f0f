// The army camp in the running game: opened on the generated battle data set, its catalogue on the
// command bar's shop pages, its screen drawn and presented, and the bought army placed by the level
// load through the game's wiring; the troop management screen that the menu action TRUVER runs on
// the campaign's active army until its "Fertig" is clicked.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "base/shared_flags.h"
#include "battle/control/reset.h"
#include "battle/troops/reset.h"
#include "battle/troops/troop_tables.h"
#include "campaign/army_camp.h"
#include "campaign/campaign.h"
#include "campaign/reset.h"
#include "campaign/roster_handover.h"
#include "campaign/troop_management.h"
#include "core/init_globals.h"
#include "data/data_location.h"
#include "data/ghlib.h"
#include "data/hooks.h"
#include "data/level_load.h"
#include "data/level_unload.h"
#include "data/reset.h"
#include "data/script_stream.h"
#include "data/system_command.h"
#include "display_fixture.h"
#include "platform/testing/text_recorder.h"
#include "platform/window/input.h"
#include "programs/gh2/wire_hooks.h"
#include "render/primitives/palette_banks.h"
#include "testdata/battle_dataset.h"
#include "testdata/menu_files.h"
#include "testdata/sprite_encoder.h"
#include "testdata/testdata.h"
#include "ui/battle/hooks.h"
#include "ui/battle/reset.h"
#include "ui/menu/action_compiler.h"
#include "ui/menu/action_executor.h"
#include "ui/screen/reset.h"

namespace {

// Two different 16-bit colours, so a single pixel read from the front surface tells which picture
// was drawn there.
constexpr uint16_t kBackground = 0x1111, kTile = 0x3333;

// A colour table whose bank 0 is the background's colour and bank 1 the tiles'.
std::vector<uint8_t> menu_colours() {
  std::vector<uint8_t> table(2 * kPaletteBanksBytes, 0);
  // The table is two equal blocks, each filled the same way: the first bank gets the background's
  // colour, the second the tiles', and the rest stays 0.
  for (size_t block : {size_t{0}, size_t{kPaletteBanksBytes}}) {
    for (size_t i = 0; i < 2 * kPaletteBankBytes; i += 2) {
      const uint16_t c = i < kPaletteBankBytes ? kBackground : kTile;
      // Each colour takes two bytes, low byte first, which is why the index advances by 2.
      table[block + i] = static_cast<uint8_t>(c);
      table[block + i + 1] = static_cast<uint8_t>(c >> 8);
    }
  }
  return table;
}

// An archive entry for a one-coloured picture. The bank picks the colour from menu_colours: 0
// shows as kBackground, 1 as kTile.
testdata::ArchiveEntry picture(int width, int height, int bank = 0) {
  testdata::SpriteShape shape;
  shape.width = width;
  shape.height = height;
  shape.bank = bank;
  return {"GRAPHIC  ", testdata::solid_sprite(shape, 2), true};
}

// Gives each test a display, a heap, a generated data set and a menu archive, and records the text
// drawn so that a test can ask for it by content. The large menu pictures use bank 0 and the six
// tiles bank 1, which is what the pixel checks rely on.
class ArmyCampWiring : public dxtest::DisplayTest {
 protected:
  gh2test::ResetState state{reset_campaign_state, reset_battle_ui_state, reset_screen_state,
                            reset_control_state,  reset_data_state,      reset_troops_state};

  void SetUp() override {
    DisplayTest::SetUp();
    wire_game_hooks();
    ASSERT_EQ(create(1024, 768, 1), 1);
    generalHeap = plat::heap_create();
    const std::string folder = (home.drive_c() / "gh2").string();
    // A failed ASSERT ends SetUp early and skips the test body, but TearDown still runs.
    ASSERT_TRUE(testdata::write_battle_dataset(folder));
    std::map<int, testdata::ArchiveEntry> menu;
    menu[0] = {"GRAPHIC  ", menu_colours(), true};
    menu[250] = picture(1024, 768);
    menu[251] = picture(480, 400);
    for (int n = 164; n <= 169; ++n) menu[n] = picture(238, 84, 1);
    ASSERT_TRUE(testdata::write_menu_archive(folder + "/art", menu));
    open_lib(&unitLib, "new_unit.dat", "new_unit.key", 0);
    use_menu_colours();
    plat::gdi::clear_text_calls();
    plat::gdi::text_record(true);
  }
  void TearDown() override {
    plat::gdi::text_record(false);
    plat::gdi::clear_text_calls();
    // The level and the modules' state go before the heap is destroyed, and the display goes last.
    unload_level();
    reset_army_camp();
    reset_screen_state();
    reset_data_state();
    plat::heap_destroy(generalHeap);
    generalHeap = nullptr;
    DisplayTest::TearDown();
  }

  // Matches a whole string against every call recorded since the last clear, so clear the record
  // before the drawing to be checked.
  static bool drawn(const std::string& text) {
    const std::vector<plat::gdi::TextCall> calls = plat::gdi::recorded_text_calls();
    return std::any_of(calls.begin(), calls.end(), [&](const plat::gdi::TextCall& c) { return c.text == text; });
  }
};

// Follows two bought units from the shop hooks through the roster, the drawn screen and Close to
// the troops of a loaded level. The name given to the second unit is the mark that is traced all
// the way.
TEST_F(ArmyCampWiring, TheCampOpensDrawsAndHandsItsArmyToTheLevelLoad) {
  armyCamp.Reset();
  armyCamp.Open(testdata::battle_ids::kFirstRealm, 3000);
  ASSERT_NE(levelHeap, nullptr);

  // The command bar's shop pages list the realm's categories; the data set's heroes are types 0
  // and 2 (the swordsmen and the archers).
  ASSERT_EQ(battleUiHooks.campCategoryCount(), 8);
  EXPECT_STREQ(battleUiHooks.campCategoryName(0), "Helden");
  EXPECT_EQ(battleUiHooks.campCategoryName(8), nullptr);
  // Two entries make 0 and 1 the valid indices; index 2, like category 8 above, must give null
  // rather than a stale name.
  ASSERT_EQ(battleUiHooks.campEntryCount(0), 2);
  EXPECT_EQ(battleUiHooks.campEntryName(0, 2), nullptr);
  battleUiHooks.campBuy(0, 0);
  battleUiHooks.campBuy(0, 1);
  ASSERT_EQ(armyCamp.roster.size(), 2u);
  EXPECT_LT(armyCamp.GetGold(), 3000);
  std::snprintf(armyCamp.roster[1].name, sizeof armyCamp.roster[1].name, "Die Falken");

  // The screen: tiles and card drawn and presented.
  armyCamp.selectedIndex = 0;
  // Selected by hand, since no click does it here. selectedIndex counts in the roster, while
  // selectedTroop is a slot in `troops`.
  armyCamp.selectedTroop = armyCamp.roster[0].troopSlot;
  plat::gdi::clear_text_calls();
  armyCamp.DrawLists(CAMP_ALL);
  armyCamp.Draw(CAMP_ALL);
  const Troop& first = *troops[armyCamp.roster[0].troopSlot];
  // strnlen stops at the array's size, so a name that fills the array without a terminator is read
  // correctly.
  EXPECT_TRUE(drawn(std::string(first.name, strnlen(first.name, sizeof first.name))));
  EXPECT_FALSE(drawn("Gold")) << "a selected unit's card, not the summary";
  plat::dd::Surface* front = dxDispDev->getFront();
  uint16_t tile = 0, background = 0;
  // The pitch is in bytes and a pixel takes two, so this reads x = 50, y = 510, inside a tile; the
  // next line reads x = 20, y = 300, beside the tiles.
  std::memcpy(&tile, front->pixels() + 510 * front->pitch() + 2 * 50, 2);
  std::memcpy(&background, front->pixels() + 300 * front->pitch() + 2 * 20, 2);
  EXPECT_EQ(tile, kTile);
  EXPECT_EQ(background, kBackground);

  armyCamp.Close();
  ASSERT_EQ(dataHooks.ownArmyCount(), 2);
  // Only the low 16 bits are compared, as they carry the unit type.
  EXPECT_EQ(dataHooks.ownArmyEntry(1) & 0xffffu, static_cast<uint32_t>(armyCamp.roster[1].unitTypeId.get()));
  EXPECT_STREQ(dataHooks.rosterUnit(1)->name, "Die Falken");

  // The level load places both and takes the names; the hand-over is then consumed.
  const std::string level = (home.path() / "battle.gh2").string();
  ASSERT_TRUE(testdata::write_level(level, testdata::battle_level_recipe(testdata::BattleLevelOptions{})));
  ASSERT_EQ(load_level(level.c_str()), 1);
  // Exactly one troop may carry the name: none would mean that it was lost, two that it was also
  // given to the other unit.
  int named = 0;
  for (const Troop* t : troops)
    if (t && std::strncmp(t->text, "Die Falken", sizeof t->text) == 0) ++named;
  EXPECT_EQ(named, 1);
  EXPECT_EQ(dataHooks.ownArmyCount(), 0);
  EXPECT_EQ(rosterPresent, 0);
}

// Compiles a script holding TRUVER and runs it on a second thread, while this thread plays the
// user and waits for the screen to end.
TEST_F(ArmyCampWiring, TruverRunsTheTroopManagementScreenOnTheActiveArmyUntilFertig) {
  campaign.armies[0] = std::make_unique<CArmy>(0, "Haupt");
  campaign.activeArmy = 0;
  CArmy& army = *campaign.armies[0];
  army.SetGold(500);
  army.AddUnits(testdata::battle_ids::kSpearmen, 1, -1, nullptr);
  // `army` and `stored` refer into the campaign's army, so their checks have to come before the
  // reset at the end of the test.
  ArmyUnit& stored = army.GetUnit(0);
  stored.alive = stored.fullStrength = 6;
  // Set above the cap of 30 on purpose: a value still at 34 afterwards would show that the screen
  // never wrote the units back.
  stored.meleeTotal = 34;

  ASSERT_TRUE(testdata::write_script((home.drive_c() / "truver.srp").string(), {"TRUVER", "ACTION_END"}));
  CScriptStream stream;
  ASSERT_TRUE(stream.Open("c:\\truver.srp"));
  std::vector<uint8_t> action(kActionBlockSize, 0);
  const int32_t length = compile_menu_action(action.data(), stream);
  ASSERT_GT(length, 0);

  // The mode the screen is started from, and the one expected again once it has closed.
  gameMode = GM_MENUS;
  std::atomic<bool> done{false};
  // run_menu_action returns only when the screen has ended, so it needs a thread of its own;
  // `done` is set after it.
  std::thread timer([&] {
    run_menu_action(action.data(), length);
    done = true;
  });
  // Once the screen runs, the left button is pressed and the pointer moved onto "Fertig" (the
  // screen's poll takes a move as its event).
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  bool clicked = false;
  while (!done && std::chrono::steady_clock::now() < limit) {
    // The mode change is the sign that the screen is up; `clicked` keeps the input from being sent
    // again on later rounds.
    if (gameMode.load() == GM_SIDE_SCREENS && !clicked) {
      plat::input_button(0, true);
      plat::input_mouse_to(850, 460);
      clicked = true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  if (!done) {
    // ADD_FAILURE does not leave the test as an ASSERT would. Returning here would destroy a
    // joinable std::thread, which ends the whole process.
    ADD_FAILURE() << "the troop management screen did not end at \"Fertig\"";
    gameMode = GM_NONE;
  }
  timer.join();
  // Releases the button so that it is not still held down in a later test.
  plat::input_button(0, false);
  EXPECT_TRUE(clicked);
  EXPECT_EQ(gameMode.load(), GM_MENUS) << "the menus' mode comes back";
  EXPECT_EQ(troopManagementScreen, nullptr);
  EXPECT_EQ(levelHeap, nullptr) << "the screen's troops went with it";
  EXPECT_EQ(stored.meleeTotal.get(), 30) << "the screen took the active army's units, stored values capped";
  EXPECT_EQ(army.GetGold(), 500);
  // Frees the army while the heap still exists; TearDown destroys the heap later.
  campaign.armies[0].reset();
}

}  // namespace
