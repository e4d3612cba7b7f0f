#include <gtest/gtest.h>

#include <string>

#include "battle/control/ai_module.h"
#include "battle/control/ai_pass.h"
#include "battle/control/player_table.h"
#include "battle/control/tile_properties.h"
#include "battle/troops/hex_geometry.h"
#include "control_fixture.h"

namespace {

// A 40 x 30 map; player 0 the human, player 1 a computer player (controller 2) on side 4.
class AiModuleTest : public ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    make_map(40, 30);
    playerTable.AddPlayer(0, 1);
    playerTable.AddPlayer(0, 2);
    module = playerTable.aiModules[1];
    ASSERT_NE(module, nullptr);
  }
  Troop* own_troop(int slot, const std::vector<std::pair<int, int>>& at, int first) {
    Troop* t = make_troop(slot, 4, at, first);
    playerTable.AssignTroop(1, slot);
    return t;
  }
  Troop* enemy_troop(int slot, const std::vector<std::pair<int, int>>& at, int first) {
    Troop* t = make_troop(slot, 1, at, first);
    playerTable.AssignTroop(0, slot);
    return t;
  }
  // Structure `s` of `side` with AI value `value` on the given cells.
  void structure(int s, int side, int value, int anchorCol, int anchorRow, const std::vector<std::pair<int, int>>& at) {
    Complex& c = structures[static_cast<size_t>(s)];
    c.complexSide = static_cast<uint8_t>(side);
    set_complex_ai_value(c, static_cast<uint8_t>(value));
    c.anchorCol = static_cast<uint16_t>(anchorCol);
    c.anchorRow = static_cast<uint16_t>(anchorRow);
    for (const auto& [col, row] : at) areas[static_cast<size_t>(row * mapWidth + col)].complexRef = s;
  }
  CAiModule* module = nullptr;
};

}  // namespace

TEST_F(AiModuleTest, WithoutAVisibleEnemyTheGoalIsTheMiddleOfTheMapAndTroopsTurnToIt) {
  Troop* t = own_troop(3, {{5, 5}, {6, 5}}, 1);
  t->formation = 0x21;
  enemy_troop(4, {{30, 20}}, 10);  // present but not seen
  see_everything(1);
  log.sight[1][static_cast<size_t>(20 * mapWidth + 30)] = 0;
  module->Step();

  EXPECT_EQ(module->goalCol, 20);
  EXPECT_EQ(module->goalRow, 15);
  EXPECT_EQ(module->enemyFrontDir, 0);
  EXPECT_EQ(module->status, 1);
  ASSERT_EQ(log.formations.size(), 1u);
  EXPECT_EQ(log.formations[0].troop, 3);
  EXPECT_EQ(log.formations[0].formation, 0x21);
  EXPECT_EQ(log.formations[0].facing, direction_from_vector(5, 5, 20, 15));
  EXPECT_EQ(log.formations[0].col, 5);
  EXPECT_EQ(log.formations[0].row, 5);
}

TEST_F(AiModuleTest, FrontsComeFromTheSeenFiguresOfEachSide) {
  own_troop(3, {{4, 4}, {6, 4}}, 1);
  enemy_troop(4, {{20, 10}, {22, 10}, {24, 16}}, 10);
  see_everything(1);
  module->UpdateFronts();
  EXPECT_EQ(module->goalCol, 22);
  EXPECT_EQ(module->goalRow, 12);
  // The bottommost figure (24, 16) is the farthest from the centre.
  EXPECT_EQ(module->enemyFrontDir, hex_direction(22, 12, 24, 16));
  EXPECT_EQ(module->ownCol, 5);
  EXPECT_EQ(module->ownRow, 4);

  // The human's module would read map 0, which sees nothing.
  CAiModule human(0);
  human.UpdateFronts();
  EXPECT_EQ(human.goalCol, 20);
  EXPECT_EQ(human.goalRow, 15);
}

TEST_F(AiModuleTest, TroopModesDecideHowTheStepTurnsThem) {
  struct Case {
    int moduleMode, troopMode;
    bool turned;
    bool awayFromGoal, awayFromOwnCentre;
  };
  const Case cases[] = {
      {9, 0, true, false, false},     // the module's mode
      {9, 150, false, false, false},  // left alone
      {9, 2, false, false, false},    // keeps its facing
      {4, 0, true, true, false},      // module mode 4: turns away from the goal
      {13, 0, true, false, true},     // module mode 13: away from the own centre
      {4, 7, true, false, false},     // its own mode 7 faces the goal
  };
  Troop* t = own_troop(3, {{5, 5}}, 1);
  own_troop(6, {{9, 20}}, 30);
  see_everything(1);  // no enemy: the goal is the middle (20, 15); the own centre is (7, 12)
  for (const Case& c : cases) {
    log.formations.clear();
    t->aiStance = c.troopMode;
    t->aiValue480 = 5;
    module->SetMode(c.moduleMode);
    module->status = 0;
    module->Step();
    const int expect = c.awayFromGoal        ? direction_from_vector(20, 15, 5, 5)
                       : c.awayFromOwnCentre ? direction_from_vector(7, 12, 5, 5)
                                             : direction_from_vector(5, 5, 20, 15);
    bool found = false;
    for (const auto& f : log.formations) {
      if (f.troop != 3) continue;
      found = true;
      EXPECT_EQ(f.facing, expect) << c.moduleMode << "/" << c.troopMode;
    }
    EXPECT_EQ(found, c.turned) << c.moduleMode << "/" << c.troopMode;
    EXPECT_EQ(t->aiValue480, 0) << "the action counter starts again";
    EXPECT_EQ(module->status, 1);
  }
}

