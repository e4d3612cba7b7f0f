/*
 * Exercises the upkeep of the map, which handles one row per call: fires burn and spread, dying
 * figures count down, stale figure slots are emptied, corpse marks fade, and hidden-troop events
 * fire after an alarm. A test fills a row with objects or figures, points mapTickRow at it and
 * calls tick_map_row. Objects keep the time of their last treatment in `extra`, which is compared
 * with gameClock, so a test moves the clock or sets `extra` back to make the next visit count.
 */
#include <gtest/gtest.h>

#include "base/shared_flags.h"
#include "battle/control/gh2_schiri.h"
#include "battle/control/map_tick.h"
#include "battle/control/world_clock.h"
#include "battle/troops/figure_damage.h"
#include "battle/troops/hex_geometry.h"
#include "battle/troops/hooks.h"
#include "battle/troops/sight.h"
#include "order_fixture.h"

namespace {

class MapTick : public OrderTest {
 protected:
  void SetUp() override {
    OrderTest::SetUp();
    make_object_map(12, 12);
    // Starting at 1000 seconds makes a timer of 0 long overdue.
    gameClock.SetCounters(1000, 0, 0, 0);
  }
  // One visit of row `row`.
  void tick_row(int row) {
    // tick_map_row moves the counter on after its work, so it has to be set again before every
    // visit to the same row.
    mapTickRow = row;
    tick_map_row();
  }
  // A fire of `strength` on (col, row), last visited long ago.
  int fire(int col, int row, int strength) { return put_object(kObjFire, col, row, strength, 0); }
  void rain(int precipitation) {
    worldClock.weatherFlags = WF_RAIN;
    worldClock.precipAmount = precipitation;
  }
  // Every neighbour of (col, row) burnable with flammability 3.
  void burnable_around(int col, int row) {
    for (int d = 0; d < 6; ++d) {
      // The offsets of the six neighbours differ between even and odd rows, hence the table index
      // row & 1.
      const HexStep s = hexNeighbours[row & 1][d];
      // Flammability sits in the top three bits: 3 << 13 = 0x6000. The assignment replaces the
      // other area bits too.
      area(col + s.dx, row + s.dy).areaBits = 0x6000;
    }
  }
  // The neighbour directions of (col, row) whose cell holds a fire.
  std::vector<int> burning_neighbours(int col, int row) {
    std::vector<int> dirs;
    for (int d = 0; d < 6; ++d) {
      const HexStep s = hexNeighbours[row & 1][d];
      // Directions are collected in rising order, so the result can be compared directly with a
      // sorted list.
      if (find_map_object(kObjFire, col + s.dx, row + s.dy) >= 0) dirs.push_back(d);
    }
    return dirs;
  }
};

}  // namespace

TEST_F(MapTick, ANewFireIsLitWithAtMostFourAndAFreshTimer) {
  // A negative strength marks a fire not yet lit. Lighting turns the sign and caps the value: -7
  // becomes 4, while -2 would become 2.
  const int f = fire(3, 3, -7);
  tick_row(3);
  EXPECT_EQ(mapObjects[f].graphicId, 4);
  EXPECT_EQ(mapObjects[f].extra, 1000);
  tick_row(3);
  EXPECT_EQ(mapObjects[f].graphicId, 4) << "not again within 10 seconds";
}

TEST_F(MapTick, HeavyRainKeepsAFireFromSpreadingAndBurnsItDownByTwoUntilItGoesOut) {
  rain(900);
  burnable_around(5, 5);
  area(5, 5).areaBits = 0xe000;
  const int f = fire(5, 5, 4);
  tick_row(5);
  EXPECT_EQ(mapObjects[f].graphicId, 2);
  // Eleven seconds on, just past the ten that must lie between two treatments: 4, then 2, then 0.
  gameClock.SetCounters(1011, 0, 0, 0);
  tick_row(5);
  EXPECT_EQ(mapObjects[f].graphicId, 0);
  EXPECT_TRUE(burning_neighbours(5, 5).empty());

  // Strength 0 does not remove the fire at once; the object goes on the next due visit.
  gameClock.SetCounters(1022, 0, 0, 0);
  tick_row(5);
  EXPECT_EQ(find_map_object(kObjFire, 5, 5), -1) << "burnt out";
  // The burnt cell loses its flammability, so it cannot feed a new fire.
  EXPECT_EQ(area(5, 5).areaBits & 0xe000, 0);
  ASSERT_EQ(olog.painted.size(), 1u);
  EXPECT_EQ(olog.painted[0][2], (0xc718 & 0xffff) >> 3) << "a dark grey in the minimap";
}

