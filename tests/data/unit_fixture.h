// A level heap, empty troop tables and a unit archive written from generated unit types, for the
// unit type, graphics and troop creation tests.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/globals.h"
#include "base/reset.h"
#include "battle/troops/map_tables.h"
#include "battle/troops/reset.h"
#include "battle/troops/troop_tables.h"
#include "data/ghlib.h"
#include "data/reset.h"
#include "support/testsupport.h"
#include "testdata/testdata.h"
#include "testdata/unit_files.h"

namespace unittest {

class UnitFixture : public gh2test::PlatformTest {
 protected:
  gh2test::ResetState state{reset_data_state, reset_troops_state, reset_base_state};

  void SetUp() override {
    levelHeap = plat::heap_create();
    mapWidth = 40;
    mapHeight = 40;
  }
  void TearDown() override {
    reset_data_state();
    reset_troops_state();
    plat::heap_destroy(levelHeap);
    levelHeap = nullptr;
  }

  std::string path(const char* name) const { return (home.path() / name).string(); }

  // Writes the unit types as entries 0.. of the unit archive and opens it.
  void write_archive(const std::vector<testdata::UnitType>& units) {
    std::vector<testdata::ArchiveEntry> entries;
    for (const testdata::UnitType& u : units) entries.push_back({"", testdata::unit_entry_bytes(u), true});
    ASSERT_TRUE(testdata::write_archive(path("new_unit.dat"), path("new_unit.key"), entries, false));
    open_lib(&unitLib, path("new_unit.dat").c_str(), path("new_unit.key").c_str(), 0);
  }

  // Writes a unit file into the save folder c:\save.
  void write_unit_file(int id, const testdata::UnitType& unit) {
    std::snprintf(saveDir, sizeof saveDir, "c:\\save");
    const std::filesystem::path dir = home.path() / "drive_c" / "save";
    std::filesystem::create_directories(dir);
    ASSERT_TRUE(testdata::write_bytes((dir / ("Unit" + std::to_string(id) + ".dat")).string(),
                                      testdata::unit_file_bytes(unit)));
  }

  static testdata::UnitType unit_of(int figureCount, uint8_t side = 1) {
    testdata::UnitType u;
    testdata::put_text(u, 0, "Unit");
    testdata::put8(u, 160, side);
    testdata::put16(u, 227, 10);
    testdata::put8(u, 171, static_cast<uint8_t>(figureCount));
    u.figures.resize(static_cast<size_t>(figureCount));
    return u;
  }
};

}  // namespace unittest
