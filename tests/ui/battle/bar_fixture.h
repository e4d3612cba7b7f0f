// A battle for the command bar's tests: a drawn map with troops of the harness, the screen at
// 1024 x 768 with the bottom panel on, a battle running, no keys held and the bar reset.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/battle_harness.h"
#include "ui/battle/command_bar.h"

class CommandBarTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A world of the drawn map (it replaces the fixture's empty one).
  void draw_map(const std::vector<std::string>& rows);
  // A troop of the local player whose figures have no take-off or landing animation.
  int add(const gh2test::TroopSetup& setup);
  // Puts `member` into the battle group of `leader`.
  void group(int leader, int member);
  // Selects exactly these troops.
  void select(std::initializer_list<int> picked);

  // The buttons of the bar of one kind, in list order.
  std::vector<CommandButton> buttons(int kind) const;
  // The actions of the popup's text rows, in list order.
  std::vector<int> row_actions() const;

  std::unique_ptr<gh2test::BattleWorld> world;
};

// The map-pixel position inside a cell, as the drag selection reads it.
int cell_pixel_x(int col, int row);
int cell_pixel_y(int row);
