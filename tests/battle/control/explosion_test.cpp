/*
 * Exercises explosions at three levels: a timed animation in an effect slot, the blast on a single
 * cell, and the whole explosion on a hex. An animation waits in its slot until its middle frame,
 * then hurts the figures ring by ring and later frees the slot. Blasts also set off powder sacks,
 * carried or on the ground, and raise resting birds. The fixture's die replaces chance, so the
 * tests can force either outcome.
 */
#include "battle/control/explosion.h"

#include <gtest/gtest.h>

#include "battle/troops/cell_marks.h"
#include "effect_fixture.h"

namespace {

class ExplosionTest : public EffectTest {
 protected:
  void SetUp() override {
    EffectTest::SetUp();
    make_effect_map(26, 22);
  }

  // The start cell is taken by value and hex_step moves these copies in place, so zero steps
  // return the start itself.
  static std::pair<int, int> walk(int col, int row, int dir, int steps) {
    for (int i = 0; i < steps; ++i) hex_step(&col, &row, dir);
    return {col, row};
  }

  // A slot that blasts with this strength for owner -1.
  static int blaster(int strength) {
    const int slot = claim_effect_slot(0);
    // blast_cell gets only a slot number, so the strength travels in the slot's step field.
    effectSlots[slot].step = static_cast<int16_t>(strength);
    effectSlots[slot].owner = -1;
    set_effect_slot_kind(slot, kEffectIdle);
    return slot;
  }

  int powder_sack(int col, int row) {
    return create_map_object(kArtefactObject, 0, 0, 0, kPowderSackGraphic, kCreateAlways, col, row, 0);
  }
};

TEST_F(ExplosionTest, AnAnimationBlastsItsRingsAtTheMiddleFrame) {
  struct Case {
    int size;
    int lastRing;
  } cases[] = {{512, 5}, {256, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    // Both the troop tables and the first figure slot of each cell are emptied, because the next
    // case places the same troops on the same map again.
    reset_troop_tables();
    for (MapCell& m : cells) m.figureSlots[0] = 0;
    // Point (42 * 19 + 5, 34 * 17 + 5) lies over cell (12, 10).
    const auto [ic, ir] = walk(12, 10, 4, c.lastRing);
    // Directions 4 and 1 are opposite. The inner soldier stands on the last ring that is hit, the
    // outer one a single ring beyond it on the other side.
    const auto [oc, orow] = walk(12, 10, 1, c.lastRing + 1);
    Figure* centre = soldier(0, 10, 12, 10);
    Figure* inner = soldier(1, 11, ic, ir);
    Figure* outer = soldier(2, 12, oc, orow);
    spawn_animation_effect(-1, 42 * 19 + 5, 34 * 17 + 5, 3, 10, c.size, 0);
    ASSERT_EQ(slots_of(kEffectAnimation), 1);
    // Five passes of 8 ticks make 40. The blast comes with the sixth pass, at tick 48, which is
    // frame 6 of 12.
    run_passes(5, 8);
    EXPECT_EQ(centre->hp, 100);
    run_passes(1, 8);
    EXPECT_EQ(centre->hp, 80) << "twice the strength";
    // The division is in whole numbers: size 512 costs 2 * (10 / 5) = 4 points on its last ring,
    // size 256 costs 2 * (10 / 2) = 10.
    EXPECT_EQ(inner->hp, 100 - 2 * (10 / c.lastRing));
    EXPECT_EQ(outer->hp, 100);
    run_passes(5, 8);
    EXPECT_EQ(slots_of(kEffectAnimation), 1);
    run_passes(1, 8);
    EXPECT_EQ(slots_of(kEffectAnimation), 0) << "12 frames of 8 ticks";
  }
}

TEST_F(ExplosionTest, ABigPassStillBlastsOnce) {
  Figure* centre = soldier(0, 10, 12, 10);
  spawn_animation_effect(-1, 42 * 19 + 5, 34 * 17 + 5, 3, 10, 256, 0);
  // A single pass of 50 ticks jumps over tick 48 and must still blast. The second ends at tick
  // 100, past the full 96, so the slot is freed without another blast.
  run_passes(1, 50);
  EXPECT_EQ(centre->hp, 80);
  run_passes(1, 50);
  EXPECT_EQ(centre->hp, 80);
  EXPECT_EQ(slots_of(kEffectAnimation), 0);
}

TEST_F(ExplosionTest, TheBlastWeakensRingByRing) {
  struct Case {
    int ring;
    // Strength 30 costs 60 in the centre. From ring 2 on the damage is 2 * (30 / ring) in whole
    // numbers, so ring 3 gives 20 and ring 31 gives 0; ring 1 has its own value, 40.
    int damage;
  } cases[] = {{0, 60}, {1, 40}, {2, 30}, {3, 20}, {31, 0}};
  const int slot = blaster(30);
  for (const Case& c : cases) {
    Figure* f = soldier(0, 10, 4, 4, 1000);
    blast_cell(4, 4, c.ring, slot);
    EXPECT_EQ(f->hp, 1000 - c.damage) << "ring " << c.ring;
    cell(4, 4).figureSlots[0] = 0;
  }
  // Cells off the map have nothing to check; the calls only have to return.
  blast_cell(-1, 4, 0, slot);
  blast_cell(4, 99, 0, slot);
}

TEST_F(ExplosionTest, ACarriedPowderSackGoesOffNearTheCentreAndByChanceFurtherOut) {
  struct Case {
    int ring;
    int die;
    // On rings 0 and 1 the sack explodes even with a die of 3, while on ring 3 it needs a 0.
    bool explodes;
  } cases[] = {{0, 3, true}, {1, 3, true}, {3, 0, true}, {3, 1, false}};
  const int slot = blaster(30);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ring * 10 + c.die);
    reset_troop_tables();
    reset_effect_slots();
    // The slot reset also covers the slot that blaster() filled, so strength and kind are written
    // again for each case.
    effectSlots[slot].step = 30;
    set_effect_slot_kind(slot, kEffectIdle);
    cell(4, 4).figureSlots[0] = 0;
    soldier(0, 10, 4, 4, 1000);
    // An item slot holds the item number plus one, which leaves 0 for an empty slot.
    troops[0]->items[4] = kPowderSackItem + 1;
    effects.debris.clear();
    effects.die = c.die;
    blast_cell(4, 4, c.ring, slot);
    EXPECT_EQ(troops[0]->items[4] == 0, c.explodes);
    // The blast alone takes at most 60 of the 1000 points, so the loss of the figure comes from
    // the sack.
    EXPECT_EQ(troops[0]->figureCount == 0, c.explodes);
    EXPECT_EQ(!effects.debris.empty(), c.explodes);
  }
}

