// A level heap with empty troop and map tables for the life of one test.
#pragma once

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "battle/troops/map_tables.h"
#include "battle/troops/reset.h"
#include "battle/troops/troop_tables.h"
#include "support/testsupport.h"

class TroopTablesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    levelHeap = plat::heap_create();
    ASSERT_NE(levelHeap, nullptr);
  }
  void TearDown() override {
    reset_troops_state();
    plat::heap_destroy(levelHeap);
    levelHeap = nullptr;
  }
  gh2test::ResetState state{reset_troops_state};

  // A troop in `slot` whose members stand on `cells` (column, row), numbered from `first`.
  Troop* make_troop(int slot, const std::vector<std::pair<int, int>>& cells, int first, bool hero = false) {
    EXPECT_EQ(alloc_troop(slot), 1);
    Troop* t = troops[slot];
    t->troopClass = hero ? kHeroClassLetter : 'a';
    t->figureCount = static_cast<uint8_t>(cells.size());
    t->fullStrength = static_cast<uint8_t>(cells.size());
    for (size_t i = 0; i < cells.size(); ++i) {
      const int f = first + static_cast<int>(i);
      EXPECT_EQ(alloc_figure(f, hero), 1);
      figures[f]->classLetter = hero ? kHeroClassLetter : 'a';
      figures[f]->troop = static_cast<int16_t>(slot);
      figures[f]->col = static_cast<int16_t>(cells[i].first);
      figures[f]->row = static_cast<int16_t>(cells[i].second);
      t->figureList[i] = static_cast<uint16_t>(f);
    }
    return t;
  }
};
