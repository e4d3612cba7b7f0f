/*
 * Follows missiles from launch to landing: the path and arc filled in at launch, the figures they
 * hit on the way, the object, animation or sound a landing leaves, and the damage they do. A test
 * launches into an effect slot, sometimes changes the slot's kind by hand, and runs
 * tick_effect_slots until the slot is free. Several tests repeat a flight with different ticks per
 * pass, since the outcome must not depend on how the time is divided. Slots, figures and sounds
 * are shared between rounds, so they are reset or restored before each.
 */
#include "battle/control/missile.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "battle/control/explosion.h"
#include "effect_fixture.h"

namespace {

constexpr int kRow = 5;

class MissileTest : public EffectTest {
 protected:
  void SetUp() override {
    EffectTest::SetUp();
    make_effect_map(30, 14);
    // The shooter is figure 100 of troop 0, whose ranged values arm fills in.
    shooter = soldier(0, 100, 1, kRow);
    arm(0);
  }

  // Ranged values for shooting troop `t`.
  static void arm(int t) {
    troops[t]->rangedKind = 2;
    troops[t]->rangedBonus = 1;
    troops[t]->shotSound = 77;
    troops[t]->shortRange = 1;
    troops[t]->longRange = 20;
    troops[t]->shortRangedValue = 8;
    troops[t]->longRangedValue = 4;
  }

  // An arrow (kind 4) at height 40 along row kRow from column `from` to column `to`.
  static int arrow(int from, int to, int type = 3) {
    launch_missile(0, pixel_x(from, kRow), pixel_y(kRow), 40, pixel_x(to, kRow), pixel_y(kRow), 40, type);
    // Finds the missile as the first slot in use, which is right only while no other effect is
    // running; hence the resets before launches.
    for (int i = 0; i < kEffectSlots; ++i)
      if (effect_slot_kind(i) != kEffectFree) return i;
    return -1;
  }

  // A tall figure (it reaches any missile's height) of its own one-figure troop.
  Figure* tall(int troop, int figure, int col, int row = kRow) {
    Figure* f = soldier(troop, figure, col, row);
    f->height = 20;
    return f;
  }

  // Runs passes until the slot is freed (at most `limit`); the passes it took.
  static int fly(int slot, int ticks, int limit = 500) {
    // The limit turns a missile that never ends into a failed check instead of an endless loop;
    // the result is then `limit` itself.
    int passes = 0;
    while (passes < limit && effect_slot_kind(slot) != kEffectFree) tick_effect_slots(ticks, passes++);
    return passes;
  }

  Figure* shooter = nullptr;
};

TEST_F(MissileTest, LaunchFillsTheLineAndTheArcAndPicksTheKindByType) {
  struct Case {
    int type;
    bool fireAmmunition;
    int kind;
  } cases[] = {{1, false, 4}, {2, true, 5}, {3, true, 4}, {9, false, 3}, {12, false, 18}, {171, false, 18}};
  // Fire ammunition turns type 2 into the burning kind 5, but leaves type 3 a plain kind 4.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    reset_effect_slots();
    troops[0]->missileFlags = c.fireAmmunition;
    const int slot = arrow(2, 5, c.type);
    ASSERT_GE(slot, 0);
    EXPECT_EQ(effect_slot_kind(slot), c.kind);
    const EffectSlot& s = effectSlots[slot];
    // Three columns of 42 pixels make 126, and the path goes on for another half cell, 21. The
    // accumulator starts at half of 147, rounded down to 73.
    EXPECT_EQ(s.length, 126 + 21);
    EXPECT_EQ(s.accumulator, (126 + 21) / 2);
    EXPECT_EQ(s.step, 1);
    EXPECT_EQ(s.picture, 6 * s.direction + 26);
    EXPECT_LE(s.launchHeight + s.arcA + s.arcB, 40) << "the arc ends at or below the target";
  }
  reset_effect_slots();
  launch_missile(-1, 100, 100, 40, 200, 100, 40, 2);
  EXPECT_EQ(effect_slot_kind(0), kEffectMissile) << "no troop: a plain arrow";
  // The arrow before is still in slot 0, so this one takes slot 1. Its cells must be turned into
  // the same pixels as a direct launch would use.
  launch_missile_between_cells(-1, 3, 4, 40, 9, 4, 40, 2);
  EXPECT_EQ(effectSlots[1].x, pixel_x(3, 4));
  EXPECT_EQ(effectSlots[1].y, pixel_y(4));
  EXPECT_EQ(effectSlots[1].distX, pixel_x(9, 4) - pixel_x(3, 4));
  launch_missile(0, 100, 100, 40, 200, 100, 40, 7);
  EXPECT_EQ(slots_of(kEffectBuilding), 0) << "an unknown type leaves no slot behind";
}

