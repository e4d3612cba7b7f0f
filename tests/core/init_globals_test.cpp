/*
 * Checks what start-up puts into the global state: default flags and volume, settings read from
 * the registry, the unit archive and the folders found on the drives. The fixture gives each test
 * a data folder with an empty unit archive pair, since init_globals fails without the archive.
 * Tests that call init_globals in a loop close the archive and reset between calls. Registry
 * values written in one case remain for the next, so the case with nothing stored has to come
 * first.
 */
#include "core/init_globals.h"

#include <cstring>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "base/globals.h"
#include "base/registry.h"
#include "base/reset.h"
#include "base/shared_flags.h"
#include "battle/troops/group_slot.h"
#include "battle/troops/terrain_costs.h"
#include "core/reset.h"
#include "core/sound_system.h"
#include "data/ghlib.h"
#include "data/reset.h"
#include "render/primitives/pixel_format.h"
#include "support/testsupport.h"

namespace {

class InitGlobals : public gh2test::PlatformTest {
 protected:
  gh2test::ResetState state{reset_core_state, reset_data_state, reset_base_state};
  std::filesystem::path data = home.path() / "data";

  void SetUp() override {
    std::filesystem::create_directories(data);
    write_registry_string("GH2_SAVE", data.c_str());
    home.write("data/new_unit.dat", "");
    home.write("data/new_unit.key", "");
  }
  // The zeroed buffer makes a value that was not read come back as an empty string.
  static std::string registry_string(const char* name) {
    char value[REGISTRY_STRING_SIZE] = {};
    read_registry_string(name, value);
    return value;
  }
};

TEST_F(InitGlobals, PutsTheStartValuesAndKeepsTheCommandLinesRunFlags) {
  runFlags.store(RF_NOSOUND | RF_3D_PASS);
  controlFlags.store(CF_PAUSE_REQUEST);
  musicVolume.store(3);
  ASSERT_EQ(init_globals(), 1);
  // The command line's bits survive and the view option is added, whereas the control flags and
  // the volume set above are overwritten.
  EXPECT_EQ(runFlags.load(), RF_NOSOUND | RF_3D_PASS | RF_VIEW_OPTION);
  EXPECT_EQ(controlFlags.load(), 0u);
  EXPECT_EQ(uiFlags.load(), 1u);
  EXPECT_EQ(musicVolume.load(), 64);
  EXPECT_EQ(settingsFlags.load(), 5u);
  EXPECT_NE(unitLib, nullptr);
  EXPECT_NE(generalHeap, nullptr);
}

TEST_F(InitGlobals, FailsWithoutTheUnitArchive) {
  std::filesystem::remove(data / "new_unit.dat");
  EXPECT_EQ(init_globals(), 0);
  EXPECT_EQ(generalHeap, nullptr);
}

TEST_F(InitGlobals, StoredSettingsReplaceTheDefaultsWhole) {
  struct Case {
    bool stored;
    uint32_t einst, expected;
  };
  // A stored 0 counts as a setting and gives 0, not the default 5; a stored 2 replaces the 5
  // instead of being merged into 7.
  const Case cases[] = {{false, 0, 5}, {true, 2, 2}, {true, 0, 0}, {true, 0xFF, 0xFF}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.einst);
    if (c.stored) write_registry_dword("EINST", c.einst);
    ASSERT_EQ(init_globals(), 1);
    EXPECT_EQ(settingsFlags.load(), c.expected);
    close_lib(&unitLib);
    reset_init_globals();
  }
}

// The options menu's grid shadow and deployment zones come from the stored flag words; the words'
// other bits wait for a battle to start.
TEST_F(InitGlobals, TheGridAndTheZonesComeFromTheStoredFlagWords) {
  struct Case {
    bool stored;
    uint32_t runValue, uiValue;
    bool grid, zones;
  };
  const Case cases[] = {{false, 0, 0, true, false},
                        {true, 0, 0, false, false},
                        {true, 0xFFFFFFFF, 0xFFFFFFFF, true, true},
                        {true, RF_VIEW_OPTION, UF_DEPLOY_ZONES, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.runValue);
    if (c.stored) {
      write_registry_dword(kRunFlagsValue, c.runValue);
      write_registry_dword(kUiFlagsValue, c.uiValue);
    }
    // Taken before the call, so the check below shows that even 0xFFFFFFFF in the registry changes
    // no run flag but the grid bit.
    const uint32_t runBefore = runFlags.load();
    ASSERT_EQ(init_globals(), 1);
    EXPECT_EQ(plat::flags_test(runFlags, RF_VIEW_OPTION), c.grid);
    EXPECT_EQ(plat::flags_test(uiFlags, UF_DEPLOY_ZONES), c.zones);
    EXPECT_EQ(runFlags.load() & ~RF_VIEW_OPTION, runBefore & ~RF_VIEW_OPTION);
    EXPECT_EQ(uiFlags.load() & ~UF_DEPLOY_ZONES, 1u);
    close_lib(&unitLib);
    reset_init_globals();
  }
}

