/*
 * Throws debris, runs eruptors and starts splashes, and checks their flight, their damage and the
 * map objects they hold. An eruptor waits in its slot and launches debris as a separate effect,
 * while debris and splashes hurt figures when they come down. The tests queue dice results in
 * effects.rolls where a value depends on chance, then tick the slots and look at particles, hit
 * points and objects.
 */
#include "battle/control/debris.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>

#include "battle/troops/map_objects.h"
#include "particle_fixture.h"

namespace {

constexpr int kDebris = 37;
constexpr int kEruptor = 41;
constexpr int kSplash = 44;

class DebrisTest : public ParticleTest {
 protected:
  // Particle 0 is the thrown piece itself; its life falling to 0 marks the landing, while the slot
  // lives on until the trail is gone.
  static Particle& head(int slot) { return slot_particles(effectSlots[slot])[0]; }
  // Returns the lowest slot of that kind, or -1 when there is none.
  static int first_slot_of(int kind) {
    for (int i = 0; i < kEffectSlots; ++i)
      if (effect_slot_kind(i) == kind) return i;
    return -1;
  }
};

TEST_F(DebrisTest, TheSpeedIsDrawnBetweenTwoThirdsAndThreeHalvesOfV) {
  struct Case {
    int roll, speed;
  } cases[] = {{0, 40}, {50, 90}, {51, 40}, {25, 65}};
  // The speed is 40 + roll % 51, from 60 * 2 / 3 = 40 up to 60 * 3 / 2 = 90: a roll of 25 gives
  // 65, and 51 wraps to 40. The packed argument holds the particle count in its low byte and V in
  // the next, and the slot keeps the speed times 256.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.roll);
    effects.rolls = {c.roll};
    const int slot = launch_debris(-1, 8, 8, 12 + 256 * 60);
    ASSERT_GE(slot, 0);
    EXPECT_EQ(effectSlots[slot].step, 256 * c.speed);
    EXPECT_EQ(head(slot).vz, c.speed);
    EXPECT_EQ(effectSlots[slot].launchHeight, 12);
    reset_effect_slots();
  }
}

TEST_F(DebrisTest, TheHeadRisesFallsAndHitsTheCellUnderItOnThePassItLands) {
  const int packed = 25 + 256 * 60 + 65536 * 30;
  // A first throw finds where the head comes down.
  int slot = launch_debris(-1, 8, 12, packed);
  ASSERT_GE(slot, 0);
  int top = 0, passes = 0;
  while (head(slot).life != 0 && passes < 500) {
    tick_effect_slots(4, passes++);
    top = std::max<int>(top, head(slot).z);
  }
  EXPECT_GT(top, 0) << "the head rose first";
  // Read before the slot is freed, while the head's position is still there.
  const HexCell landing = debrisCell(head(slot).x, head(slot).y);
  ASSERT_TRUE(effect_cell_on_map(landing));
  run_until_free(slot, 4);
  EXPECT_EQ(objects_of(kEffectObjectType, 8, 12), 0) << "gone with the trail";

  // The same throw again over soldiers on the landing cell and beside it.
  Figure* hit = soldier(1, 11, landing.col, landing.row);
  const HexCell beside = hex_neighbour(landing, 2);
  Figure* missed = soldier(2, 12, beside.col, beside.row);
  slot = launch_debris(-1, 8, 12, packed);
  // Stops one pass short of the landing: if the first throw took 40 passes, 39 run here and the
  // 40th follows after the check. This works only if both throws fly alike.
  for (int i = 0; i + 1 < passes; ++i) tick_effect_slots(4, i);
  EXPECT_EQ(hit->hp, 100) << "not before the landing pass";
  tick_effect_slots(4, passes);
  EXPECT_EQ(hit->hp, 95);
  EXPECT_EQ(missed->hp, 100);
}

TEST_F(DebrisTest, DebrisWithoutCountSlotOrObjectIsNotThrown) {
  // The low byte, which is the particle count, is 0 here.
  EXPECT_EQ(launch_debris(-1, 8, 8, 256 * 60), -1) << "no particles";
  EXPECT_EQ(launch_debris(-1, 40, 8, 25 + 256 * 60), -1) << "no object off the map";
  fill_slots();
  EXPECT_EQ(launch_debris(-1, 8, 8, 25 + 256 * 60), -1);
  reset_effect_slots();
  EXPECT_EQ(slots_of(kEffectBuilding), 0);
}

