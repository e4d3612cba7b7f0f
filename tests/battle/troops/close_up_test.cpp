/*
 * Tests figure_close_up, which lets a figure in melee shift by up to two cells toward the enemy.
 * It prefers a cell with more enemies beside it, falls back to one step toward its partner, and
 * answers 1 for a move and 0 for staying. A move updates position, cell slot, facing and flags at
 * once and leaves a pixel offset that the slide then runs down to zero. Network and cost hooks are
 * replaced, so each test controls them.
 */
#include "battle/troops/close_up.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "battle/troops/hex_geometry.h"
#include "targeting_fixture.h"

namespace {

// The hook lambdas capture nothing, so the values they read and write live at file level. SetUp
// resets them, or one test's moves would show up in the next.
std::vector<int> sentMoves;
int multiplayer = 0;

class CloseUpTest : public TargetingTest {
 protected:
  void SetUp() override {
    TargetingTest::SetUp();
    sentMoves.clear();
    multiplayer = 0;
    troopsHooks.multiplayerOn = [] { return multiplayer; };
    troopsHooks.sendFindNachrueck = [](int figure) { sentMoves.push_back(figure); };
    open_map(12, 12);
  }
  static std::pair<int, int> step(std::pair<int, int> c, int dir) {
    // The parity of the row picks the half of the table, because odd and even rows are shifted
    // against each other. Column and row must therefore be stepped together.
    const HexStep& s = hexNeighbours[c.second & 1][dir];
    return {c.first + s.dx, c.second + s.dy};
  }
  std::pair<int, int> where(int figure) const { return {figures[figure]->col, figures[figure]->row}; }
};

TEST_F(CloseUpTest, FigureStepsWhereMostEnemiesStand) {
  struct Case {
    const char* what;
    bool secondEnemy;
    int k;  // the chosen candidate: a neighbour direction 0..11
  };
  // Candidates 0 to 5 are the adjacent cells and 6 to 11 lie in the second ring.
  const Case cases[] = {
      {"the first cell next to the enemy", false, 2},
      {"a second-ring cell next to two enemies", true, 8},
  };
  for (const Case& c : cases) {
    open_map(12, 12);
    reset_troop_tables();
    army(1, {{5, 5}}, 1, true);
    std::vector<std::pair<int, int>> enemies{{7, 5}};
    // The second enemy is put next to candidate 8, in direction 3 from it. That cell now touches
    // two enemies and beats the nearer candidate 2, which was chosen before.
    if (c.secondEnemy) enemies.push_back(step(step({5, 5}, 8), 3));
    army(2, enemies, 2, false);
    ASSERT_EQ(figure_close_up(1, 0, 1, 2), 1) << c.what;
    const Figure& f = *figures[1];
    EXPECT_EQ(where(1), step({5, 5}, c.k)) << c.what;
    EXPECT_EQ(f.cell, cell(f.col, f.row));
    EXPECT_EQ(at(f.col, f.row).figureSlots[0], 1);
    EXPECT_EQ(at(5, 5).figureSlots[0], 0);
    // Second-ring candidates fold back onto the six facings: 8 % 6 = 2.
    EXPECT_EQ(f.facing, c.k % 6);
    EXPECT_EQ(f.figureFlags, kFlagSliding | kFlagFighting);
    EXPECT_EQ(f.pixelX, hexPixelSteps[c.k].dx);
    EXPECT_EQ(f.pixelY, -hexPixelSteps[c.k].dy);
    EXPECT_EQ(seen(0, f.col, f.row), 70) << "the new cell is seen by the local side";
  }
}

TEST_F(CloseUpTest, SlideLineRunsTheOffsetDownToZero) {
  army(1, {{5, 5}}, 1, true);
  army(2, {{7, 5}}, 2, false);
  ASSERT_EQ(figure_close_up(1, 0, 1, 2), 1);
  const Figure& f = *figures[1];
  const FigureMotion& m = motion(1);
  EXPECT_EQ(m.moveDx, std::abs(f.pixelX));
  EXPECT_EQ(m.moveDy, std::abs(f.pixelY));
  // The longer axis sets the number of steps and the error starts at half of it. An offset of 42
  // across and 0 down gives a total of 42 and an error of 21.
  EXPECT_EQ(m.moveTotal, std::max(m.moveDx, m.moveDy));
  EXPECT_EQ(m.moveError, m.moveTotal / 2);
  EXPECT_EQ(m.moveDone, 0);
  // The sign runs against the offset: a positive one counts down, a negative one up. Zero also
  // gets 1, which is harmless as there is no distance on that axis.
  EXPECT_EQ(m.moveSignX, f.pixelX < 1 ? 1 : -1);
  EXPECT_EQ(m.moveSignY, f.pixelY < 1 ? 1 : -1);
  EXPECT_GT(m.moveTotal, 0);
}

TEST_F(CloseUpTest, WithoutBetterCellFigureStepsTowardItsPartner) {
  army(1, {{5, 5}}, 1, true);
  // The enemy is five columns away, and even a second-ring cell would not touch it, so the partner
  // step to (6, 5) is taken.
  army(2, {{10, 5}}, 2, false);  // too far for any candidate
  ASSERT_EQ(figure_close_up(1, 0, 1, 2), 1);
  EXPECT_EQ(where(1), std::make_pair(6, 5));
  EXPECT_EQ(figures[1]->facing, 2);
  EXPECT_EQ(seen(0, 6, 5), 0) << "a partner step marks no sight";
}

TEST_F(CloseUpTest, FighterWithEnemiesAndFriendsAroundStays) {
  army(1, {{5, 5}, {4, 5}}, 1, true);
  figures[2]->figureFlags = kFlagFighting;
  army(2, {{6, 5}}, 3, false);
  EXPECT_EQ(figure_close_up(1, 0, 1, 2), 0);
  EXPECT_EQ(where(1), std::make_pair(5, 5));
}

TEST_F(CloseUpTest, NoMoveNearTheEdgeOrWithoutAPassableCell) {
  struct Case {
    const char* what;
    int col, row, cost;
    int moved;
  };
  // On this 12 by 12 map columns 3 and 8 still allow a move while 2 and 9 do not, so a band of
  // three cells along the edge is closed. For the cost, 23 is the highest value that passes.
  const Case cases[] = {
      {"three cells from the left edge", 3, 5, 0, 1},
      {"two cells from the left edge", 2, 5, 0, 0},
      {"on the top edge band", 5, 2, 0, 0},
      {"three cells from the right edge", 8, 5, 0, 1},
      {"in the right edge band", 9, 5, 0, 0},
      {"in the bottom edge band", 5, 9, 0, 0},
      {"steps of cost 24", 5, 5, 24, 0},
      {"steps of cost 23", 5, 5, 23, 1},
  };
  // Static storage lets the lambda below read it without a capture, and each case can change the
  // cost without setting the hook again.
  static int cost = 0;
  troopsHooks.stepCost = [](int, int, int, int) { return cost; };
  for (const Case& c : cases) {
    open_map(12, 12);
    reset_troop_tables();
    cost = c.cost;
    army(1, {{c.col, c.row}}, 1, true);
    army(2, {{c.col + 2, c.row}}, 2, false);
    EXPECT_EQ(figure_close_up(1, 0, 1, 2), c.moved) << c.what;
  }
}

TEST_F(CloseUpTest, NetworkGameSendsEveryMoveAndLeavesRemoteTroops) {
  multiplayer = 1;
  army(1, {{5, 5}}, 1, true);
  army(2, {{7, 5}}, 2, false);
  ASSERT_EQ(figure_close_up(1, 0, 1, 2), 1);
  EXPECT_EQ(sentMoves, std::vector<int>{1});
  // Controller 5 belongs to another machine. The call must neither move the figure nor send
  // anything, so the count stays at the one move made before.
  troops[2]->controller = 5;
  EXPECT_EQ(figure_close_up(2, 0, 2, 1), 0) << "a peer moves its own figures";
  EXPECT_EQ(sentMoves.size(), 1u);
}

}  // namespace
