// The data and troops libraries joined to their owners by the game's own wiring: a level loaded,
// hit, saved and loaded again through the real tables, blocks and clocks.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "base/globals.h"
#include "base/screen_mode.h"
#include "battle/control/ai_module.h"
#include "battle/control/event_table.h"
#include "battle/control/gh2_schiri.h"
#include "battle/control/player_loot.h"
#include "battle/control/player_table.h"
#include "battle/control/reset.h"
#include "battle/control/world_clock.h"
#include "battle/troops/hex_geometry.h"
#include "battle/troops/hooks.h"
#include "battle/troops/map_tables.h"
#include "battle/troops/structure_damage.h"
#include "core/battle_loop.h"
#include "core/control_thread.h"
#include "core/game_clock.h"
#include "core/reset.h"
#include "data/hooks.h"
#include "data/level_fixture.h"
#include "data/level_object_views.h"
#include "data/level_tables.h"
#include "data/map_graphics.h"
#include "data/save_game.h"
#include "data/save_game_format.h"
#include "display/cdisplay.h"
#include "display/reset.h"
#include "gfx3d/reset.h"
#include "platform/sys/byte_order.h"
#include "platform/sys/paths.h"
#include "platform/window/input.h"
#include "platform/window/reset.h"
#include "platform/window/window.h"
#include "platform/window/window_backend.h"
#include "programs/gh2/wire_hooks.h"
#include "view/frame_state.h"
#include "view/reset.h"

namespace {

// A level loaded by the game's wiring, with obj.dat and patch.dat in the data folder.
class DataLibraryWiring : public unittest::LevelFixture {
 protected:
  void SetUp() override {
    LevelFixture::SetUp();
    wire_game_hooks();
    std::filesystem::create_directories(home.drive_c());
    write_objects({});
    ASSERT_TRUE(testdata::write_archive(drive_c("patch.dat"), drive_c("patch.key"),
                                        std::vector<testdata::ArchiveEntry>{}, false));
  }

  std::string drive_c(const std::string& name) const { return (home.drive_c() / name).string(); }

  // obj.dat with a definition of one frame (a picture the art archive does not hold) at each id.
  void write_objects(const std::vector<int>& ids) {
    std::vector<testdata::ArchiveEntry> entries;
    std::vector<uint8_t> definition(kObjDefinitionBytes);
    write_le32(definition.data() + 8, 1);
    for (int id : ids) {
      if (static_cast<int>(entries.size()) <= id) entries.resize(static_cast<size_t>(id) + 1, {"", {}, false});
      entries[static_cast<size_t>(id)] = {"", definition, true};
    }
    ASSERT_TRUE(testdata::write_archive(drive_c("obj.dat"), drive_c("obj.key"), entries, false));
  }

  // Every library back to its start, and the game's wiring again, as a program that just started.
  static void fresh_game() {
    for (auto reset : {reset_data_state, reset_troops_state, reset_control_state, reset_core_state, reset_display_state,
                       reset_view_state, reset_gfx3d_state})
      reset();
    wire_game_hooks();
  }

  std::vector<uint8_t> save(const char* name) {
    const std::string file = path(name);
    EXPECT_EQ(save_game(file.c_str(), 0), 1);
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(plat::read_file(file, bytes));
    return bytes;
  }

  gh2test::ResetState more{reset_control_state, reset_core_state, reset_display_state, reset_view_state,
                           reset_gfx3d_state};
};

size_t find(const std::vector<uint8_t>& bytes, std::string_view text) {
  return std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()).find(text);
}

}  // namespace

