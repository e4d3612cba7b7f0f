/*
 * Checks which cursor graphic is chosen for the pending order and whether the place under the
 * mouse is valid for it. The choice reads globals: the selected and target troops, the hovered
 * cell, the order kind and the interface flags. The fixture lays out the same scene for each test,
 * and the tables then change a few of these before calling choose. Since the globals persist
 * between cases, a case must either set what it depends on or start from a new arrangement.
 */
#include "view/cursor_choice.h"

#include <functional>

#include "battle/control/hooks.h"
#include "battle/troops/hooks.h"
#include "cursor_fixture.h"

using namespace cursortest;

namespace {

// The cell under the mouse in these tests: (5, 5).
int hover_cell() { return 5 * mapWidth + 5; }

class CursorChoiceTest : public CursorTest {
 protected:
  // Troop 3 (figures 10, 11) of controller 1 selected at (2, 2); troop 4 (figure 20) of
  // controller 2 at (9, 6); the mouse on cell (5, 5).
  void SetUp() override {
    CursorTest::SetUp();
    arrange();
  }
  // Kept apart from SetUp so that the graphic table can rebuild the scene for each case. The map
  // is opened first because the troops are placed on it.
  void arrange() {
    open_map(16, 12);
    targetTroop = -1;
    units->add_troop(3, 10, {{2, 2}, {3, 2}}).controller = 1;
    units->add_troop(4, 20, {{9, 6}}).controller = 2;
    selectedTroop = 3;
    hoverCol = 5;
    hoverRow = 5;
    uiFlags = 0;
    controlHooks.objectDefinitionCount = [] { return 4; };
  }
  // The mouse point is fixed at (100, 100) and matters only for the minimap; the cell comes from
  // hoverCol and hoverRow.
  BattleCursor choose() { return choose_battle_cursor(100, 100, cursor_aim_figure()); }
};

TEST_F(CursorChoiceTest, GraphicFollowsTheOrderTheTroopAndWhatLiesUnderTheMouse) {
  struct Case {
    const char* what;
    int32_t order;
    // May be empty, in which case the scene is used as arranged.
    std::function<void(battlegen::BattleUnits&)> arrange;
    int32_t graphic;
  };
  const Case cases[] = {
      {"move", 1, nullptr, CUR_MOVE},
      {"move, doubled speed", 1, [](battlegen::BattleUnits&) { troops[3]->groupClass = 162; }, CUR_MOVE_DOUBLED},
      {"move onto an artefact", 1, [](battlegen::BattleUnits& u) { u.add_object(5, 5, 19, 0); }, CUR_ARTEFACT},
      {"move onto another building's passable cell", 1,
       [](battlegen::BattleUnits& u) {
         u.add_building({{5, 5}}, 0, 0);
       },
       CUR_ENTER_BUILDING},
      {"move onto another building's impassable cell", 1,
       [](battlegen::BattleUnits& u) {
         u.add_building({{5, 5}}, 0, 0);
         // Terrain 24 makes the cell impassable, so the building gives the plain move cursor
         // instead of the entering one.
         mapCells[hover_cell()].terrain = 24;
       },
       CUR_MOVE},
      {"move, doubled speed, out of the held building", 1,
       [](battlegen::BattleUnits& u) {
         u.add_building({{7, 7}}, 1, 0);
         troops[3]->occupiedComplex = 1;
         // The group class that doubles the speed cursor on open ground has no such effect when
         // the troop leaves the building it holds.
         troops[3]->groupClass = 162;
       },
       CUR_MOVE},
      {"move within the held building onto an artefact", 1,
       [](battlegen::BattleUnits& u) {
         u.add_building({{5, 5}}, 1, 0);
         troops[3]->occupiedComplex = 1;
         u.add_object(5, 5, 19, 0);
       },
       CUR_ARTEFACT},
      {"move onto another controller's troop", 1, [](battlegen::BattleUnits&) { targetTroop = 4; }, CUR_MOVE_AT_TROOP},
      {"move onto an own troop", 1,
       [](battlegen::BattleUnits&) {
         // The target now has the same controller as the selected troop, so it no longer counts as
         // a troop to move against.
         troops[4]->controller = 1;
         targetTroop = 4;
       },
       CUR_MOVE},
      {"merge", 2, nullptr, CUR_MERGE},
      {"group", 3, nullptr, CUR_GROUP},
      {"shoot arrows", 4, [](battlegen::BattleUnits&) { troops[3]->rangedKind = 2; }, CUR_SHOOT_ARROW},
      {"shoot bolts", 4, [](battlegen::BattleUnits&) { troops[3]->rangedKind = 3; }, CUR_SHOOT_BOLT},
      {"shoot spears", 4, [](battlegen::BattleUnits&) { troops[3]->rangedKind = 12; }, CUR_SHOOT_SPEAR},
      {"shoot stones", 4, [](battlegen::BattleUnits&) { troops[3]->rangedKind = 10; }, CUR_SHOOT_STONE},
      {"shoot anything else", 4, [](battlegen::BattleUnits&) { troops[3]->rangedKind = 7; }, CUR_SHOOT_OTHER},
      {"siege weapon at a building", 4,
       [](battlegen::BattleUnits& u) {
         troops[3]->rangedKind = 28;
         u.add_building({{5, 5}}, 0, 0);
       },
       CUR_SHOOT_BUILDING},
      {"siege weapon at a troop in a building", 4,
       [](battlegen::BattleUnits& u) {
         troops[3]->rangedKind = 28;
         u.add_building({{5, 5}}, 0, 0);
         // A target troop goes before the building it stands in, so the building cursor gives way.
         targetTroop = 4;
       },
       CUR_SHOOT_OTHER},
      {"spell", 26, nullptr, CUR_ABILITY},
      {"run", 6, nullptr, CUR_RUN},
      {"run, doubled speed", 6, [](battlegen::BattleUnits&) { troops[3]->groupClass = 162; }, CUR_RUN_DOUBLED},
      {"run at another controller's troop", 6, [](battlegen::BattleUnits&) { targetTroop = 4; }, CUR_RUN_AT_TROOP},
      {"fire", 7, nullptr, CUR_FIRE},
      {"placement", 21, nullptr, CUR_ARROW},
      {"object move", 28, nullptr, CUR_ARTEFACT},
      {"nothing selected", 1, [](battlegen::BattleUnits&) { selectedTroop = -1; }, CUR_ARROW},
      {"nothing selected, own closed door", 0,
       [](battlegen::BattleUnits& u) {
         selectedTroop = -1;
         u.add_building({{5, 5}}, 0, 0, 1);
       },
       CUR_DOOR_CLOSED},
      {"nothing selected, own open door", 0,
       [](battlegen::BattleUnits& u) {
         selectedTroop = -1;
         // The second argument is the state, 0 for closed and 1 for open, and decides between the
         // two door cursors.
         u.add_building({{5, 5}}, 1, 0, 1);
       },
       CUR_DOOR_OPEN},
      {"nothing selected, locked door", 0,
       [](battlegen::BattleUnits& u) {
         selectedTroop = -1;
         // Differs from the closed door above in the last argument alone: 3 instead of 1 yields
         // the plain arrow.
         u.add_building({{5, 5}}, 0, 0, 3);
       },
       CUR_ARROW},
      {"command bar button", 1, [](battlegen::BattleUnits&) { uiFlags = UF_BAR_BUTTON; }, CUR_PANEL},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Undoes what the previous case did to troops, buildings and flags. The order kind comes after
    // it and before the case's own changes, which could still replace it.
    arrange();
    pendingOrderKind = c.order;
    if (c.arrange) c.arrange(*units);
    EXPECT_EQ(choose().graphic, c.graphic);
  }
}

TEST_F(CursorChoiceTest, MinimapShowsThePanelCursorOnlyOverItsCellsWhileShown) {
  displayHooks.minimapRect[0] = 700;
  displayHooks.minimapRect[1] = 500;
  pendingOrderKind = 1;
  struct Case {
    int32_t x, y;
    bool shown;
    int32_t graphic;
  };
  // The map is 16 x 12 cells at one pixel each, so the minimap covers x 700 to 715 and y 500 to
  // 511. Points one pixel outside, or any point while it is hidden, give the order's cursor.
  const Case cases[] = {{700, 500, true, CUR_PANEL}, {715, 511, true, CUR_PANEL}, {716, 505, true, CUR_MOVE},
                        {705, 512, true, CUR_MOVE},  {699, 505, true, CUR_MOVE},  {705, 505, false, CUR_MOVE}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << ", " << c.y << (c.shown ? "" : " hidden"));
    uiFlags = c.shown ? UF_MINIMAP_SHOWN : 0;
    EXPECT_EQ(choose_battle_cursor(c.x, c.y, 10).graphic, c.graphic);
  }
}

