/*
 * Checks the arithmetic of a shot: damage by distance, scatter, misfires and reload time. SetUp
 * points the hooks for dice, weather and animations at the running test's World; a test sets rolls
 * and weather there, calls a function and compares the result. Rolls are taken from the front, so
 * their order in a list matters. The damage, scatter and misfire tables build their troops anew
 * for each case, since a shot may change them.
 */
#include "battle/troops/ranged_damage.h"

#include <gtest/gtest.h>

#include <deque>
#include <vector>

#include "battle/troops/target_scan.h"
#include "battle/troops/troop_effects.h"
#include "targeting_fixture.h"

namespace {

struct World {
  std::deque<int> rolls;  // scripted dice, 0 once used up
  int precipitation = 0, wind = 0, shade = 0;
  int weatherLookups = 0;
  std::vector<std::vector<int>> animations;
};
World* world = nullptr;

class RangedTest : public TargetingTest {
 protected:
  void SetUp() override {
    TargetingTest::SetUp();
    world = &world_;
    troopsHooks.random = [] {
      if (world->rolls.empty()) return 0;
      const int r = world->rolls.front();
      world->rolls.pop_front();
      return r;
    };
    troopsHooks.precipitation = [] {
      ++world->weatherLookups;
      return world->precipitation;
    };
    troopsHooks.windStrength = [] { return world->wind; };
    troopsHooks.shade = [] { return world->shade; };
    troopsHooks.spawnAnimationEffect = [](int a, int x, int y, int k, int f, int al, int fl) {
      world->animations.push_back({a, x, y, k, f, al, fl});
    };
    open_map(30, 30);
  }
  void TearDown() override {
    world = nullptr;
    TargetingTest::TearDown();
  }
  // A shooter (slot 1) with short range 2 (value 10) and long range 10 (value 2), bonus 1, and a
  // target (slot 2) without missile armour.
  Troop* shooter() {
    Troop* s = army(1, {{5, 5}, {5, 6}}, 1, true);
    s->rangedKind = 1;
    s->shortRange = 2;
    s->shortRangedValue = 10;
    s->longRange = 10;
    s->longRangedValue = 2;
    s->rangedBonus = 1;
    army(2, {{15, 5}}, 10, false);
    return s;
  }
  World world_;
};

TEST_F(RangedTest, DamageFallsLinearlyFromTheShortToTheLongRange) {
  struct Case {
    const char* what;
    int cells;  // distance in cells (40 units each)
    int shooterFlags, targetFlags, bonus, shield, armour;
    int expected;
    int shieldLeft;
  };
  // Amounts are in eighths until the end: half way, 10 - 4 = 6 gives 48. The flying shooter's long
  // range is 13, so at 10 cells the value is 10 - 8 * 8 / 11, about 4.2, and 11/10 of it rounds to
  // 5. Shield 100 takes all 48 and keeps 52; shield 40 lets 8 through, which is 1. Armour 4 takes
  // 8 * 2 = 16 of 48 and leaves 4 whole points; armour 9 would take 8 * 4 = 32, more than the 16
  // there are.
  const Case cases[] = {
      {"at the short range: 8 x 10 eighths", 2, 0, 0, 1, 0, 0, 10, 0},
      {"half way: 8 x 6 eighths", 6, 0, 0, 1, 0, 0, 6, 0},
      {"at the long range", 10, 0, 0, 1, 0, 0, 2, 0},
      {"beyond the long range it stays at the long value", 14, 0, 0, 1, 0, 0, 2, 0},
      {"closer than the short range it rises", 0, 0, 0, 1, 0, 0, 12, 0},
      {"a flying shooter: 11/10, and 13/10 of the long range", 10, kFlagAirborneLow, 0, 1, 0, 0, 5, 0},
      {"a flying target takes 9/10, halves rounded up: 43 eighths", 6, 0, kFlagAirborneHigh, 1, 0, 0, 5, 0},
      {"the ranged bonus multiplies", 6, 0, 0, 3, 0, 0, 18, 0},
      {"a shield eats what it can (1 eighth is left)", 6, 0, 0, 1, 100, 0, 0, 52},
      {"a used-up shield lets the rest through", 6, 0, 0, 1, 40, 0, 1, -1},
      {"missile armour: 8 x (ar / 2 + a roll)", 6, 0, 0, 1, 0, 4, 4, 0},
      {"nothing left is still one eighth, rounded to 0", 10, 0, 0, 1, 0, 9, 0, 0},
  };
  for (const Case& c : cases) {
    reset_troop_tables();
    Troop* s = shooter();
    s->rangedBonus = static_cast<uint8_t>(c.bonus);
    figures[1]->figureFlags = static_cast<uint8_t>(c.shooterFlags);
    figures[10]->figureFlags = static_cast<uint8_t>(c.targetFlags);
    troops[2]->missileArmour = static_cast<uint8_t>(c.armour);
    // A shield left from the case before, such as the one with 52, would eat into this case's
    // damage.
    reset_troop_effects();
    if (c.shield) add_troop_effect(-1, 2, 2, 5, 60, c.shield);
    world_.rolls = {0};
    EXPECT_EQ(ranged_damage(c.cells * kDistanceUnitsPerCell, 1, 10), c.expected) << c.what;
    if (c.shield) {
      const int entry = find_troop_effect(2, kEffectMissileShield);
      // Here -1 means no entry: a shield that is used up is taken out of the effects.
      EXPECT_EQ(entry >= 0 ? static_cast<int>(troopEffects[entry].effectValue) : -1, c.shieldLeft) << c.what;
    }
  }
}

TEST_F(RangedTest, EqualRangesGiveTheShortValueUpToTheRangeAndTheLongBeyond) {
  Troop* s = shooter();
  // With both ranges at 4 there is no stretch to fall over (4 - 4 = 0), so the value jumps from 10
  // to 2.
  s->longRange = s->shortRange = 4;
  EXPECT_EQ(ranged_damage(2 * kDistanceUnitsPerCell, 1, 10), 10);
  EXPECT_EQ(ranged_damage(4 * kDistanceUnitsPerCell, 1, 10), 10);
  EXPECT_EQ(ranged_damage(5 * kDistanceUnitsPerCell, 1, 10), 2);
}

TEST_F(RangedTest, DamageNeedsAShooterAndAStruckFigureOfATroop) {
  shooter();
  EXPECT_EQ(ranged_damage(80, -1, 10), 0);
  EXPECT_EQ(ranged_damage(80, 1, 0), 0);
  EXPECT_EQ(ranged_damage(80, 1, 4011), 0);
  figures[10]->troop = 900;
  EXPECT_EQ(ranged_damage(80, 1, 10), 0);
}

TEST_F(RangedTest, ScatterLooksUpTheWeatherOnTheFirstAndEveryTenthCall) {
  shooter();
  world_.rolls = std::deque<int>(30, 1003);
  // The result is roll % (w + 1): w = 4 gives 3 and w = 8 gives 4, so it shows which weather was
  // used.
  EXPECT_EQ(shot_scatter(1, 10), 1003 % 5) << "w = 4 at the long range, no weather";
  EXPECT_EQ(world_.weatherLookups, 1);
  world_.wind = 100;  // not seen until the weather is looked up again
  for (int i = 0; i < 9; ++i) EXPECT_EQ(shot_scatter(1, 10), 1003 % 5);
  EXPECT_EQ(world_.weatherLookups, 1);
  // The first call looked up the weather and the next nine used what it found; this is the
  // eleventh.
  EXPECT_EQ(shot_scatter(1, 10), 1003 % 9) << "w = (100 + 100) / 25";
  EXPECT_EQ(world_.weatherLookups, 2);
}

TEST_F(RangedTest, ScatterCases) {
  struct Case {
    const char* what;
    int distance, longRange, side;
    bool steadied;
    int roll, expected;
  };
  // Side 3 near the class gets 2 from a roll of 4. Cutting the roll's range to 0..2 would give 4 %
  // 3 = 1, so the limit applies after the roll.
  const Case cases[] = {
      {"close shots do not scatter", 2, 10, 0, false, 1000, 0},
      {"at the long range up to 4 cells", 10, 10, 0, false, 4, 4},
      {"no long range counts as shooting at it", 3, 0, 0, false, 4, 4},
      {"side 3 near class-132 figures scatters at most 2", 10, 10, 3, true, 4, 2},
      {"other sides are not steadied", 10, 10, 2, true, 4, 4},
      {"side 3 alone", 10, 10, 3, false, 4, 4},
  };
  for (const Case& c : cases) {
    reset_troop_tables();
    open_map(30, 30);
    Troop* s = shooter();
    s->longRange = static_cast<uint8_t>(c.longRange);
    s->side = static_cast<uint8_t>(c.side);
    if (c.steadied) army(3, {{8, 8}}, 20, true)->troopClass = kClassShieldWall;
    world_.rolls = {c.roll};
    EXPECT_EQ(shot_scatter(1, c.distance), c.expected) << c.what;
  }
}

TEST_F(RangedTest, ClassFiguresAreCountedInAHalfOpenSquare) {
  shooter();
  // The two figures at 13 stand on the open edge, which leaves (12, 5), (5, 12) and (0, 0); the
  // low edge, 5 - 8 = -3, lies off the map.
  army(3, {{13, 5}, {12, 5}, {5, 12}, {5, 13}, {0, 0}}, 20, true)->troopClass = kClassShieldWall;
  // Around (5, 5) with radius 8: columns and rows 0..12; (13, 5) and (5, 13) lie outside.
  EXPECT_EQ(count_class_figures_near(1, 8), 3);
}

TEST_F(RangedTest, MisfireRollsDecideBetweenShotFailureAndExplosion) {
  struct Case {
    int roll, a;
    int expected;
    bool exploded;
  };
  // With d = roll + 1, d above 2 * a shoots, d up to 2 * a fails, and d up to a also explodes: for
  // a = 7, 15 shoots and 7 explodes.
  const Case cases[] = {
      {10, 5, 0, false},  // 11 > 10
      {9, 5, 1, false},   // 10: fails
      {5, 5, 1, false},   // 6: fails
      {4, 5, 1, true},    // 5: explodes
      {0, 5, 1, true},   {14, 7, 0, false}, {6, 7, 1, true},
  };
  for (const Case& c : cases) {
    reset_troop_tables();
    shooter();
    world_.animations.clear();
    figures[1]->hp = 1000;
    // The second roll is extra damage, asked for when the shot explodes: 0 + 80 takes 1000 to 920.
    world_.rolls = {c.roll, 0};
    EXPECT_EQ(misfire_test(1, c.a), c.expected) << "roll " << c.roll + 1 << ", a " << c.a;
    EXPECT_EQ(world_.animations.size(), c.exploded ? 1u : 0u);
    EXPECT_EQ(figures[1]->hp, c.exploded ? 920 : 1000);
  }
}

TEST_F(RangedTest, ExplosionHurtsTheFirstFigureAndKillsItBelowOneHitPoint) {
  shooter();
  figures[1]->hp = 100;
  world_.rolls = {0, 20};  // explode; 20 + 80 damage
  EXPECT_EQ(misfire_test(1, 5), 1);
  ASSERT_EQ(world_.animations.size(), 1u);
  EXPECT_EQ(world_.animations[0], (std::vector<int>{-1, 5 * 42 + 336, 5 * 34 + 238, 5, 12, 180, kMisfireSound}));
  EXPECT_EQ(troops[1]->figureCount, 1) << "the first figure died";
  // Figure 1 died at 100 - 100 = 0, so figure 2 is now the first and takes the next explosion: 101
  // - 100 = 1.
  figures[2]->hp = 101;
  world_.rolls = {0, 20};
  misfire_test(1, 5);
  EXPECT_EQ(figures[2]->hp, 1);
  EXPECT_EQ(troops[1]->figureCount, 1) << "one hit point left";
}

TEST_F(RangedTest, ReloadTimeFollowsTheWeaponKind) {
  struct Case {
    int kind, ticks;
  };
  const Case cases[] = {{0, 60},   {1, 75},   {2, 75},   {3, 75},   {5, 110}, {177, 110}, {180, 110},
                        {7, 150},  {8, 150},  {9, 75},   {10, 80},  {12, 75}, {171, 75},  {27, 110},
                        {28, 110}, {29, 110}, {172, 60}, {175, 60}, {40, 60}};
  Troop* s = shooter();
  for (const Case& c : cases) {
    s->rangedKind = static_cast<uint8_t>(c.kind);
    EXPECT_EQ(reload_time(1, 1), c.ticks) << "kind " << c.kind;
  }
  s->figureCount = 0;
  // Kind 10 would give 80 ticks, so 60 shows that the weapon does not count for a troop without
  // figures.
  s->rangedKind = 10;
  EXPECT_EQ(reload_time(1, 1), 60) << "a dead troop";
}

}  // namespace
