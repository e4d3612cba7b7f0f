// The command bar's selection: the membership test, the dragged rectangle and the targets of a
// group move.
#include <algorithm>
#include <vector>

#include "base/shared_flags.h"
#include "battle/troops/troop_tables.h"
#include "core/battle_loop.h"
#include "ui/battle/bar_fixture.h"
#include "ui/battle/interface_words.h"
#include "view/frame_state.h"
#include "view/level_inputs.h"
#include "view/view_inputs.h"

namespace {

using gh2test::TroopSetup;

// Checks how the command bar fills its selection, answers membership questions about it and hands
// out targets for a group move. Troops are stood on a small map, selected directly or by a
// simulated drag, and the shared selection array and its count are then read back. Group moves
// depend on call order: TestSelection(-1) measures the bounding box and rewinds the target
// counter, then repeated NextGroupMoveTarget calls walk the selection until -1.
std::vector<int> selected() { return {commandBar.g.selection, commandBar.g.selection + commandBar.selCount.load()}; }

// Sets the words DragSelect reads, in pixels converted from cells, then calls it directly. The x
// pixel depends on column and row, the y pixel on the row alone.
void drag(int col0, int row0, int col1, int row1) {
  dragStartX = cell_pixel_x(col0, row0);
  dragStartY = cell_pixel_y(row0);
  gameMouse[0] = cell_pixel_x(col1, row1);
  gameMouse[1] = cell_pixel_y(row1);
  leftButtonHeld = 1;
  commandBar.DragSelect();
}

TEST_F(CommandBarTest, WithoutSelectionEveryTestAnswersZero) {
  add({.slot = 3, .col = 1, .row = 1});
  for (int troop : {-1, 0, 3, 799, 800, 5000, -7}) EXPECT_EQ(commandBar.TestSelection(troop), 0) << troop;
}

TEST_F(CommandBarTest, TestSelectionTellsMembersOutsidersAndTheFirstMember) {
  for (int s : {4, 5, 6, 7}) add({.slot = s, .col = s - 3, .row = 1});
  select({5, 4, 6});
  EXPECT_EQ(commandBar.TestSelection(4), 3);
  EXPECT_EQ(commandBar.TestSelection(6), 3);
  EXPECT_EQ(commandBar.TestSelection(7), -3);
  EXPECT_EQ(commandBar.TestSelection(12), -3);   // an empty slot
  EXPECT_EQ(commandBar.TestSelection(900), -3);  // past the table
  // The first member comes back complemented, here ~5 = -6. Slot 0 would give -1, so even that
  // stays negative and distinct from the 0 of an empty selection.
  EXPECT_EQ(commandBar.TestSelection(-1), ~5);
}

TEST_F(CommandBarTest, BattleGroupMemberIsFoundThroughItsLeader) {
  add({.slot = 2, .col = 1, .row = 1});
  add({.slot = 9, .col = 3, .row = 1});
  group(2, 9);
  select({2});
  EXPECT_EQ(commandBar.TestSelection(9), 1);
}

TEST_F(CommandBarTest, TestSelectionWithMinusOneMeasuresTheSelectedFigures) {
  add({.slot = 1, .col = 2, .row = 1, .figures = 3});
  add({.slot = 2, .col = 5, .row = 3});
  select({1, 2});
  commandBar.g.moveTargetNext = 4;
  EXPECT_EQ(commandBar.TestSelection(-1), ~1);
  EXPECT_EQ(commandBar.g.selMinCol, 2);
  EXPECT_EQ(commandBar.g.selMaxCol, 5);
  EXPECT_EQ(commandBar.g.selMinRow, 1);
  EXPECT_EQ(commandBar.g.selMaxRow, 3);
  // Measuring also rewinds the target counter, so a new group move starts at the first member.
  EXPECT_EQ(commandBar.g.moveTargetNext, 0);
}

TEST_F(CommandBarTest, DragTakesTheFirstFiftyOwnTroopsInRowOrder) {
  draw_map(std::vector<std::string>(5, std::string(20, '.')));
  // Row 0 opens with the troops a drag never takes: in melee, another player's, type group 255.
  int slot = 0;
  // Slots run along the rows: slot = row * 20 + col, so 80 troops compete for 50 places.
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 20; ++col) add({.slot = slot++, .col = col, .row = row});
  troops[0]->state = B_KAMPF;
  troops[1]->controller = 2;
  troops[2]->subClass = 255;
  drag(0, 0, 19, 3);
  const std::vector<int> got = selected();
  ASSERT_EQ(got.size(), 50u);
  EXPECT_EQ(got.front(), 3);
  // Slots 0 to 2 are skipped, so fifty troops run from 3 to 52.
  EXPECT_EQ(got.back(), 52);
  // A full selection still ends in -1, so the array needs a 51st element.
  EXPECT_EQ(commandBar.g.selection[50], -1);
  for (int never : {0, 1, 2}) EXPECT_EQ(std::count(got.begin(), got.end(), never), 0) << never;
  EXPECT_EQ(commandBar.g.selMinCol, 0);
  EXPECT_EQ(commandBar.g.selMaxCol, 19);
  // Slot 52 stands in row 2, yet the box reaches row 3, the bottom of the rectangle.
  EXPECT_EQ(commandBar.g.selMaxRow, 3);
}