TEST_F(CursorChoiceTest, RangesAreMeasuredFromTheLeaderOrFromFigureOneWhenTheTroopHasNoFigures) {
  // The leader stands on (2, 2); figure 1 of troop 5 on (12, 2).
  units->add_troop(5, 1, {{12, 2}});
  troops[3]->rangedKind = 2;
  troops[3]->shortRange = 3;
  troops[3]->longRange = 6;
  pendingOrderKind = 4;
  struct Case {
    int col;
    bool figuresLeft;
    bool valid;
  };
  // Everything lies in row 2, so the distance is the difference in columns, valid from 3 to 6.
  // From the leader in column 2, columns 5 and 8 pass and 9 is 7 away. From figure 1 in column 12,
  // columns 9 and 6 pass and 5 is 7 away.
  const Case cases[] = {{2, true, false},   {5, true, true},  {8, true, true},  {9, true, false},
                        {12, false, false}, {9, false, true}, {6, false, true}, {5, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "column " << c.col << (c.figuresLeft ? "" : ", no figures left"));
    troops[3]->figureCount = c.figuresLeft ? 2 : 0;
    hoverCol = c.col;
    hoverRow = 2;
    EXPECT_EQ(choose().valid, c.valid);
  }
  pendingOrderKind = 5;
  // The last case above left the troop without figures; with them back, the distance counts from
  // the leader again.
  troops[3]->figureCount = 2;
  orderRange = 4;
  // Column 6 is 4 away from the leader, just within orderRange, and column 7 is one too far.
  hoverCol = 6;
  EXPECT_TRUE(choose().valid);
  hoverCol = 7;
  EXPECT_FALSE(choose().valid) << "an ability beyond its reach";
}

