/*
 * Covers when idle troops are offered a siege action, what each kind of troop does with it, and
 * two queries about structures. try_siege_actions counts its calls in siegeThrottle and works only
 * when the limit is reached; the outcome then sets how long the next pause is. siege_action does
 * the work for one troop and reports whether it did nothing, moved or acted. The target is a troop
 * slot or, when negative, a cell packed as -(column * 65536 + row).
 */
#include "battle/control/siege.h"

#include "battle/control/ai_troop_fields.h"

#include <gtest/gtest.h>

#include <vector>

#include "ai_fixture.h"

namespace {

class SiegeTest : public AiTest {
 protected:
  void SetUp() override {
    AiTest::SetUp();
    objects.assign(40, MapObject{});
    mapObjects = objects.data();
    mapObjectCapacity = static_cast<int>(objects.size());
    // Index 0 stays unused, so a cell whose firstObject is still 0 is not linked to a site.
    mapObjectCount = 1;
  }

  // A wall building site as the first map object of the cell.
  void wall_site(int col, int row) {
    const int i = mapObjectCount++;
    objects[static_cast<size_t>(i)].type = kWallSiteObject;
    cells[static_cast<size_t>(row * kWidth + col)].firstObject = static_cast<uint16_t>(i);
  }
  // An idle one-figure war engine of the computer with a ranged weapon of kind 27, range 0..20.
  Troop* artillery(int slot, int col, int row, int first) {
    Troop* t = own(slot, col, row, first);
    t->troopClass = 111;
    t->rangedKind = 27;
    t->longRange = 20;
    return t;
  }
  Troop* fire_setter(int slot, int col, int row, int first) {
    Troop* t = army(slot, kComputer, {{col, row}, {col, row + 1}, {col + 1, row}}, first);
    t->troopFlags = kFireSetterFlag;
    return t;
  }