TEST_F(DebrisTest, AnEruptorWaitsThenThrowsByChanceAndSurelyFrom2501) {
  struct Case {
    const char* what;
    int step, ticks;
    std::deque<int> rolls;
    bool throws;
    int angleSine;  // of the throw: sine x 256
  } cases[] = {
      {"quiet up to 1000", 0, 1000, {}, false, 0},
      {"a low draw waits", 1000, 10, {0}, false, 0},
      {"a high draw throws", 1000, 10, {1450, 0, 90}, true, 255},
      {"2501 throws without drawing", 2490, 11, {1, 90}, true, 255},
  };
  // Step adds up the ticks since the last throw. Up to 1000 nothing is drawn, then each pass
  // draws, and 2490 + 11 = 2501 throws without a draw. In the third case 1450 is therefore spent
  // on the chance and the two rolls after it on the throw, whereas the last case needs only those
  // two.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int slot = start_eruptor(-1, 6, 6, 0);
    ASSERT_GE(slot, 0);
    effectSlots[slot].step = static_cast<int16_t>(c.step);
    effects.rolls = c.rolls;
    tick_effect_slots(c.ticks, 0);
    const int debris = first_slot_of(kDebris);
    EXPECT_EQ(debris >= 0, c.throws);
    // A throw starts the wait again from 0; otherwise the ticks of the pass are added.
    EXPECT_EQ(effectSlots[slot].step, c.throws ? 0 : c.step + c.ticks);
    if (debris >= 0) {
      EXPECT_EQ(effectSlots[debris].arcA, c.angleSine);
    }
    EXPECT_EQ(effect_slot_kind(slot), kEruptor) << "an eruptor never ends";
    reset_effect_slots();
  }
}

TEST_F(DebrisTest, AnEruptorAdoptsTheLevelsObject) {
  const int object = create_map_object(kEffectObjectType, 0, 0, 0, 20, kCreateAlways, 7, 9, 0);
  // With an existing object the row argument carries a cell index instead, here 9 * mapWidth + 7,
  // which is split into column 7 and row 9. The object's graphicId then holds the slot number.
  const int slot = start_eruptor(-1, -1, 9 * mapWidth + 7, object);
  ASSERT_GE(slot, 0);
  EXPECT_EQ(mapObjects[object].graphicId, slot);
  EXPECT_EQ(objects_of(kEffectObjectType, 7, 9), 1) << "no object of its own";
  EXPECT_EQ(effectSlots[slot].distX, 7);
  EXPECT_EQ(effectSlots[slot].distY, 9);
  // Valid indices end at mapCellCount - 1, so this one is refused.
  EXPECT_EQ(start_eruptor(-1, -1, mapCellCount, object), -1);
}

TEST_F(DebrisTest, ASplashHurtsItsCellAndNeighboursButNotShallowsWhenTheLastDropLands) {
  const HexCell centre{10, 10};
  const HexCell shallows = hex_neighbour(centre, 2);
  const HexCell dry = hex_neighbour(centre, 5);
  cell(shallows.col, shallows.row).terrain = kTerrainShallows;
  Figure* middle = soldier(1, 11, centre.col, centre.row);
  Figure* wet = soldier(2, 12, shallows.col, shallows.row);
  Figure* side = soldier(3, 13, dry.col, dry.row);
  const int slot = start_splash(0, centre.col, centre.row, 4);
  ASSERT_GE(slot, 0);
  EXPECT_EQ(objects_of(kEffectObjectType, centre.col, centre.row), 1);
  // The first pass must hurt nobody, since the damage waits for the last drop.
  tick_effect_slots(5, 0);
  EXPECT_EQ(middle->hp, 100);
  // When the slot ends, the centre and its dry neighbour have each lost 5 hit points, the figure
  // in the shallows none, and the splash's object has left the map.
  EXPECT_LT(run_until_free(slot, 5), 100);
  EXPECT_EQ(middle->hp, 95);
  EXPECT_EQ(side->hp, 95);
  EXPECT_EQ(wet->hp, 100);
  EXPECT_EQ(objects_of(kEffectObjectType, centre.col, centre.row), 0);
}

}  // namespace
