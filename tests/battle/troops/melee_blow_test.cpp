/*
 * Checks how a single melee blow is worked out: its damage, the pause before the next one,
 * stamina, facing and the strike animation. The fixture puts troop 3 (figures 10 and 11) beside
 * troop 5 (figure 20); each test changes fields on such records and then calls the functions by
 * troop and figure number. Chance is scripted through fakes.rolls, so the numbers must stand in
 * the order in which the code throws its dice. Where several cases share one test, whatever a case
 * leaves behind has to be undone before the next.
 */
#include <gtest/gtest.h>

#include <functional>

#include "battle/troops/melee_blow.h"
#include "battle/troops/troop_effects.h"
#include "damage_fixture.h"

namespace {

class MeleeBlow : public DamageTest {
 protected:
  void SetUp() override {
    DamageTest::SetUp();
    make_map(12, 8);
    a = troop_in_row(3, 10, 2, 2, 2);  // figures 10, 11
    b = troop_in_row(5, 20, 1, 4, 2);  // figure 20
    // A melee value of 10 makes the draw run over six values, so a roll r gives 5 + r mod 6: 0
    // gives 5, 5 gives 10 and 6 wraps back to 5.
    a->melee = 10;
  }

 public:  // used by the case tables
  // The id is handed on in two halves, id >> 4 and the low four bits. The troop itself is passed
  // for both of the first two arguments.
  void effect(int troop, int id, int value) { add_troop_effect(troop, troop, id >> 4, id & 15, 60, value); }
  Troop* a = nullptr;
  Troop* b = nullptr;
};

struct BlowCase {
  const char* what;
  std::function<void(MeleeBlow&)> setup;
  // Taken from the front: first the blow's draw, then the armour's or the hovering die. With {5,
  // 2} and armour 4 the blow is 5 + 5 = 10, the armour takes 2 + 2 = 4, and 6 remain. Once the
  // queue is empty a die shows 0.
  std::deque<int> rolls;
  int damage;
};

TEST_F(MeleeBlow, DamageIsADrawOverHalfToAllLessArmourThenEffectsAndRounding) {
  const BlowCase cases[] = {
      {"the lowest draw is half the melee value", [](MeleeBlow&) {}, {0}, 5},
      {"the highest draw is all of it", [](MeleeBlow&) {}, {5}, 10},
      {"the draw wraps over the six values 5..10", [](MeleeBlow&) {}, {6}, 5},
      {"armour takes off a draw over its own half to all", [](MeleeBlow& m) { m.b->armour = 4; }, {5, 2}, 6},
      {"armour above the blow leaves an eighth, which rounds to nothing",
       [](MeleeBlow& m) { m.b->armour = 40; },
       {0, 0},
       0},
      {"an eighth left plus the strength effect",
       [](MeleeBlow& m) {
         // Armour of 40 draws at least 20 against a blow of 5, so just the floor of one eighth is
         // left. Strength adds 16 eighths, and 17 / 8 = 2.125 rounds to 2.
         m.b->armour = 40;
         m.effect(3, kEffectStrength, 1000);
       },
       {0, 0},
       2},
      {"a hovering figure is struck one time in four",
       [](MeleeBlow&) { figures[20]->figureFlags = kFlagHovering; },
       {5, 0},
       10},
      {"and misses the other three (1)", [](MeleeBlow&) { figures[20]->figureFlags = kFlagHovering; }, {5, 1}, 0},
      {"and misses the other three (3)", [](MeleeBlow&) { figures[20]->figureFlags = kFlagHovering; }, {5, 3}, 0},
      {"vulnerability adds at most 5 eighths; 10.5 rounds up",
       [](MeleeBlow& m) { m.effect(5, kEffectVulnerable, 40); },
       {5},
       11},
      {"vulnerability with 3 left adds 3; 10.375 rounds down",
       [](MeleeBlow& m) { m.effect(5, kEffectVulnerable, 3); },
       {5},
       10},
      {"strength adds 16 eighths", [](MeleeBlow& m) { m.effect(3, kEffectStrength, 1000); }, {5}, 12},
      {"an item multiplies the sum", [](MeleeBlow& m) { m.a->items[0] = 5 + 1; }, {3}, 15},
  };
  for (const BlowCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Armour, flags and effects of one case would otherwise carry into the next. SetUp also
    // assigns a and b anew, so the case's own setup may run only after it.
    TearDown();  // a fresh battle for every case
    SetUp();
    c.setup(*this);
    fakes.rolls = c.rolls;
    EXPECT_EQ(melee_damage(10, 20), c.damage);
  }
}

// Of the 7 points the first blow uses 5 and leaves 2. The second uses those up, and the effect is
// then removed instead of staying at 0, which is why the search answers -1.
TEST_F(MeleeBlow, VulnerabilityIsUsedUpFiveAtATime) {
  effect(5, kEffectVulnerable, 7);
  melee_damage(10, 20);
  EXPECT_EQ(troop_effect_value(5, kEffectVulnerable), 2);
  melee_damage(10, 20);
  EXPECT_EQ(find_troop_effect(5, kEffectVulnerable), -1);
}

// The count belongs to the troop, not to a figure: figure 10 takes it from 2 to 1 and figure 11
// from 1 to 0. The last one also clears the flag, so the next blow is an ordinary draw again.
TEST_F(MeleeBlow, KillingBlowsAreCountedDownAndNotSpentOnABlock) {
  a->troopFlags = kFlagKillingBlows;
  a->killingBlows = 2;
  b->moveFlags = 1;
  fakes.rolls = {5};
  EXPECT_EQ(melee_damage(10, 20), 10) << "a block troop takes a plain blow";
  EXPECT_EQ(a->killingBlows, 2);

  b->moveFlags = 0;
  EXPECT_EQ(melee_damage(10, 20), kKillingBlowDamage);
  EXPECT_EQ(a->killingBlows, 1);
  EXPECT_EQ(melee_damage(11, 20), kKillingBlowDamage);
  EXPECT_EQ(a->killingBlows, 0);
  EXPECT_EQ(a->troopFlags & kFlagKillingBlows, 0);
  fakes.rolls = {5};
  EXPECT_EQ(melee_damage(10, 20), 10);
}

TEST_F(MeleeBlow, NoDamageBetweenFiguresThatDoNotExist) {
  EXPECT_EQ(melee_damage(10, 0), 0);
  EXPECT_EQ(melee_damage(10, 4011), 0);
  EXPECT_EQ(melee_damage(99, 20), 0);
  // Both figures exist now, but the struck one names a troop index without a troop, which must
  // also end in 0.
  figures[20]->troop = 810;
  EXPECT_EQ(melee_damage(10, 20), 0);
}

struct PauseCase {
  const char* what;
  int staminaValue, stamina, initiative, troopFlags;
  bool shaken;
  int roll, pause;
};

// The exhausted rows fit (55 + roll - 4 * initiative) / 3, rounded down: with initiative 1, 51 / 3
// = 17 and 61 / 3 = 20. Full stamina takes a further 25 off, so initiative 5 gives (55 - 25 - 20)
// / 3 = 3.
TEST_F(MeleeBlow, ThePauseBetweenBlowsFallsWithRestAndInitiative) {
  const PauseCase cases[] = {
      {"rested, initiative 5, lowest die", 4, 20, 5, 0, false, 0, 3},
      {"rested, initiative 5, highest die", 4, 20, 5, 0, false, 10, 6},
      {"exhausted, initiative 1, lowest die", 4, 0, 1, 0, false, 0, 17},
      {"exhausted, initiative 1, highest die", 4, 0, 1, 0, false, 10, 20},
      {"a stamina value of 0 counts as 1", 0, 5, 5, 0, false, 0, 3},
      {"initiative is at least 1", 4, 0, 0, 0, false, 0, 17},
      {"flag 0x40 adds one initiative", 4, 20, 4, 0x40, false, 0, 3},
      {"a shaken troop has one less", 4, 20, 5, 0, true, 0, 4},
  };
  for (const PauseCase& c : cases) {
    SCOPED_TRACE(c.what);
    a->staminaValue = static_cast<uint8_t>(c.staminaValue);
    figureMotions[10]->stamina = static_cast<int16_t>(c.stamina);
    a->initiative = static_cast<uint8_t>(c.initiative);
    a->troopFlags = static_cast<uint8_t>(c.troopFlags);
    // The cases share one battle, so a shaken effect from an earlier row would lower the
    // initiative of a later one.
    remove_troop_effect(3, kEffectShaken);
    if (c.shaken) effect(3, kEffectShaken, 1);
    fakes.rolls = {c.roll};
    EXPECT_EQ(strike_cooldown(3, 10), c.pause);
  }
  a->figureCount = 0;
  EXPECT_EQ(strike_cooldown(3, 10), kDeadTroopPause);
}

// Full stamina is five times the stamina value, and a value of 0 counts as 1, which keeps the
// divisor above zero: 3 of 5 is 60 percent, and 50 of 5 is cut to 100.
TEST_F(MeleeBlow, StaminaPercentIsCappedAndSafeForAZeroStaminaValue) {
  a->staminaValue = 0;
  figureMotions[10]->stamina = 3;
  EXPECT_EQ(stamina_percent(3, 10), 60);
  figureMotions[10]->stamina = 50;
  EXPECT_EQ(stamina_percent(3, 10), 100);
}

// Facings form a ring of six. From 0 to 4 the short way is down through 5. At the opposite side
// both ways are equal, and the step goes toward the target's number: 0 to 3 steps up to 1, 4 to 1
// steps down to 3.
TEST_F(MeleeBlow, FacingTurnsOneStepTowardTheTarget) {
  EXPECT_EQ(melee_turn(0, 3), 1);
  EXPECT_EQ(melee_turn(0, 4), 5);
  EXPECT_EQ(melee_turn(4, 1), 3);
  EXPECT_EQ(melee_turn(8, 2), 2) << "a facing of the 12-direction ring is taken modulo 6";
}

TEST_F(MeleeBlow, TheStrikeAnimationSwitchesToTheSecondAfterTheFirstBlow) {
  auto* table = static_cast<uint8_t*>(plat::heap_alloc(levelHeap, 8, true));
  table[1] = 6;
  for (int f : {10, 11}) {
    figures[f]->anims[kAnimStrike].set(table);
    figures[f]->anims[kAnimSecondStrike].set(table);
  }
  figures[10]->facing = 8;
  fakes.rolls = {4};
  start_strike_animation(3, 10);
  EXPECT_EQ(figures[10]->animKind, kAnimStrike);
  EXPECT_EQ(figures[10]->animFrame, 4);
  EXPECT_EQ(figures[10]->facing, 2);
  EXPECT_EQ(figures[11]->animKind, 0) << "only a block troop's other figures join in";

  // A strikeCount above 0 selects the second animation for the striker. Figure 11, joining in
  // because the troop now moves as a block, still gets the first one.
  a->strikeCount = 1;
  a->moveFlags = 1;
  start_strike_animation(3, 10);
  EXPECT_EQ(figures[10]->animKind, kAnimSecondStrike);
  EXPECT_EQ(figures[11]->animKind, kAnimStrike);
}

}  // namespace