TEST_F(MissileTest, StraightShotsKeepTheirLine) {
  struct Case {
    int x0, y0, x1, y1;
  } cases[] = {{400, 300, 900, 300}, {900, 300, 400, 300}, {500, 280, 500, 600}, {500, 600, 500, 280}};
  for (const Case& c : cases) {
    reset_effect_slots();
    launch_missile(0, c.x0, c.y0, 200, c.x1, c.y1, 200, 9);
    int passes = 0;
    // The loop is written out instead of calling fly because the fixed coordinate has to be
    // checked after every pass, including the one that frees the slot.
    for (; passes < 400 && effect_slot_kind(0) != kEffectFree; ++passes) {
      tick_effect_slots(3, passes);
      if (c.y0 == c.y1) {
        ASSERT_EQ(effectSlots[0].y, c.y0);
      } else {
        ASSERT_EQ(effectSlots[0].x, c.x0);
      }
    }
    // Guards against a launch that failed or ended at once, which would leave nothing checked.
    EXPECT_GT(passes, 10);
  }
}

TEST_F(MissileTest, AnArrowReachesTheEndOfItsPathAfterTheSameTicksAtAnyPassSize) {
  struct Case {
    // Each pair comes to 60 ticks. The step starts at 1 and gains two per tick, so it stands at 1
    // + 2 * 60 = 121.
    int ticks, passes;
  } cases[] = {{1, 60}, {10, 6}, {4, 15}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ticks);
    reset_effect_slots();
    launch_missile(0, 400, pixel_y(kRow), 40, 500, pixel_y(kRow), 40, 3);  // T = 100 + 21
    ASSERT_EQ(effectSlots[0].length, 121);
    // One pass short of the end, the path must not be finished yet.
    run_passes(c.passes - 1, c.ticks);
    EXPECT_LT(effectSlots[0].step, 121);
    run_passes(1, c.ticks);
    // Reaching the end does not land the arrow in the same pass; the slot is still a missile.
    EXPECT_EQ(effect_slot_kind(0), kEffectMissile);
    EXPECT_EQ(effectSlots[0].step, 121);
    EXPECT_EQ(effectSlots[0].startHeight, 40) << "at the target's height";
  }
}

TEST_F(MissileTest, AnArrowPassesOverItsOwnTroopAndHitsTheFirstEnemyOnly) {
  // Troop 0 is made anew with a second figure in the line of fire, and its ranged values are then
  // filled in again.
  make_troop(0, 1, {{1, kRow}, {3, kRow}}, 100);
  arm(0);
  // Tall enough to be hit, so only belonging to the shooter's troop spares it.
  figures[101]->height = 20;
  figures[101]->hp = 100;
  Figure* enemy = tall(1, 110, 5);
  Figure* behind = tall(2, 120, 6);
  for (int ticks : {1, 10}) {
    SCOPED_TRACE(ticks);
    // Restored for each pass size, as the round before has wounded the enemy.
    enemy->hp = behind->hp = 100;
    const int slot = arrow(1, 8);
    fly(slot, ticks);
    EXPECT_EQ(figures[101]->hp, 100);
    EXPECT_LT(enemy->hp, 100);
    EXPECT_EQ(behind->hp, 100);
    EXPECT_TRUE(effects.sounds.empty()) << "a hit is no landing";
  }
}

