/*
 * Checks what order_attack does to a troop, depending on the order type, the distance and the
 * attacker's weapons or spells, and which level get_hero_magic_level reports. The hooks faked by
 * AiTest stand between the order and the rest of the battle: moves, ability questions and casts
 * are recorded, and their answers are taken from moveResults and actions. A test therefore sets up
 * troops and answers first, gives the order, and then reads both the troop and the recordings.
 */
#include "battle/control/attack_orders.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "ai_fixture.h"
#include "battle/troops/troop_effects.h"

namespace {

class AttackOrderTest : public AiTest {};

// One row of the order table. As the rows show, types 0, 2 and 5 are attack moves, 1 lets the
// attacker's kind decide, and 3 and 4 are charges, of which only 3 changes fightMode.
struct OrderCase {
  const char* name;
  std::function<void(Troop&, Figure&)> setup;  // on a one-figure shooter with 10 shots and its figure
  int type;
  int distance;  // cells between attacker and target, in one row
  int state;
  int fightMode;  // after the order; 9 = left as it was
};

TEST_F(AttackOrderTest, StateAndOrderStateFollowTheTypeAndTheAttackersWeapons) {
  const auto none = [](Troop&, Figure&) {};
  const auto engine = [](Troop& t, Figure& f) { t.troopClass = 111, f.ammo = 0; };
  const std::vector<OrderCase> cases = {
      {"a shooter with ammunition fights by kind from afar even next to its target", none, 1, 1, B_FERNKAMP, 0},
      {"a shooter without ammunition closes in by kind", [](Troop&, Figure& f) { f.ammo = 0; }, 1, 1, B_ATTACK, 9},
      {"an attack move with 8 shots at 10 cells closes in", [](Troop&, Figure& f) { f.ammo = 8; }, 2, 10, B_ATTACK, 9},
      {"an attack move with 9 shots shoots", [](Troop&, Figure& f) { f.ammo = 9; }, 2, 10, B_FERNKAMP, 0},
      {"an attack move at 15 cells shoots even with few shots", [](Troop&, Figure& f) { f.ammo = 2; }, 2, 15,
       B_FERNKAMP, 0},
      {"type 5 is an attack move too", [](Troop&, Figure& f) { f.ammo = 2; }, 5, 10, B_ATTACK, 9},
      {"type 0 is an attack move too", [](Troop&, Figure& f) { f.ammo = 9; }, 0, 10, B_FERNKAMP, 0},
      {"a charge of a shooter keeps shooting afterwards", none, 3, 10, B_ATTACK, 4},
      {"the quiet charge leaves the order state", none, 4, 10, B_ATTACK, 9},
      {"a war engine never closes in", engine, 1, 1, B_NIX, 9},
      {"a war engine makes no attack move", engine, 2, 10, B_NIX, 9},
      {"a war engine does not charge", engine, 3, 10, B_NIX, 9},
      {"a caster without spells stays where it is",
       [](Troop& t, Figure&) { t.troopClass = 36, t.rangedKind = 0, t.magic = 0; }, 1, 1, B_NIX, 9},
      {"a charging caster gets the shooting order state",
       [](Troop& t, Figure&) { t.troopClass = 36, t.rangedKind = 0; }, 3, 10, B_ATTACK, 4},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    const OrderCase& c = cases[i];
    SCOPED_TRACE(c.name);
    // Every case gets its own pair of slots and figures and its own row, so earlier cases stay on
    // the map without overlapping. Case 3, for example, uses slots 16 and 17, figures 7 and 8 and
    // row 5.
    const int slot = 10 + 2 * static_cast<int>(i), figure = 1 + 2 * static_cast<int>(i), row = 2 + static_cast<int>(i);
    Troop* a = shooter(slot, 5, row, figure, 10);
    army(slot + 1, kHuman, {{5 + c.distance, row}}, figure + 1);
    c.setup(*a, *figures[figure]);
    // A marker value set after the setup; finding 9 again shows that the order did not write the
    // field.
    a->fightMode = 9;
    // The order returns 1 even where the troop stays in B_NIX, so the return value alone does not
    // tell whether an attack began.
    EXPECT_EQ(order_attack(slot, slot + 1, c.type), 1);
    EXPECT_EQ(a->state, c.state);
    EXPECT_EQ(a->fightMode, c.fightMode);
    if (c.state != B_NIX) {
      EXPECT_EQ(a->targetTroop, slot + 1);
    }
  }
}

TEST_F(AttackOrderTest, ABlockTroopWalksOntoTheTargetAndShootsWhenTheMoveIsRefused) {
  Troop* a = shooter(10, 5, 5, 1, 3);
  a->moveFlags = 1;
  a->facing = 1;
  enemy(20, 12, 7, 2);
  // The fake answers 0 once and then leaves the state alone, so the B_FERNKAMP below is set by
  // order_attack itself.
  moveResults = {0};
  order_attack(10, 20, 2);
  ASSERT_EQ(moves.size(), 1u);
  EXPECT_EQ(moves[0].col, 12);
  EXPECT_EQ(moves[0].row, 7);
  EXPECT_EQ(moves[0].facing, 4);
  EXPECT_EQ(moves[0].state, B_ATTACK);
  EXPECT_EQ(a->state, B_FERNKAMP);
  EXPECT_EQ(a->targetTroop, 20);

  // Without a ranged weapon there is nothing to fall back on after the refusal. The state is put
  // back by hand because the first order changed it, and the answer is queued again because it was
  // used up.
  a->rangedKind = 0;
  a->state = B_NIX;
  moveResults = {0};
  order_attack(10, 20, 2);
  EXPECT_EQ(a->state, B_NIX);
}

TEST_F(AttackOrderTest, ACasterCastsTheChosenAbilityAtItsTarget) {
  Troop* a = caster(10, 5, 5, 1);
  a->attackFlags = 0x01;
  enemy(20, 9, 6, 2);
  actions = {3};
  // 7 is the answer of the useAbility fake, handed through by order_attack; an ordinary attack
  // returns 1.
  EXPECT_EQ(order_attack(10, 20, 1), 7);
  ASSERT_EQ(abilities.size(), 1u);
  EXPECT_EQ(abilities[0], std::make_pair(3, 10));
  EXPECT_EQ(asks[0].target, 20);
  EXPECT_EQ(asks[0].kind, 1);
  EXPECT_EQ(a->spellTarget, 20);
  EXPECT_EQ(a->attackCol, 9);
  EXPECT_EQ(a->attackRow, 6);
  // Bit 0x40 is added and the 0x01 set beforehand survives.
  EXPECT_EQ(a->attackFlags, 0x41);
}

TEST_F(AttackOrderTest, ACasterInTheMiddleOfACastOrBusyIsNotAskedForASpell) {
  Troop* a = caster(10, 5, 5, 1);
  enemy(20, 9, 6, 2);
  actions = {3};
  figures[1]->figureMarks = 0x01;
  order_attack(10, 20, 1);
  // Cleared so that the second order is held back by figureFlags alone.
  figures[1]->figureMarks = 0;
  figures[1]->figureFlags = 0x02;
  order_attack(10, 20, 2);
  EXPECT_TRUE(asks.empty());
  EXPECT_TRUE(abilities.empty());
  EXPECT_EQ(a->state, B_NIX);
}

TEST_F(AttackOrderTest, AnAttackStartsEveryFiguresMotionAfresh) {
  Troop* a = army(10, kComputer, {{5, 5}, {6, 5}, {7, 5}}, 1);
  enemy(20, 9, 6, 4);
  for (int f = 1; f <= 3; ++f) {
    FigureMotion& m = *figureMotions[f];
    // Each field gets a value that differs from the one expected after the order, except
    // targetCol, which has to survive it.
    m.pathStatus = 7, m.pathStep = 4, m.pathDirs[0] = 3, m.speed = 20, m.waitTicks = 9, m.blockedTicks = 5;
    m.targetCol = 30, m.isLeader = 1;
  }
  order_attack(10, 20, 1);
  EXPECT_EQ(a->state, B_ATTACK);
  for (int f = 1; f <= 3; ++f) {
    const FigureMotion& m = *figureMotions[f];
    // All three were marked as leader; only the troop's first figure may remain so.
    EXPECT_EQ(m.isLeader, f == 1 ? 1 : 0);
    EXPECT_EQ(m.pathStatus, 0);
    EXPECT_EQ(m.pathStep, 1);
    EXPECT_EQ(m.pathDirs[0], 0);
    EXPECT_EQ(m.speed, 128);
    EXPECT_EQ(m.waitTicks, 0);
    EXPECT_EQ(m.blockedTicks, 0);
    EXPECT_EQ(m.targetCol, 30);
  }
}

TEST_F(AttackOrderTest, AnEmptyTroopSlotOrdersNothing) {
  own(10, 5, 5, 1);
  // An empty target slot and a negative attacker slot both give 0, unlike the 1 of an accepted
  // order.
  EXPECT_EQ(order_attack(10, 21, 1), 0);
  EXPECT_EQ(order_attack(-4, 10, 1), 0);
  EXPECT_EQ(troops[10]->state, B_NIX);
}

TEST(HeroMagicSum, ItemsRaiseOrLowerTheLevelWithinOneToThree) {
  struct Case {
    int magic;
    std::vector<int> modifiers;
    int expected;
  };
  // In the first row 2 + 2 - 1 = 3, while 1 - 2 = -1 is raised to 1 and 3 + 1 + 1 = 5 is cut to 3.
  // Modifiers 3 and 5 do not count at all: level 2 stays 2, where adding and cutting would give 3.
  const std::vector<Case> cases = {
      {2, {2, -1}, 3}, {2, {}, 2}, {1, {-2}, 1}, {2, {3, 5}, 2}, {3, {1, 1}, 3}, {1, {0, 2}, 3},
  };
  for (const Case& c : cases) EXPECT_EQ(hero_magic_sum(c.magic, c.modifiers), c.expected) << c.magic;
}

TEST_F(AttackOrderTest, OnlyASingleFigureCasterHasAHeroMagicLevel) {
  Troop* a = caster(10, 5, 5, 1);
  a->magic = 1;
  a->items[2] = 29 + 1;  // an item with magic modifier 1
  EXPECT_EQ(get_hero_magic_level(10), 2);
  a->items[2] = 0;
  EXPECT_EQ(get_hero_magic_level(10), 1);
  a->troopClass = 0;
  EXPECT_EQ(get_hero_magic_level(10), 0);
  // This unit kind has a magic level even with class 0, which gave none just above.
  a->unitKind = 34;
  EXPECT_EQ(get_hero_magic_level(10), 1);
  // The troop still has one living figure, but its full strength of 2 rules it out.
  a->fullStrength = 2;
  EXPECT_EQ(get_hero_magic_level(10), 0);
  a->fullStrength = 1;
  a->magic = 0;
  EXPECT_EQ(get_hero_magic_level(10), 0);
  // Restored so that the last result of 0 comes from the missing figures and not from the missing
  // magic.
  a->magic = 1;
  a->figureCount = 0;
  EXPECT_EQ(get_hero_magic_level(10), 0);
}

}  // namespace
