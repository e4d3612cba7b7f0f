/*
 * Checks the routes found for single figures and for blocks: where they end, what they cost, how
 * many steps are kept and when a search answers 0 or -1. A test lays out a map, places a troop,
 * searches by troop slot and member index, and reads the outcome from the figure's motion record
 * or from the work maps shared by all searches. Path status decides how crowding and foreign
 * figures are judged, so tests set it by hand before a search. Table tests reuse the same troop
 * slots, so each pass ends by resetting the troop tables.
 */
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <queue>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "battle/troops/battle_dice.h"
#include "battle/troops/hooks.h"
#include "battle/troops/path_costs.h"
#include "battle/troops/path_search.h"
#include "hex_map_fixture.h"

using PathSearchTest = HexMapTest;

namespace {

std::vector<int> figure_dirs(const FigureMotion& m) {
  std::vector<int> dirs;
  // The helper answers the index of the last step, not a count, so the loop includes it: 2 gives
  // three directions.
  for (int i = 0; i <= figure_path_last(m); ++i) dirs.push_back(m.pathDirs[i]);
  return dirs;
}

// The cells a written route reaches step by step from (col, row) (a second-ring step in one).
std::vector<std::pair<int, int>> route_cells(int col, int row, const std::vector<int>& dirs) {
  std::vector<std::pair<int, int>> cells;
  auto step = [&](int d) {
    // The offsets depend on whether the row is odd or even, so they are looked up before the
    // position changes. Entry 6 reaches the second ring: from (3, 4) it lands on (3, 2) in one
    // step.
    const HexStep s = hexNeighbours[row & 1][d];
    col += s.dx;
    row += s.dy;
    cells.push_back({col, row});
  };
  for (int d : dirs) step(d);
  return cells;
}

std::pair<int, int> follow(int col, int row, const std::vector<int>& dirs) {
  const auto cells = route_cells(col, row, dirs);
  // An empty route answers the start cell, not an error.
  return cells.empty() ? std::make_pair(col, row) : cells.back();
}

// The cheapest cost of a figure's route between two cells by a plain cheapest-first search over
// step_cost, -1 when there is none.
int cheapest_route_cost(int fromCol, int fromRow, int toCol, int toRow, int troop, int figure) {
  // Holds the lowest cost known for each cell so far, with INT_MAX for cells not reached yet.
  std::vector<int> best(static_cast<size_t>(mapCellCount), INT_MAX);
  std::priority_queue<std::pair<int, int>, std::vector<std::pair<int, int>>, std::greater<>> open;
  best[static_cast<size_t>(fromRow * mapWidth + fromCol)] = 0;
  open.push({0, fromRow * mapWidth + fromCol});
  while (!open.empty()) {
    const auto [cost, cell] = open.top();
    open.pop();
    // A cell is pushed again whenever a cheaper way to it turns up, and its old entry stays in the
    // queue. If it went in at 12 and later at 9, the 12 no longer matches and is skipped here.
    if (cost != best[static_cast<size_t>(cell)]) continue;
    const int col = cell % mapWidth, row = cell / mapWidth;
    // The cost is final only when the cell is taken out. Answering when it is first pushed could
    // return a dearer route.
    if (col == toCol && row == toRow) return cost;
    for (int k = 0; k < 6; ++k) {
      const int c = col + hexNeighbours[row & 1][k].dx, r = row + hexNeighbours[row & 1][k].dy;
      if (c < 0 || c >= mapWidth || r < 0 || r >= mapHeight) continue;
      const int step = step_cost(r * mapWidth + c, cell, troop, figure);
      // Drops closed cells, which cost 99, while hard going at 22 still passes. The limit must
      // agree with the tested search, or the two would disagree about which routes exist.
      if (step > 24) continue;
      int& b = best[static_cast<size_t>(r * mapWidth + c)];
      if (cost + step < b) {
        b = cost + step;
        open.push({b, r * mapWidth + c});
      }
    }
  }
  return -1;
}

}  // namespace

