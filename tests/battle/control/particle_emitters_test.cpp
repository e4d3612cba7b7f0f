/*
 * Creates particle effects (colour emitters, lit powder sacks, smoke, sparkles and fountains) and
 * checks how long they live, how many particles fly and what they leave behind. Each effect holds
 * one effect slot with its own particles, and its end shows as the slot becoming free. Lifetimes
 * are measured in different ways: emitters age by units worked out from the ticks of a pass,
 * sparkles by the seconds of the game clock, and smoke does not end. The table tests therefore
 * vary the ticks or the clock and compare the number of passes or the second of the end.
 */
#include "battle/control/particle_emitters.h"

#include <gtest/gtest.h>

#include "battle/control/explosion.h"
#include "battle/troops/troop_effects.h"
#include "particle_fixture.h"

namespace {

class ParticleEmitterTest : public ParticleTest {
 protected:
  static Particle* particles(int slot) { return slot_particles(effectSlots[slot]); }
  // For these effects launchHeight holds the number of particles, not a height, and a life of 0
  // marks a particle that is not flying.
  static int live(int slot) {
    int n = 0;
    for (int i = 0; i < effectSlots[slot].launchHeight; ++i) n += particles(slot)[i].life != 0;
    return n;
  }
};

TEST_F(ParticleEmitterTest, AColourEmitterLastsItsUnitsAndEndsQuietly) {
  struct Case {
    int ticks;
    int passes;  // from unit 1 to 80: one a pass below 3 ticks, ticks / 3 from 3 on
  } cases[] = {{1, 79}, {2, 79}, {3, 79}, {9, 27}, {50, 5}};
  // The 79 units from 1 to 80 are divided by the units a pass and rounded up: 9 ticks give 3 units
  // and 27 passes, 50 ticks give 16 units and 5 passes.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ticks);
    // The fourth argument is a colour here, but for the powder sack, made with -1, it is the
    // number of particles.
    const int slot = create_emitter(-80, 6, 7, 0x7f006f00);
    ASSERT_GE(slot, 0);
    EXPECT_EQ(effectSlots[slot].launchHeight, 25);
    EXPECT_EQ(particles(slot)[0].colour, 0x7f006f00u);
    tick_effect_slots(c.ticks, 0);
    EXPECT_GT(live(slot), 0) << "sparks fly from the first pass";
    // The single pass made above for the spark check belongs to the lifetime too, hence the 1.
    EXPECT_EQ(run_until_free(slot, c.ticks) + 1, c.passes);
    EXPECT_EQ(slots_of(kEffectAnimation), 0);
    EXPECT_TRUE(effects.debris.empty()) << "no explosion";
  }
}

TEST_F(ParticleEmitterTest, ALitPowderSackExplodesItsOwnCellAfter800Units) {
  struct Case {
    int ticks, passes;
    int col, row;
  } cases[] = {{2, 799, 5, 7}, {30, 80, 5, 7}, {30, 80, 8, 4}};
  // The same count as for the colour emitter, up to 800: 2 ticks give 1 unit and 799 passes, 30
  // ticks give 10 units and 799 / 10, rounded up to 80.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.ticks << " ticks at " << c.col << "," << c.row);
    // The record of debris is kept between cases, and entry 0 has to come from this explosion.
    effects.debris.clear();
    const int slot = create_emitter(-1, c.col, c.row, 50);
    ASSERT_GE(slot, 0);
    EXPECT_EQ(effectSlots[slot].launchHeight, 50);
    EXPECT_EQ(run_until_free(slot, c.ticks), c.passes);
    ASSERT_FALSE(effects.debris.empty());
    EXPECT_EQ(effects.debris[0].col, c.col);
    EXPECT_EQ(effects.debris[0].row, c.row);
    reset_effect_slots();
  }
}

TEST_F(ParticleEmitterTest, AnEmitterWithoutMemoryOrSlotIsNotMade) {
  fill_slots();
  EXPECT_EQ(create_emitter(-80, 6, 7, 1), -1);
  reset_effect_slots();
  EXPECT_EQ(create_emitter(-1, 6, 7, 0), -1) << "no particles asked for";
  // A failed creation must not leave a half-made effect in a slot.
  EXPECT_EQ(slots_of(kEffectBuilding), 0);
}

TEST_F(ParticleEmitterTest, SmokeStartsOneParticleAPassOnlyFromSixTicksAndNeverEnds) {
  const int object = create_map_object(kParticleObjectType, 0, 0, 0, 0, kCreateAlways, 4, 6, 0);
  ASSERT_GT(object, 0);
  const int slot = create_smoke(~object, 6 * mapWidth + 4);
  // The complement of the object's index is negative, which marks the form tied to a map object.
  // The last call of this test passes a plain 3 and is refused.
  ASSERT_GE(slot, 0);
  EXPECT_EQ(mapObjects[object].graphicId, slot);
  // Twenty passes of 5 ticks make 100 ticks, yet no particle starts: ticks are not saved up from
  // one pass to the next.
  run_passes(20, 5);
  EXPECT_EQ(live(slot), 0);
  for (int pass = 1; pass <= 3; ++pass) {
    tick_effect_slots(6, pass);
    EXPECT_EQ(live(slot), pass);
  }
  run_passes(400, 6);
  EXPECT_EQ(effect_slot_kind(slot), 16);
  EXPECT_EQ(create_smoke(3, 0), -1) << "the point form has no caller";
}

