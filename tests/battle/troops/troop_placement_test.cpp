/*
 * Checks how troops are taken off the map, set down elsewhere in the same shape, stepped by
 * keyboard and driven out of fire. Tests draw a map from text, put troops on it and then read the
 * figures' cells, the cells' slots and the motion records. For a local placement the troop is
 * first lifted with remove_troop_from_map and then set down with place_troop_at. Messages,
 * scrolling and unit counting are recorded as text in moves.calls, so their order and number are
 * checked too.
 */
#include "battle/troops/troop_placement.h"

#include "battle/troops/battle_group.h"
#include "battle/troops/step_troop.h"
#include "movement_fixture.h"

namespace {

class PlacementTest : public MovementTest {
 protected:
  // The default map is open ground, 12 columns by 10 rows. The base set-up has to run before a map
  // can be drawn.
  void SetUp() override {
    MovementTest::SetUp();
    map(std::vector<std::string>(10, std::string(12, '.')));
  }
  std::pair<int, int> where(int figure) { return {figures[figure]->col, figures[figure]->row}; }
  // Counts the slots that still name the figure in cells other than the one it stands on. Anything
  // above 0 means that an old cell was not cleared.
  int ghost_slots(int figure) {
    int n = 0;
    for (int c = 0; c < mapCellCount; ++c)
      for (const le16& s : mapCells[c].figureSlots) n += s == figure && figures[figure]->cell != c;
    return n;
  }
};

TEST_F(PlacementTest, ATroopKeepsItsShapeOnEveryRowParity) {
  struct Case {
    int col, row;
    // Even rows lie half a cell to the right. Figure 12 starts at the lower left of (2, 2), which
    // is (2, 3). The lower left of (6, 5), on an odd row, is (5, 6), so adding the plain shift of
    // (4, 3) would put it one column too far right.
    std::vector<std::pair<int, int>> expected;
  } cases[] = {
      {6, 4, {{6, 4}, {7, 4}, {6, 5}}},  // two rows down
      {6, 5, {{6, 5}, {7, 5}, {5, 6}}},  // an odd shift: the odd row's figure moves a column less
      {3, 1, {{3, 1}, {4, 1}, {2, 2}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "to " << c.col << "," << c.row);
    fresh();
    place_troop(1, {{2, 2}, {3, 2}, {2, 3}}, 10);
    // The complement ~1 lifts troop 1 alone, without the group and counting work that a plain 1
    // brings.
    remove_troop_from_map(~1);
    EXPECT_EQ(can_place_troop_at(1, c.col, c.row), 1);
    place_troop_at(1, c.col, c.row);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(where(10 + i), c.expected[static_cast<size_t>(i)]) << i;
      EXPECT_EQ(figures[10 + i]->cell,
                cell(c.expected[static_cast<size_t>(i)].first, c.expected[static_cast<size_t>(i)].second));
      EXPECT_EQ(slots(c.expected[static_cast<size_t>(i)].first, c.expected[static_cast<size_t>(i)].second)[0], 10 + i);
      // The motion record has to move along with the figure, or its target and slot would still
      // name the old place.
      EXPECT_EQ(motion(10 + i).targetCol, c.expected[static_cast<size_t>(i)].first);
      EXPECT_EQ(motion(10 + i).slotRow, c.expected[static_cast<size_t>(i)].second);
    }
  }
}

TEST_F(PlacementTest, AFigureWithoutAPlaceStaysInDeploymentAndDiesInBattle) {
  for (const int mode : {GM_DEPLOYMENT, GM_BATTLE}) {
    SCOPED_TRACE(mode);
    fresh();
    map({"........", "........", "...#....", "........"});
    gameMode.store(mode);
    Troop* t = place_troop(1, {{1, 0}, {2, 0}}, 10);
    figures[11]->hp = 10;
    remove_troop_from_map(~1);
    // The answer is no as soon as one figure has no place, yet place_troop_at still goes ahead and
    // sets down those that fit.
    EXPECT_EQ(can_place_troop_at(1, 2, 2), 0);
    place_troop_at(1, 2, 2);  // figure 11 would stand on the rock
    EXPECT_EQ(where(10), std::make_pair(2, 2));
    if (mode == GM_BATTLE) {
      EXPECT_EQ(t->figureCount, 1);
    } else {
      EXPECT_EQ(t->figureCount, 2);
      EXPECT_EQ(where(11), std::make_pair(1, 0));  // parked where it was taken off
    }
  }
}

TEST_F(PlacementTest, AFigureOffTheMapOrBeforeAFullCellStaysWhereItIs) {
  place_troop(1, {{4, 4}, {5, 4}}, 10);
  place_troop(2, {{8, 4}, {8, 4}, {8, 4}}, 20);
  remove_troop_from_map(~1);
  // At (7, 4) the second figure would need (8, 4), which troop 2 fills with three figures. At (11,
  // 4) it would need column 12, one past the edge.
  EXPECT_EQ(can_place_troop_at(1, 7, 4), 0);
  EXPECT_EQ(can_place_troop_at(1, 11, 4), 0);
  place_troop_at(1, 7, 4);
  EXPECT_EQ(where(10), std::make_pair(7, 4));
  // (1, 0) equals the step from (4, 4) to (5, 4), the figure's place relative to the first member,
  // and not a cell it stood on.
  EXPECT_EQ(where(11), std::make_pair(1, 0));
  EXPECT_EQ(troops[1]->figureCount, 2);
}

TEST_F(PlacementTest, OnAWallWithCoverAFigureStandsOnTheUpperLevel) {
  map({"..WW..", "......"});
  place_troop(1, {{0, 1}, {1, 1}}, 10);
  remove_troop_from_map(~1);
  EXPECT_EQ(can_place_troop_at(1, 2, 0), 1);
  place_troop_at(1, 2, 0);
  EXPECT_EQ(figures[10]->figureFlags & 0x04, 0x04);
  EXPECT_EQ(figures[10]->altitude, 170);
}

TEST_F(PlacementTest, APeersPlacementLeavesNoSlotOfTheOldCells) {
  moves.multiplayer = 1;
  place_troop(1, {{2, 2}, {3, 2}}, 10, 5);
  // Nobody lifts the troop first here, so this call has to clear the old slots itself.
  place_troop_from_peer(1, 6, 6);
  EXPECT_EQ(where(10), std::make_pair(6, 6));
  EXPECT_EQ(ghost_slots(10), 0);
  EXPECT_EQ(ghost_slots(11), 0);
  EXPECT_EQ(slots(2, 2)[0], 0);
  EXPECT_TRUE(moves.calls.empty());  // another machine's troop is not sent back

  // Controller 1 is the local machine, so the same kind of move is now announced to the others.
  troops[1]->controller = 1;
  remove_troop_from_map(~1);
  place_troop_at(1, 4, 4);
  EXPECT_EQ(moves.calls, (std::vector<std::string>{"send place 1 4,4 0"}));
}

TEST_F(PlacementTest, RemovingATroopTakesItsWholeGroupOff) {
  Troop* a = place_troop(1, {{2, 2}}, 10);
  Troop* b = place_troop(2, {{3, 3}}, 20, 3);
  Troop* c = place_troop(3, {{5, 5}}, 30);
  // The upper 16 bits name the group's leader and the lower 16 the next member. Troop 1 leads and
  // points to troop 2, where kGroupEnd closes the chain.
  a->groupLink = 1 << 16 | 2;
  b->groupLink = 1 << 16 | kGroupEnd;
  // The call names a member, but the group is followed from its leader, whose number comes back.
  EXPECT_EQ(remove_troop_from_map(2), 1);
  EXPECT_EQ(a->mapFlags, 1);
  EXPECT_EQ(b->mapFlags, 1);
  EXPECT_EQ(c->mapFlags, 0);
  EXPECT_EQ(slots(2, 2)[0], 0);
  EXPECT_EQ(slots(3, 3)[0], 0);
  EXPECT_EQ(slots(5, 5)[0], 30);
  EXPECT_EQ(moves.calls, (std::vector<std::string>{"uncount 1 0"}));  // only player 0's troop

  EXPECT_EQ(remove_troop_from_map(~3), 3);  // one troop, no bookkeeping
  EXPECT_EQ(c->mapFlags, 0);
  EXPECT_EQ(slots(5, 5)[0], 0);
  EXPECT_EQ(remove_troop_from_map(7), -1);
}

TEST_F(PlacementTest, AKeyboardStepAimsEveryFigureOneCellOn) {
  Troop* t = place_troop(1, {{4, 4}, {5, 4}}, 10);
  motion(10).isLeader = 1;
  motion(10).pathStatus = 3;  // a leader with a path keeps it
  motion(10).targetCol = 9;
  moves.viewX = 0;
  moves.viewY = 0;
  step_troop(1, 3);
  EXPECT_EQ(t->state, B_LAUFEN);
  EXPECT_EQ(t->facing, 3);
  EXPECT_EQ(t->targetFacing, 3);
  EXPECT_EQ(motion(10).targetCol, 9);
  // Column and row are packed as column * 100 + row, so 605 is cell (6, 5).
  EXPECT_EQ(motion(11).targetCol * 100 + motion(11).targetRow, 605);  // south-east of an even row
  EXPECT_EQ(motion(11).pathStatus, 0);
  EXPECT_EQ(motion(11).slotCol * 100 + motion(11).slotRow, 504);

  Troop* edge = place_troop(2, {{0, 4}}, 30);
  step_troop(2, 5);  // off the map: it only turns
  EXPECT_EQ(edge->state, B_NIX);
  EXPECT_EQ(edge->facing, 5);
}

TEST_F(PlacementTest, TheViewFollowsTheSteppingLeader) {
  // Leader at (4, 4): map pixel x = 4 * 42 + 294 = 462, y = 4 * 34 + 238 = 374.
  struct Case {
    int viewX, viewY;
    // The view jumps by 512 pixels across or 384 down when the leader comes too near an edge or
    // lies beyond it. With viewX 400 he is only 462 - 400 = 62 pixels from the left, so the view
    // moves left.
    std::vector<std::string> scrolls;
  } cases[] = {
      {0, 0, {}},
      {400, 0, {"scroll -512,0"}},
      {-500, 0, {"scroll 512,0"}},
      {0, 300, {"scroll 0,-384"}},
      {0, -400, {"scroll 0,384"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.viewX << "," << c.viewY);
    fresh();
    place_troop(1, {{4, 4}}, 10);
    moves.viewX = c.viewX;
    moves.viewY = c.viewY;
    step_troop(1, 2);
    EXPECT_EQ(moves.calls, c.scrolls);
  }
}

TEST_F(PlacementTest, TheMembersOfAGroupFollowTheSteppingLeader) {
  Troop* a = place_troop(1, {{4, 4}}, 10);
  Troop* b = place_troop(2, {{4, 6}}, 20);
  a->groupLink = 1 << 16 | 2;
  b->groupLink = 1 << 16 | kGroupEnd;
  b->formation = 3;
  step_troop(1, 2);
  EXPECT_EQ(b->state, B_LAUFEN);
  // The member's own formation becomes its target, so following the leader does not reshape it.
  EXPECT_EQ(b->targetFormation, 3);
  EXPECT_EQ(motion(20).pathStatus, 0);
  step_troop(2, 2);  // a member steps alone
  EXPECT_EQ(a->state, B_LAUFEN);
}

TEST_F(PlacementTest, ABurningTroopRunsToTheFirstSafeCellFromItsFacing) {
  map({"............", "............", "............", "............"});
  Troop* t = place_troop(1, {{2, 1}, {3, 1}}, 10);
  t->facing = 2;
  t->formation = 4;
  set_area(4, 1, 0x8000);  // two steps east burns, three does not
  flee_from_fire(1);
  EXPECT_EQ(t->state, B_LAUFEN);
  EXPECT_EQ(t->targetFacing, 2);
  EXPECT_EQ(t->targetFormation, 4);
  // The first figure starts at (2, 1). Two steps east is the burning (4, 1), so the run goes three
  // steps, to (5, 1).
  EXPECT_EQ(motion(10).targetCol * 100 + motion(10).targetRow, 501);
  EXPECT_EQ(motion(11).pathStatus, 0);
  EXPECT_TRUE(moves.calls.empty());

  // West: two steps burn and three lie off the map; north-west and north-east leave the map at
  // once; east is taken again.
  moves.multiplayer = 1;
  // Directions are tried upward from the facing and wrap after 5, here 5, 0, 1 and then 2.
  t->facing = 5;
  set_area(0, 1, 0x8000);
  flee_from_fire(1);
  EXPECT_EQ(t->targetFacing, 2);
  EXPECT_EQ(moves.calls, (std::vector<std::string>{"send goto 1 formation 4 facing 2 state 11"}));
}

TEST_F(PlacementTest, ATroopWithNowhereToRunStays) {
  // From (1, 1) two steps in any of the six directions leave this map of 3 by 2 cells.
  map({"...", "..."});
  Troop* t = place_troop(1, {{1, 1}}, 10);
  flee_from_fire(1);
  EXPECT_EQ(t->state, B_NIX);
}

}  // namespace