TEST_F(PathSearchTest, AFigureAlreadyOnItsTargetIsDoneWithoutASearch) {
  open_map(8, 8);
  place_troop(1, {{3, 3}, {4, 3}}, 10);
  // A path status left from an earlier search. Standing on the target must clear it, or the figure
  // would still seem to have a path to walk.
  motion(11).pathStatus = 7;
  EXPECT_EQ(find_figure_path(4, 3, 4, 3, 1, 1, PATH_IGNORE_TARGET), 1);
  EXPECT_EQ(motion(11).pathStatus, kPathNone);

  Troop* block = place_troop(2, {{6, 6}}, 20);
  block->moveFlags = 1;
  motion(20).pathStatus = 3;
  EXPECT_EQ(find_troop_path(6, 6, 6, 6, 2, PATH_IGNORE_TARGET), 1);
  EXPECT_EQ(motion(20).pathStatus, kPathNone);
}

TEST_F(PathSearchTest, AFigureRouteReachesItsTargetAroundObstacles) {
  load_map({
      "..........",
      "..#####...",
      "......#...",
      "..###.#...",
      "......#...",
      "..........",
  });
  place_troop(1, {{1, 2}, {1, 3}}, 10);
  ASSERT_EQ(find_figure_path(1, 3, 8, 2, 1, 1, PATH_IGNORE_TARGET), 1);
  const std::vector<int> dirs = figure_dirs(motion(11));
  ASSERT_FALSE(dirs.empty());
  // Several routes may be equally good, so the test follows the directions to their end instead of
  // expecting one fixed list.
  EXPECT_EQ(follow(1, 3, dirs), std::make_pair(8, 2));
  EXPECT_EQ(motion(11).targetCol, 8);
  EXPECT_EQ(motion(11).targetRow, 2);
  EXPECT_EQ(motion(11).pathStep, 0);
}

TEST_F(PathSearchTest, AFigureRouteCostsNoMoreThanAnyOther) {
  // Generated maps of open ground with woods, rocks, hard going, fords, bridges and hills; the
  // route's cost is what it took from the start budget.
  for (const unsigned seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
    // The values of mt19937 for a seed are fixed by the C++ standard, unlike those of the
    // library's distributions. Taking plain remainders therefore gives the same maps on every
    // platform.
    std::mt19937 rng(seed);
    std::vector<std::string> rows(24, std::string(32, '.'));
    const char kinds[] = {'F', '#', 'T', '~', 'B', '2', '3'};
    for (std::string& row : rows)
      for (char& ch : row)
        if (rng() % 3 == 0) ch = kinds[rng() % sizeof(kinds)];
    const int fromCol = 1, fromRow = static_cast<int>(rng() % 24);
    const int toCol = 30, toRow = static_cast<int>(rng() % 24);
    // Start and target are made open ground after the scatter, so neither end is itself an
    // obstacle.
    rows[static_cast<size_t>(fromRow)][fromCol] = '.';
    rows[static_cast<size_t>(toRow)][toCol] = '.';
    load_map(rows);
    place_troop(1, {{fromCol, fromRow}}, 10);
    const int cheapest = cheapest_route_cost(fromCol, fromRow, toCol, toRow, 1, 10);
    const int found = find_figure_path(fromCol, fromRow, toCol, toRow, 1, 0, PATH_IGNORE_TARGET);
    if (cheapest < 0) {
      EXPECT_EQ(found, 0) << "seed " << seed;
    } else {
      ASSERT_EQ(found, 1) << "seed " << seed;
      // The map holds what is left of the budget, not what was spent: a route costing 70 leaves
      // 8096 - 70 = 8026 on the target.
      EXPECT_EQ(kPathBudget - pathDistanceMap[toRow * mapWidth + toCol], cheapest) << "seed " << seed;
    }
    reset_troop_tables();
  }
}

TEST_F(PathSearchTest, AnEnclosedTargetHasNoRoute) {
  load_map({
      "........",
      "...###..",
      "..#..#..",
      "...###..",
      "........",
  });
  place_troop(1, {{0, 0}, {0, 1}}, 10);
  // Set beforehand so that a failed search can be seen to leave the request standing.
  motion(10).pathStatus = kPathRequested;
  EXPECT_EQ(find_figure_path(0, 0, 3, 2, 1, 0, PATH_IGNORE_TARGET), 0);
  EXPECT_EQ(motion(10).pathStatus, kPathRequested);
}

