// A small generated battle with troops, figures, map objects and buildings: every cell plain
// (terrain 0), seen in both visibility maps, and belonging to no building until a test says so.
#pragma once

#include <memory>

#include "battle/troops/hex_geometry.h"
#include "battle/troops/map_tables.h"
#include "battle/troops/sight.h"
#include "battle/troops/troop_tables.h"
#include "battlegen/battle_units.h"
#include "plain_battle.h"
#include "view/figure_sprite.h"
#include "view/level_inputs.h"
#include "view_fixture.h"

namespace viewtest {

class UnitsTest : public ViewTest {
 protected:
  void SetUp() override { open_map(16, 12); }
  void TearDown() override {
    units.reset();
    ViewTest::TearDown();
  }
  void open_map(int width, int height, battlegen::HarnessMode mode = {}) {
    // The old battle forgets the map tables when it goes, so it goes before the new one comes.
    units.reset();
    battle.reset();
    harness.reset();
    harness = std::make_unique<battlegen::FrameHarness>(mode);
    make_plain_battle(width, height, battle, units);
  }
  int cell(int col, int row) const { return row * mapWidth + col; }
  void set_seen(int col, int row, bool seen, int map = 0) { visibilityMaps[map][cell(col, row)] = seen ? 1 : 0; }

  std::unique_ptr<battlegen::BattleUnits> units;
};

}  // namespace viewtest