TEST_F(MapTick, AWindOfThirtySpreadsEverywhereAndAStrongerOneOnlyDownwind) {
  struct Case {
    int strength;
    std::vector<int> reachable;
  };
  worldClock.wind.direction = 120;  // sector 2 (east)
  // At 30 all six directions can catch; at 31 just the wind's sector 2 and the ones beside it, 1
  // and 3.
  const Case cases[] = {{30, {0, 1, 2, 3, 4, 5}}, {31, {1, 2, 3}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.strength);
    // A new map for each strength, or the neighbours lit in the first case would count in the
    // second.
    make_object_map(12, 12, 256);
    worldClock.wind.speed = c.strength;
    burnable_around(5, 5);
    std::vector<int> burning;
    // Spreading is left to chance, so many visits are needed. The loop stops early only when more
    // cells burn than expected; otherwise it runs all 150 visits, which gives a forbidden
    // direction time to show itself.
    for (int visit = 0; visit < 150 && burning.size() < c.reachable.size() + 1; ++visit) {
      const int f = find_map_object(kObjFire, 5, 5) >= 0 ? find_map_object(kObjFire, 5, 5) : fire(5, 5, 4);
      // Full strength and an overdue timer on every visit keep the source from burning down or
      // waiting.
      mapObjects[f].graphicId = 4;
      mapObjects[f].extra = 0;
      tick_row(5);
      burning = burning_neighbours(5, 5);
    }
    EXPECT_EQ(burning, c.reachable);
  }
}

TEST_F(MapTick, DyingFiguresCountDownAndDieOnTheWayOrPastMinusOneHundredAndOne) {
  Troop* t = make_troop(1, 2, {{2, 4}, {3, 4}, {4, 4}}, 70);
  figures[70]->hp = -1;
  figures[71]->hp = -50;
  figures[72]->hp = 20;
  tick_row(4);
  EXPECT_EQ(t->figureCount, 2) << "-1 becomes -2 and the figure dies";
  // Fifty more visits after the first make 51 in all: -50 - 51 = -101, the last value that is
  // survived. The next visit kills.
  for (int visit = 1; visit < 51; ++visit) tick_row(4);
  EXPECT_EQ(figures[71]->hp, -101);
  EXPECT_EQ(t->figureCount, 2) << "-10 to -101 only count down";
  tick_row(4);
  EXPECT_EQ(t->figureCount, 1);
  EXPECT_EQ(figures[72]->hp, 20);
}

// A peer's blow leaves a lone figure of another machine below 1 hit point: with a healing item its
// owner heals it (and says so), so this copy keeps it as it is until that word comes; the
// countdown would kill it here, unknown to the owner. A figure without the item counts down.
TEST_F(MapTick, AFigureWhoseOwnerMayStillHealItIsNotCountedDownInANetworkGame) {
  troopsHooks.multiplayerOn = [] { return 1; };
  Troop* healer = make_troop(1, 2, {{2, 4}}, 70);
  Troop* plain = make_troop(2, 2, {{4, 4}}, 71);
  healer->items[0] = kItemHealing + 1;
  // At -4 a countdown soon kills, so ten visits separate the protected figure from the plain one.
  figures[70]->hp = figures[71]->hp = -4;
  for (int visit = 0; visit < 10; ++visit) tick_row(4);
  EXPECT_EQ(healer->figureCount, 1);
  EXPECT_EQ(figures[70]->hp, -4);
  EXPECT_EQ(plain->figureCount, 0);
  // Controller 1 marks the troop as this machine's own.
  healer->controller = 1;  // its own troop: this copy is the owner, whose countdown runs
  tick_row(4);
  EXPECT_EQ(healer->figureCount, 0);
}

TEST_F(MapTick, FigureSlotsNamingNoFigureOrAFigureItsTroopDoesNotListAreEmptied) {
  make_troop(1, 2, {{6, 7}}, 70);
  make_troop(2, 2, {{7, 7}}, 71);
  // Positive hit points keep the countdown out of this test, so a slot can be emptied only for
  // naming a wrong figure.
  figures[70]->hp = figures[71]->hp = 10;
  troops[2]->figureCount = 0;  // no longer lists figure 71
  // 4000 names no figure at all, whereas figure 71 exists but is missing from its troop's list.
  cell(8, 7).figureSlots[1] = 4000;
  tick_row(7);
  EXPECT_EQ(cell(6, 7).figureSlots[0], 70);
  EXPECT_EQ(cell(7, 7).figureSlots[0], 0);
  EXPECT_EQ(cell(8, 7).figureSlots[1], 0);
}