// The level's one destructible object type: obj.dat id 1, which leaves id 2 behind and turns its
// cell and the neighbour in direction 0 into terrain 17.
TEST_F(DataLibraryWiring, HitsOnADestructibleObjectTurnItIntoItsRemains) {
  write_objects({1, 2});
  DestructibleObject table[2] = {};
  table[0].objId = 1;
  table[0].remainsId = 2;
  table[0].kind = 118;
  table[0].hitPoints = 20;
  table[0].more[0] = 4369;  // terrain 17 for the cell and direction 0
  table[0].more[1] = -1;
  table[0].more[2] = -1;
  table[0].end = 255;
  table[1].objId = -1;
  destructibleObjects = table;
  testdata::LevelRecipe r;
  r.objectIds = {1, -1};  // the load adds the remains
  r.objects = {{}, {0, {0, 0, 0}, 0, 0}};
  r.cells.resize(16);
  r.cells[5].firstObject = 1;
  ASSERT_EQ(load(r), 1);
  ASSERT_EQ(mapObjects[1].extra.get(), 20);

  EXPECT_EQ(damage_cell_objects(-1, 5, 6), 11);
  EXPECT_EQ(damage_cell_objects(-1, 5, 6), 2);
  EXPECT_EQ(mapObjects[1].graphicId.get(), 0);
  EXPECT_EQ(damage_cell_objects(-1, 5, 6), 0);
  EXPECT_EQ(mapCells[5].firstObject.get(), 1) << "the object stays as its remains";
  EXPECT_EQ(mapObjects[1].graphicId.get(), level_object_of_id(2));
  EXPECT_EQ(levelObjects[mapObjects[1].graphicId].objId.get(), 2);
  const HexStep north = hexNeighbours[1][0];  // direction 0 from the odd row 1
  const int neighbour = (1 + north.dy) * 4 + 1 + north.dx;
  for (int c = 0; c < 16; ++c) EXPECT_EQ(mapCells[c].terrain, c == 5 || c == neighbour ? 17 : 0) << c;
  // The remains are not destructible: further hits leave them.
  EXPECT_EQ(damage_cell_objects(-1, 5, 60), 0);
  EXPECT_EQ(mapCells[5].firstObject.get(), 1);
}

// A battle with players, a computer player's module, referee goals, a world clock and a game clock
// state, saved and loaded into a game that has just started: every block comes back, and saving
// again gives the same bytes.
TEST_F(DataLibraryWiring, ASavedBattleComesBackWholeInAFreshGame) {
  testdata::LevelRecipe r;
  r.troops.push_back(testdata::level_troop(2, 0, 1, 1));
  r.troops.push_back(testdata::level_troop(3, 1, 3, 2));
  ASSERT_EQ(load(r), 1);
  playerTable.AddPlayer(1, 1);
  playerTable.AddPlayer(2, 3);
  playerTable.aiModules[1]->AddTroop(1);
  playerTable.aiModules[1]->goalCol = 3;
  referee.AddGoal(0, 0, G_FIND_ITEM, 12);
  referee.data.troopCount[1] = 1;
  worldClock.SetTimeOfDay(14, 15);
  gameClock.SetCounters(321, 1605, 3210, 32100);
  referee.data.startSeconds = gameClock.GetSeconds();  // the battle began now
  playerLoot[1].gold = 250;
  controlScan = ControlScan{17, 1, {16, kControlTroopSlots}};
  aiToggle = 0;
  const std::vector<uint8_t> first = save("battle.ghs");
  for (const char* tag :
       {"PLAYERDATA", "KI_MODUL", "HexGlobs", "SAVESCHIRISCHIRI", "NEUERBLOCK", "SAVEBEUTE", "SAVEPASSES"})
    EXPECT_NE(find(first, tag), std::string_view::npos) << tag;
  const int timeOfDay = worldClock.timeOfDay;

  fresh_game();
  ASSERT_EQ(playerTable.count, 0);
  ASSERT_EQ(load_game(path("battle.ghs").c_str(), 0), 1);
  EXPECT_EQ(playerTable.count, 2);
  ASSERT_NE(playerTable.aiModules[1], nullptr);
  EXPECT_EQ(playerTable.aiModules[1]->goalCol, 3);
  ASSERT_EQ(playerTable.aiModules[1]->troops.size(), 1u);
  EXPECT_EQ(referee.data.goalCount[0], 1);
  EXPECT_EQ(referee.data.troopCount[1], 1);
  EXPECT_EQ(troopsHooks.refereeItemEvents(), 1) << "the goal's flag came back with the referee";
  EXPECT_EQ(worldClock.timeOfDay, timeOfDay);
  EXPECT_EQ(gameClock.GetSeconds(), 321);
  EXPECT_EQ(playerLoot[1].gold.get(), 250);
  EXPECT_EQ(controlScan.scanIndex, 17) << "the control thread's scan goes on where it stood";
  EXPECT_EQ(controlScan.lastStepped[1], kControlTroopSlots);
  EXPECT_EQ(aiToggle, 0);
  EXPECT_EQ(save("again.ghs"), first);
}