TEST_F(MissileTest, ACannonBallHitsOneFigureInEachCellItCrossesThenLands) {
  for (int ticks : {1, 7}) {
    SCOPED_TRACE(ticks);
    reset_effect_slots();
    // Two figures a cell; the first falls to any hit, so a second hit would find the other.
    for (int col : {4, 5, 6}) {
      // Clears out the survivors of the round before, which would otherwise fill the slots and
      // take hits.
      for (int i = 0; i < kCellFigureSlots; ++i) cell(col, kRow).figureSlots[i] = 0;
      make_troop(col, col + 1, {{col, kRow}, {col, kRow}}, 10 * col);
      for (int i = 0; i < 2; ++i) figures[10 * col + i]->height = 20;
      figures[10 * col]->hp = 1;
      figures[10 * col + 1]->hp = 100;
    }
    const int slot = arrow(2, 8);
    // The launch computed the path for an arrow; changing the kind afterwards makes it fly the
    // same path as a cannon ball.
    effectSlots[slot].kind = kEffectShot;
    fly(slot, ticks);
    for (int col : {4, 5, 6}) {
      // One of two figures fell in each cell, and the other kept its 100 points, so the ball hit
      // once per cell even when several passes were spent inside it.
      EXPECT_EQ(troops[col]->figureCount, 1) << col;
      EXPECT_EQ(figures[10 * col + 1]->hp, 100) << col;
    }
    EXPECT_EQ(slots_of(kEffectAnimation), 1) << "the landing's animation";
    EXPECT_EQ(std::count_if(effects.sounds.begin(), effects.sounds.end(), [](auto& s) { return s.sound == 77; }), 1)
        << "one impact sound";
    // Otherwise the second round would count the first round's impact sound as well.
    effects.sounds.clear();
  }
}

