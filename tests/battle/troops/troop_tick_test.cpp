/*
 * Checks the pass that moves all troops forward by a number of ticks, update_troops, together with
 * the stamina functions it uses. Tests set up states, heights and timers, run one or more passes
 * and compare the records and the recorded calls. Ticks that do not fill a whole step are carried
 * over to the next pass, so the results depend on the passes before. Stamina and effects go by
 * fakes.seconds instead, and effects also by the frame number.
 */
#include <gtest/gtest.h>

#include "base/shared_flags.h"
#include "battle/troops/path_costs.h"
#include "battle/troops/terrain_costs.h"
#include "battle/troops/troop_effects.h"
#include "battle/troops/troop_stamina.h"
#include "battle/troops/troop_state.h"
#include "battle/troops/troop_tick.h"
#include "battle/troops/troop_upkeep.h"
#include "tick_fixture.h"

namespace {

constexpr uint32_t kSomeAnimTable = 20000;  // any value from 10000 on names an animation table

class TroopTick : public TickTest {
 protected:
  void SetUp() override {
    TickTest::SetUp();
    make_map(10, 8);
  }
  // A structure of height class 10 over the given cells.
  void structure(std::initializer_list<std::pair<int, int>> cells, int state = 0) {
    // The cells refer to a structure by its index, so reference 0 is a real one, the first entry.
    // The global pointer must be set again after assign, which may move the vector's storage.
    complexes_.assign(1, Complex{});
    complexes_[0].heightClass = 10;
    complexes_[0].complexState = static_cast<uint8_t>(state);
    complexes = complexes_.data();
    complexCount = 1;
    for (auto [c, r] : cells) area(c, r).complexRef = uint16_t{0};
  }
};

TEST_F(TroopTick, TransientOrderStatesBecomeMovesOnlyInTheNextPass) {
  Troop* t = troop_in_row(1, 10, 1, 2, 2);
  for (auto [from, to] : {std::pair{B_MOVEUNIT, B_BEWEGEN}, {B_FASTUNIT, B_LAUFEN}, {B_FOLLOW_A, B_ATTACK}}) {
    t->state = from;
    // The stamina time serves as the sign of a march: it stays 0 in the rewriting pass and takes
    // the current second in the next. It has to be cleared because the round before left it at 50.
    figureMotions[10]->staminaTime = 0;
    fakes.seconds = 50;
    update_troops(5);
    EXPECT_EQ(t->state, to);
    EXPECT_EQ(figureMotions[10]->staminaTime, 0) << "no march in the pass that rewrote the state";
    update_troops(5);
    EXPECT_EQ(figureMotions[10]->staminaTime, 50) << "marching in the next";
  }
  EXPECT_EQ(t->orderHistoryCount, 0);
}

TEST_F(TroopTick, TakeOffClimbsToTheTopAndFallsIdleTheNextPass) {
  Troop* t = troop_in_row(1, 10, 2, 2, 2);
  set_troop_state(1, B_START, 1);
  // A figure below the top climbs 6 in this pass, 216 to 222, even if that passes 220. One already
  // at 220 stays. The troop falls idle only in a pass that finds nobody left to climb.
  figures[10]->altitude = 216;
  figures[11]->altitude = 220;
  update_troops(5);
  EXPECT_EQ(figures[10]->altitude, 222);
  EXPECT_EQ(figures[11]->altitude, 220);
  EXPECT_EQ(t->state, B_START);
  EXPECT_EQ(t->fightMode, B_START);
  update_troops(5);
  EXPECT_EQ(t->state, B_NIX);
  EXPECT_TRUE(figures[11]->figureFlags & FF_FLYING_HIGH);
}

TEST_F(TroopTick, LandingSinksAndSetsDown) {
  Troop* t = troop_in_row(1, 10, 1, 2, 2);
  set_troop_state(1, B_LANDE, 1);
  figures[10]->altitude = 17;
  figures[10]->figureFlags = FF_FLYING_HIGH;
  figures[10]->animKind = kAnimKindFlying;
  update_troops(5);
  EXPECT_EQ(figures[10]->altitude, 11);
  update_troops(5);
  EXPECT_EQ(figures[10]->altitude, 5);
  // 5 - 6 would go below the ground, so the height is cut to 0. Unlike take-off, landing ends in
  // the same pass.
  update_troops(5);
  EXPECT_EQ(figures[10]->altitude, 0);
  EXPECT_EQ(figures[10]->animKind, 0);
  EXPECT_FALSE(figures[10]->figureFlags & FF_FLYING_HIGH);
  EXPECT_EQ(t->state, B_NIX);
}

TEST_F(TroopTick, CastingRunsUntilTheCastTime) {
  Troop* t = troop_in_row(1, 10, 1, 2, 2);
  t->state = B_MAGIE;
  t->castTime = 5;
  update_troops(30);  // grows by 30 / 10 = 3, and the upkeep step lowers the timer by 1
  EXPECT_EQ(figures[10]->actionTimer, 2);
  EXPECT_EQ(t->state, B_MAGIE);
  update_troops(50);  // 10 left over + 50: 6 more reach the cast time
  EXPECT_EQ(t->state, B_NIX);
  // The cast itself is called in the first pass. Reaching the cast time only ends the casting
  // state.
  EXPECT_EQ(tick.calls, (std::vector<std::string>{"cast 1", "slots 30 0", "slots 50 1"}));
}

TEST_F(TroopTick, AnIdleFlyerCirclesUnlessItIsALoneFigureWithAnAnimation) {
  Troop* t = troop_in_row(1, 10, 1, 2, 2);
  figures[10]->figureFlags = FF_FLYING_HIGH;
  figures[10]->anims[1].raw = kSomeAnimTable;
  update_troops(1);
  EXPECT_EQ(tick.calls, (std::vector<std::string>{"slots 1 0"}));
  t->fullStrength = 2;
  update_troops(1);
  // Entry 0 is the first pass's slot call, so entry 1 is the first call of the second pass.
  EXPECT_EQ(tick.calls[1], "circle 1");
}

TEST_F(TroopTick, AStructureAttackerStrikesTheFirstStructureAround) {
  Troop* t = troop_in_row(1, 10, 1, 4, 4);
  t->troopClass = kClassStructureAttacker;
  structure({{5, 4}, {3, 4}});  // east (2) comes before west (5)
  update_troops(1);
  EXPECT_EQ(t->state, B_KAMPF);
  EXPECT_EQ(t->attackCol, 5);
  EXPECT_EQ(t->attackRow, 4);
  EXPECT_EQ(t->facing, 2);
  EXPECT_EQ(figures[10]->facing, 2);
  // The blow is aimed at a cell and not at a troop, hence no target troop.
  EXPECT_EQ(t->targetTroop, -1);
}

TEST_F(TroopTick, AnAttackerIgnoresDestroyedStructures) {
  Troop* t = troop_in_row(1, 10, 1, 4, 4);
  t->troopClass = kClassStructureAttacker;
  structure({{5, 4}}, 4);
  update_troops(1);
  EXPECT_EQ(t->state, B_NIX);
}

TEST_F(TroopTick, AWallClimberConvertsOnlyTheFirstWallNeighbourOnce) {
  // The three figures stand side by side on (4, 4), (5, 4) and (6, 4).
  Troop* t = troop_in_row(1, 10, 3, 4, 4);
  t->troopClass = kClassWallClimber;
  t->speed = 8;
  t->speed2 = 12;
  figures[10]->anims[1].raw = kSomeAnimTable;
  structure({{3, 4}, {4, 3}, {5, 3}});
  cell(3, 4).terrain = TERRAIN_WALL;  // west (5)
  cell(4, 3).terrain = TERRAIN_WALL;  // north-west (0): comes first; north-east is no wall
  update_troops(1);
  EXPECT_EQ(cell(4, 3).terrain, TERRAIN_RAMP);
  EXPECT_EQ(cell(3, 4).terrain, TERRAIN_WALL);
  EXPECT_EQ(t->attackCol, 4);
  EXPECT_EQ(t->attackRow, 3);
  EXPECT_EQ(t->facing, 0);
  // The climber becomes part of the wall: it can no longer move, and only its first figure keeps a
  // slot on the map. The second pass must then leave the other wall as it is.
  EXPECT_EQ(t->speed, 0);
  EXPECT_EQ(t->speed2, 0);
  EXPECT_EQ(figures[10]->anims[1].value(), 0u);
  EXPECT_EQ(cell(4, 4).figureSlots[0], 10);
  EXPECT_EQ(cell(5, 4).figureSlots[0], 0);
  EXPECT_EQ(cell(6, 4).figureSlots[0], 0);
  EXPECT_EQ(t->state, B_NIX);
  update_troops(1);
  EXPECT_EQ(cell(3, 4).terrain, TERRAIN_WALL);
}

TEST_F(TroopTick, EffectsExpireForTheTroopsOfTheFramesParity) {
  troop_in_row(1, 10, 1, 2, 2);
  troop_in_row(2, 20, 1, 2, 4);
  add_troop_effect(0, 1, 0, 9, 60, 0);
  add_troop_effect(0, 2, 0, 9, 60, 0);
  fakes.seconds = 60;
  // Even frames look at even troop numbers and odd frames at odd ones, so an effect can last one
  // frame beyond its end. Second 60 already counts as over for an effect that ends at 60.
  tick.frame = 4;
  update_troops(1);
  EXPECT_GE(find_troop_effect(1, 9), 0);
  EXPECT_EQ(find_troop_effect(2, 9), -1);
  tick.frame = 5;
  update_troops(1);
  EXPECT_EQ(find_troop_effect(1, 9), -1);
}

TEST_F(TroopTick, UpkeepStepsCarryTheRemainderAndSkippedTroopsGetNone) {
  Troop* on = troop_in_row(1, 10, 1, 2, 2);
  Troop* off = troop_in_row(2, 20, 1, 2, 4);
  off->mapFlags = 1;
  on->itemCooldown[0] = off->itemCooldown[0] = 9;
  // An upkeep step takes 20 ticks. 15 are too few and are kept, then 15 + 30 = 45 gives two steps
  // and leaves 5, which lowers the cooldown from 9 to 7.
  update_troops(15);
  EXPECT_EQ(upkeepTicks, 15);
  EXPECT_EQ(on->itemCooldown[0], 9);
  update_troops(30);  // 45: two steps at once
  EXPECT_EQ(on->itemCooldown[0], 7);
  EXPECT_EQ(upkeepTicks, 5);
  EXPECT_EQ(off->itemCooldown[0], 9);
  EXPECT_EQ(troopPassCount, 2);
  EXPECT_EQ(tick.minimapCopies, 2);
}

TEST_F(TroopTick, AProfiledPassIsTimedAroundTheEffectSlots) {
  // The hook records into the same list as the other fakes, so its place around the slot call can
  // be compared.
  troopsHooks.profileSlot = [](int slot, int start) {
    tick.calls.push_back("profile " + std::to_string(slot) + (start ? " start" : " stop"));
  };
  update_troops(3);
  EXPECT_EQ(tick.calls, (std::vector<std::string>{"slots 3 0"}));
  tick.calls.clear();
  runFlags.fetch_or(0x100);
  update_troops(3);
  // The flags are global and would keep profiling on for later tests.
  runFlags.fetch_and(~0x100u);
  EXPECT_EQ(tick.calls, (std::vector<std::string>{"profile 0 start", "slots 3 1", "profile 0 stop"}));
}

class Stamina : public TickTest {
 protected:
  void SetUp() override {
    TickTest::SetUp();
    // The map is 24 columns wide so that a full troop of 20 fits into one row.
    make_map(24, 4);
  }
  void set_all(Troop& t, int stamina, int time) {
    for (int i = 0; i < t.figureCount; ++i) {
      figureMotions[troop_member(t, i)]->stamina = static_cast<int16_t>(stamina);
      figureMotions[troop_member(t, i)]->staminaTime = static_cast<uint16_t>(time);
    }
  }
};

TEST_F(Stamina, IdleFiguresRecoverOneASecondUpToFiveTimesTheStaminaValue) {
  Troop* t = troop_in_row(1, 10, 20, 0, 1);
  t->staminaValue = 4;
  set_all(*t, 10, 100);
  fakes.seconds = 103;
  update_troops(1);
  EXPECT_EQ(figureMotions[10]->stamina, 13);
  EXPECT_EQ(figureMotions[29]->stamina, 13) << "all 20 figures";
  EXPECT_EQ(figureMotions[29]->staminaTime, 103);
  // 17 more seconds would give 30, but recovery stops at 5 * 4 = 20.
  fakes.seconds = 120;
  update_troops(1);
  EXPECT_EQ(figureMotions[29]->stamina, 20);
  adjust_troop_stamina(1, 50, 121);  // a large amount is added once, uncut
  EXPECT_EQ(figureMotions[10]->stamina, 70);
}

TEST_F(Stamina, MarchingAndRunningTireByTheTable) {
  Troop* t = troop_in_row(1, 10, 1, 0, 1);
  struct Case {
    int amount, before, after;
  } cases[] = {{-1, 3, 1}, {-1, 2, 1}, {-2, 5, 1}, {-2, 4, 2}, {-2, 1, -1}};
  for (const Case& c : cases) {
    set_all(*t, c.before, 10);
    adjust_troop_stamina(1, c.amount, 30);  // twenty seconds count as one
    EXPECT_EQ(figureMotions[10]->stamina, c.after) << c.amount << " from " << c.before;
    adjust_troop_stamina(1, c.amount, 30);
    EXPECT_EQ(figureMotions[10]->stamina, c.after) << "not twice in one second";
  }
}

TEST_F(Stamina, TimeZeroGivesEveryFigureTheCommonValue) {
  for (int count : {1, 3, 20}) {
    // Each troop gets figure numbers from its own hundred on, so the rounds do not overlap.
    const int first = 100 * count;
    troop_in_row(count, first, count, 0, count % 4);
    for (int i = 0; i < count; ++i) figureMotions[first + i]->stamina = static_cast<int16_t>(i * 2);
    figureMotions[first]->staminaTime = uint16_t{77};
    adjust_troop_stamina(count, 100, 0);
    // The values 0, 2, 4 and so on add up to count * (count - 1). For three figures that is (6 +
    // 100) / 3 = 35, with the fraction dropped. Time 0 also leaves the stamina time alone.
    const int expected = (count * (count - 1) + 100) / count;  // (sum + amount) / figures
    for (int i = 0; i < count; ++i) EXPECT_EQ(figureMotions[first + i]->stamina, expected) << count;
    EXPECT_EQ(figureMotions[first]->staminaTime, 77);
  }
}

TEST_F(Stamina, OneFigureIsCutToFullAndNeverBelowZero) {
  Troop* t = troop_in_row(1, 10, 1, 0, 1);
  t->staminaValue = 2;
  set_all(*t, 4, 10);
  // Here the seconds do multiply: two of them at -3 would take 4 to -2, which is cut to 0. The
  // next 18 at +1 are cut to 5 * 2 = 10.
  adjust_figure_stamina(10, 1, -3, 12);
  EXPECT_EQ(figureMotions[10]->stamina, 0);
  adjust_figure_stamina(10, 1, 1, 30);
  EXPECT_EQ(figureMotions[10]->stamina, 10);
  adjust_figure_stamina(10, 1, -4, 0);  // time 0: a plain change
  EXPECT_EQ(figureMotions[10]->stamina, 6);
  EXPECT_EQ(figureMotions[10]->staminaTime, 30);
  // An amount of 0 changes no stamina but still moves the time on, so the seconds up to 44 are not
  // counted later.
  adjust_figure_stamina(10, 1, 0, 44);
  EXPECT_EQ(figureMotions[10]->staminaTime, 44);
}

}  // namespace