TEST_F(PathSearchTest, ATargetNoNeighbourLetsTheMoverOntoHasNoRoute) {
  struct Case {
    const char* what;
    std::vector<std::string> rows;
    bool blockTarget;  // three figures of another troop fill the target's slots
    int answer;
  };
  const Case cases[] = {
      {"impassable ground", {"........", "......#.", "........"}, false, 0},
      {"a cell full of foreign figures", {"........", "........", "........"}, true, 0},
      {"a wall without a stair", {"........", "......W.", "........"}, false, 0},
      {"a wall with a stair beside it", {"........", ".....RW.", "........"}, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    load_map(c.rows);
    place_troop(1, {{1, 1}, {0, 0}}, 10);
    // Three foreign figures fill the cell, and a full cell is closed to a fourth.
    if (c.blockTarget) place_troop(2, {{6, 1}, {6, 1}, {6, 1}}, 20);
    motion(10).pathStatus = kPathRequested;
    // Marking a route must give the same answer as writing one, so both kinds run on each map.
    const int searches[] = {PATH_IGNORE_TARGET, PATH_IGNORE_TARGET | PATH_MARK_ROUTE};
    for (const int flags : searches)
      EXPECT_EQ(find_figure_path(1, 1, 6, 1, 1, 0, flags), c.answer) << "flags " << flags;
    if (c.answer == 0) {
      EXPECT_EQ(motion(10).pathStatus, kPathRequested);
    }
    // Holds after success too: climbing the stair during the search must not leave the figure
    // flagged as being on the upper level.
    EXPECT_EQ(figures[10]->figureFlags, 0);
    reset_troop_tables();
  }
}

TEST_F(PathSearchTest, ACrowdedTargetIsMovedOnceThenRefused) {
  open_map(16, 12);
  // Leader on (2, 2) without a path; members 1..3 stand on the target (9, 6).
  place_troop(1, {{2, 2}, {9, 6}, {9, 6}, {9, 6}, {5, 9}, {1, 9}, {6, 9}, {7, 9}}, 10);
  // Eight figures: member 5 is spread by (5 mod 4, 5 / 4) from the leader's cell.
  ASSERT_EQ(find_figure_path(1, 9, 9, 6, 1, 5, PATH_IGNORE_TARGET), 1);
  // 5 mod 4 and 5 / 4 are both 1, so the leader's cell (2, 2) gives (3, 3).
  EXPECT_EQ(motion(15).targetCol, 3);
  EXPECT_EQ(motion(15).targetRow, 3);

  // Members 4, 6 and 7 now stand on that moved target as well.
  for (int f : {14, 16, 17}) {
    // Only the figures' own coordinates change, not the slots of the cell. The refusal below
    // therefore shows that the crowd is counted from member positions.
    figures[f]->col = 3;
    figures[f]->row = 3;
  }
  motion(15).pathStatus = kPathNone;
  EXPECT_EQ(find_figure_path(1, 9, 9, 6, 1, 5, PATH_IGNORE_TARGET), 0);
}

TEST_F(PathSearchTest, MembersBeforeTheMoverThatHeadForTheTargetCrowdIt) {
  open_map(16, 12);
  place_troop(1, {{2, 2}, {4, 8}, {5, 8}, {6, 8}, {7, 8}}, 10);
  // These three stand elsewhere, but their paths end on (9, 6), and that counts as much as
  // standing there.
  for (int f : {11, 12, 13}) {
    motion(f).pathStatus = 4;
    motion(f).targetCol = 9;
    motion(f).targetRow = 6;
  }
  // Leader with a path: its path target is the base.
  motion(10).pathStatus = 2;
  motion(10).targetCol = 12;
  motion(10).targetRow = 4;
  ASSERT_EQ(find_figure_path(7, 8, 9, 6, 1, 4, PATH_IGNORE_TARGET), 1);
  // Five figures: spread by (4 mod 2, 4 / 2).
  EXPECT_EQ(motion(14).targetCol, 12);
  EXPECT_EQ(motion(14).targetRow, 6);
  // Member 1 sees only its leader before it: the target stands.
  motion(11).pathStatus = kPathNone;
  ASSERT_EQ(find_figure_path(4, 8, 9, 6, 1, 1, PATH_IGNORE_TARGET), 1);
  EXPECT_EQ(motion(11).targetCol, 9);
}

TEST_F(PathSearchTest, AForeignFigureOnTheTargetRefusesItUnlessIgnored) {
  struct Case {
    const char* what;
    int slot;
    uint8_t status, step;
    bool refused;
  };
  // In the first slot even a walking figure refuses the target. In the second, what remains of its
  // path decides: status 12 with step 8 leaves 4 and refuses, while step 2 leaves 10 and lets the
  // mover come.
  const Case cases[] = {
      {"first slot, walking", 0, 20, 0, true},
      {"second slot, standing", 1, kPathNone, 0, true},
      {"second slot, arriving", 1, 12, 8, true},
      {"second slot, far from its end", 1, 12, 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    open_map(10, 8);
    // For the second slot a figure of the mover's own troop holds the first one.
    std::vector<std::pair<int, int>> own = {{1, 1}, {1, 2}};
    if (c.slot == 1) own.push_back({7, 5});
    place_troop(1, own, 10);
    place_troop(2, {{7, 5}}, 20);
    // Makes sure the foreign figure really landed in the slot the case is about; otherwise the
    // case would test the wrong rule.
    ASSERT_EQ(at(7, 5).figureSlots[c.slot], 20);
    motion(20).pathStatus = c.status;
    motion(20).pathStep = c.step;
    EXPECT_EQ(find_figure_path(1, 2, 7, 5, 1, 1, 0), c.refused ? 0 : 1);
    // Cleared so that the second search does not start with the path the first may have written.
    motion(11).pathStatus = kPathNone;
    EXPECT_EQ(find_figure_path(1, 2, 7, 5, 1, 1, PATH_IGNORE_TARGET), 1);
    reset_troop_tables();
  }
}

TEST_F(PathSearchTest, ARouteBeyondTheBudgetIsNotFound) {
  // Hard going costs 22 a cell: 368 cells fit in the budget of 8096, 370 do not.
  load_map({std::string(400, 'T')});
  place_troop(1, {{0, 0}, {1, 0}}, 10);
  // 368 x 22 is exactly 8096, so a route may use the budget up completely. 370 x 22 is 8140 and
  // goes beyond it.
  EXPECT_EQ(find_figure_path(0, 0, 368, 0, 1, 0, PATH_IGNORE_TARGET), 1);
  motion(10).pathStatus = kPathNone;
  EXPECT_EQ(find_figure_path(0, 0, 370, 0, 1, 0, PATH_IGNORE_TARGET), 0);
  EXPECT_EQ(motion(10).pathStatus, kPathNone);

  // The budget runs out exactly on cells of no cost: the search still ends.
  reset_troop_tables();
  // Columns 1 to 368 use up the whole budget, and the two Z cells after them cost nothing. The
  // search can stand there with 0 left but cannot pay for the open ground behind, and it must not
  // keep circling between the free cells.
  load_map({"." + std::string(368, 'T') + "ZZ.."});
  place_troop(1, {{0, 0}}, 10);
  EXPECT_EQ(find_figure_path(0, 0, 372, 0, 1, 0, PATH_IGNORE_TARGET), 0);
}

TEST_F(PathSearchTest, NorthWestThenNorthEastBecomesOneStepUnlessARampIsInTheWay) {
  struct Case {
    const char* what;
    char target;
    std::vector<int> dirs;
  };
  const Case cases[] = {
      {"open ground", '.', {6}},
      {"onto a ramp", 'R', {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> rows(7, std::string(7, '.'));
    rows[2][3] = c.target;
    load_map(rows);
    place_troop(1, {{3, 4}, {0, 0}}, 10);
    ASSERT_EQ(find_figure_path(3, 4, 3, 2, 1, 0, PATH_IGNORE_TARGET), 1);
    // Directions 0 and 1 lead up to the same column two rows higher. On open ground they are
    // stored as the single entry 6; with a ramp as the target both steps stay.
    const std::vector<int> dirs = figure_dirs(motion(10));
    if (c.dirs.empty()) {
      ASSERT_EQ(dirs.size(), 2u);
      EXPECT_EQ(dirs[0] + dirs[1], 1);  // 0 and 1 in either order
    } else {
      EXPECT_EQ(dirs, c.dirs);
    }
    reset_troop_tables();
  }
}

TEST_F(PathSearchTest, TheSecondAnimationTableDecidesWhetherStepsMerge) {
  struct Case {
    int tableKind;  // -1: no table
    size_t entries;
  };
  // With no table, or with kind 13 or 14 in its first byte, the two steps merge into one entry.
  // Kind 5 keeps them apart.
  const Case cases[] = {{-1, 1}, {13, 1}, {14, 1}, {5, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tableKind);
    open_map(7, 7);
    place_troop(1, {{3, 4}, {0, 0}}, 10);
    if (c.tableKind >= 0) {
      auto* table = static_cast<uint8_t*>(plat::heap_alloc(levelHeap, 16, true));
      table[0] = static_cast<uint8_t>(c.tableKind);
      figures[10]->anims[1].set(table);
    }
    ASSERT_EQ(find_figure_path(3, 4, 3, 2, 1, 0, PATH_IGNORE_TARGET), 1);
    EXPECT_EQ(figure_dirs(motion(10)).size(), c.entries);
    reset_troop_tables();
  }
}

TEST_F(PathSearchTest, ATroopPathKeepsItsFirst28Steps) {
  open_map(60, 11);
  Troop* t = place_troop(1, {{5, 5}, {4, 4}, {5, 4}, {6, 5}, {5, 6}, {4, 6}, {4, 5}}, 10);
  t->moveFlags = 1;
  // Leftover positions in both the troop's path and its leader's motion. A new path must set both
  // back to 0, or walking would begin in the middle of it.
  troopPaths[1]->step = 9;
  motion(10).pathStep = 4;
  ASSERT_EQ(find_troop_path(5, 5, 45, 5, 1, PATH_IGNORE_TARGET), 1);
  const TroopPath& p = *troopPaths[1];
  // An index again: 28 stored steps end at 27. The target lies 40 cells to the east, so the path
  // stops short of it.
  EXPECT_EQ(p.last, 27);
  for (int i = 0; i < kTroopPathDirs; ++i) EXPECT_EQ(p.dirs[i], 2) << i;
  EXPECT_EQ(p.step, 0);
  EXPECT_EQ(motion(10).pathStep, 0);
  // Column in the upper half, row in the lower: 45 x 65536 + 5 = 2949125. The full target is kept
  // although the stored steps do not reach it.
  EXPECT_EQ(t->moveTarget, 45 << 16 | 5);
}

TEST_F(PathSearchTest, AFigurePathKeeps30To40Steps) {
  for (unsigned seed : {1u, 7u, 12345u}) {
    open_map(70, 5);
    place_troop(1, {{2, 2}, {0, 0}}, 10);
    seed_battle_dice(seed);
    // The test draws the limit itself, then seeds again so that the search draws the same number.
    // This holds only while the cut is the first roll the search makes; an extra roll before it
    // would break the test.
    const int limit = battle_die() % 11 + 30;
    seed_battle_dice(seed);
    ASSERT_EQ(find_figure_path(2, 2, 65, 2, 1, 0, PATH_IGNORE_TARGET), 1);
    // The route needs 63 steps, more than the highest limit of 40, so it is always cut. The status
    // is the last index: a limit of 30 gives 29.
    EXPECT_EQ(motion(10).pathStatus, limit - 1) << seed;
    reset_troop_tables();
  }
}

TEST_F(PathSearchTest, InANetworkGameEveryCopyCutsAFigurePathAlike) {
  troopsHooks.multiplayerOn = [] { return 1; };
  int lengths[2] = {};
  for (int copy = 0; copy < 2; ++copy) {  // two copies whose dice stand apart
    open_map(70, 5);
    place_troop(1, {{2, 2}, {0, 0}}, 10);
    // Different seeds stand for machines whose dice have drifted apart. The length must not depend
    // on them, or the copies would walk different paths.
    seed_battle_dice(copy == 0 ? 1u : 12345u);
    ASSERT_EQ(find_figure_path(2, 2, 65, 2, 1, 0, PATH_IGNORE_TARGET), 1);
    lengths[copy] = motion(10).pathStatus;
    reset_troop_tables();
  }
  EXPECT_EQ(lengths[0], lengths[1]);
  EXPECT_GE(lengths[0], 29);
  EXPECT_LE(lengths[0], 39);
}

TEST_F(PathSearchTest, FireClosesTheWayToGroundFiguresButNotToFlyers) {
  open_map(9, 7);
  // The fire fills column 4 from the top row to the bottom, so there is no way round it.
  for (int row = 0; row < 7; ++row) set_area(4, row, 0xc000);
  place_troop(1, {{1, 3}, {0, 0}}, 10);
  EXPECT_EQ(find_figure_path(1, 3, 7, 3, 1, 0, PATH_IGNORE_TARGET), 0);
  figures[10]->figureFlags = FF_FLYING_LOW;
  EXPECT_EQ(find_figure_path(1, 3, 7, 3, 1, 0, PATH_IGNORE_TARGET), 1);
  EXPECT_EQ(figures[10]->figureFlags, FF_FLYING_LOW);
}

TEST_F(PathSearchTest, AFigureClimbsOntoAWallOnlyByAStair) {
  // The wall runs along row 1; the ramp at (5, 2) leads up to it.
  load_map({
      "........",
      "WWWWWWWW",
      ".....R..",
      "........",
  });
  place_troop(1, {{1, 3}, {0, 0}}, 10);
  ASSERT_EQ(find_figure_path(1, 3, 1, 1, 1, 0, PATH_IGNORE_TARGET), 1);
  EXPECT_EQ(figures[10]->figureFlags, 0) << "the flags of the flood are put back";
  // The route climbs by the ramp and stays on the wall afterwards.
  bool ramp = false;
  // Checks start at the ramp because the figure sets out on plain ground. From there on, any cell
  // with terrain 0 would mean that it left the wall again.
  const auto cells = route_cells(1, 3, figure_dirs(motion(10)));
  for (const auto& [col, row] : cells) {
    if (at(col, row).terrain == 22) ramp = true;
    if (ramp) {
      EXPECT_NE(at(col, row).terrain, 0) << col << "," << row;
    }
  }
  EXPECT_TRUE(ramp);
  EXPECT_EQ(cells.back(), std::make_pair(1, 1));
}

TEST_F(PathSearchTest, RouteMarkingWritesNoPath) {
  open_map(10, 6);
  place_troop(1, {{1, 1}, {0, 0}}, 10);
  // Set to no path so that anything written by a marking search would show.
  motion(10).pathStatus = kPathNone;
  ASSERT_EQ(find_figure_path(1, 1, 8, 4, 1, 0, PATH_MARK_ROUTE | PATH_IGNORE_TARGET), 1);
  EXPECT_EQ(motion(10).pathStatus, kPathNone);
  EXPECT_EQ(pathBackDirs[cell(8, 4)], kRouteMark);
  EXPECT_EQ(pathBackDirs[cell(1, 1)], kRouteMark);
  int marked = 0;
  for (int i = 0; i < mapCellCount; ++i) marked += pathBackDirs[i] == kRouteMark;
  // The ends lie in columns 1 and 8, so a route that passes through each column between them marks
  // at least eight cells.
  EXPECT_GE(marked, 8);
}

TEST_F(PathSearchTest, PathMarksKeepTheMarkedRouteThroughOtherSearchesUntilCleared) {
  open_map(10, 6);
  place_troop(1, {{1, 1}, {0, 0}}, 10);
  place_troop(2, {{1, 4}, {0, 0}}, 11);
  ASSERT_EQ(find_figure_path(1, 1, 8, 1, 1, 0, PATH_MARK_ROUTE | PATH_IGNORE_TARGET), 1);
  // Collects row by row from left to right, so a route along one row comes out in the same order
  // as the list it is compared with.
  auto marked = [&] {
    std::vector<std::pair<int, int>> cells;
    for (int row = 0; row < mapHeight; ++row)
      for (int col = 0; col < mapWidth; ++col)
        if (pathMarks[cell(col, row)] == kRouteMark) cells.emplace_back(col, row);
    return cells;
  };
  // The straight route along row 1, both ends included.
  std::vector<std::pair<int, int>> route;
  for (int col = 1; col <= 8; ++col) route.emplace_back(col, 1);
  EXPECT_EQ(marked(), route);
  // A search that marks nothing (the other troop's move) leaves the marks as they are.
  ASSERT_EQ(find_figure_path(1, 4, 8, 4, 2, 0, PATH_IGNORE_TARGET), 1);
  EXPECT_EQ(marked(), route);
  // Marks last until this call, so whoever shows a route also has to clear it.
  clear_path_marks();
  EXPECT_TRUE(marked().empty());
}

TEST_F(PathSearchTest, ZeroCostCellsLeaveTheTraceBackNoWay) {
  load_map({"..ZZ.."});
  place_troop(1, {{0, 0}, {5, 0}}, 10);
  // Both Z cells cost nothing, so the distances give the trace back no direction to follow. The
  // answer is -1, not 0, so callers have to test for 1 and not merely for non-zero.
  EXPECT_EQ(find_figure_path(1, 0, 3, 0, 1, 0, PATH_IGNORE_TARGET), -1);
}

TEST_F(PathSearchTest, ASearchEndsWhenTheBattleIsStopped) {
  open_map(10, 6);
  place_troop(1, {{1, 1}, {0, 0}}, 10);
  plat::flags_set(controlFlags, CF_STOP_BATTLE);
  EXPECT_EQ(find_figure_path(1, 1, 8, 4, 1, 0, PATH_IGNORE_TARGET), 0);
  // The stop flag is still set here. During deployment it does not end a search, so the same call
  // now succeeds.
  gameMode.store(GM_DEPLOYMENT);
  EXPECT_EQ(find_figure_path(1, 1, 8, 4, 1, 0, PATH_IGNORE_TARGET), 1);
}

TEST_F(PathSearchTest, BadArgumentsAnswerNoRoute) {
  open_map(10, 6);
  place_troop(1, {{1, 1}, {2, 1}}, 10);
  EXPECT_EQ(find_figure_path(1, 1, 8, 4, 3, 0, PATH_IGNORE_TARGET), 0);   // no such troop
  EXPECT_EQ(find_figure_path(1, 1, 8, 4, 1, 5, PATH_IGNORE_TARGET), 0);   // no such member
  EXPECT_EQ(find_figure_path(1, 1, 12, 4, 1, 0, PATH_IGNORE_TARGET), 0);  // target off the map
  EXPECT_EQ(find_figure_path(-1, 1, 8, 4, 1, 0, PATH_IGNORE_TARGET), 0);  // start off the map
  // Comes last because it spoils every later search in this test. The call below is otherwise
  // valid, so the refusal is due to the work map size alone.
  workMapCells = 0;                                                       // maps of another level
  EXPECT_EQ(find_figure_path(1, 1, 8, 4, 1, 0, PATH_IGNORE_TARGET), 0);
}

TEST_F(PathSearchTest, SearchesOnSeveralThreadsTakeTurns) {
  load_map({
      "....................",
      "...####.............",
      "......#.....FFF.....",
      "..###.#.............",
      "......#......####...",
      "....................",
  });
  // Each thread gets its own troop and its own figures, 10 and 11 for slot 1 up to 40 and 41 for
  // slot 4. What they share are the work maps, and those must be used by one search at a time.
  for (int slot = 1; slot <= 4; ++slot) place_troop(slot, {{0, slot}, {1, slot}}, 10 * slot);
  std::vector<std::thread> searchers;
  std::vector<int> results(4);
  for (int slot = 1; slot <= 4; ++slot)
    searchers.emplace_back([slot, &results] {
      // The targets go round columns 18, 17 and 16. Every success adds 1 to the thread's own
      // entry, so a total of 50 means that no search failed.
      for (int i = 0; i < 50; ++i)
        results[static_cast<size_t>(slot - 1)] +=
            find_figure_path(1, slot, 18 - (i % 3), 5, slot, 1, PATH_IGNORE_TARGET);
    });
  // All threads must be finished before the results and motion records are read.
  for (std::thread& t : searchers) t.join();
  for (int slot = 1; slot <= 4; ++slot) {
    EXPECT_EQ(results[static_cast<size_t>(slot - 1)], 50) << slot;
    const FigureMotion& m = motion(10 * slot + 1);
    // Checks the path left by the last search, i = 49, which headed for column 18 - 1 = 17. If
    // searches overlapped on the work maps, the directions could end somewhere other than the
    // stored target.
    EXPECT_EQ(follow(1, slot, figure_dirs(m)),
              std::make_pair(static_cast<int>(m.targetCol), static_cast<int>(m.targetRow)));
  }
}