TEST_F(MapTick, TheRowCounterStartsAgainWhenItReachesTheMapHeight) {
  mapTickRow = 11;
  tick_map_row();
  // The counter is left at 12, equal to the height; the next call wraps it to 0 before working,
  // then moves it to 1.
  EXPECT_EQ(mapTickRow, 12);
  // A new fire serves as witness: its strength turns from -2 to 2 only if row 0 is really visited.
  const int f = fire(1, 0, -2);
  tick_map_row();
  EXPECT_EQ(mapTickRow, 1) << "row 0 was aged";
  EXPECT_EQ(mapObjects[f].graphicId, 2);
}

TEST_F(MapTick, OldCorpseMarksStayUnlessFadedAndLeaveOnlyOutsideTheViewWindow) {
  make_object_map(100, 100);
  // A cell is 42 pixels wide and its row 34 high, so these scroll values put cell (50, 50) at the
  // top left.
  log.scrollX = 50 * 42;  // the view's top-left cell is (50, 50)
  log.scrollY = 50 * 34;
  const int young = put_object(10, 60, 60, 0, 1000 - 30);
  const int kept = put_object(10, 61, 60, 0, 1000 - 200);
  const int near = put_object(10, 62, 60, 0, 1000 - 200);
  const int far = put_object(10, 20, 60, 0, 1000 - 200);
  tick_row(60);
  // The mark is 30 seconds old, and 100 - 30 = 70.
  EXPECT_EQ(mapObjects[young].params[0], 70) << "fading over 100 seconds";
  EXPECT_EQ(mapObjects[kept].extra, 1000) << "without the option an old mark is kept fresh";

  olog.fadeCorpses = true;
  // The first pass refreshed the old marks, so they must be aged again before the option can act
  // on them.
  for (int old : {kept, near, far}) mapObjects[old].extra = 1000 - 200;
  tick_row(60);
  EXPECT_EQ(mapObjects[near].type, 10);
  // Fully faded, but column 62 lies inside the view, so the object itself stays.
  EXPECT_EQ(mapObjects[near].params[0], 0);
  EXPECT_EQ(find_map_object(10, 20, 60), -1) << "30 cells before the view";
  EXPECT_EQ(mapObjects[far].type, kMapObjectFree);
}

TEST_F(MapTick, HiddenTroopEventsFireOnceTheAlarmIsRaised) {
  set_event(2, Asm().op(40, {88, 3, 3, 0}));
  set_event(3, Asm().op(3, {0, 0, 5, 0}));
  // The last argument is the event number: this object runs event 2, the trap event 3.
  const int hide = put_object(5, 3, 3, 2);
  const int trap = put_object(16, 4, 3, 3);
  tick_row(3);
  EXPECT_TRUE(olog.createdTypes.empty());
  olog.alarmRaised = true;
  tick_row(3);
  EXPECT_EQ(olog.createdTypes, std::vector<int>{88});
  EXPECT_EQ(mapObjects[hide].type, kMapObjectFree);
  EXPECT_EQ(mapObjects[trap].type, 16) << "other events wait for a figure to enter";
}

TEST_F(MapTick, GoalAreasOfPlayerZeroStaySeenWhenAsked) {
  std::vector<uint8_t> seen(static_cast<size_t>(mapCellCount), 0);
  // The global now points into a local vector, so it must be cleared before the test ends.
  visibilityMaps[0] = seen.data();
  referee.data.goalAreaBits[0] = 0x4;
  // Bit 0x4 matches player 0's goal area; the neighbour's 0x1 does not and must stay unseen.
  area(2, 6).areaBits = 0x4;
  area(3, 6).areaBits = 0x1;
  tick_row(6);
  EXPECT_EQ(seen[6 * 12 + 2], 0);
  uiFlags |= kShowGoalAreas;
  tick_row(6);
  EXPECT_EQ(seen[6 * 12 + 2], 99);
  EXPECT_EQ(seen[6 * 12 + 3], 0);
  // The flag is global and would otherwise carry over into later tests.
  uiFlags &= ~kShowGoalAreas;
  visibilityMaps[0] = nullptr;
}
