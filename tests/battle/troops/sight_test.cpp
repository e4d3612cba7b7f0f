/*
 * Checks how troops mark the cells they see in two view maps, map 0 for controller 1 and map 1 for
 * computer players. Some tests place a troop and call mark_troop_sight, some send a single ground,
 * low, high or cave ray into a map, and the rest run whole sight passes and follow sightCursor,
 * the countdowns and the fading. Each test builds its map first, then sets the play area, flags or
 * terrain, and only then casts or marks. Daylight, shade and fading come from hooks that read the
 * fixture's World.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "base/shared_flags.h"
#include "battle/troops/hooks.h"
#include "battle/troops/path_costs.h"
#include "battle/troops/sight.h"
#include "battle/troops/sight_rays.h"
#include "hex_map_fixture.h"

namespace {

// What the hooks answer and record: the values for daylight and shade, and the view maps handed
// over for fading, in the order they came.
struct World {
  int daylight = 5;
  int shade = 0;
  std::vector<const uint8_t*> faded;
};
// The hook lambdas capture nothing, so they reach the running test's World through this pointer.
// It is valid only between SetUp and TearDown.
World* world = nullptr;

class SightTest : public HexMapTest {
 protected:
  void SetUp() override {
    HexMapTest::SetUp();
    world = &world_;
    troopsHooks.daylight = [] { return world->daylight; };
    troopsHooks.shade = [] { return world->shade; };
    // Only notes which map was to fade and leaves its marks alone, so a test can compare pointers
    // and still count on the cells it has set.
    troopsHooks.decayViewMap = [](uint8_t* map, uint32_t) { world->faded.push_back(map); };
  }
  void TearDown() override {
    world = nullptr;
    HexMapTest::TearDown();
  }
  // Sets both the darkness flag and the daylight value the hook gives. Clearing the flag later
  // does not bring the value back.
  void night(int daylight) {
    plat::flags_set(uiFlags, UF_DARKNESS);
    world_.daylight = daylight;
  }
  // The cells of one row, '+' seen and '.' not, in map `map`.
  std::string row_seen(int map, int row, int from, int to) const {
    std::string s;
    for (int c = from; c <= to; ++c) s += seen(map, c, row) ? '+' : '.';
    return s;
  }
  World world_;
};

}  // namespace

TEST_F(SightTest, DarknessShrinksSightToARing) {
  struct Case {
    const char* what;
    int figures, controller, daylight, shade;
    int radius;
  };
  // A computer player sees twice as far as the local one (20 against 10, 10 against 5), and a lone
  // figure half as far as a regiment. Dusk, daylight 2, doubles the 10 cells of daylight 1.
  const Case cases[] = {
      {"regiment of the local player at night", 2, 1, 1, 0, 10},
      {"regiment of a computer player at night", 2, 2, 1, 0, 20},
      {"regiment at dusk", 2, 1, 2, 0, 20},
      {"single figure of the local player at night", 1, 1, 1, 0, 5},
      {"single figure of a computer player at night", 1, 3, 1, 0, 10},
      {"computer regiment in gloomy weather", 2, 2, 5, 100, 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The widest ring has radius 20: from (22, 20) it reaches column 42 and row 0, and the check
    // one cell beyond needs column 43, so the map must be at least this large.
    open_map(50, 42);
    if (c.daylight < 5) night(c.daylight);
    world_.shade = c.shade;
    std::vector<std::pair<int, int>> where = {{22, 20}};
    // The second figure stands to the west, so its ring ends one column earlier and cannot light
    // the cell at 23 + radius that must stay dark.
    if (c.figures == 2) where.push_back({21, 20});
    place_troop(1, where, 10, c.controller);
    mark_troop_sight(1);
    const int map = c.controller == 1 ? 0 : 1;
    EXPECT_TRUE(seen(map, 22 + c.radius, 20));
    EXPECT_FALSE(seen(map, 23 + c.radius, 20));
    EXPECT_TRUE(seen(map, 22, 20 - c.radius));
    // The marks must go to the owner's map alone.
    EXPECT_EQ(seen_count(1 - map), 0);
    reset_troop_tables();
    // Ends the night for the next case. The gloomy case never calls night(), so it runs without
    // the flag while world_.daylight still holds 1.
    plat::flags_clear(uiFlags, UF_DARKNESS);
  }
}

TEST_F(SightTest, ByDayOnOpenGroundATroopSeesTheWholePlayArea) {
  struct Case {
    int figures, controller, shade;
  };
  const Case cases[] = {{1, 1, 0}, {3, 2, 0}, {3, 1, 100}};  // gloom troubles only computer players
  for (const Case& c : cases) {
    open_map(30, 20);
    // Cut down to the first c.figures entries: one figure or all three.
    std::vector<std::pair<int, int>> where = {{10, 10}, {11, 10}, {10, 11}};
    where.resize(static_cast<size_t>(c.figures));
    world_.shade = c.shade;
    place_troop(1, where, 10, c.controller);
    mark_troop_sight(1);
    EXPECT_EQ(seen_count(c.controller == 1 ? 0 : 1), 30 * 20) << c.figures << "/" << c.controller;
    reset_troop_tables();
  }
}

TEST_F(SightTest, SomeTroopsMarkNothing) {
  struct Case {
    const char* what;
    int controller;
    int unitKind;
    int mode;
    bool stopping;
  };
  const Case cases[] = {
      {"another machine's troop", 5, 20, GM_BATTLE, false},
      {"a troop of no player", 0, 20, GM_BATTLE, false},
      {"unit kind 255", 1, 255, GM_BATTLE, false},
      {"in the menus", 1, 20, GM_MENUS, false},
      {"while the battle is being stopped", 1, 20, GM_BATTLE, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    open_map(20, 12);
    Troop* t = place_troop(1, {{5, 5}, {6, 5}}, 10, c.controller);
    t->unitKind = static_cast<uint8_t>(c.unitKind);
    // Stored anew for every case, since the mode outlives the map and the menu case would
    // otherwise silence the one after it.
    gameMode.store(c.mode);
    if (c.stopping) plat::flags_set(controlFlags, CF_STOP_BATTLE);
    mark_troop_sight(1);
    EXPECT_EQ(seen_count(0) + seen_count(1), 0);
    // Must be cleared here, or the deployment check after the loop would run with the battle still
    // being stopped.
    plat::flags_clear(controlFlags, CF_STOP_BATTLE);
    reset_troop_tables();
  }
  open_map(20, 12);
  place_troop(1, {{5, 5}, {6, 5}}, 10, 1);
  gameMode.store(GM_DEPLOYMENT);
  mark_troop_sight(1);
  EXPECT_GT(seen_count(0), 0) << "the deployment screen marks too";
}

TEST_F(SightTest, AtTheEdgeOfThePlayAreaAFigureMarksOnlyItsOwnCell) {
  open_map(20, 12);
  // Columns 5 to 6 of row 5 alone: both cells lie on the border, so two figures give exactly two
  // marks.
  set_play_area(5, 5, 6, 5);
  place_troop(1, {{5, 5}, {6, 5}}, 10);
  mark_troop_sight(1);
  EXPECT_EQ(seen_count(0), 2);
  EXPECT_TRUE(seen(0, 5, 5));
  EXPECT_TRUE(seen(0, 6, 5));

  // Inside the area's interior a figure marks its neighbours; rays never leave the area.
  open_map(20, 12);
  // Columns 4 to 8 and rows 4 to 7 make 5 x 4 = 20 cells. Both figures stand off the border, so
  // their rays fill the area, while (3, 5) and (9, 6) lie just outside it.
  set_play_area(4, 4, 8, 7);
  place_troop(1, {{6, 5}, {6, 6}}, 10);
  mark_troop_sight(1);
  EXPECT_TRUE(seen(0, 5, 4));
  EXPECT_FALSE(seen(0, 3, 5));
  EXPECT_FALSE(seen(0, 9, 6));
  EXPECT_EQ(seen_count(0), 5 * 4);
}

TEST_F(SightTest, ForestsHideWhatLiesBehindTheThirdTree) {
  struct Case {
    const char* row;
    const char* ground;
    const char* high;
  };
  // The ground ray marks trees as it passes and ends on the third, which is still seen. The high
  // ray leaves the tree cells dark but sees the land beyond them, even after three.
  const Case cases[] = {
      {"..FFF....", "+++++....", "++...++++"},
      {"..FF.....", "+++++++++", "++..+++++"},
      {"..F7F....", "+++++....", "++...++++"},  // F and 7 (WALD_NOGO) count alike on the ground
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    // The eye stands on the added open cell at column 0, so column 1 of the map is the first
    // character of the table's row.
    std::string row = std::string(".") + c.row;
    // A digit in a map row is a ground height, so the 7 is swapped for a letter and its terrain
    // written once the map is loaded.
    for (char& ch : row)
      if (ch == '7') ch = 'N';
    load_map({row});
    for (int col = 0; col < mapWidth; ++col)
      if (row[static_cast<size_t>(col)] == 'N') at(col, 0).terrain = 7;
    trace_ground_sight(0, 0, 2, mapWidth - 1, 0, visibilityMaps[0], 1);
    EXPECT_EQ(row_seen(0, 0, 1, mapWidth - 1), c.ground);
    trace_high_sight(0, 0, 14, mapWidth - 1, 0, 2, visibilityMaps[1], 1);
    EXPECT_EQ(row_seen(1, 0, 1, mapWidth - 1), c.high);
  }
}

TEST_F(SightTest, AHillHidesTheLowerGroundBehindIt) {
  load_map({"..4......................"});
  trace_ground_sight(0, 0, 2, mapWidth - 1, 0, visibilityMaps[0], 1);
  // The hill at column 2 rises above the eye's height of 2. It is seen itself and hides all that
  // follows.
  EXPECT_EQ(row_seen(0, 0, 1, 5), "++...");
}

TEST_F(SightTest, WallsStopLowFlyersUnlessTheyStandOnOne) {
  load_map({"..WWW....", "........."});
  // From open ground the low ray marks the first wall cell, column 2, and ends there. The second
  // ray starts on that wall and passes over the rest of it to the open land.
  trace_low_sight(0, 0, 6, 8, 0, 6, visibilityMaps[0], 1);
  EXPECT_EQ(row_seen(0, 0, 1, 8), "++......");
  trace_low_sight(2, 0, 6, 8, 0, 6, visibilityMaps[1], 1);
  EXPECT_EQ(row_seen(1, 0, 3, 8), "++++++");
}

TEST_F(SightTest, AGroundRayFollowsAWallAlongItsLine) {
  load_map({"..WWWW...", "........."});
  // Unlike the low ray, this one marks all four wall cells, columns 2 to 5, and ends where the
  // wall does.
  trace_ground_sight(0, 0, 2, 8, 0, visibilityMaps[0], 1);
  EXPECT_EQ(row_seen(0, 0, 1, 8), "+++++...");

  // A ray that crosses a wall running across it stops on the wall.
  load_map({".......", ".......", "WWWWWWW", ".......", "......."});
  trace_ground_sight(3, 0, 2, 3, 4, visibilityMaps[0], 1);
  EXPECT_TRUE(seen(0, 3, 2));
  EXPECT_FALSE(seen(0, 3, 3));
}

TEST_F(SightTest, InACaveOnlyLitCellsAreSeenBeyondTheNinth) {
  // The first nine cells need no light. Of columns 10 to 15 only the two given area bits, 12 and
  // 14, are seen, and the dark cells between them do not end the ray.
  load_map({std::string(16, 'C')});
  set_area(12, 0, 0x8000);  // burning
  set_area(14, 0, 0x1000);  // area 13
  trace_cave_sight(0, 0, 2, 15, 0, 2, visibilityMaps[0], 1, kCaveSightRange);
  EXPECT_EQ(row_seen(0, 0, 1, 15), "+++++++++..+.+.");

  // Columns 4 to 8 were marked by the ray before, so the dots expected here also rely on load_map
  // starting with an empty view map.
  load_map({"CCC......"});
  trace_cave_sight(0, 0, 2, 8, 0, 2, visibilityMaps[0], 1, kCaveSightRange);
  EXPECT_EQ(row_seen(0, 0, 1, 8), "+++.....") << "the cave's mouth is seen, the open land is not";
}

TEST_F(SightTest, AFigureInACaveLooksAheadInAFan) {
  load_map(std::vector<std::string>(15, std::string(24, 'C')));
  // No facing is set, so "ahead" is the one place_troop gives, which the expected cells show to be
  // east.
  place_troop(1, {{8, 7}, {8, 8}}, 10);
  mark_troop_sight(1);
  EXPECT_TRUE(seen(0, 14, 7)) << "six cells ahead";
  EXPECT_TRUE(seen(0, 12, 7));
  EXPECT_FALSE(seen(0, 16, 7));
  EXPECT_FALSE(seen(0, 4, 7)) << "nothing behind";
  EXPECT_TRUE(seen(0, 7, 7)) << "the figure's neighbours";
}

TEST_F(SightTest, APassMarksAtMostFiveTroops) {
  open_map(20, 12);
  for (int slot = 0; slot < 10; ++slot) place_troop(slot, {{slot, 3}}, 10 + slot);
  run_sight_pass();
  // The pass stops after its fifth marking and the cursor waits at the next slot, so slot 5 keeps
  // its countdown of 0.
  EXPECT_EQ(sightCursor, 5);
  for (int slot = 0; slot < 5; ++slot) {
    EXPECT_GE(troops[slot]->sightCountdown, 40) << slot;
    EXPECT_LE(troops[slot]->sightCountdown, 60) << slot;
  }
  EXPECT_EQ(troops[5]->sightCountdown, 0);
  EXPECT_EQ(seen_count(0), 20 * 12);
  // Fading belongs to the end of a full sweep, and this one broke off at slot 5.
  EXPECT_TRUE(world_.faded.empty());
}

TEST_F(SightTest, APassMarksATroopWhoseCountdownRanOutOrWhoseCellFaded) {
  open_map(20, 12);
  struct Case {
    int countdown;
    uint8_t cellMark;
    int mapFlags;
    int controller;
    bool marked;
    int countdownAfter;  // -1: a fresh 40..60
  };
  // The limits lie between 5 and 6 for the countdown and between 4 and 5 for the mark of the
  // troop's cell. An unmarked troop loses one (30 to 29), while a troop with map flags or of
  // another machine is passed over and stays at 0. Only two are marked, so the limit of five does
  // not cut the pass short.
  const Case cases[] = {
      {5, 70, 0, 1, true, -1}, {6, 70, 0, 1, false, 5}, {30, 4, 0, 1, true, -1}, {30, 5, 0, 2, false, 29},
      {0, 0, 1, 1, false, 0},  {0, 0, 2, 1, false, 0},  {0, 0, 0, 5, false, 0},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    Troop* t = place_troop(static_cast<int>(i), {{static_cast<int>(i), 2}}, 10 + static_cast<int>(i), c.controller);
    t->sightCountdown = c.countdown;
    t->mapFlags = static_cast<uint8_t>(c.mapFlags);
    t->unitKind = 255;  // marking changes no view map; only the countdowns tell
    // Written to the map of the troop's own side, under its only figure.
    visibilityMaps[c.controller == 1 ? 0 : 1][cell(static_cast<int>(i), 2)] = c.cellMark;
  }
  run_sight_pass();
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    const int after = troops[i]->sightCountdown;
    if (cases[i].countdownAfter < 0) {
      EXPECT_GE(after, 40);
      EXPECT_LE(after, 60);
    } else {
      EXPECT_EQ(after, cases[i].countdownAfter);
    }
  }
}

TEST_F(SightTest, EachCompletedSweepFadesOneMapInTurn) {
  open_map(10, 6);
  place_troop(3, {{1, 1}}, 10)->sightCountdown = 1000;
  visibilityMaps[0][cell(1, 1)] = kSeen;  // not faded: the troop is left alone
  for (int pass = 0; pass < 7; ++pass) run_sight_pass();
  // Seven passes moved the cursor by 100 slots each. The eighth finishes the sweep, sets it back
  // to 0 and fades a map.
  EXPECT_EQ(sightCursor, 700);
  EXPECT_TRUE(world_.faded.empty());
  run_sight_pass();
  EXPECT_EQ(sightCursor, 0);
  ASSERT_EQ(world_.faded.size(), 1u);
  EXPECT_EQ(world_.faded[0], visibilityMaps[0]);
  EXPECT_EQ(sightDecayIndex, 1);
  for (int pass = 0; pass < 8; ++pass) run_sight_pass();
  ASSERT_EQ(world_.faded.size(), 2u);
  EXPECT_EQ(world_.faded[1], visibilityMaps[1]);
  EXPECT_EQ(sightDecayIndex, 0);
  // Two full sweeps visited the troop once each: 1000 - 2.
  EXPECT_EQ(troops[3]->sightCountdown, 998);
}

// On open level ground a ground ray and a level low ray both see every cell of their line up to the
// end or the edge of the play area, so their marks must agree for rays in every direction, from
// even and odd rows, with the play area around both ends or cut across the line.
TEST_F(SightTest, OnOpenGroundAGroundRayMarksTheSameLineAsALowRay) {
  struct Case {
    int eyeCol, eyeRow, endCol, endRow;
    int areaLastCol, areaLastRow;  // the play area starts at (1, 1)
  };
  const Case cases[] = {
      {10, 10, 19, 13, 20, 20}, {10, 10, 13, 19, 20, 20}, {10, 11, 1, 14, 20, 20},  {10, 11, 7, 1, 20, 20},
      {10, 10, 18, 2, 20, 20},  {11, 9, 2, 18, 20, 20},   {10, 10, 10, 20, 20, 20}, {10, 10, 20, 10, 20, 20},
      {9, 10, 19, 19, 14, 14},  {9, 9, 1, 18, 20, 12},    {3, 3, 20, 8, 12, 20},    {10, 10, 11, 11, 20, 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.eyeCol << "," << c.eyeRow << " -> " << c.endCol << "," << c.endRow);
    open_map(22, 22);
    set_play_area(1, 1, c.areaLastCol, c.areaLastRow);
    trace_ground_sight(c.eyeCol, c.eyeRow, 2, c.endCol, c.endRow, visibilityMaps[0], 1);
    trace_low_sight(c.eyeCol, c.eyeRow, 2, c.endCol, c.endRow, 2, visibilityMaps[1], 1);
    // Two empty maps would agree as well, so the low ray must have marked something.
    EXPECT_GT(seen_count(1), 0);
    for (int row = 0; row < mapHeight; ++row)
      EXPECT_EQ(row_seen(0, row, 0, mapWidth - 1), row_seen(1, row, 0, mapWidth - 1)) << "row " << row;
  }
}