TEST_F(AiModuleTest, AStepAfterARefreshDoesNothingUntilTheModeChanges) {
  own_troop(3, {{5, 5}}, 1);
  module->Step();
  EXPECT_EQ(log.formations.size(), 1u);
  module->Step();
  module->SetMode(module->GetMode());  // the same mode: no refresh
  module->Step();
  EXPECT_EQ(log.formations.size(), 1u);
  module->SetMode(module->GetMode() + 1);
  EXPECT_EQ(module->status, 0);
  module->Step();
  EXPECT_EQ(log.formations.size(), 2u);
}

TEST_F(AiModuleTest, DeadTroopsAreSkippedButKept) {
  Troop* t = own_troop(3, {{5, 5}}, 1);
  t->figureCount = 0;
  module->Step();
  EXPECT_TRUE(log.formations.empty());
  EXPECT_EQ(module->troops.size(), 1u);
}

TEST_F(AiModuleTest, GoalTilesListEachStructureOnceBySide) {
  make_structures(6);
  own_troop(3, {{5, 5}}, 1);
  structure(1, 4, 12, 2, 2, {{2, 2}, {4, 2}, {3, 3}});  // own side, three checkerboard cells
  structure(2, 1, 44, 10, 8, {{10, 8}});                // other side
  structure(3, 1, 0, 12, 8, {{12, 8}});                 // AI value 0: ignored
  structure(4, 1, 50, 14, 8, {{14, 8}});                // above 49: ignored
  structure(5, 1, 9, 15, 8, {{15, 8}});                 // off the checkerboard (odd column, even row)
  module->ScanGoalTiles(3, true);
  module->ScanGoalTiles(3, false);
  ASSERT_EQ(module->ownTiles.size(), 1u);
  EXPECT_EQ(module->ownTiles[0].structure.get(), 1);
  EXPECT_EQ(module->ownTiles[0].troopA.get(), kNoGoalTroop);
  ASSERT_EQ(module->otherTiles.size(), 1u);
  EXPECT_EQ(module->otherTiles[0].structure.get(), 2);

  EXPECT_EQ(goal_tile_value(2, 3, false), 44);
  EXPECT_EQ(goal_tile_value(2, 3, true), 0);
  EXPECT_EQ(goal_tile_value(0, 3, true), 0);  // index 0 is never a goal
  EXPECT_EQ(goal_tile_value(6, 3, true), 0);  // beyond the structure table
  EXPECT_EQ(goal_tile_value(2, 99, false), 0);
}

TEST_F(AiModuleTest, AGoalAtTheCornerFallsBackToAStructureAnchor) {
  // A 2 x 2 map puts the middle at (1, 1); a 1 x 1 map at (0, 0), which asks for a structure.
  make_map(1, 1);
  make_structures(3);
  Troop* t = make_troop(3, 4, {}, 1);
  (void)t;
  module->AddTroop(3);
  module->Step();
  EXPECT_EQ(module->status, 0) << "no goal and no structures: try again next pass";

  structure(2, 4, 30, 7, 9, {{0, 0}});
  module->Step();
  EXPECT_EQ(module->goalCol, 7);
  EXPECT_EQ(module->goalRow, 9);
  EXPECT_EQ(module->status, 1);
}

TEST_F(AiModuleTest, RemoveTroopDropsTheFirstEntryOnly) {
  module->AddTroop(4);
  module->AddTroop(5);
  module->AddTroop(4);
  module->RemoveTroop(4);
  module->RemoveTroop(8);
  ASSERT_EQ(module->troops.size(), 2u);
  EXPECT_EQ(module->troops[0].troop.get(), 5);
  EXPECT_EQ(module->troops[1].troop.get(), 4);
  module->Clear();
  EXPECT_TRUE(module->troops.empty());
  EXPECT_EQ(module->player, 0);
}

TEST_F(AiModuleTest, ControllerIds2And3TakeTurnsAndId4NeverSteps) {
  // Which module stepped in each of four passes: a stepped module's status becomes 1.
  auto passes = [this]() {
    std::string order;
    for (int pass = 0; pass < 4; ++pass) {
      for (CAiModule* m : playerTable.aiModules) {
        if (m) m->status = 0;
      }
      step_ai_for_pass();
      for (int p = 0; p < playerTable.count; ++p) {
        CAiModule* m = playerTable.aiModules[p];
        if (m && m->status == 1) order += std::to_string(playerTable.players[p].controllerId);
      }
      order += '.';
    }
    return order;
  };
  playerTable.AddPlayer(0, 3);
  playerTable.AddPlayer(0, 4);
  EXPECT_EQ(passes(), "2.3.2.3.");

  reset_ai_pass();
  playerTable.RemovePlayer(1);  // controller id 2 leaves
  EXPECT_EQ(passes(), "3.3.3.3.");
}
