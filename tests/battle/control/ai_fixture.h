// Battles for the attack-order and troop-AI tests: an open 40 x 30 map seen everywhere by both
// sides, the local player (index 0, controller 1) against a computer player (index 1, controller 2)
// with its AI module, and recording fakes of the moves, abilities and network messages.
#pragma once

#include <array>
#include <utility>
#include <vector>

#include "base/play_area.h"
#include "base/reset.h"
#include "base/shared_flags.h"
#include "battle/control/ai_module.h"
#include "battle/control/player_table.h"
#include "battle/troops/hex_geometry.h"
#include "battle/troops/hooks.h"
#include "battle/troops/sight.h"
#include "control_fixture.h"

class AiTest : public ControlTest {
 protected:
  static constexpr int kWidth = 40, kHeight = 30;
  static constexpr int kHuman = 0, kComputer = 1;

  struct Move {
    int troop, col, row, facing, state;
  };
  struct Ask {
    int troop, target, situation, kind;
  };

  void SetUp() override {
    ControlTest::SetUp();
    self_ = this;
    make_map(kWidth, kHeight);
    see_everything(0);
    see_everything(1);
    visibilityMaps[0] = log.sight[0].data();
    visibilityMaps[1] = log.sight[1].data();
    fill_hex_neighbour_delta(kWidth);
    playArea[PA_FIRST_COL] = 0, playArea[PA_FIRST_ROW] = 0;
    playArea[PA_LAST_COL] = kWidth, playArea[PA_LAST_ROW] = kHeight;
    gameMode.store(GM_BATTLE);
    troopsHooks.isHostile = [](int a, int b) -> int { return playerTable.IsHostile(a, b); };
    controlHooks.setMoveTarget = [](int t, int c, int r, int facing, int state) {
      self_->moves.push_back({t, c, r, facing, state});
      const int result = self_->moveResults.empty() ? 1 : self_->moveResults.front();
      if (!self_->moveResults.empty()) self_->moveResults.erase(self_->moveResults.begin());
      if (result >= 1) troops[t]->state = static_cast<uint8_t>(state);
      return result;
    };
    controlHooks.chooseUnitAction = [](int t, int target, int situation, int kind) {
      self_->asks.push_back({t, target, situation, kind});
      return self_->actions.empty() ? -1 : self_->actions[static_cast<size_t>(situation) % self_->actions.size()];
    };
    controlHooks.useAbility = [](int ability, int t) {
      self_->abilities.emplace_back(ability, t);
      return 7;
    };
    controlHooks.resetTroopPaths = [](int t) { self_->pathResets.push_back(t); };
    controlHooks.sendUnitGoto = [](int t, int f) { self_->gotos.emplace_back(t, f); };
    controlHooks.sendMultibasMove = [](int t, int s) { self_->multibas.emplace_back(t, s); };
    ASSERT_EQ(playerTable.AddPlayer(0, kControllerLocal), kHuman);
    ASSERT_EQ(playerTable.AddPlayer(0, kFirstComputerId), kComputer);
    module = playerTable.aiModules[kComputer];
    ASSERT_NE(module, nullptr);
  }
  void TearDown() override {
    ControlTest::TearDown();
    self_ = nullptr;
  }

  // A troop of the player on the cells, figures numbered from `first`: size 1, 10 hit points
  // each, facing 0, no target. The computer's troops join its module.
  Troop* army(int slot, int player, const std::vector<std::pair<int, int>>& at, int first) {
    Troop* t = make_troop(slot, 1, at, first);
    t->owner = static_cast<uint8_t>(player);
    t->controller = static_cast<uint8_t>(player == kHuman ? kControllerLocal : kFirstComputerId);
    t->size = 1;
    t->hitPoints = 10;
    t->melee = 5;
    t->targetTroop = -1;
    t->unitKind = 20;
    for (size_t i = 0; i < at.size(); ++i) {
      Figure& f = *figures[first + static_cast<int>(i)];
      f.hp = 10;
      f.height = 1;
      f.cell = at[i].second * kWidth + at[i].first;
    }
    if (player == kComputer) module->AddTroop(slot);
    return t;
  }
  Troop* enemy(int slot, int col, int row, int first) { return army(slot, kHuman, {{col, row}}, first); }
  Troop* own(int slot, int col, int row, int first) { return army(slot, kComputer, {{col, row}}, first); }

  // A shooter: ranged kind 2, ranges 0..20, `ammo` shots in its one figure.
  Troop* shooter(int slot, int col, int row, int first, int ammo) {
    Troop* t = own(slot, col, row, first);
    t->rangedKind = 2;
    t->longRange = 20;
    figures[first]->ammo = static_cast<uint8_t>(ammo);
    return t;
  }
  // A single-figure spellcaster of class 36 with magic and ability points.
  Troop* caster(int slot, int col, int row, int first) {
    Troop* t = own(slot, col, row, first);
    t->troopClass = 36;
    t->melee = 0;
    t->magic = 2;
    t->abilityPoints = 30;
    return t;
  }

  static AiTest* self_;
  CAiModule* module = nullptr;
  std::vector<Move> moves;
  std::vector<int> moveResults;  // answers of the next moves, 1 when empty
  std::vector<int> actions;      // action by situation (index situation mod size), -1 when empty
  std::vector<Ask> asks;
  std::vector<std::pair<int, int>> abilities;
  std::vector<int> pathResets;
  std::vector<std::pair<int, int>> gotos;
  std::vector<std::pair<int, int>> multibas;
  gh2test::ResetState baseState{reset_base_state};
};

inline AiTest* AiTest::self_ = nullptr;