TEST_F(ParticleEmitterTest, OnlyOneUnownedSparkleAtATime) {
  EXPECT_GE(create_troop_sparkle(-1), 0);
  EXPECT_EQ(create_troop_sparkle(-1), -1);
  // 900 is refused like a second -1 while an unowned sparkle is running; only the real troop 4
  // gets one beside it.
  EXPECT_EQ(create_troop_sparkle(900), -1);
  soldier(4, 40, 9, 9);
  EXPECT_GE(create_troop_sparkle(4), 0) << "a troop's sparkle may join it";
  EXPECT_EQ(slots_of(13), 2);
}

TEST_F(ParticleEmitterTest, ASparkleLastsItsSecondsOrStaysRedWhileTheTroopIsMarked) {
  struct Case {
    bool marked;
    uint32_t colour;
    int endsAt;  // game second, 0 for still running at second 30
  } cases[] = {{false, 0xFF8080FFu, 6}, {true, 0xFFFF0000u, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.marked);
    gameClock.SetCounters(0, 0, 0, 0);
    soldier(4, 40, 9, 9);
    troops[4]->side = 1;
    // The effect id 117 is split into 117 / 16 = 7 and the remainder 5. This effect is the mark
    // that keeps the sparkle red and running.
    if (c.marked) add_troop_effect(4, 4, 117 >> 4, 117 & 15, 1000, 1);
    const int slot = create_troop_sparkle(4);
    ASSERT_GE(slot, 0);
    int endedAt = 0;
    for (int second = 1; second <= 30 && !endedAt; ++second) {
      // The clock is moved by hand because the sparkle's life follows game seconds; the ten passes
      // in between only let it notice the new time.
      gameClock.SetCounters(second, 0, 0, 0);
      run_passes(10, 50);
      if (effect_slot_kind(slot) != 13) endedAt = second;
    }
    EXPECT_EQ(endedAt, c.endsAt);
    if (!endedAt) {
      EXPECT_EQ(particles(slot)[0].colour, c.colour);
    }
    reset_effect_slots();
    reset_troop_effects();
  }
}

TEST_F(ParticleEmitterTest, AFountainParticleBouncesLaterOverALowerCell) {
  struct Case {
    int elevation;  // of the cell under the particle; the fountain's cell stands at 1
    // The counts fit a y that grows by 1 a pass: from -10 to 0 takes 10 passes, and ground one
    // level lower lies 34 further down, which makes 44.
    int passes;
  } cases[] = {{1, 10}, {0, 44}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.elevation);
    cell(5, 5).elevation = 1;
    cell(6, 5).elevation = static_cast<int8_t>(c.elevation);
    const int slot = create_fountain(1, 5, 5, 5);
    ASSERT_GE(slot, 0);
    Particle& p = particles(slot)[0];
    // Cells are 42 wide and 34 deep, so the particle hangs 5 pixels inside cell (6, 5), beside the
    // fountain's own cell.
    p.x = 42 * (6 + 7) + 5;
    p.z = 34 * (5 + 7) + 5;
    p.y = -10;
    p.vx = 1;  // one tick a pass and an even pass counter: the velocities hold
    p.vz = 0;
    p.vy = 25;
    p.life = 100;
    int passes = 0;
    while (p.vy > 0 && passes < 100) tick_fountain(1, 0, slot), ++passes;
    EXPECT_EQ(passes, c.passes);
    // The bounce turns the speed round and halves it: 25 / 2 is 12 in whole numbers, now upwards.
    EXPECT_EQ(p.vy, -12);
    reset_effect_slots();
  }
}

TEST_F(ParticleEmitterTest, AFountainWithoutRespawnEndsAndTakesItsObject) {
  const int lasting = create_fountain(1, 20, 3, 3);
  // The first argument decides whether particles start again. With 0 the fountain runs dry, frees
  // its slot and removes its map object, while the one made with 1 keeps running.
  const int fading = create_fountain(0, 20, 8, 8);
  ASSERT_GE(lasting, 0);
  ASSERT_GE(fading, 0);
  EXPECT_EQ(objects_of(kParticleObjectType, 8, 8), 1);
  run_until_free(fading, 6);
  EXPECT_EQ(effect_slot_kind(fading), kEffectFree);
  EXPECT_EQ(objects_of(kParticleObjectType, 8, 8), 0);
  EXPECT_EQ(effect_slot_kind(lasting), 7);
  EXPECT_EQ(create_fountain(1, 20, 30, 3), -1) << "off the map";
}

}  // namespace