TEST_F(InitGlobals, BattleGroupLayoutsComeFromTheirValuesOrStayEmpty) {
  uint8_t layout[kGroupLayoutBytes];
  for (int i = 0; i < kGroupLayoutBytes; ++i) layout[i] = static_cast<uint8_t>(i + 1);
  // The digit in the value's name picks the slot: KGR5 fills slot 5.
  write_registry_binary("KGR5", layout, sizeof layout);
  // With the 0xEE fill, the zeros expected below can only come from init_globals clearing the
  // slots that have no stored value.
  std::memset(battleGroupSlots, 0xEE, sizeof battleGroupSlots);
  ASSERT_EQ(init_globals(), 1);
  EXPECT_EQ(std::memcmp(battleGroupSlots[5], layout, sizeof layout), 0);
  for (int slot : {0, 4, 7})
    for (int i = 0; i < kGroupLayoutBytes; ++i) EXPECT_EQ(battleGroupSlots[slot][i], 0) << slot;
}

TEST_F(InitGlobals, InstallFoldersAreWrittenWhereTheFilesLie) {
  std::filesystem::create_directories(home.drive_c() / "gh2level");
  home.write("drive_c/gh2lib/grf.dat", "");
  home.write("data/Zwerge01_ok.mp3", "");
  find_install_folders();
  // grf.dat lies in gh2lib on the test's drive C, and the stored result is a drive path. No art
  // archive was written, so its value stays empty.
  EXPECT_EQ(registry_string("GH2_GRF"), "C:\\gh2lib");
  EXPECT_EQ(registry_string("GH2_ART"), "");
  // The data folder holds the levels' music: it stays, and the save games go there.
  EXPECT_EQ(std::string(saveDir), data.string());
  EXPECT_EQ(registry_string("GH2_SAVEGAMES"), data.string());
  // Without the music the level folder found on the drives takes its place; the save game folder
  // that the player has stays.
  std::filesystem::remove(data / "Zwerge01_ok.mp3");
  find_install_folders();
  EXPECT_EQ(std::string(saveDir), "C:\\gh2level");
  EXPECT_EQ(registry_string("GH2_SAVE"), "C:\\gh2level");
  EXPECT_EQ(registry_string("GH2_SAVEGAMES"), data.string());
}

TEST_F(InitGlobals, OldProcessorsGetNeitherExtension) {
  renderFlags.store(0);
  // Type 486 takes the place of the real processor, so the result does not depend on the machine
  // running the test.
  set_processor_type_for_tests(486);
  EXPECT_FALSE(detect_cpu());
  EXPECT_EQ(renderFlags.load(), 0u);
}

// Rows 2 and 3 mirror rows 0 and 1 except for kinds 28 and 29, which cost 3 there and are
// impassable in the first two. Row 4 is zero throughout.
TEST(TerrainCosts, TheOtherPlayersRowsDifferOnlyInTheLastTwoKinds) {
  for (int kind = 0; kind < kTerrainKinds; ++kind) {
    SCOPED_TRACE(kind);
    const bool lastTwo = kind == 28 || kind == 29;
    for (int row : {0, 1}) {
      EXPECT_EQ(terrainCost[row + 2][kind], lastTwo ? 3 : terrainCost[row][kind]);
      if (lastTwo) {
        EXPECT_EQ(terrainCost[row][kind], kImpassable);
      }
    }
    if (kind >= 30) {
      EXPECT_EQ(terrainCost[0][kind], 0);
    }
    EXPECT_EQ(terrainCost[4][kind], 0);
  }
}

}  // namespace
