// Battle maps for the targeting tests: troops of two hostile players (owner 0 and owner 1), every
// cell seen by both sides, and troops of size 1 so that lines of sight clear flat ground.
#pragma once

#include <utility>
#include <vector>

#include "battle/troops/hooks.h"
#include "hex_map_fixture.h"

class TargetingTest : public HexMapTest {
 protected:
  void SetUp() override {
    HexMapTest::SetUp();
    troopsHooks.isHostile = [](int a, int b) -> int {
      return troops[a] && troops[b] && troops[a]->owner != troops[b]->owner;
    };
  }

  void load_seen_map(const std::vector<std::string>& rows) {
    load_map(rows);
    for (int i = 0; i < mapCellCount; ++i) visibilityMaps[0][i] = visibilityMaps[1][i] = 70;
  }

  // A troop of owner 0 (`friendly`) or owner 1 standing on the cells, size 1, full hit points 10.
  Troop* army(int slot, const std::vector<std::pair<int, int>>& where, int first, bool friendly) {
    Troop* t = place_troop(slot, where, first, friendly ? 1 : 2);
    t->size = 1;
    t->hitPoints = 10;
    for (size_t i = 0; i < where.size(); ++i) figures[first + static_cast<int>(i)]->hp = 10;
    return t;
  }
};