TEST_F(MissileTest, WhatALandingLeavesDependsOnTheKind) {
  struct Case {
    int kind;
    int objectType;  // -1 none
    int pictureLow, pictureHigh;
    int animations;
  } cases[] = {
      {4, 20, 104, 115, 0}, {19, 22, 104, 115, 0}, {18, 23, 20, 25, 0}, {3, -1, 0, 0, 0}, {1, -1, 0, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    reset_effect_slots();
    // Landings leave their object by chance; a fixed die makes the outcome certain.
    effects.die = 1;  // the two-in-three chances come up
    const int slot = arrow(2, 6);
    effectSlots[slot].kind = c.kind;
    fly(slot, 5);
    int found = -1;
    // The whole row is searched, since the landing column is not fixed here.
    for (int col = 0; col < mapWidth; ++col)
      for (int i = cell(col, kRow).firstObject; i > 0; i = mapObjects[i].next)
        if (mapObjects[i].type == c.objectType) found = i;
    if (c.objectType < 0) {
      EXPECT_EQ(found, -1);
    } else {
      ASSERT_GT(found, 0);
      EXPECT_GE(mapObjects[found].graphicId, c.pictureLow);
      EXPECT_LE(mapObjects[found].graphicId, c.pictureHigh);
      // Removes every trace of the object, in the cell lists and in the object table, so that the
      // next kind cannot find it.
      remove_map_object(0, 0, found, kRemoveByIndex);
      for (int col = 0; col < mapWidth; ++col) cell(col, kRow).firstObject = 0;
      for (MapObject& o : objects_) o.type = kMapObjectFree;
    }
    EXPECT_EQ(slots_of(kEffectAnimation), c.animations);
  }
}

TEST_F(MissileTest, AMissileThatLeavesTheMapIsFreedWithoutLanding) {
  // Column 60 lies far outside the 30 columns, and a height of 2000 keeps the missile from hitting
  // anything before the edge.
  launch_missile(0, pixel_x(27, kRow), pixel_y(kRow), 2000, pixel_x(60, kRow), pixel_y(kRow), 2000, 3);
  // Less than the limit means that the slot really was freed.
  EXPECT_LT(fly(0, 10), 500);
  EXPECT_TRUE(effects.sounds.empty());
}

TEST_F(MissileTest, ABurningArrowOnAFigureWithAPowderSackSetsItOff) {
  tall(1, 110, 5);
  // Items are stored as id plus one, so the sack is entered as such.
  troops[1]->items[2] = kPowderSackItem + 1;
  effects.rolls = {1};  // a sack goes off when the die shows 1 of 0..2
  // Type 2 with this flag gives the burning missile, which can light the sack; the sack is used up
  // in the blast.
  troops[0]->missileFlags = 1;
  const int slot = arrow(1, 8, 2);
  ASSERT_EQ(effect_slot_kind(slot), kEffectBurningMissile);
  fly(slot, 10);
  EXPECT_EQ(troops[1]->items[2], 0);
  EXPECT_EQ(troops[1]->figureCount, 0);
  EXPECT_GE(effects.debris.size(), 8u) << "the figure's cell exploded";
}

TEST_F(MissileTest, CannonBallDamageFollowsTheRangesWithoutDividingByZero) {
  struct Case {
    int shortRange, shortValue, longRange, longValue;
    bool fire;
    int distance;
    int damage;
  } cases[] = {
      {1, 8, 5, 4, false, 80, 4 + (8 - 4 * 2) / 4},
      {1, 30, 4, 6, true, 40, 2 * (6 + (30 - 6) / 3) / 3},
      {3, 9, 3, 2, false, 120, 9},  // equal ranges: the short value up to the range
      {3, 9, 3, 2, false, 160, 2},  // and the long value beyond
      {1, 0, 2, 0, false, 40, 1},   // never 0
  };
  // In the second case (30 - 6) / 3 = 8 is added to the long value 6, and fire ammunition keeps
  // two thirds of the 14: 28 / 3 = 9. Distances count in steps of 40, so 120 is still within range
  // 3 and 160 is beyond it. With equal ranges the divisor would be 0, so one of the two values is
  // taken directly.
  for (const Case& c : cases) {
    troops[0]->shortRange = static_cast<uint8_t>(c.shortRange);
    troops[0]->shortRangedValue = static_cast<uint8_t>(c.shortValue);
    troops[0]->longRange = static_cast<uint8_t>(c.longRange);
    troops[0]->longRangedValue = static_cast<uint8_t>(c.longValue);
    troops[0]->missileFlags = c.fire;
    EXPECT_EQ(cannon_ball_damage(0, c.distance), c.damage) << c.shortRange << " " << c.distance;
  }
  // Without a shooting troop there are no values to read, and the minimum of 1 applies.
  EXPECT_EQ(cannon_ball_damage(-1, 100), 1);
}

TEST_F(MissileTest, ShrapnelHurtsTheFirstHighFigureOfAnotherControllerOnItsWay) {
  struct Case {
    int height;
    int controller;
    int roll;
    int hpLeft;
  } cases[] = {{2, 9, 0, 97}, {2, 9, 19, 94}, {1, 9, 0, 100}, {2, 1, 0, 100}};
  for (const Case& c : cases) {
    reset_effect_slots();
    // A new figure for each case, so the damage of the case before does not add up. The first roll
    // gives 1 + 0 + 1 = 2 and 3 points, leaving 97; the second gives 1 + 19 + 1 = 21 and 6 points,
    // leaving 94.
    Figure* f = soldier(1, 110, 4, kRow);
    f->height = static_cast<uint8_t>(c.height);
    troops[1]->controller = static_cast<uint8_t>(c.controller);
    troops[0]->shortRangedValue = 1;  // 1 + roll + 1 below 20: 3 points, else 6
    effects.die = c.roll;
    // The slot is filled by hand as a level path of 200 pixels to the right from column 2. The
    // figure in column 4 stands 84 pixels along it.
    EffectSlot& s = effectSlots[0];
    s.x = static_cast<int16_t>(pixel_x(2, kRow));
    s.y = static_cast<int16_t>(pixel_y(kRow));
    s.distX = 200;
    s.signX = 1;
    s.signY = 1;
    s.length = 200;
    s.step = 0;
    s.owner = 0;
    // The kind comes last, when the path and the owner it needs are in place.
    set_effect_slot_kind(0, kEffectFragment);
    fly(0, 5);
    EXPECT_EQ(f->hp, c.hpLeft) << c.height << " " << c.controller << " " << c.roll;
  }
}

}  // namespace
