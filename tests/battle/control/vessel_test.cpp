/*
 * Sails a loaded vessel over a small sea and checks its steps, its drawing offset, its place in
 * the cells' object chains and its unloading. start_vessel_voyage claims an effect slot that holds
 * the vessel's current cell, and tick_effect_slots then drives it, taking the ticks passed and the
 * pass number. A voyage is over when its slot's kind is back to 0. The step chooser is also called
 * directly, without a slot, to follow whole routes round land.
 */
#include "battle/control/vessel.h"

#include <gtest/gtest.h>

#include <vector>

#include "battle/control/effect_geometry.h"
#include "battle/troops/map_objects.h"
#include "effect_fixture.h"

namespace {

constexpr int kDeepWater = 12;
constexpr int kLand = 0;

// A 20 x 20 sea with a loaded vessel at (5, 5) carrying troop 1 (figure 10), which carries troop
// 2 (figure 20) along.
class VesselTest : public EffectTest {
 protected:
  void SetUp() override {
    EffectTest::SetUp();
    make_effect_map(20, 20);
    for (MapCell& c : cells) c.terrain = kDeepWater;
    make_troop(1, 1, {{5, 5}}, 10);
    make_troop(2, 1, {{5, 5}}, 20);
    troops[1]->transportRef = 2;
    vessel = create_map_object(kLoadedVessel, 0, 0, 0, 4711, kCreateAlways, 5, 5, 1);
    ASSERT_GT(vessel, 0);
  }
  bool in_chain(int col, int row, int object) {
    // Chains run through the objects' next index and end at 0 or below. The guard stops after 64
    // links, so a chain bent into a ring fails the test and does not hang it.
    for (int i = cell(col, row).firstObject, guard = 0; i > 0 && guard < 64; i = mapObjects[i].next, ++guard)
      if (i == object) return true;
    return false;
  }
  HexCell at(int slot) const { return {effectSlots[slot].x, effectSlots[slot].y}; }
  // The offsets are kept in byte-sized parameters and can be negative, so they have to be read as
  // signed.
  int offset_x() const { return static_cast<int8_t>(mapObjects[vessel].params[1]); }
  int offset_y() const { return static_cast<int8_t>(mapObjects[vessel].params[2]); }

