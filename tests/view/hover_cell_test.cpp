/*
 * Checks how a map point becomes the cell under the mouse, and how a view update passes that cell
 * and the offered order on to the shared order words. The first test calls hover_cell_at directly
 * with a 10 by 8 map; the others set the globals, call update_hover_words and read the globals
 * back.
 */
#include "view/hover_cell.h"

#include "base/shared_flags.h"
#include "view/view_inputs.h"
#include "view_fixture.h"

using namespace viewtest;

namespace {

TEST(HoverCellAt, FollowsTheRowParityTruncatesAndClamps) {
  struct Case {
    int32_t x, y, col, row;
  };
  // Band b = (y + 34) / 34; row = b - 8; column = (x + 34 - k) / 42 - 7 with k 21 for odd b, 42 for even.
  const Case cases[] = {
      {410, 272, 3, 1},      // b 9 odd: (410 + 13) / 42 - 7 = 3
      {410, 306, 2, 2},      // b 10 even: (410 - 8) / 42 - 7 = 2
      {428, 306, 3, 2},      // (428 - 8) / 42 = 10
      {410, 305, 3, 1},      // 339 / 34 = 9: still the odd row
      {-500, 300, 0, 1},     // left of the map: column 0
      {300, -500, 0, 0},     // above the map: row 0 (negative quotients truncate toward zero)
      {-20, -40, 0, 0},      // (-6) / 34 = 0, not -1
      {99999, 99999, 9, 7},  // clamped to size - 1
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    const HoverCell h = hover_cell_at(c.x, c.y, 10, 8);
    EXPECT_EQ(h.col, c.col);
    EXPECT_EQ(h.row, c.row);
  }
  // With no columns the upper clamp would be -1; the result must still be 0.
  EXPECT_EQ(hover_cell_at(500, 500, 0, 0).col, 0);
}

class HoverWordsTest : public ViewTest {};

TEST_F(HoverWordsTest, OfferedOrderKindGoesToBothWordsOnlyWhenItChanges) {
  open();
  struct Case {
    int32_t pending, selected, offered, lastBefore;
    int32_t lastAfter, pendingAfter;
  };
  // Pending kinds 0, 5, 25, 27 and 28, or no selected troop, clear the last kind and leave the
  // pending one. Otherwise an offer of 4 after 9 is written to both words, and an offer equal to
  // the last kind leaves pending at 1.
  const Case cases[] = {
      {0, 3, 4, 9, 0, 0},   {5, 3, 4, 9, 0, 5},  {25, 3, 4, 9, 0, 25}, {27, 3, 4, 9, 0, 27},
      {28, 3, 4, 9, 0, 28}, {1, -1, 4, 9, 0, 1}, {1, 3, 4, 9, 4, 4},   {1, 3, 4, 4, 4, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "pending " << c.pending << " selected " << c.selected);
    pendingOrderKind = c.pending;
    selectedTroop = c.selected;
    passes.offeredOrder = c.offered;
    lastActionKind = c.lastBefore;
    update_hover_words(1200, 1100);
    EXPECT_EQ(lastActionKind, c.lastAfter);
    EXPECT_EQ(pendingOrderKind.load(), c.pendingAfter);
  }
}

TEST_F(HoverWordsTest, OrderTargetFollowsTheHoverCellUnlessTheButtonIsHeldInBattle) {
  open();
  struct Case {
    int32_t held, mode;
    bool follows;
  };
  const Case cases[] = {{0, GM_BATTLE, true}, {1, GM_BATTLE, false}, {1, GM_DEPLOYMENT, true}};
  for (const Case& c : cases) {
    // Hover cells are clamped to 0 or more, so -7 can only match if the update wrote the target.
    orderTargetCol = orderTargetRow = -7;
    leftButtonHeld = c.held;
    gameMode = c.mode;
    update_hover_words(1200, 1100);
    EXPECT_EQ(orderTargetCol == hoverCol && orderTargetRow == hoverRow, c.follows);
    // The hover row is updated even while the target is held: 1134 / 34 = 33, less 8 gives 25.
    EXPECT_EQ(hoverRow, (1100 + 34) / 34 - 8);
  }
}

}  // namespace