TEST_F(CommandBarTest, DragAddsABattleGroupsLeaderOnce) {
  add({.slot = 10, .col = 6, .row = 3});  // the leader stands outside the rectangle
  add({.slot = 11, .col = 1, .row = 1});
  add({.slot = 12, .col = 2, .row = 1});
  add({.slot = 13, .col = 3, .row = 1});
  // The high half of groupLink holds the leader, the low half the next member, and 0xffff ends the
  // chain: 10, 11, 12.
  troops[10]->groupLink = 10 * 65536 + 11;
  troops[11]->groupLink = 10 * 65536 + 12;
  troops[12]->groupLink = 10 * 65536 + 0xffff;
  drag(3, 1, 0, 2);  // the corners in any order
  // Troops 11 and 12 both lead to 10, which is entered once; 13 has no group and stands for
  // itself.
  EXPECT_EQ(selected(), (std::vector<int>{10, 13}));
}

TEST_F(CommandBarTest, DragRunsOnlyInABattleWithTheButtonHeldAndNothingOpen) {
  add({.slot = 1, .col = 1, .row = 1});
  struct Case {
    const char* what;
    int mode, active, buttons;
  } cases[] = {{"menus", GM_MENUS, -1, 0}, {"a troop active", GM_BATTLE, 1, 0}, {"a popup open", GM_BATTLE, -1, 1}};
  for (const Case& c : cases) {
    gameMode = c.mode;
    activeTroop = c.active;
    commandBar.buttonCount = c.buttons;
    commandBar.selCount = 0;
    // The rectangle covers the troop at (1, 1), so an empty result comes from the blocked
    // condition and not from a miss.
    drag(0, 0, 4, 3);
    EXPECT_EQ(commandBar.selCount.load(), 0) << c.what;
  }
}

TEST_F(CommandBarTest, GroupMoveKeepsOffsetsAndPullsTargetsOffImpassableGround) {
  draw_map({
      "............",
      "............",
      "......##....",
      "......##....",
      "............",
      "............",
  });
  add({.slot = 1, .col = 2, .row = 2});
  add({.slot = 2, .col = 4, .row = 2});
  select({1, 2});
  ASSERT_LT(commandBar.TestSelection(-1), 0);  // centre (3, 2)
  orderTargetCol = 4;
  orderTargetRow = 3;
  int col = -1, row = -1;
  EXPECT_EQ(commandBar.NextGroupMoveTarget(&col, &row), 1);
  // Each target is click plus offset from the centre: 4 + (2 - 3) = 3 here, 4 + (4 - 3) = 5 for
  // the second troop.
  EXPECT_EQ(col, 3);
  EXPECT_EQ(row, 3);
  EXPECT_EQ(commandBar.NextGroupMoveTarget(&col, &row), 2);
  EXPECT_EQ(col, 5);
  EXPECT_EQ(row, 3);
  EXPECT_EQ(commandBar.NextGroupMoveTarget(&col, &row), -1);

  // The last call ran off the end; measuring again rewinds the counter for the second click.
  ASSERT_LT(commandBar.TestSelection(-1), 0);
  orderTargetCol = 5;
  orderTargetRow = 2;
  EXPECT_EQ(commandBar.NextGroupMoveTarget(&col, &row), 1);
  EXPECT_EQ(col, 4);
  EXPECT_EQ(row, 2);
  EXPECT_EQ(commandBar.NextGroupMoveTarget(&col, &row), 2);  // (6, 2) is rock: pulled west to the click
  EXPECT_EQ(col, 5);
  EXPECT_EQ(row, 2);
}

TEST_F(CommandBarTest, GroupMoveStopsOnAWallAndAtADeadTroop) {
  draw_map({
      "............",
      "......WW....",
      "............",
  });
  add({.slot = 1, .col = 2, .row = 1});
  add({.slot = 2, .col = 4, .row = 1});
  add({.slot = 3, .col = 8, .row = 1});
  select({1, 3, 2});
  troops[2]->figureCount = 0;                  // dead at the end of the selection
  ASSERT_LT(commandBar.TestSelection(-1), 0);  // centre (5, 1)
  orderTargetCol = 4;
  orderTargetRow = 1;
  int col = -1, row = -1;
  EXPECT_EQ(commandBar.NextGroupMoveTarget(&col, &row), 1);
  // 4 + (2 - 5) = 1; the other living troop gets 4 + (8 - 5) = 7, which is wall but is kept,
  // unlike rock.
  EXPECT_EQ(col, 1);
  EXPECT_EQ(commandBar.NextGroupMoveTarget(&col, &row), 3);  // stays on the wall at (7, 1)
  EXPECT_EQ(col, 7);
  EXPECT_EQ(row, 1);
  EXPECT_EQ(commandBar.NextGroupMoveTarget(&col, &row), -1);
  EXPECT_EQ(commandBar.NextGroupMoveTarget(&col, &row), -1);  // no advance past the dead troop
}

TEST_F(CommandBarTest, GroupMoveTowardAClickOffTheMapEnds) {
  draw_map({
      "....",
      "...#",
      "....",
  });
  add({.slot = 1, .col = 0, .row = 1});
  add({.slot = 2, .col = 2, .row = 1});
  select({1, 2});
  ASSERT_LT(commandBar.TestSelection(-1), 0);
  // With centre column 1 the raw targets are 39 and 41, both clamped to column 3. A pull toward
  // the click would leave the map, so the search has to end on the rock.
  orderTargetCol = 40;  // the targets clamp onto the rock at (3, 1), the click lies beyond it
  orderTargetRow = 1;
  int col = -1, row = -1;
  EXPECT_EQ(commandBar.NextGroupMoveTarget(&col, &row), 1);
  EXPECT_EQ(col, 3);
  EXPECT_EQ(commandBar.NextGroupMoveTarget(&col, &row), 2);
  EXPECT_EQ(col, 3);
  EXPECT_EQ(row, 1);
}

}  // namespace
