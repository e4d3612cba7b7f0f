/*
 * Checks a single figure's step in two stages. First try_step tests the target and, if it may be
 * entered, moves the figure's cell and slot at once, records the start in the trail and sets the
 * pace. Then advance_figure_step, called tick by tick, works off the pixel offset that still draws
 * the figure where it stood, turns it and ends the step. The animation tests therefore begin with
 * a successful try_step. Terrain, elevation and weather are set by hand between steps.
 */
#include <gtest/gtest.h>

#include "battle/troops/figure_step.h"
#include "battle/troops/step_animation.h"
#include "battle/troops/troop_effects.h"
#include "formation_fixture.h"

namespace {

constexpr int kEast = 2;

class FigureStep : public FormationTest {
 protected:
  void SetUp() override {
    FormationTest::SetUp();
    map({"..........", "..........", "..........", "..........", "..........", ".........."});
  }
  // A two-figure troop (figures 10, 11) on (3, 2) and (2, 2), walking speed 20 (pace 100).
  Troop* pair() {
    Troop* t = formation_troop(1, 2, {3, 2}, FORM_REIHE1, kEast, 10);
    t->state = B_BEWEGEN;
    return t;
  }
  int cell_index(HexCell c) const { return cell(c.col, c.row); }
};

TEST_F(FigureStep, AStepMovesTheFigureAtOnceAndLeavesItDrawnWhereItStood) {
  Troop* t = pair();
  const HexCell from = cell_of_member(*t, 0);
  ASSERT_EQ(try_step(10, kEast, 1), 1);
  const Figure& f = *figures[10];
  // Position, cell index and slot change together at the start of the step; the animation that
  // follows moves nothing but the picture.
  EXPECT_EQ(HexCell(f.col, f.row), HexCell(from.col + 1, from.row));
  EXPECT_EQ(f.cell, cell(from.col + 1, from.row));
  EXPECT_EQ(slots(from.col + 1, from.row)[0], 10);
  EXPECT_EQ(f.pixelX, 42) << "a step east is drawn 42 pixels back";
  EXPECT_EQ(f.pixelY, 0);
  const FigureMotion& m = motion(10);
  EXPECT_EQ(m.moveTotal, 42);
  EXPECT_EQ(m.animTicks, 1);
  EXPECT_EQ(m.lastDir, kEast);
  // The motion record keeps the cell just left, while the figure itself already counts as standing
  // on the new one.
  EXPECT_EQ(HexCell(m.slotCol, m.slotRow), from);
  EXPECT_EQ(seen(0, from.col + 1, from.row), kSeen) << "the local player sees the cell entered";
}

TEST_F(FigureStep, TheTrailKeepsTheStartCellsOfTheLastEightStepsNewestFirst) {
  pair();
  // Five trips there and back are ten steps, two more than the trail holds, so the oldest two are
  // overwritten. The last step started on column 4 going west, the one before on column 3 going
  // east.
  for (int i = 0; i < 5; ++i) {
    ASSERT_EQ(try_step(10, kEast, 1), 1);
    ASSERT_EQ(try_step(10, 5, 1), 1);  // and back west
  }
  const FigureMotion& m = motion(10);
  EXPECT_EQ(m.trailCount, kTrailEntries);
  const TrailEntry newest = trail_entry(m, 0), next = trail_entry(m, 1);
  EXPECT_EQ(newest.col, 4);
  EXPECT_EQ(newest.dir, 5);
  EXPECT_EQ(next.col, 3);
  EXPECT_EQ(next.dir, kEast);
  EXPECT_EQ(newest.row, 2);
}

TEST_F(FigureStep, AFourthFigureIsRefusedAndStaysOnItsOldCell) {
  pair();
  // Three figures fill all the slots of a cell.
  place_troop(2, {{4, 2}, {4, 2}, {4, 2}}, 20, 2);
  EXPECT_EQ(try_step(10, kEast, 1), 0);
  EXPECT_EQ(HexCell(figures[10]->col, figures[10]->row), HexCell(3, 2));
  EXPECT_EQ(slots(3, 2)[0], 10);
  EXPECT_EQ(motion(10).trailCount, 0);
}

TEST_F(FigureStep, AFigureMissingFromItsSlotsIsFoundInAnotherCellAndStops) {
  pair();
  // The tables are made to disagree: the figure believes it is on (3, 2), but the slot that names
  // it is in (7, 4). The slot wins: the figure's position is set to that cell and its path ends,
  // and the step asked for is not made.
  at(3, 2).figureSlots[0] = 0;
  at(7, 4).figureSlots[1] = 10;
  motion(10).pathStatus = 5;
  EXPECT_EQ(enter_next_cell(cell(3, 2), cell(4, 2), kEast, 1, 10), 0);
  const Figure& f = *figures[10];
  EXPECT_EQ(HexCell(f.col, f.row), HexCell(7, 4));
  EXPECT_EQ(f.cell, cell(7, 4));
  EXPECT_EQ(motion(10).arrivals, 1);
  EXPECT_EQ(motion(10).pathStatus, kPathNone);
  EXPECT_EQ(slots(4, 2)[0], 0);
}

TEST_F(FigureStep, GroundFiguresKeepToTheirLevel) {
  pair();
  at(4, 2).terrain = TERRAIN_WALL;
  EXPECT_EQ(try_step(10, kEast, 1), 0) << "no wall from the ground";
  at(4, 2).terrain = TERRAIN_RAMP;
  // Each step starts where the last one ended, so the figure goes from ground to ramp to wall top.
  // The upper-level flag gained on the ramp is what opens the wall and then closes the open ground
  // behind it.
  ASSERT_EQ(try_step(10, kEast, 1), 1);
  EXPECT_TRUE(figures[10]->figureFlags & FF_UPPER_LEVEL) << "a ramp lifts";
  at(5, 2).terrain = TERRAIN_WALL;
  ASSERT_EQ(try_step(10, kEast, 1), 1);
  EXPECT_TRUE(figures[10]->figureFlags & FF_UPPER_LEVEL);
  EXPECT_EQ(try_step(10, kEast, 1), 0) << "no open ground from the wall top";
}

TEST_F(FigureStep, TheStepPaceFollowsTerrainSlopeStructureWeatherAndTroop) {
  struct Case {
    const char* what;
    int terrain, fromHeight, toHeight;
    bool slowing;
    int formation, strength;
    bool effect9, item37;
    int groupClass, weather, pace;
  };
  // Speed 20 on open ground gives 100, the base for the other rows. Two rows show limits of a
  // rule: item 37 doubles a lone figure's pace but not that of group class 162, and heavy rain
  // lowers open ground to 87 yet leaves a forest at its own 75.
  const Case cases[] = {
      {"open", 0, 0, 0, false, FORM_REIHE1, 2, false, false, 1, 0, 100},
      {"MORAST", 4, 0, 0, false, FORM_REIHE1, 2, false, false, 1, 0, 50},
      {"WASSER_T1", 10, 0, 0, false, FORM_REIHE1, 2, false, false, 1, 0, 50},
      {"WALD", 6, 0, 0, false, FORM_REIHE1, 2, false, false, 1, 0, 75},
      {"SCHWIRIG", 15, 0, 0, false, FORM_REIHE1, 2, false, false, 1, 0, 33},
      {"uphill", 0, 0, 2, false, FORM_REIHE1, 2, false, false, 1, 0, 70},
      {"downhill", 0, 2, 0, false, FORM_REIHE1, 2, false, false, 1, 0, 140},
      {"slowing structure", 0, 0, 0, true, FORM_REIHE1, 2, false, false, 1, 0, 25},
      {"KARREE", 0, 0, 0, false, FORM_KARREE, 2, false, false, 1, 0, 33},
      {"lone figure", 0, 0, 0, false, FORM_REIHE1, 1, false, false, 1, 0, 100},
      {"lone figure with effect 9", 0, 0, 0, false, FORM_REIHE1, 1, true, false, 1, 0, 200},
      {"lone figure with item 37", 0, 0, 0, false, FORM_REIHE1, 1, false, true, 1, 0, 200},
      {"lone worker with item 37", 0, 0, 0, false, FORM_REIHE1, 1, false, true, 162, 0, 100},
      {"heavy rain", 0, 0, 0, false, FORM_REIHE1, 2, false, false, 1, 1000, 87},
      {"rain at the weather's edge", 0, 0, 0, false, FORM_REIHE1, 2, false, false, 1, 250, 100},
      {"heavy rain in a forest", 6, 0, 0, false, FORM_REIHE1, 2, false, false, 1, 1000, 75},
  };
  for (const Case& c : cases) {
    // Terrain, effects and weather of one case would alter the pace of the next, so everything is
    // built again.
    fresh();
    map({"..........", "..........", "..........", "..........", "..........", ".........."});
    Troop* t = pair();
    t->formation = static_cast<uint8_t>(c.formation);
    // Lone is decided by the full strength: the troop still has two figures on the map in those
    // rows.
    t->fullStrength = static_cast<uint8_t>(c.strength);
    t->groupClass = static_cast<uint8_t>(c.groupClass);
    if (c.effect9) add_troop_effect(1, 1, 0, 9, 600, 1);
    if (c.item37) t->items[0] = 38;
    at(3, 2).elevation = static_cast<int8_t>(c.fromHeight);
    at(4, 2).elevation = static_cast<int8_t>(c.toHeight);
    at(4, 2).terrain = static_cast<int8_t>(c.terrain);
    // The top bit marks a slowing structure; the other bits of the reference are kept.
    if (c.slowing) area(4, 2).complexRef = static_cast<uint16_t>(area(4, 2).complexRef | 0x8000);
    weatherIntensity = c.weather;
    ASSERT_EQ(try_step(10, kEast, 1), 1) << c.what;
    EXPECT_EQ(motion(10).speed, c.pace) << c.what;
  }
}

TEST_F(FigureStep, ASecondRingStepNeedsOneOfTheCellsItPassesBetween) {
  pair();
  // From (3, 2) direction 7 lands on (5, 1), passing between (4, 1) and (4, 2).
  const HexCell to = hex_neighbour({3, 2}, 7);
  // A lambda, so that each call sees the terrain as changed just before it.
  auto can = [&] { return can_step(1, 10, 3, 2, cell(3, 2), 7, to.col, to.row, cell_index(to)); };
  EXPECT_TRUE(can());
  at(4, 1).terrain = 17;
  EXPECT_TRUE(can()) << "one side open is enough";
  at(4, 2).terrain = 17;
  EXPECT_FALSE(can()) << "between two impassable cells, though the target is free";
  // A direct neighbour has no cells between, so here the target itself must be passable.
  EXPECT_FALSE(can_step(1, 10, 3, 2, cell(3, 2), kEast, 4, 2, cell(4, 2))) << "an impassable target";
}

class StepAnimation : public FigureStep {
 protected:
  // Figure 10 of an attacking troop has just stepped east at speed 128; its target troop 2 stands
  // `gap` columns away.
  void attack_at(int gap) {
    Troop* t = pair();
    place_troop(2, {{3 + gap, 4}}, 30, 2);
    t->state = B_ATTACK;
    t->targetTroop = 2;
    ASSERT_EQ(try_step(10, kEast, 1), 1);
    // Set after the step, because try_step writes the pace of the terrain into this field.
    motion(10).speed = 128;
  }
};

TEST_F(StepAnimation, AChargeWithinNineCellsQuickensThePaceAndBeyondItSlows) {
  attack_at(8);
  // The result -1 means that the step is still under way.
  EXPECT_EQ(advance_figure_step(4, 10), -1);
  // Each full 256 of progress moves the picture two pixels: 768 is three times that, with nothing
  // left to carry.
  EXPECT_EQ(motion(10).moveDone, 6) << "4 x 128 x 3/2 = 768: six pixels";
  EXPECT_EQ(motion(10).moveCarry, 0);
  EXPECT_TRUE(troops[1]->attackFlags & 1);
  // The value packs both troops, the one that sounds in the low half and its opponent in the high
  // half.
  EXPECT_TRUE(logged("sound 8 troop 1 event 1 value " + std::to_string(1 + 2 * 65536) + " at 4,2"));
  EXPECT_TRUE(logged("sound 8 troop 2 event 2 value " + std::to_string(2 + 1 * 65536) + " at 11,4"));
  const size_t sounds = formationFakes.calls.size();
  // The flag set in attackFlags by the first tick keeps the cries from sounding again, though the
  // target is still in range.
  advance_figure_step(4, 10);
  EXPECT_EQ(formationFakes.calls.size(), sounds) << "the battle cries come once";

  fresh();
  map(std::vector<std::string>(6, std::string(16, '.')));
  attack_at(11);
  advance_figure_step(4, 10);
  EXPECT_EQ(motion(10).moveDone, 2) << "4 x 128 x 2/3 = 341: two pixels";
  // The rest, 85, is carried into the next tick, so slow figures do not lose distance to rounding.
  EXPECT_EQ(motion(10).moveCarry, 341 - 256);
  EXPECT_FALSE(troops[1]->attackFlags & 1);
}

TEST_F(StepAnimation, AShooterThatChargesShootsInstead) {
  attack_at(4);
  troops[1]->fightMode = 4;
  EXPECT_EQ(advance_figure_step(4, 10), 0);
  EXPECT_EQ(troops[1]->state, B_FERNKAMP);
}

TEST_F(StepAnimation, TheStepEndsOnTheCellWithTheFigureTurnedTowardIt) {
  pair();
  // Facing 5 is the opposite of east, so the figure has to turn right round while it walks.
  figures[10]->facing = 5;
  ASSERT_EQ(try_step(10, kEast, 1), 1);
  // Finishing a step uses up one entry of the path, so the index goes from 3 to 4.
  motion(10).pathStep = 3;
  int ticks = 0;
  while (advance_figure_step(1, 10) == -1 && ticks < 1000) ++ticks;
  const Figure& f = *figures[10];
  EXPECT_EQ(f.pixelX, 0);
  EXPECT_EQ(f.pixelY, 0);
  EXPECT_EQ(f.facing, kEast);
  EXPECT_EQ(motion(10).animTicks, 0);
  EXPECT_EQ(motion(10).pathStep, 4);
  // About 66 a tick needs some four ticks for two pixels, so the 42 pixels take around 80; the
  // bound of 40 leaves room for rounding.
  EXPECT_GT(ticks, 40) << "at pace 100 x 2/3 a pixel takes about two ticks";
}

}  // namespace