  int vessel = 0;
};

TEST_F(VesselTest, OrderedToItsOwnCellItEndsOnTheFirstPassAndSetsItsTroopsAshore) {
  // Only the cell east of the vessel and the two beyond it are land.
  for (int col : {6, 7, 8}) cell(col, 5).terrain = kLand;
  // Start and destination are the same, so the first pass has no step to take and goes straight to
  // unloading.
  const int slot = start_vessel_voyage(vessel, 5, 5, 5, 5);
  ASSERT_GE(slot, 0);
  tick_effect_slots(1, 0);
  EXPECT_EQ(effect_slot_kind(slot), 0);
  EXPECT_EQ(mapObjects[vessel].type, kEmptyVessel);
  EXPECT_EQ(figures[10]->col, 7) << "the landing cell lies beyond the first land neighbour";
  EXPECT_EQ(figures[10]->row, 5);
  EXPECT_EQ(figures[20]->col, 8) << "the companion lands one cell further";
  EXPECT_EQ(troops[1]->transportRef, -1);
  EXPECT_TRUE(in_chain(5, 5, vessel)) << "the vessel stays where it is";
}

TEST_F(VesselTest, AVesselThatCannotUnloadEndsItsVoyageLoaded) {
  struct Case {
    const char* what;
    bool land, troopAlive;
  } cases[] = {
      {"its troop has died", true, false},
      {"no neighbour can be stepped into", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The terrain is written in both cases because map, vessel and troops carry over from one to
    // the next. The vessel can be used again, since a failed landing leaves it loaded.
    for (int col : {6, 7, 8}) cell(col, 5).terrain = static_cast<int8_t>(c.land ? kLand : kDeepWater);
    troops[1]->figureCount = c.troopAlive ? 1 : 0;
    const int slot = start_vessel_voyage(vessel, 5, 5, 5, 5);
    tick_effect_slots(50, 0);
    EXPECT_EQ(effect_slot_kind(slot), 0);
    EXPECT_EQ(mapObjects[vessel].type, kLoadedVessel);
    EXPECT_EQ(figures[10]->col, 5);
    EXPECT_EQ(troops[1]->transportRef, 2);
  }
}

TEST_F(VesselTest, AtOneTickAPassItTakesAHundredPassesACellAndSlidesInByHundredths) {
  const int slot = start_vessel_voyage(vessel, 5, 5, 5, 15);
  ASSERT_GE(slot, 0);
  tick_effect_slots(1, 0);
  EXPECT_EQ(at(slot).row, 6) << "the first step comes on the first pass";
  // The second step at the accumulator's next hundred.
  for (int pass = 1; pass < 99; ++pass) tick_effect_slots(1, pass);
  EXPECT_EQ(at(slot).row, 6);
  tick_effect_slots(1, 99);
  EXPECT_EQ(at(slot).row, 7);
  // The vessel's picture number is the direction back to the cell it left, so it also picks the
  // pixel step by which the vessel is drawn behind its new cell.
  const int back = mapObjects[vessel].graphicId;
  ASSERT_GE(back, 0);
  ASSERT_LE(back, 5);
  EXPECT_EQ(offset_x(), hexPixelSteps[back].dx) << "drawn at the old cell";
  EXPECT_EQ(offset_y(), -hexPixelSteps[back].dy);
  for (int k = 1; k < 100; ++k) {
    tick_effect_slots(1, 99 + k);
    ASSERT_EQ(at(slot).row, 7) << k;
    // The slot already names the new cell while the picture catches up: after 25 ticks three
    // quarters of the step remain. Multiplying before dividing matters, as (100 - k) / 100 alone
    // would be 0 in whole numbers.
    EXPECT_EQ(offset_x(), hexPixelSteps[back].dx * (100 - k) / 100) << k;
    EXPECT_EQ(offset_y(), -hexPixelSteps[back].dy * (100 - k) / 100) << k;
  }
  tick_effect_slots(1, 199);
  EXPECT_EQ(at(slot).row, 8) << "one cell per hundred passes";
}

TEST_F(VesselTest, EachStepMovesTheVesselToTheHeadOfTheNextCellsChain) {
  for (bool vesselFirst : {true, false}) {
    SCOPED_TRACE(vesselFirst ? "the vessel heads its chain" : "the vessel follows another object");
    make_effect_map(20, 20);
    for (MapCell& c : cells) c.terrain = kDeepWater;
    // A voyage left from the first round would go on moving an object of the old map.
    reset_effect_slots();
    const auto picture = [](int col) { return create_map_object(kObjPicture, 0, 0, 0, 1, kCreateAlways, col, 5, 0); };
    int a = 0;
    // The vessel is taken once from the head of its chain and once from between a and b. The first
    // needs a new firstObject in the cell, the second a new link in the object before it; a and b
    // must stay reachable in both.
    if (!vesselFirst) a = picture(5);
    vessel = create_map_object(kLoadedVessel, 0, 0, 0, 4711, kCreateAlways, 5, 5, 1);
    if (vesselFirst) a = picture(5);
    const int b = picture(5);
    const int there = picture(6);
    const int slot = start_vessel_voyage(vessel, 5, 5, 8, 5);
    tick_effect_slots(1, 0);
    ASSERT_EQ(at(slot).col, 6);
    ASSERT_EQ(at(slot).row, 5);
    EXPECT_FALSE(in_chain(5, 5, vessel));
    EXPECT_TRUE(in_chain(5, 5, a));
    EXPECT_TRUE(in_chain(5, 5, b));
    EXPECT_EQ(cell(6, 5).firstObject, vessel);
    EXPECT_TRUE(in_chain(6, 5, there));
    EXPECT_EQ(mapObjects[vessel].graphicId, 5) << "back to the west";
  }
}

TEST_F(VesselTest, ANewOrderStopsTheVoyageWhereTheVesselIs) {
  const int slot = start_vessel_voyage(vessel, 5, 5, 5, 15);
  tick_effect_slots(50, 0);
  tick_effect_slots(50, 1);
  tick_effect_slots(50, 2);
  const HexCell reached = at(slot);
  // The passes bring 50, 100 and 150 ticks: a step at once to row 6, one at 100 to row 7, then
  // half a slide. Stopping there must leave the vessel in the chain of row 7.
  EXPECT_EQ(reached.row, 7);
  stop_vessel_voyages(vessel);
  EXPECT_EQ(effect_slot_kind(slot), 0);
  run_passes(10, 50);
  EXPECT_TRUE(in_chain(reached.col, reached.row, vessel));
}

TEST_F(VesselTest, WithoutAFreeSlotThereIsNoVoyage) {
  // claim_effect_slot returns a negative number once the slots are used up, which ends the loop.
  while (claim_effect_slot(0) >= 0) {
  }
  EXPECT_EQ(start_vessel_voyage(vessel, 5, 5, 5, 15), -1);
}

TEST_F(VesselTest, TheStepChooserKeepsToTheWaterAndFindsItsWayRoundLand) {
  struct Case {
    const char* what;
    std::vector<HexCell> land;
    HexCell to;
    int maxSteps;  // -1: no step at all
  } cases[] = {
      {"open water", {}, {12, 14}, 12},
      {"a destination off the map", {}, {20, 3}, -1},
      {"round a spit of land",
       {{0, 8}, {1, 8}, {2, 8}, {3, 8}, {4, 8}, {5, 8}, {6, 8}, {7, 8}, {8, 8}, {9, 8}},
       {5, 12},
       30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (MapCell& m : cells) m.terrain = kDeepWater;
    for (HexCell l : c.land) cell(l.col, l.row).terrain = kLand;
    HexCell now{5, 5};
    int steps = 0;
    // The limit of 100 steps catches a chooser that circles for ever; the case's own maxSteps then
    // judges the route. In the spit case row 8 is land up to column 9, so the straight way south
    // is barred and the route must pass column 10 or beyond.
    for (; !(now == c.to) && steps < 100; ++steps) {
      const int dir =
          choose_vessel_step(now.col, now.row, c.to.col, c.to.row, hex_direction(now.col, now.row, c.to.col, c.to.row));
      if (dir < 0) break;
      ASSERT_LE(dir, 5);
      now = hex_neighbour(now, dir);
      ASSERT_TRUE(effect_cell_on_map(now));
      ASSERT_EQ(cell(now.col, now.row).terrain, kDeepWater) << "never onto land";
    }
    if (c.maxSteps < 0) {
      EXPECT_EQ(steps, 0);
    } else {
      EXPECT_TRUE(now == c.to) << now.col << "," << now.row;
      EXPECT_LE(steps, c.maxSteps);
    }
  }
}

TEST_F(VesselTest, AVesselShutInByLandStays) {
  for (int dir = 0; dir < 6; ++dir) {
    const HexCell n = hex_neighbour({5, 5}, dir);
    cell(n.col, n.row).terrain = kLand;
  }
  EXPECT_EQ(choose_vessel_step(5, 5, 5, 15, 3), -1);
  // The voyage does start here. It finds no step on its passes, and the vessel must stay linked in
  // its cell.
  const int slot = start_vessel_voyage(vessel, 5, 5, 5, 15);
  run_passes(3, 50);
  EXPECT_EQ(at(slot).col, 5);
  EXPECT_EQ(at(slot).row, 5);
  EXPECT_TRUE(in_chain(5, 5, vessel));
}

}  // namespace
