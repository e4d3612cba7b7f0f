/*
 * Checks how find_troop_under_mouse turns the hover cell into the hover, selection and target
 * words. Each test places troops, sets the hover cell through the fixture and reads the words
 * back. The hover words name what lies under the mouse; the selection and target words also depend
 * on the active troop, the controller and the option flags.
 */
#include "base/shared_flags.h"
#include "display/frame_present.h"
#include "platform/sys/thread.h"
#include "units_fixture.h"
#include "view/frame_passes.h"
#include "view/frame_state.h"
#include "view/view_inputs.h"

using namespace viewtest;

namespace {

class TroopUnderMouseTest : public UnitsTest {
 protected:
  void hover(int col, int row) {
    hoverCol = col;
    hoverRow = row;
    find_troop_under_mouse();
  }
};

TEST_F(TroopUnderMouseTest, FigureOnTheHoverCellSelectsItsTroop) {
  // The figures are numbered on from 10, so the one on (7, 6) is 11.
  units->add_troop(3, 10, {{6, 6}, {7, 6}});
  hover(7, 6);
  EXPECT_EQ(hoverTroop.load(), 3);
  EXPECT_EQ(hoverFigure.load(), 11);
  EXPECT_EQ(selectedTroop.load(), 3);
  EXPECT_EQ(selectedFigure.load(), 11);
  EXPECT_EQ(targetTroop.load(), -1);
}

TEST_F(TroopUnderMouseTest, UnseenOrEmptyHoverCellTriesTheSixNeighboursInTableOrder) {
  // Neighbours of the even row 6 in table order: (6,5) (7,5) (7,6) (6,7) (5,6) ... two of them hold
  // troops; the first in table order wins.
  units->add_troop(3, 10, {{7, 6}});  // direction 2
  // Added after troop 3 but earlier in the neighbour table, so a search by troop number would give
  // the wrong answer.
  units->add_troop(4, 20, {{7, 5}});  // direction 1
  units->add_troop(5, 30, {{6, 6}});  // the hover cell itself
  for (bool hoverSeen : {false, true}) {
    SCOPED_TRACE(hoverSeen);
    set_seen(6, 6, hoverSeen);
    hover(6, 6);
    EXPECT_EQ(hoverTroop.load(), hoverSeen ? 5 : 4);
  }
  set_seen(6, 6, false);
  set_seen(7, 5, false);
  hover(6, 6);
  EXPECT_EQ(hoverTroop.load(), 3) << "an unseen neighbour is passed over";
}

TEST_F(TroopUnderMouseTest, PickBitsAndPickByteLeaveTheWordsAtMinusOne) {
  for (int fault = 0; fault < 3; ++fault) {
    SCOPED_TRACE(fault);
    // A new map for each round removes the mark or class set by the round before.
    open_map(16, 12);
    units->add_troop(3, 10, {{6, 6}});
    if (fault == 0) figures[10]->figureMarks = 0x04;
    if (fault == 1) troops[3]->subClass = 255;
    if (fault == 2) plat::flags_set(uiFlags, 0x4);
    hover(6, 6);
    EXPECT_EQ(hoverTroop.load(), -1);
    EXPECT_EQ(hoverFigure.load(), -1);
    EXPECT_EQ(selectedTroop.load(), -1);
    // The map is not what holds this flag, so it is cleared by hand before the next round or test.
    plat::flags_clear(uiFlags, 0x4);
  }
}

TEST_F(TroopUnderMouseTest, WithAnActiveTroopTheFigureBecomesTheTarget) {
  units->add_troop(3, 10, {{6, 6}});
  units->add_troop(4, 20, {{2, 2}});
  activeTroop = 4;
  activeFigure = 20;
  hover(6, 6);
  // The active troop stays selected, and the hovered one goes to the target word instead.
  EXPECT_EQ(selectedTroop.load(), 4);
  EXPECT_EQ(selectedFigure.load(), 20);
  EXPECT_EQ(targetTroop.load(), 3);
}

TEST_F(TroopUnderMouseTest, OthersTroopsAreSelectedOnlyWhenAnyMayBe) {
  units->add_troop(3, 10, {{6, 6}}).controller = 2;
  hover(6, 6);
  EXPECT_EQ(hoverTroop.load(), 3);
  // The hover word is filled in whoever controls the troop; only the selection is held back until
  // option 0x1000 is set.
  EXPECT_EQ(selectedTroop.load(), -1);
  plat::flags_set(renderOptions, 0x1000);
  hover(6, 6);
  EXPECT_EQ(selectedTroop.load(), 3);
}

TEST_F(TroopUnderMouseTest, GroupLeaderFollowsTheSelectionAndAChangeClearsTheBarFlag) {
  // The leader is the upper half of the link word, so 7 is reported although this test adds no
  // troop 7.
  units->add_troop(3, 10, {{6, 6}}).groupLink = 7 << 16 | 0xFFFF;
  plat::flags_set(uiFlags, UF_COMMAND_BAR_DRAW);
  hover(6, 6);
  EXPECT_EQ(selectedGroupLeader.load(), 7);
  EXPECT_FALSE(plat::flags_test(uiFlags, UF_COMMAND_BAR_DRAW));
  plat::flags_set(uiFlags, UF_COMMAND_BAR_DRAW);
  hover(6, 6);
  EXPECT_TRUE(plat::flags_test(uiFlags, UF_COMMAND_BAR_DRAW)) << "the same selection again";
  // Cell (1, 1) and its neighbours are empty, so the selection changes from 3 to none, which
  // counts as a change and clears the flag.
  hover(1, 1);
  EXPECT_EQ(selectedGroupLeader.load(), -1);
  EXPECT_FALSE(plat::flags_test(uiFlags, UF_COMMAND_BAR_DRAW));
}

}  // namespace