// A damaged referee block refuses the whole file before anything changes.
TEST_F(DataLibraryWiring, ADamagedBlockOfAnOwnerRefusesTheFile) {
  ASSERT_EQ(load(testdata::LevelRecipe{}), 1);
  worldClock.SetTimeOfDay(9, 0);
  std::vector<uint8_t> file = save("battle.ghs");
  const size_t schiri = find(file, "SAVESCHIRISCHIRI");
  ASSERT_NE(schiri, std::string_view::npos);
  // An odd number of bytes: the referee's fixed-size block then runs into the sections behind it, and no
  // run of whole optional sections (each an even length) can take up the cut.
  file.erase(file.begin() + static_cast<long>(schiri) + 16, file.begin() + static_cast<long>(schiri) + 99);
  ASSERT_TRUE(testdata::write_bytes(path("cut.ghs"), file));
  worldClock.SetTimeOfDay(20, 0);
  const int timeOfDay = worldClock.timeOfDay;
  EXPECT_EQ(load_game(path("cut.ghs").c_str(), 0), 0);
  EXPECT_EQ(worldClock.timeOfDay, timeOfDay);
  EXPECT_NE(levelHeap, nullptr) << "the running level stays";
}

// The battle loop's view and mouse, and the battle view's ground request, as the troops use them.
TEST_F(DataLibraryWiring, TheViewFollowsTheTroopsAndAGroundRequestIsNeverLowered) {
  viewScroll[0] = 420;
  viewScroll[1] = 340;
  gameMouse[0] = 500;
  gameMouse[1] = 400;
  troopsHooks.scrollView(-512, 384);
  int32_t x = 0, y = 0;
  troopsHooks.viewScroll(&x, &y);
  EXPECT_EQ(x, 420 - 512);
  EXPECT_EQ(y, 340 + 384);
  EXPECT_EQ(gameMouse[0], 500 - 512);
  EXPECT_EQ(gameMouse[1], 400 + 384);

  screenWidth = 800;
  screenHeight = 600;
  EXPECT_EQ(troopsHooks.pixelInView(x, y), 1);
  EXPECT_EQ(troopsHooks.pixelInView(x + 799, y + 599), 1);
  EXPECT_EQ(troopsHooks.pixelInView(x + 800, y), 0);
  EXPECT_EQ(troopsHooks.pixelInView(x, y - 1), 0);

  groundDirty = GD_NONE;
  troopsHooks.groundChanged(kGroundRedrawAll);
  troopsHooks.groundChanged(kGroundRedraw);
  EXPECT_EQ(groundDirty, GD_REDRAW_ALL);
  groundDirty = GD_NONE;
  troopsHooks.groundChanged(kGroundRedraw);
  EXPECT_EQ(groundDirty, GD_REDRAW);
}

// Cell events read and drop the scripts of the event table, inside the table only.
TEST_F(DataLibraryWiring, CellEventsSeeTheFirstByteOfAScriptAndDropIt) {
  uint8_t code[2] = {40, 7};
  eventTable[9] = {code, 2};
  eventTable[10] = {code, 0};
  EXPECT_EQ(troopsHooks.eventScriptOpcode(9), 40);
  EXPECT_EQ(troopsHooks.eventScriptOpcode(10), -1) << "an empty script";
  EXPECT_EQ(troopsHooks.eventScriptOpcode(kEventScripts), -1);
  troopsHooks.clearEventScript(9);
  troopsHooks.clearEventScript(-1);
  troopsHooks.clearEventScript(kEventScripts);
  EXPECT_EQ(eventTable[9].code, nullptr);
  EXPECT_EQ(eventTable[9].length, 0);
  EXPECT_EQ(troopsHooks.eventScriptOpcode(9), -1);
}

// The level unload closes the display's front window; the minimise command gives the mouse and
// the window up and the restore command takes them back.
TEST_F(DataLibraryWiring, TheSystemCommandsWorkOnTheDisplaysWindows) {
  gh2test::ResetState windows{plat::reset_window_state};
  plat::set_window_backend(plat::headless_window_backend());
  screenWidth = 800;
  screenHeight = 600;
  fullScreen = 0;
  plat::WindowDesc desc;
  desc.proc = plat::DefWindowProc;
  const plat::HWND main = plat::create_main_window(desc);
  const plat::HWND front = plat::create_main_window(desc);
  display.Create(main, nullptr);
  display.SetForegroundWindow(front);
  dataHooks.destroyFrontWindow();
  EXPECT_FALSE(plat::is_window(front));
  EXPECT_EQ(display.GetFrontWindow(), nullptr);
  dataHooks.destroyFrontWindow();  // none left: nothing happens

  plat::SetCapture(main);
  dataHooks.minimiseWindow();
  EXPECT_EQ(plat::GetCapture(), nullptr);
  EXPECT_TRUE(plat::IsIconic(main));
  dataHooks.restoreWindow();
  EXPECT_FALSE(plat::IsIconic(main));
  EXPECT_EQ(plat::GetCapture(), main);
}
