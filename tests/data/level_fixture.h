// A temporary home, reset tables and recording hooks for the level load and unload tests: the
// event scripts the load stores, the effects it starts and the tile properties it asks for.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/reset.h"
#include "battle/troops/reset.h"
#include "battle/troops/troop_tables.h"
#include "data/hooks.h"
#include "data/level_load.h"
#include "data/level_unload.h"
#include "data/reset.h"
#include "render/primitives/reset.h"
#include "support/testsupport.h"
#include "testdata/level_files.h"
#include "testdata/testdata.h"

namespace unittest {

struct StoredScript {
  int index;
  std::vector<uint8_t> code;
};

class LevelFixture : public gh2test::PlatformTest {
 protected:
  gh2test::ResetState state{reset_data_state, reset_troops_state, reset_primitives_state, reset_base_state};

  static inline std::vector<StoredScript> scripts;
  static inline std::vector<std::vector<int>> effects;
  static inline int tileProperties = 0;

  void SetUp() override {
    scripts.clear();
    effects.clear();
    tileProperties = 0;
    dataHooks.clearEventScripts = [] { scripts.clear(); };
    dataHooks.storeEventScript = [](int index, uint8_t* code, int32_t length) {
      scripts.push_back({index, std::vector<uint8_t>(code, code + length)});
    };
    dataHooks.createObjectEffect = [](int creator, int a, int b, int c, int d) {
      effects.push_back({creator, a, b, c, d});
    };
    dataHooks.setTileProperties = [](int) { ++tileProperties; };
  }
  void TearDown() override { unload_level(); }

  std::string path(const char* name) const { return (home.path() / name).string(); }

  // Writes the recipe and loads it.
  int load(const testdata::LevelRecipe& recipe) {
    const std::string file = path("test.gh2");
    EXPECT_TRUE(testdata::write_level(file, recipe));
    return load_level(file.c_str());
  }
  int load_bytes(const std::vector<uint8_t>& bytes) {
    const std::string file = path("test.gh2");
    EXPECT_TRUE(testdata::write_bytes(file, bytes));
    return load_level(file.c_str());
  }

  // True when the level is gone: no heap, no troops, no map.
  static bool nothing_loaded() {
    for (const Troop* t : troops) {
      if (t) return false;
    }
    return levelHeap == nullptr;
  }
};

}  // namespace unittest