  std::vector<MapObject> objects;
};

TEST_F(SiegeTest, TheThrottleActsOnThe21stCallAndPauses120CallsAfterAnOrder) {
  Troop* engine = artillery(10, 5, 5, 1);
  own(11, 8, 8, 2);
  wall_site(10, 5);
  const int target = -(12 * 65536 + 5);
  // Troop 11 makes the calls, but the order goes to the engine in slot 10: the caller stands for
  // its owner, whose idle troops are looked through.
  for (int i = 0; i < 20; ++i) try_siege_actions(11, target);
  EXPECT_EQ(engine->state, B_NIX);
  try_siege_actions(11, target);
  EXPECT_EQ(engine->state, B_BESCHUSS);
  // Packed the other way round from the target argument: row 5 in the high half, column 10 in the
  // low one. The engine fires at the wall site, not at the target cell.
  EXPECT_EQ(engine->targetCell, (5 << 16) | 10);
  EXPECT_EQ(siegeThrottle, kSiegePauseAfterOrder);

  // The engine must be idle again, because busy troops are passed over and a second order could
  // not show.
  engine->state = B_NIX;
  for (int i = 0; i < 120; ++i) try_siege_actions(11, target);
  EXPECT_EQ(engine->state, B_NIX);
  try_siege_actions(11, target);
  EXPECT_EQ(engine->state, B_BESCHUSS);
}

TEST_F(SiegeTest, WithoutWallSitesTheThrottlePauses220Calls) {
  artillery(10, 5, 5, 1);
  enemy(20, 12, 5, 2);
  for (int i = 0; i < 21; ++i) try_siege_actions(10, 20);
  EXPECT_EQ(siegeThrottle, kSiegePauseNoSites);
  for (int i = 0; i < 220; ++i) try_siege_actions(10, 20);
  // After 220 calls the counter is back at the limit without having acted; only the next call runs
  // the routine and starts the same pause again.
  EXPECT_EQ(siegeThrottle, kSiegeThrottleCalls);
  try_siege_actions(10, 20);
  EXPECT_EQ(siegeThrottle, kSiegePauseNoSites);
}

TEST_F(SiegeTest, TheThrottleOffersTheRoutineOnlyToIdleTroopsOfTheSameOwner) {
  Troop* busy = artillery(10, 5, 5, 1);
  Troop* foreign = artillery(12, 5, 9, 3);
  foreign->owner = kHuman;
  busy->state = B_BEWEGEN;
  Troop* burner = fire_setter(11, 20, 20, 4);
  wall_site(21, 20);
  // This area bit makes the cell's wall site burnable; without it the fire-setter would walk up to
  // the site instead of setting fires.
  areas[static_cast<size_t>(20 * kWidth + 21)].areaBits = 0x2000;
  // Starting at the limit lets the very next call run the routine, without twenty calls before it.
  siegeThrottle = kSiegeThrottleCalls;
  try_siege_actions(10, -(22 * 65536 + 20));
  EXPECT_EQ(busy->state, B_BEWEGEN);
  EXPECT_EQ(foreign->state, B_NIX);
  EXPECT_EQ(siegeThrottle, kSiegePauseAfterOrder) << "the fire-setter acted";
  // Setting fires leaves the troop's state idle, so the throttle is the only sign that it acted.
  EXPECT_EQ(burner->state, B_NIX);
}

TEST_F(SiegeTest, SiegeActionByKindOfTroop) {
  wall_site(20, 5);
  const int target = -(22 * 65536 + 5);
  Troop* plain = own(10, 5, 5, 1);
  EXPECT_EQ(siege_action(10, target), kSiegeNothing);
  plain->rangedKind = 2;
  EXPECT_EQ(siege_action(10, target), kSiegeNothing) << "bows do not besiege";

  fire_setter(11, 5, 10, 2);
  EXPECT_EQ(siege_action(11, target), kSiegeMoved);
  ASSERT_EQ(moves.size(), 1u);
  // The site is at column 20 and the troop comes from the west, so it stops at 20 - 2 = 18.
  EXPECT_EQ(moves.back().col, 18) << "two cells from the site toward the troop";
  EXPECT_EQ(moves.back().state, B_BEWEGEN);
  // The next move is refused, and a refused move must be reported as nothing done, not as moved.
  moveResults = {0};
  EXPECT_EQ(siege_action(11, target), kSiegeNothing);

  artillery(12, 2, 5, 5);
  EXPECT_EQ(siege_action(12, target), kSiegeMoved);
  // The engine also comes from the west, from column 2, and halts eleven columns short of the
  // site, at column 9.
  EXPECT_EQ(moves.back().col, 20 - 11) << "to 7/10 of its firing reach from the site";
  EXPECT_EQ(moves.back().row, 5);
}

TEST_F(SiegeTest, AFireSetterNextToABurnableSiteSetsFires) {
  wall_site(21, 20);
  areas[static_cast<size_t>(20 * kWidth + 21)].areaBits = 0x2000;
  fire_setter(11, 20, 20, 1);
  EXPECT_EQ(siege_action(11, -(22 * 65536 + 20)), kSiegeActed);
  EXPECT_TRUE(moves.empty());
  // Only the area bit changes here; site and troop stay where they are, so the bit alone turns
  // acting into moving.
  areas[static_cast<size_t>(20 * kWidth + 21)].areaBits = 0;
  EXPECT_EQ(siege_action(11, -(22 * 65536 + 20)), kSiegeMoved) << "an unburnable site is approached";
}

class StructureQueryTest : public AiTest {
 protected:
  void SetUp() override {
    AiTest::SetUp();
    make_structures(3);
    log.graphics.assign(3, StructureGraphic{});
    troopsHooks.structureState = [](int, int, StructureStateView* out) {
      // Static because the view keeps a pointer to it that must outlive the call.
      static const uint8_t footprint[] = {0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0};
      *out = {0, 3, footprint};
      return true;
    };
  }
  // Only the anchor cell refers to the structure. Its other cells follow from the footprint, which
  // the occupancy query has to work out by itself.
  void place(int structure, int col, int row) {
    structures[static_cast<size_t>(structure)].anchorCol = static_cast<uint16_t>(col);
    structures[static_cast<size_t>(structure)].anchorRow = static_cast<uint16_t>(row);
    areas[static_cast<size_t>(row * kWidth + col)].complexRef = static_cast<uint16_t>(structure);
  }
};

TEST_F(StructureQueryTest, AStructureIsOccupiedByAFigureOnAnyOfItsCells) {
  place(1, 10, 10);
  EXPECT_FALSE(complex_occupied(1));
  own(10, 10, 11, 1);
  EXPECT_FALSE(complex_occupied(1)) << "odd rows below an even anchor row lie one column further";
  own(11, 11, 11, 2);
  EXPECT_TRUE(complex_occupied(1));
  // Only three structures were made, so number 7 does not exist and counts as not occupied.
  EXPECT_FALSE(complex_occupied(7));
}

TEST_F(StructureQueryTest, CoverIsAStandingStructureCellThatIsNoGate) {
  place(1, 12, 10);
  int col = 10, row = 10;
  EXPECT_FALSE(find_cover_cell(&col, &row, 2));
  // The cover lies two columns away and is found with limit 3 but not with 2, so cells at the
  // limit itself are left out. On success col and row are overwritten with the cell found.
  EXPECT_TRUE(find_cover_cell(&col, &row, 3));
  EXPECT_EQ(col, 12);
  EXPECT_EQ(row, 10);

  struct Case {
    const char* name;
    uint8_t state, flags;
    size_t graphics;
  };
  // Each case spoils one condition and sets the other two to good values, so nothing carries over
  // from the case before. One graphics entry covers only structure 0, which leaves structure 1
  // without any.
  for (const Case& c :
       {Case{"a gate", 0, 1, 3}, Case{"a damaged structure", 2, 0, 3}, Case{"no graphics entry", 0, 0, 1}}) {
    structures[1].complexState = c.state;
    structures[1].complexFlags = c.flags;
    log.graphics.resize(c.graphics);
    col = 10, row = 10;
    EXPECT_FALSE(find_cover_cell(&col, &row, 3)) << c.name;
    // A failed search must leave the caller's cell as it was.
    EXPECT_EQ(col, 10);
  }
}

}  // namespace
