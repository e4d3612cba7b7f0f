// The effect fixture with casters for the casting animations: a troop whose first figure is in its
// casting phase, whose casting always resolves as a failed spell, so that each carried-out spell
// shows as one failure animation recorded with the caster.
#pragma once

#include <vector>

#include "battle/control/effect_geometry.h"
#include "battle/troops/ability_use.h"
#include "core/game_clock.h"
#include "effect_fixture.h"

class ParticleTest : public EffectTest {
 protected:
  static std::vector<int>* spells_;

  void SetUp() override {
    EffectTest::SetUp();
    spells_ = &spells;
    troopsHooks.spawnAnimationEffect = [](int actor, int, int, int, int, int, int) { spells_->push_back(actor); };
    make_effect_map(30, 30);
    gameClock.SetCounters(0, 0, 0, 0);
  }
  void TearDown() override {
    spells_ = nullptr;
    EffectTest::TearDown();
  }

  // A troop of unit kind `kind` in `slot` (figure `figure`) at a cell, casting ability 1.
  Troop* caster(int slot, int figure, int col, int row, int kind = 45) {
    for (MapCell& c : cells)
      for (auto& s : c.figureSlots)
        if (s == figure) s = 0;
    soldier(slot, figure, col, row);
    Troop* t = troops[slot];
    t->unitKind = static_cast<uint8_t>(kind);
    t->abilityPoints = 100;
    t->attackFlags = 2 << 4;
    t->castFails = 1;
    t->spellTarget = -1;
    figures[figure]->figureMarks = kCastingStarted;
    return t;
  }
  // Whether the troop's first figure is still in its casting phase.
  static bool casting(int troop) { return (figures[troops[troop]->figureList[0]]->figureMarks & kCastingStarted) != 0; }

  // Takes every free slot.
  static void fill_slots() {
    while (claim_effect_slot(0) >= 0) {
    }
  }

  // Passes of `ticks` until the slot is freed, at most `limit`; the passes taken.
  static int run_until_free(int slot, int ticks, int limit = 5000) {
    int passes = 0;
    while (passes < limit && effect_slot_kind(slot) != kEffectFree) tick_effect_slots(ticks, passes++);
    return passes;
  }

  std::vector<int> spells;  // the caster of each carried-out (failed) spell
};

inline std::vector<int>* ParticleTest::spells_ = nullptr;