TEST_F(CursorChoiceTest, ImpassablePlacesInvalidateMovesAndPlacementsAndWallsOnlyForBlockMovers) {
  struct Case {
    int32_t order;
    int terrain;
    uint8_t moveFlags;
    uint32_t flags;
    bool valid;
  };
  // Terrain 25 spoils a move but not order 2, and terrain 19 counts only for a troop whose
  // moveFlags are set. A bar button under the mouse lifts the check, but the minimap does not.
  const Case cases[] = {
      {1, 0, 0, 0, true},
      {1, 25, 0, 0, false},
      {6, 13, 0, 0, false},
      {29, 17, 0, 0, false},
      {17, 12, 0, 0, false},
      {24, 28, 0, 0, false},
      {2, 25, 0, 0, true},
      {1, 19, 0, 0, true},
      {1, 19, 1, 0, false},
      {1, 30, 0, 0, false},
      {1, -3, 0, 0, false},
      {1, 25, 0, UF_BAR_BUTTON, true},
      {1, 25, 0, UF_MINIMAP_SHOWN, false},
  };
  // Puts the mouse point (100, 100) on the minimap, which reaches from 90 to 105 and from 90 to
  // 101, so the case with UF_MINIMAP_SHOWN really tests it.
  displayHooks.minimapRect[0] = 90;
  displayHooks.minimapRect[1] = 90;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "order " << c.order << " terrain " << c.terrain << " block " << int(c.moveFlags)
                                    << " flags " << c.flags);
    pendingOrderKind = c.order;
    // Terrain is a signed byte, which lets the table include the negative value -3.
    mapCells[cell(5, 5)].terrain = static_cast<int8_t>(c.terrain);
    troops[3]->moveFlags = c.moveFlags;
    uiFlags = c.flags;
    EXPECT_EQ(choose().valid, c.valid);
  }
  selectedTroop = -1;
  pendingOrderKind = 1;
  mapCells[cell(5, 5)].terrain = 25;
  uiFlags = 0;
  EXPECT_TRUE(choose().valid) << "nothing selected";
}

TEST_F(CursorChoiceTest, ArtefactSearchStopsAtTheEndOfTheChainAndOffTheMap) {
  units->add_object(5, 5, 19, 0);
  // New objects go to the head of the chain, so the artefact is now second and is found only by
  // following the link.
  units->add_object(5, 5, 20, 0);
  EXPECT_TRUE(cell_has_artefact(cell(5, 5)));
  EXPECT_FALSE(cell_has_artefact(cell(6, 5)));
  // Cuts the link between the two objects. The walk must end at the bad index, and so the artefact
  // behind it is no longer found.
  units->object(mapCells[cell(5, 5)].firstObject).next = 60000;  // past the object count
  EXPECT_FALSE(cell_has_artefact(cell(5, 5)));
  // This and the next check take the cell numbers just outside the map on either side, which must
  // answer false without reading a cell.
  EXPECT_FALSE(cell_has_artefact(-1));
  EXPECT_FALSE(cell_has_artefact(mapCellCount));
}

}  // namespace
