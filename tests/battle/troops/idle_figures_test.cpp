#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "battle/troops/cell_slots.h"
#include "battle/troops/hooks.h"
#include "battle/troops/idle_figures.h"
#include "map_fixture.h"

namespace {

class IdleFigures : public MapTest {
 protected:
  void SetUp() override {
    MapTest::SetUp();
    make_map(8, 8);
  }
  // A troop in `slot` whose members 0.. stand in the given cells and cell slots.
  struct Place {
    int col, row, slot;
  };
  Troop* troop_at(int slot, int first, const std::vector<Place>& places) {
    std::vector<std::pair<int, int>> cells;
    for (const Place& p : places) cells.push_back({p.col, p.row});
    Troop* t = make_troop(slot, cells, first);
    for (size_t i = 0; i < places.size(); ++i)
      place(first + static_cast<int>(i), slot, places[i].col, places[i].row, places[i].slot);
    return t;
  }
};

TEST_F(IdleFigures, ASideFigureMovesIntoAFreedMainSlotAtOnce) {
  troop_at(1, 10, {{2, 2, 0}, {2, 2, 1}});
  figures[11]->pixelX = 14;
  cell(2, 2).figureSlots[0] = 0;  // member 0 died
  idle_figure_tick(1, 1, 1, -1, 2);
  EXPECT_EQ(cell(2, 2).figureSlots[0], 11);
  EXPECT_EQ(cell(2, 2).figureSlots[1], 0);
  EXPECT_EQ(figureMotions[11]->arrivals, 0);
  idle_figure_tick(1, 1, 1, -1, 5);  // from the main slot it slides to the centre
  EXPECT_EQ(figures[11]->pixelX, 9);
}

TEST_F(IdleFigures, SideFiguresSlideToTheirPlaceWithoutOvershooting) {
  struct Case {
    int slot, fromX, fromY, step, toX, toY;
  };
  const Case cases[] = {
      {1, 10, 0, 3, 13, 0}, {1, 13, 0, 3, 14, 0},   {1, 0, 0, 20, 14, 0}, {1, 20, -4, 3, 17, -1},
      {2, 0, 0, 5, -5, 0},  {2, -12, 0, 5, -14, 0}, {0, 7, -3, 5, 2, 0},  {0, -2, 9, 5, 0, 4},
  };
  for (const Case& c : cases) {
    make_map(8, 8);
    troop_at(1, 10, {{3, 3, 0}});
    Figure* f = figures[10];
    if (c.slot > 0) {
      troop_at(2, 20, {{3, 3, c.slot}});
      cell(3, 3).figureSlots[0] = 10;
      f = figures[20];
      fakes.terrainCost[0] = 30;  // nowhere to step out to
    }
    f->pixelX = static_cast<int16_t>(c.fromX);
    f->pixelY = static_cast<int16_t>(c.fromY);
    idle_figure_tick(1, c.slot > 0 ? 2 : 1, 0, -1, c.step);
    EXPECT_EQ(f->pixelX, c.toX) << c.slot << " from " << c.fromX;
    EXPECT_EQ(f->pixelY, c.toY) << c.slot << " from " << c.fromX;
  }
}

TEST_F(IdleFigures, AFigureAtRestArrivesAndLooksItsWay) {
  troop_at(1, 10, {{3, 3, 0}, {3, 3, 1}});
  figures[11]->pixelX = 14;
  figures[10]->facing = 8;
  idle_figure_tick(1, 1, 0, -1, 4);
  idle_figure_tick(1, 1, 1, -1, 4);
  EXPECT_EQ(figures[10]->facing, 2);  // reduced below 6
  EXPECT_EQ(figureMotions[10]->lastDir, 2);
  EXPECT_EQ(figureMotions[10]->arrivals, 1);
  EXPECT_EQ(figureMotions[11]->arrivals, 1);
}

TEST_F(IdleFigures, AThirdFigureStepsOutWhileItSlides) {
  troop_at(1, 10, {{3, 3, 0}, {3, 3, 1}, {3, 3, 2}});
  idle_figure_tick(1, 1, 2, -1, 4);
  EXPECT_EQ(cell(3, 3).figureSlots[2], 0);
  EXPECT_EQ(figures[12]->cell, index(2, 2));  // direction 0 of an odd row
  EXPECT_EQ(figures[12]->facing, 0);
}

TEST_F(IdleFigures, BlockMembersStandAroundTheirLeader) {
  Troop* t = troop_at(1, 10, {{4, 4, 0}, {4, 3, 0}, {0, 0, 0}});
  t->moveFlags = 1;
  idle_figure_tick(0, 1, 2, -1, 1);  // member 2 belongs in direction 1 of an even row
  EXPECT_EQ(figures[12]->col, 5);
  EXPECT_EQ(figures[12]->row, 3);
  EXPECT_EQ(figures[12]->cell, index(5, 3));
  EXPECT_EQ(cell(0, 0).figureSlots[0], 0);
  EXPECT_EQ(cell(5, 3).figureSlots[0], 12);
}

// A turn fake that shows which direction was asked for: the facing becomes the direction + 10.
int turn_marks_direction(int, int dir) { return dir + 10; }
int karree_offset(int sizeClass, int member) { return sizeClass * 100 + member == 105 ? 3 : -1; }

TEST_F(IdleFigures, FacingsTurnTowardTheTroopsOrTheSquaresSide) {
  troopsHooks.meleeTurn = turn_marks_direction;
  troopsHooks.karreeFacing = karree_offset;
  struct Case {
    int fullStrength, members, formation, troopFacing, figureFacing, mode, wanted;
  };
  const Case cases[] = {
      {1, 1, 0, 4, 1, 1, 14},  // a single figure always turns
      {8, 8, 8, 4, 1, 1, 14},  // a rank turns
      {8, 8, 8, 4, 4, 1, 4},   // ... unless it looks the troop's way already
      {8, 8, 1, 4, 1, 1, 1},   // a horde does not
      {8, 8, 0, 4, 1, 1, 1},   // nor do pairs
      {8, 8, 8, 4, 1, 0, 1},   // mode bit 0 clear: no turning
      {8, 8, 2, 4, 1, 1, 11},  // square, size class 1: (offset 3 + facing 4) mod 6
      {7, 5, 2, 4, 1, 1, 1},   // a square of five is skipped
      {12, 7, 2, 4, 1, 1, 1},  // class 0 has no offset for member 5 in this fake
  };
  for (const Case& c : cases) {
    make_map(8, 8);
    std::vector<Place> places;
    for (int i = 0; i < c.members; ++i) places.push_back({i, 5, 0});
    Troop* t = troop_at(1, 10, places);
    t->fullStrength = static_cast<uint8_t>(c.fullStrength);
    t->formation = static_cast<uint8_t>(c.formation);
    t->facing = static_cast<uint8_t>(c.troopFacing);
    const int member = c.members > 5 ? 5 : 0;
    figures[10 + member]->facing = static_cast<uint8_t>(c.figureFacing);
    idle_figure_tick(c.mode, 1, member, -1, 1);
    EXPECT_EQ(figures[10 + member]->facing, c.wanted) << c.formation << "/" << c.fullStrength;
  }
}

TEST_F(IdleFigures, OnABareWallAFigureStandsOnTopWithTheWallsCover) {
  troop_at(1, 10, {{2, 2, 0}});
  cell(2, 2).terrain = kWallTerrain;
  figures[10]->altitude = 5;
  idle_figure_tick(1, 1, 0, -1, 1);
  EXPECT_EQ(figures[10]->figureFlags & 0x04, 0x04);
  EXPECT_EQ(figures[10]->altitude, 170);
}

// Troop 1 stands idle in rank, its member 1 beside a figure of troop 2 in another cell's main slot.
struct ShareCase {
  int otherState;
  bool movesOn;
};

class IdleSharing : public IdleFigures, public ::testing::WithParamInterface<ShareCase> {};

TEST_P(IdleSharing, AnIdleTroopSharingACellWithAnIdleOrShootingTroopMovesOn) {
  Troop* t = troop_at(1, 10, {{3, 4, 0}, {5, 5, 1}});
  t->facing = 1;
  t->formation = 8;
  Troop* other = troop_at(2, 20, {{5, 5, 0}});
  other->state = static_cast<uint8_t>(GetParam().otherState);
  figures[11]->pixelX = 14;
  idle_figure_tick(1, 1, 1, -1, 2);
  if (!GetParam().movesOn) {
    EXPECT_EQ(t->state, B_NIX);
    return;
  }
  EXPECT_EQ(t->state, B_BEWEGEN);
  EXPECT_EQ(t->targetFacing, 1);
  EXPECT_EQ(t->targetFormation, 8);
  EXPECT_EQ(figures[10]->facing, 1);
  EXPECT_EQ(figureMotions[10]->targetCol, 4);  // (3, 4) -> (4, 3) -> (4, 2)
  EXPECT_EQ(figureMotions[10]->targetRow, 2);
  for (int f : {10, 11}) {
    EXPECT_EQ(figureMotions[f]->isLeader, 0);
    EXPECT_EQ(figureMotions[f]->pathStatus, 0);
    EXPECT_EQ(figureMotions[f]->pathDirs[0], 0);
  }
}

INSTANTIATE_TEST_SUITE_P(OtherTroopsState, IdleSharing,
                         ::testing::Values(ShareCase{B_NIX, true}, ShareCase{B_BESCHUSS, true},
                                           ShareCase{B_FERNKAMP, true}, ShareCase{B_KAMPF, false},
                                           ShareCase{B_BEWEGEN, false}));

TEST_F(IdleFigures, ATroopThatIsNotIdleOrSharesWithItselfStays) {
  Troop* t = troop_at(1, 10, {{3, 4, 0}, {3, 4, 1}});
  idle_figure_tick(1, 1, 1, -1, 2);
  EXPECT_EQ(t->state, B_NIX);
  troop_at(2, 20, {{5, 5, 0}});
  cell(5, 5).figureSlots[1] = 11;
  figures[11]->cell = index(5, 5);
  t->state = B_WARTEN;
  idle_figure_tick(1, 1, 1, -1, 2);
  EXPECT_EQ(t->state, B_WARTEN);
}

// In a network game only the owner's copy moves a resting troop on from a shared cell or steps a
// figure out of a full one, and tells the other copies; another machine's troop waits for its
// owner's word (each copy sees its cells fill in its own order).
class IdleInNetworkGame : public IdleFigures, public ::testing::WithParamInterface<int> {
 protected:
  static inline std::vector<std::string> sent;
};

TEST_P(IdleInNetworkGame, OnlyTheOwnersCopyMovesARestingTroop) {
  sent.clear();
  troopsHooks.multiplayerOn = [] { return 1; };
  troopsHooks.sendUnitGoto = [](int troop, int, int, int state, int) {
    sent.push_back("goto " + std::to_string(troop) + " " + std::to_string(state));
  };
  troopsHooks.sendFindNachrueck = [](int figure) { sent.push_back("step out " + std::to_string(figure)); };
  const bool own = GetParam() <= 4;
  Troop* t = troop_at(1, 10, {{3, 4, 0}, {5, 5, 1}});
  t->controller = static_cast<uint8_t>(GetParam());
  troop_at(2, 20, {{5, 5, 0}});
  figures[11]->pixelX = 14;
  idle_figure_tick(1, 1, 1, -1, 2);
  EXPECT_EQ(t->state, own ? B_BEWEGEN : B_NIX);

  Troop* full = troop_at(3, 30, {{3, 1, 0}, {3, 1, 1}, {3, 1, 2}});
  full->controller = static_cast<uint8_t>(GetParam());
  idle_figure_tick(1, 3, 2, -1, 4);
  EXPECT_EQ(figures[32]->cell == index(3, 1), !own);
  const std::vector<std::string> expected{"goto 1 " + std::to_string(B_BEWEGEN), "step out 32"};
  EXPECT_EQ(sent, own ? expected : std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Controller, IdleInNetworkGame, ::testing::Values(1, 5));

}  // namespace