TEST_F(ExplosionTest, PowderSacksOnTheGroundExplodeOneByOne) {
  struct Case {
    int chance;
    int die;
    int explosions;
  } cases[] = {{0, 1, 2}, {1, 1, 2}, {2, 0, 2}, {2, 1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chance * 10 + c.die);
    reset_effect_slots();
    const int first = powder_sack(6, 6);
    create_map_object(kArtefactObject, 0, 0, 0, 12, kCreateAlways, 6, 6, 0);  // another artefact
    const int second = powder_sack(6, 6);
    ASSERT_GT(first, 0);
    ASSERT_GT(second, 0);
    effects.die = c.die;
    detonate_powder_sacks(6, 6, c.chance);
    EXPECT_EQ(slots_of(kEffectAnimation), c.explosions);
    // The unrelated artefact between the two sacks must survive, so one object is left when both
    // explode.
    EXPECT_EQ(objects_of(kArtefactObject, 6, 6), 3 - c.explosions);
    // Frees the objects and clears the list head by hand, so the next case starts with an empty
    // cell.
    for (MapObject& o : objects_) o.type = kMapObjectFree;
    cell(6, 6).firstObject = 0;
  }
  detonate_powder_sacks(-3, 6, 0);
}

TEST_F(ExplosionTest, AnExplosionAtTheEdgeMakesItsShowAndBurnsOnlyCellsOnTheMap) {
  for (CellArea& a : areas) a.areaBits = 0x2000;
  effects.die = 0;  // 8 pieces, every scorch mark
  explode_at_hex(0, 0);
  EXPECT_EQ(slots_of(kEffectAnimation), 1);
  ASSERT_EQ(effects.debris.size(), 8u);
  EXPECT_EQ(effects.debris[0].packed, 25 | 50 << 8);
  const int slot = [] {
    for (int i = 0; i < kEffectSlots; ++i)
      if (effect_slot_kind(i) == kEffectAnimation) return i;
    return -1;
  }();
  EXPECT_EQ(effectSlots[slot].length, 512);
  EXPECT_EQ(effectSlots[slot].step, 6);
  int fires = 0, onMap = 0;
  for (int dir = 0; dir < 6; ++dir) {
    const auto [c, r] = walk(0, 0, dir, 1);
    // From the corner cell a single step can leave the map only towards negative coordinates.
    if (c < 0 || r < 0) continue;
    ++onMap;
    fires += objects_of(kObjFire, c, r);
  }
  EXPECT_EQ(fires, onMap) << "each neighbour on the map";
  EXPECT_EQ(objects_of(kObjFire, 0, 0), 0);
  effects.debris.clear();
  explode_at_hex(-1, 0);
  EXPECT_TRUE(effects.debris.empty());
}

TEST_F(ExplosionTest, ABlastRaisesTheBirdsRestingOnTheCell) {
  create_map_object(kBirdsRestObject, 0, 0, 0, 1, kCreateAlways, 3, 3, 0);
  create_map_object(kBirdsRestObject, 0, 0, 0, 1, kCreateAlways, 3, 3, 0);
  blast_cell(3, 3, 4, blaster(40));
  // Each resting object raises its own flock, even two on one cell. The flock is logged by cell
  // index, row * 26 + column, here 81.
  EXPECT_EQ(effects.birdFlocks, (std::vector<int>{3 * 26 + 3, 3 * 26 + 3}));
  EXPECT_EQ(objects_of(kBirdsRestObject, 3, 3), 0);
}

TEST_F(ExplosionTest, AnAnimationOverWaterBecomesASplash) {
  struct Case {
    int terrain, variant;
    // A variant from 0 up becomes picture -(12 * variant + 1), so 3 gives -37. Over terrain 11
    // variant 3 is replaced by 10, giving -121, while variant 0 stays. A negative variant is used
    // as the picture directly.
    int picture;
    int arcA;
  } cases[] = {{11, 3, -(12 * 10 + 1), 256}, {11, 0, -1, 0}, {0, 3, -(12 * 3 + 1), 0}, {12, -4, -4, 0}};
  for (const Case& c : cases) {
    reset_effect_slots();
    for (MapCell& m : cells) m.terrain = static_cast<int8_t>(c.terrain);
    effects.die = 0;
    spawn_animation_effect(2, 42 * 19 + 5, 34 * 17 + 5, c.variant, 10, 256, 55);
    EXPECT_EQ(effectSlots[0].picture, c.picture) << c.terrain << " " << c.variant;
    EXPECT_EQ(effectSlots[0].arcA, c.arcA);
    EXPECT_EQ(effectSlots[0].launchHeight, 12);
  }
  ASSERT_FALSE(effects.sounds.empty());
  EXPECT_EQ(effects.sounds.back().sound, 55);
}

}  // namespace
