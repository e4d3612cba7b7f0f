// The control fixture with the referee in battle mode: players, owned troops on an areas map,
// recording fakes of the referee's campaign and network hooks, and a headless main window whose
// queue records the battle-end message.
#pragma once

#include <vector>

#include "base/reset.h"
#include "base/shared_flags.h"
#include "battle/control/gh2_schiri.h"
#include "battle/control/player_table.h"
#include "control_fixture.h"
#include "core/game_clock.h"
#include "platform/window/reset.h"
#include "platform/window/window.h"
#include "platform/window/window_backend.h"

struct RefereeLog {
  bool campaign = false;
  std::vector<bool> battleResults;
  std::vector<int> campaignKills;  // loss of each booked kill
  std::vector<std::vector<uint8_t>> sentBlocks;
  std::vector<int> withdrawals;
};

class RefereeTest : public ControlTest {
 protected:
  static RefereeLog* rlog_;

  void SetUp() override {
    ControlTest::SetUp();
    rlog_ = &rlog;
    controlHooks.campaignActive = [] { return rlog_->campaign; };
    controlHooks.campaignSetBattleResult = [](bool won) { rlog_->battleResults.push_back(won); };
    controlHooks.campaignCountTroop = [](int, int, int, int loss, int) { rlog_->campaignKills.push_back(loss); };
    controlHooks.sendSpielBeendet = [](const void* block, int size) {
      const auto* b = static_cast<const uint8_t*>(block);
      rlog_->sentBlocks.emplace_back(b, b + size);
    };
    controlHooks.sendRunterNehmen = [](int troop) { rlog_->withdrawals.push_back(troop); };
    plat::set_window_backend(plat::headless_window_backend());
    plat::WindowDesc desc;
    desc.title = "GH2_MAIN";
    desc.proc = plat::DefWindowProc;
    window = plat::create_main_window(desc);
    gameMode = GM_BATTLE;
    make_map(8, 4);
  }
  void TearDown() override {
    rlog_ = nullptr;
    ControlTest::TearDown();
  }

  // Adds players 0..n-1 (player 0 the local human, the others computer players), all hostile.
  void add_players(int n) {
    for (int p = 0; p < n; ++p) playerTable.AddPlayer(1, p == 0 ? kControllerLocal : kFirstComputerId + p - 1);
  }

  // A troop of `figures` figures owned by `player`, standing in column `col` of row 0, value 10 per
  // figure. Figures are numbered 10 * slot + 1 onwards.
  Troop* owned_troop(int slot, int player, int figureCount, int col = 0) {
    std::vector<std::pair<int, int>> at(static_cast<size_t>(figureCount), {col, 0});
    Troop* t = make_troop(slot, 1, at, 10 * slot + 1);
    t->owner = static_cast<uint8_t>(player);
    t->controller = static_cast<uint8_t>(player + 1);
    t->value = static_cast<uint16_t>(10 * figureCount);
    return t;
  }

  // Puts area `n` (1..13) on every cell of column `col`.
  void area_column(int col, int n) {
    for (int r = 0; r < mapHeight; ++r) areas[static_cast<size_t>(r * mapWidth + col)].areaBits = 1u << (n - 1);
  }

  // The battle-end messages in the window's queue as (wParam, lParam).
  std::vector<std::pair<int, int>> end_messages() {
    std::vector<std::pair<int, int>> out;
    plat::MSG m;
    while (plat::PeekMessage(&m, nullptr, kBattleEndMessage, kBattleEndMessage, plat::PM_REMOVE)) {
      out.emplace_back(static_cast<int>(m.wParam), static_cast<int>(m.lParam));
    }
    return out;
  }

  bool met(int p, int j) const { return referee.data.doneMask[p] & (1u << j); }

  RefereeLog rlog;
  plat::HWND window = nullptr;
  gh2test::ResetState moreState{reset_base_state, plat::reset_window_state};
};

inline RefereeLog* RefereeTest::rlog_ = nullptr;
