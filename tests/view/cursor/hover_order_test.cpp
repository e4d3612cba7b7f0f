/*
 * Checks the order number that choose_hover_order returns for the cell under the mouse, given the
 * troop there, the selected or active troop and the map. One small battle is set up with order 1
 * pending; a test then changes the globals it is about and compares the answer. The tables run
 * several cases in the same battle, so a loop body must overwrite or clear what the case before it
 * left behind.
 */
#include "battle/control/mission_opcodes.h"
#include "battle/troops/hooks.h"
#include "cursor_fixture.h"
#include "view/frame_passes.h"

using namespace cursortest;

namespace {

// Sits at namespace scope because the hook set in SetUp is a lambda without captures, which cannot
// reach a fixture member. SetUp puts it back to 1, so a case that used 2 does not leak into the
// next test.
int selectedCount = 1;

// Troop 3 (figures 10, 11) selected at (2, 2); troop 4 (figure 20) of the same side at (9, 6);
// troop 5 (figure 30) of another player, hostile to all, at (6, 6); all of them can move. The
// mouse is on cell (5, 5).
class HoverOrderTest : public CursorTest {
 protected:
  void SetUp() override {
    CursorTest::SetUp();
    units->add_troop(3, 10, {{2, 2}, {3, 2}}).speed = 4;
    units->add_troop(4, 20, {{9, 6}}).speed = 4;
    Troop& enemy = units->add_troop(5, 30, {{6, 6}});
    enemy.owner = 1;
    enemy.side = 13;
    enemy.speed = 4;
    selectedTroop = 3;
    pendingOrderKind = 1;
    hoverCol = 5;
    hoverRow = 5;
    selectedCount = 1;
    troopsHooks.selectedCount = [] { return selectedCount; };
  }
  Troop& troop(int t) { return *troops[t]; }

  gh2test::ResetState hooks{reset_troops_hooks};
};

TEST_F(HoverOrderTest, OverATroopTheSelectionAttacksJoinsOrMoves) {
  struct Case {
    const char* what;
    int target;
    uint8_t rangedKind, selectedClass, targetClass;
    int selected;
    int32_t order;
  };
  const Case cases[] = {
      {"an archer over an enemy", 5, 3, 'a', 'a', 1, 4},
      {"two selected troops over an enemy", 5, 3, 'a', 'a', 2, 1},
      {"a troop without missiles over an enemy", 5, 0, 'a', 'a', 1, 1},
      {"a hero over an enemy", 5, 3, 'q', 'a', 1, 1},
      {"a hero over a hero of its side", 4, 0, 'q', 'q', 1, 2},
      {"a troop over a hero of its side", 4, 0, 'a', 'q', 1, 1},
      {"an archer over a friend", 4, 3, 'a', 'a', 1, 1},
      {"an archer over itself", 3, 3, 'a', 'a', 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    targetTroop = c.target;
    troop(3).rangedKind = c.rangedKind;
    troop(3).troopClass = c.selectedClass;
    // In the last case the target is troop 3 itself, whose class was already written as
    // selectedClass.
    if (c.target != 3) troop(c.target).troopClass = c.targetClass;
    selectedCount = c.selected;
    EXPECT_EQ(choose_hover_order(), c.order);
    troop(4).troopClass = troop(5).troopClass = 0;
  }
}

TEST_F(HoverOrderTest, ATroopThatCannotMoveButShootsAlwaysShoots) {
  troop(3).rangedKind = 3;
  troop(3).speed = 0;
  // No troop, a friend and an enemy under the mouse: with speed 0 and missiles the target makes no
  // difference.
  for (int target : {-1, 4, 5}) {
    SCOPED_TRACE(target);
    targetTroop = target;
    EXPECT_EQ(choose_hover_order(), 4);
  }
  // The active troop is asked before the selected one.
  troop(3).speed = 4;
  // Troop 3 can walk again and would get 1 over this friend, so the 4 below can only come from the
  // active troop 5.
  targetTroop = 4;
  activeTroop = 5;
  troop(5).rangedKind = 3;
  troop(5).speed = 0;
  EXPECT_EQ(choose_hover_order(), 4);
  troop(5).speed = 2;
  EXPECT_EQ(choose_hover_order(), 1);
}

TEST_F(HoverOrderTest, AHeroByTheWaterGetsItsSpecialOrderWithinFifteenCells) {
  open_map(40, 12);
  units->add_troop(3, 10, {{2, 2}}).troopClass = 'q';
  selectedTroop = 3;
  targetTroop = -1;
  struct Case {
    int col, terrain;
    int32_t order;
  };
  // The hero stands in column 2, so column 16 is 14 cells away and still gets order 17, while
  // column 17 is 15 away and falls back to 1. Terrain 9 and 13 are accepted and 8 and 14 are not,
  // which pins both ends of the range.
  for (const Case& c :
       {Case{5, 9, 17}, Case{5, 13, 17}, Case{5, 14, 1}, Case{5, 8, 1}, Case{16, 10, 17}, Case{17, 10, 1}}) {
    SCOPED_TRACE(testing::Message() << c.col << " terrain " << c.terrain);
    hoverCol = c.col;
    hoverRow = 2;
    mapCells[cell(c.col, 2)].terrain = static_cast<int8_t>(c.terrain);
    // Marker value: choosing order 17 clears it to 0, any other answer in the table leaves the 9.
    lastActionKind = 9;
    EXPECT_EQ(choose_hover_order(), c.order);
    EXPECT_EQ(lastActionKind, c.order == 17 ? 0 : 9);
  }
}

TEST_F(HoverOrderTest, SiegeEnginesShootAtBuildingsOfOtherSides) {
  activeTroop = 3;
  targetTroop = -1;
  playerSide[0] = 1;  // the side this machine's player commands
  struct Case {
    uint8_t rangedKind, side, state;
    int32_t order;
  };
  // Kinds 27 and 29 shoot at side 2, and state 3 still counts as a target. The other three each
  // break one condition: the player's own side 1, state 4, or kind 26.
  const Case cases[] = {{27, 2, 0, 4}, {29, 2, 3, 4}, {28, 1, 0, 1}, {27, 2, 4, 1}, {26, 2, 0, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int{c.rangedKind} << " side " << int{c.side} << " state " << int{c.state});
    troop(3).rangedKind = c.rangedKind;
    const int b = units->add_building({{5, 5}}, c.state, 0);
    units->building(b).complexSide = c.side;
    EXPECT_EQ(choose_hover_order(), c.order);
  }
}

TEST_F(HoverOrderTest, APendingKind23StaysAndNothingIsOfferedWithoutASelection) {
  pendingOrderKind = 23;
  EXPECT_EQ(choose_hover_order(), 23);
  pendingOrderKind = 1;
  selectedTroop = -1;
  // Order 1 is pending here, so 0 shows that the pending kind is not handed back when no troop is
  // selected.
  EXPECT_EQ(choose_hover_order(), 0);
}

}  // namespace
