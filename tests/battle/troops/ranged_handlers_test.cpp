/*
 * Runs a tick of a shooting or shelling troop, or gives it an order, and checks what that leaves
 * behind: the troop's state, its figures' ammunition and reload time, and the missiles in the
 * effect slots. The shooter's figures start at 1 and the target's at 10, on an open map of 20 by
 * 12 cells. Missiles stay in their slots between ticks, so a case table that counts them resets
 * the slots first. Rain must be set before the tick that reads it.
 */
#include "battle/troops/ranged_handlers.h"

#include <gtest/gtest.h>

#include <vector>

#include "battle/troops/effect_slot.h"
#include "targeting_fixture.h"

namespace {

int rain = 0;

class RangedHandlersTest : public TargetingTest {
 protected:
  void SetUp() override {
    TargetingTest::SetUp();
    rain = 0;
    troopsHooks.precipitation = [] { return rain; };
    load_seen_map(std::vector<std::string>(12, std::string(20, '.')));
  }
  // A shooter of kind 3 (ranges 2..6) with `count` loaded figures at (3, 5) and (3, 6), shooting at
  // a troop of `enemies` figures four cells east.
  Troop* shooter(int count, int enemies = 1) {
    std::vector<std::pair<int, int>> where{{3, 5}, {3, 6}};
    where.resize(static_cast<size_t>(count));
    Troop* s = army(1, where, 1, true);
    s->rangedKind = 3;
    s->shortRange = 2;
    s->longRange = 6;
    s->state = B_FERNKAMP;
    s->targetTroop = 2;
    for (int i = 0; i < count; ++i) figures[1 + i]->ammo = 10;
    std::vector<std::pair<int, int>> targets{{7, 5}, {7, 6}, {8, 5}};
    targets.resize(static_cast<size_t>(enemies));
    army(2, targets, 10, false)->state = B_HALTEN;
    troops[2]->controller = 1;  // not a computer player's
    return s;
  }
  static int missiles() {
    int n = 0;
    // Counts the slots that hold missiles now, so after two ticks it covers the shots of both.
    for (int i = 0; i < kEffectSlots; ++i) n += effect_slot_kind(i) == kEffectMissile;
    return n;
  }
};

TEST_F(RangedHandlersTest, LoadedFiguresShootSpendAmmunitionAndReload) {
  Troop* t = shooter(2);
  ranged_fight_tick(1, 1);
  EXPECT_EQ(missiles(), 2);
  EXPECT_EQ(figures[1]->ammo, 9);
  EXPECT_EQ(figures[1]->reload, 75);
  EXPECT_EQ(t->fightMode, 4);
  ranged_fight_tick(1, 1);
  EXPECT_EQ(missiles(), 2) << "reloading figures wait";
}

TEST_F(RangedHandlersTest, HeavyRainPutsOutFireOrStopsWeatherSensitiveTroops) {
  struct Case {
    const char* what;
    int precipitation, sensitive, troopFlags;
    bool shoots;
    int burningAfter;
  };
  // The limit is strict: 500 changes nothing. Only a troop that goes on shooting in heavy rain
  // without kAllWeather loses the burning mark; the stopped one keeps it.
  const Case cases[] = {
      {"rain of 500 changes nothing", 500, 1, 0, true, 1},
      {"heavy rain puts burning missiles out", 501, 0, 0, true, 0},
      {"heavy rain stops a weather-sensitive troop", 501, 1, 0, false, 1},
      {"all-weather weapons shoot on", 501, 1, kAllWeather, true, 1},
  };
  for (const Case& c : cases) {
    load_seen_map(std::vector<std::string>(12, std::string(20, '.')));
    reset_troop_tables();
    reset_effect_slots();
    Troop* t = shooter(1);
    rain = c.precipitation;
    t->weatherSensitive = static_cast<uint8_t>(c.sensitive);
    t->troopFlags = static_cast<uint8_t>(c.troopFlags);
    t->missileFlags = 1;
    ranged_fight_tick(1, 1);
    EXPECT_EQ(missiles(), c.shoots ? 1 : 0) << c.what;
    EXPECT_EQ(t->state, c.shoots ? B_FERNKAMP : B_NIX) << c.what;
    EXPECT_EQ(t->missileFlags, c.burningAfter) << c.what;
  }
}

TEST_F(RangedHandlersTest, FlyersShootOneVolleyThenGoIdle) {
  Troop* t = shooter(1);
  figures[1]->figureFlags = 0x08;
  ranged_fight_tick(1, 1);
  EXPECT_EQ(missiles(), 1);
  EXPECT_EQ(t->state, B_NIX);
  EXPECT_EQ(figures[1]->animKind, kAirStandAnim);
}

TEST_F(RangedHandlersTest, ComputerTroopGivesUpWhenReadyFiguresCannotShoot) {
  struct Case {
    const char* what;
    int figures, ammo;
    int state;
  };
  // Two ready figures that both fail end the fight for a computer troop; a single one does not.
  const Case cases[] = {
      {"two ready figures without ammunition", 2, 0, B_NIX},
      {"two ready figures that shoot", 2, 10, B_FERNKAMP},
      {"one ready figure without ammunition", 1, 0, B_FERNKAMP},
  };
  for (const Case& c : cases) {
    load_seen_map(std::vector<std::string>(12, std::string(20, '.')));
    reset_troop_tables();
    reset_effect_slots();
    Troop* t = shooter(c.figures);
    t->controller = 2;
    for (int i = 0; i < c.figures; ++i) figures[1 + i]->ammo = static_cast<uint8_t>(c.ammo);
    ranged_fight_tick(1, 1);
    EXPECT_EQ(t->state, c.state) << c.what;
  }
}

TEST_F(RangedHandlersTest, IdleTargetWithoutRangedWeaponMayCharge) {
  struct Case {
    const char* what;
    int enemies, threshold;
    bool charges;
  };
  const Case cases[] = {
      {"three figures that pass the charge test", 3, 1, true},
      {"a troop that never charges", 3, 0, false},
      {"two figures are too few", 2, 1, false},
  };
  for (const Case& c : cases) {
    load_seen_map(std::vector<std::string>(12, std::string(20, '.')));
    reset_troop_tables();
    reset_effect_slots();
    shooter(1, c.enemies);
    Troop* e = troops[2];
    e->chargeThreshold = static_cast<uint8_t>(c.threshold);
    ranged_fight_tick(1, 1);
    EXPECT_EQ(e->state, c.charges ? B_ATTACK : B_HALTEN) << c.what;
    if (c.charges) {
      EXPECT_EQ(e->targetTroop, 1);
      // Figure 10, the charging troop's first, leads and heads for the shooter's first figure at
      // (3, 5).
      const FigureMotion& m = motion(10);
      EXPECT_EQ(m.isLeader, 1);
      EXPECT_EQ(m.targetCol, 3);
      EXPECT_EQ(m.targetRow, 5);
    }
  }
}

TEST_F(RangedHandlersTest, OrdersTakeEffectOnlyWithinTheShotRanges) {
  struct Case {
    const char* what;
    int target, col;
    int state;
  };
  // The shooter stands in column 3 with ranges 2 to 6: the troop in column 7 is 4 cells away,
  // column 8 is 5, column 10 is 7 and column 4 only 1.
  const Case cases[] = {
      {"a troop within range", 2, 0, B_FERNKAMP},
      {"a cell within range", -1, 8, B_BESCHUSS},
      {"a cell beyond the long range", -1, 10, B_NIX},
      {"a cell closer than the short range", -1, 4, B_NIX},
  };
  for (const Case& c : cases) {
    load_seen_map(std::vector<std::string>(12, std::string(20, '.')));
    reset_troop_tables();
    Troop* t = shooter(1);
    // shooter() has already set a shooting state and a target; both are cleared so that the checks
    // see what the order alone sets. A refused order leaves them cleared.
    t->state = B_NIX;
    t->targetTroop = -1;
    order_group_ranged_attack(1, c.target, c.col, 5);
    EXPECT_EQ(t->state, c.state) << c.what;
    // The row is in the upper half, the other way round from a troop's moveTarget: 5 * 65536 + 8 =
    // 327688.
    const int expectedCell = c.state == B_BESCHUSS ? (5 << 16 | c.col) : 0;
    EXPECT_EQ(t->targetCell, expectedCell) << c.what;
    EXPECT_EQ(t->targetTroop, c.state == B_FERNKAMP ? 2 : -1) << c.what;
  }
}

TEST_F(RangedHandlersTest, ShellingEndsOutOfReachAndFiresAtTheCell) {
  Troop* t = shooter(1);
  t->state = B_BESCHUSS;
  t->targetCell = 5 << 16 | 8;
  shelling_tick(1, 1);
  EXPECT_EQ(missiles(), 1);
  EXPECT_EQ(figures[1]->ammo, 9);
  // Column 12 is 9 cells from the shooter, past its long range of 6, so the troop goes idle.
  t->targetCell = 5 << 16 | 12;
  shelling_tick(1, 1);
  EXPECT_EQ(t->state, B_NIX);
}

}  // namespace
