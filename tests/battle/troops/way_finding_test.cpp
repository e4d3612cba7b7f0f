/*
 * Checks how a blocked or distant figure gets its next step on small maps drawn as text.
 * walk_toward probes ahead, find_way falls back on a request to the path worker, and detour_step
 * looks for a side step, a member's cell or a footprint to follow. They answer with a direction
 * from 0 to 5, or -1 for none. Figures, map cells and the request queue are shared state, so the
 * tests place figures by hand and clear what an earlier step left.
 */
#include <gtest/gtest.h>

#include "battle/troops/path_queue.h"
#include "battle/troops/way_finding.h"
#include "formation_fixture.h"

namespace {

// Directions follow one another round the hex: 1 is north-east, 2 east and 3 south-east.
constexpr int kEast = 2;

class WayFinding : public FormationTest {
 protected:
  // A lone walker, figure 10 of troop 1, on the cell.
  Figure& walker(HexCell at) {
    Troop* t = formation_troop(1, 1, at, FORM_REIHE1, kEast, 10);
    t->state = B_BEWEGEN;
    return *figures[10];
  }
};

TEST_F(WayFinding, TheProbeWalkFindsAFirstStepOrGivesUp) {
  struct Case {
    const char* what;
    std::vector<std::string> rows;
    HexCell from, goal;
    int d, answer;
  };
  // Two cases pass d = 8, which must come back as 8 mod 6 = 2, so the caller gets a real direction
  // even when no step is left to find.
  const Case cases[] = {
      {"open ground: straight on", {"..........", "..........", "..........", ".........."}, {2, 2}, {8, 2}, 8, 2},
      {"already on the goal: d mod 6", {"..........", "..........", "..........", ".........."}, {8, 2}, {8, 2}, 8, 2},
      {"a rock ahead: around it",
       {"..........", "..........", ".....#....", "..........", ".........."},
       {4, 2},
       {8, 2},
       kEast,
       3},
      // A pocket open to the west: the probe leaves it and turns back onto a cell it came from.
      {"back onto its last cells",
       {"..........", ".....##...", "......#...", ".....##...", ".........."},
       {5, 2},
       {9, 2},
       kEast,
       -1},
      {"an impassable goal", {"..........", "..........", "........#.", ".........."}, {2, 2}, {8, 2}, kEast, -1},
  };
  for (const Case& c : cases) {
    // The order matters: the old world goes first, then the map is laid, and only then is the
    // walker entered in a cell of it.
    fresh();
    map(c.rows);
    walker(c.from);
    EXPECT_EQ(walk_toward(c.from.col, c.from.row, c.goal.col, c.goal.row, 1, 10, c.d), c.answer) << c.what;
  }
}

TEST_F(WayFinding, TheProbePutsTheFiguresLevelBack) {
  map({"..........", "..........", "..RWWWWR..", ".........."});
  Figure& f = walker({1, 2});
  // The probe has to change the figure's level to go on over the wall. The figure itself still
  // stands on the ground at (1, 2), so the flag must be clear again afterwards.
  EXPECT_EQ(walk_toward(1, 2, 5, 2, 1, 10, kEast), kEast) << "up the ramp onto the wall";
  EXPECT_EQ(f.figureFlags & FF_UPPER_LEVEL, 0);
}

TEST_F(WayFinding, AFarGoalBehindABlockIsLeftToThePathWorker) {
  std::vector<std::string> rows(12, std::string(30, '.'));
  // A wall of rock in column 6 whose one gap, in row 0, lies ten rows away from the walker.
  for (int r = 0; r < 12; ++r) rows[static_cast<size_t>(r)][6] = '#';
  rows[0][6] = '.';
  map(rows);
  walker({3, 10});
  // The count below is exact, so requests left in the shared queue must go first.
  pathRequests.Clear();
  EXPECT_EQ(find_way(25, 10, 1, 10, kEast, 10, 0), -1) << "the probe turns back";
  EXPECT_EQ(motion(10).pathStatus, kPathRequested);
  EXPECT_EQ(motion(10).isLeader, 1);
  EXPECT_EQ(pathRequests.Count(), 1);
  // From (3, 10) to (5, 10) is 2 columns plus 0 rows, below four. The 4 handed in comes back
  // although the goal lies to the east.
  EXPECT_EQ(find_way(5, 10, 1, 10, 4, 10, 0), 4) << "goals nearer than four columns plus rows keep d";
  pathRequests.Clear();
}

TEST_F(WayFinding, ASideStepNeedsACostOf23OrLess) {
  // Figure on (4, 2) wants east; the side steps are south-east (5, 3) first, then north-east (5, 1).
  for (const bool expensive : {false, true}) {
    fresh();
    map({"..........", "..........", "..........", "..........", ".........."});
    walker({4, 2});
    // Both figures, 30 and 31, stand on the south-east cell, and each adds to its cost.
    Troop* idle = place_troop(2, {{5, 3}, {5, 3}}, 30, 2);
    idle->state = B_NIX;
    if (expensive) {
      // Forest (6) and two large figures of an idle troop (6 + 3 each): exactly 24.
      at(5, 3).terrain = 6;
      figures[30]->classLetter = figures[31]->classLetter = 200;
    } else {
      // Open ground (2), two figures (6 each) and a fire (9): 23.
      area(5, 3).areaBits = 0x8000;
    }
    // The cases sit on either side of the limit: at 23 south-east is taken, at 24 it is refused
    // and the second side step, north-east, wins.
    EXPECT_EQ(detour_step(1, 10, 0, 4, 2, cell(4, 2), kEast), expensive ? 1 : 3) << (expensive ? "24" : "23");
  }
}

TEST_F(WayFinding, ABlockedMemberStepsOntoTheCellOfAMemberAhead) {
  map({"..........", "..........", "..........", "..........", ".........."});
  Troop* t = formation_troop(1, 3, {4, 2}, FORM_REIHE1, kEast, 10);
  // formation_troop has entered the figures in their cells. They are taken out before being moved,
  // or the old cells would still seem occupied.
  for (int m = 0; m < 3; ++m) {
    Figure& f = *figures[10 + m];
    at(f.col, f.row).figureSlots[0] = 0;
  }
  // A figure's place is kept in its column and row, its cell index and the cell's slot; all of
  // them must agree.
  auto put = [&](int figure, HexCell c) {
    Figure& f = *figures[figure];
    f.col = static_cast<int16_t>(c.col);
    f.row = static_cast<int16_t>(c.row);
    f.cell = cell(c.col, c.row);
    at(c.col, c.row).figureSlots[0] = static_cast<uint16_t>(figure);
  };
  // The leader stands one step from member 2 on (4, 2), while member 1 is far out of reach, so
  // only the leader's cell can be the answer.
  put(10, {5, 1});
  put(11, {9, 4});
  put(12, {4, 2});
  motion(12).stepFlags = 0x10;  // its wanted cell was blocked: no side step
  EXPECT_EQ(detour_step(1, 12, 2, 4, 2, cell(4, 2), kEast), 1) << "north-east, where the leader stands";
  static_cast<void>(t);
}

TEST_F(WayFinding, FootstepFollowingTakesOnlyNewerFootprintsAndKeepsTheStamina) {
  map({"..........", "..........", "..........", "..........", ".........."});
  formation_troop(1, 3, {6, 2}, FORM_REIHE1, kEast, 10);
  // The leader walked (3, 3) -> (4, 3) -> (5, 2) -> (6, 2); member 2 stands on (2, 3).
  FigureMotion& lm = motion(10);
  lm.trailCount = 3;
  auto footprint = [&](int v, int col, int row, int dir) {
    // A footprint is 24 bits, low byte first: the column in the low 9 bits, the row from bit 9 and
    // the direction from bit 18. (4, 3) with direction 1 is 4 + 1536 + 262144 = 0x040604, stored
    // as 04 06 04.
    const uint32_t e = uint32_t(col) + uint32_t(row) * 512u + (uint32_t(dir) << 18);
    lm.trail[3 * v] = static_cast<uint8_t>(e);
    lm.trail[3 * v + 1] = static_cast<uint8_t>(e >> 8);
    lm.trail[3 * v + 2] = static_cast<uint8_t>(e >> 16);
  };
  // Footprint 0 is the newest and the highest index the oldest, each with the direction in which
  // the leader left the cell.
  footprint(0, 5, 2, 2);
  footprint(1, 4, 3, 1);
  footprint(2, 3, 3, 2);
  Figure& f = *figures[12];
  at(f.col, f.row).figureSlots[0] = 0;
  f.col = 2;
  f.row = 3;
  f.cell = cell(2, 3);
  at(2, 3).figureSlots[0] = 12;
  FigureMotion& m = motion(12);
  // An arbitrary marker: following footprints must hand the stamina back unchanged.
  m.stamina = 0x1234;
  m.stepFlags = 0x10;
  m.trailFollow = kTrailNotStarted;
  EXPECT_EQ(detour_step(1, 12, 2, 2, 3, cell(2, 3), kEast), kEast) << "onto the oldest footprint (3, 3)";
  // trailFollow holds the footprint's index plus one: the oldest, index 2, gives 3, and the next
  // one, index 1, gives 2 below.
  EXPECT_EQ(m.trailFollow, 3);
  EXPECT_EQ(m.trailFigure, 0) << "following the leader";
  EXPECT_EQ(m.stamina, 0x1234);

  // One step on, from (3, 3) the footprint (4, 3) is newer: taken; the older one is not.
  at(2, 3).figureSlots[0] = 0;
  f.col = 3;
  f.cell = cell(3, 3);
  at(3, 3).figureSlots[0] = 12;
  EXPECT_EQ(detour_step(1, 12, 2, 3, 3, cell(3, 3), kEast), kEast);
  EXPECT_EQ(m.trailFollow, 2);
  EXPECT_EQ(m.stamina, 0x1234);
}

TEST_F(WayFinding, ANarrowPlaceLiesBesideAThickObstacle) {
  map({"..........", "..........", "...##.....", "..........", "..........", "..........", ".........."});
  walker({1, 5});
  // The two rocks lie at (3, 2) and (4, 2), so (5, 2) touches them; (8, 2) is in the same row but
  // four columns off.
  EXPECT_TRUE(narrow_place(5, 2, cell(5, 2), 1, 10));
  EXPECT_FALSE(narrow_place(8, 5, cell(8, 5), 1, 10)) << "away from it";
  EXPECT_FALSE(narrow_place(8, 2, cell(8, 2), 1, 10));
}

}  // namespace
