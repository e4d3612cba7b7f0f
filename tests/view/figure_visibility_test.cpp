/*
 * Pins down what the view may show in a map cell under fog of war, under a closed building and in
 * a ruin, and when the shore test counts a cell as clear. Each test places troops and buildings
 * through the units fixture, sets the globals the queries read and then calls a query directly.
 * The rows of a case table run one after another on shared state, so each row sets again what it
 * depends on.
 */
#include "view/figure_visibility.h"

#include "units_fixture.h"
#include "view/view_inputs.h"

using namespace viewtest;

namespace {

class FigureVisibilityTest : public UnitsTest {
 protected:
  // A building over (5, 5) in `state` whose definition has an open form when `roof` is set.
  int building_at(uint8_t state, bool roof, uint8_t flags = 0) {
    units->add_obj_rows(4);
    const int def = units->add_definition();
    if (roof) units->definition(def).parts[1][0].code = 2;
    return units->add_building({{5, 5}}, state, static_cast<uint16_t>(def), flags);
  }
};

TEST_F(FigureVisibilityTest, FogHidesFiguresOnUnseenCellsUnlessOffOrControllerZero) {
  units->add_troop(3, 10, {{4, 4}});
  struct Case {
    bool seen;
    uint32_t fog;
    uint8_t controller;
    bool visible;
  };
  const Case cases[] = {
      {true, 0, 1, true},
      {false, 0, 1, false},
      {false, FOG_OFF, 1, true},
      {false, 0, 0, true},                // controller 0 always shows
      {true, FOG_OTHER_SIDES, 1, false},  // map 1 is asked, and it has not seen the cell
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.seen << " fog " << c.fog << " controller " << int(c.controller));
    // Map 0 takes the row's value while map 1 stays unseen, so the last row can tell them apart:
    // the cell is seen on map 0 and the figure is still hidden.
    set_seen(4, 4, c.seen, 0);
    set_seen(4, 4, false, 1);
    fogOfWar = c.fog;
    troops[3]->controller = c.controller;
    EXPECT_EQ(figure_visible_in_cell(10, cell(4, 4)), c.visible);
  }
  // The last row's state hides figure 10 here, so the answer comes from the figure number 0 alone.
  EXPECT_TRUE(figure_visible_in_cell(0, cell(4, 4))) << "no figure: nothing to hide";
}

TEST_F(FigureVisibilityTest, ClosedBuildingWithAnOpenFormHidesWhatIsInside) {
  struct Case {
    uint8_t state;
    bool roof;
    bool visible;
  };
  // With an open form, states 0 and 2 hide the cell and 1 and 4 show it; the last row takes the
  // form away, and state 0 then hides nothing.
  const Case cases[] = {{0, true, false}, {2, true, false}, {1, true, true}, {4, true, true}, {0, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "state " << int(c.state) << " roof " << c.roof);
    open_map(16, 12);
    building_at(c.state, c.roof);
    units->add_troop(3, 10, {{5, 5}});
    EXPECT_EQ(figure_visible_in_cell(10, cell(5, 5)), c.visible);
    EXPECT_EQ(cell_content_visible(cell(5, 5)), c.visible);
  }
}

TEST_F(FigureVisibilityTest, RoofWithABrokenDefinitionIndexHidesNothing) {
  const int b = building_at(0, true);
  // State 0 with an open form hides the cell in the test above, so the changed index alone turns
  // the answer round.
  units->building(b).definition = 999;
  EXPECT_TRUE(cell_content_visible(cell(5, 5)));
}

TEST_F(FigureVisibilityTest, BuildingAtCellTellsOwnOthersAndRuins) {
  const int own = units->add_building({{2, 2}}, 0, 0);
  units->add_building({{3, 2}}, 4, 0);
  units->add_building({{4, 2}}, 2, 0);
  // The building passed in gives -1, another in state 4 gives 4, one in state 2 gives 1; an empty
  // cell and cells off the map give 0.
  EXPECT_EQ(building_at_cell(2, 2, own), -1);
  EXPECT_EQ(building_at_cell(3, 2, own), 4);
  EXPECT_EQ(building_at_cell(4, 2, own), 1);
  EXPECT_EQ(building_at_cell(5, 2, own), 0);
  EXPECT_EQ(building_at_cell(-1, 2, own), 0);
  EXPECT_EQ(building_at_cell(2, 99, own), 0);
}

TEST_F(FigureVisibilityTest, RuinPartShowsWhileTheBuildingReachesOutAndAnotherStandsBeyond) {
  // Building 0 covers (6, 6) and its east neighbour (7, 6); direction 2 is east.
  const int ruin = units->add_building({{6, 6}, {7, 6}}, 4, 0);
  EXPECT_FALSE(ruin_part_visible(ruin, 2, 0, 6, 6)) << "nothing beyond the building";
  units->add_building({{8, 6}}, 0, 0);
  EXPECT_TRUE(ruin_part_visible(ruin, 2, 0, 6, 6)) << "a standing building beyond";
  // Index 1 is the building just added at (8, 6), as the ruin took index 0.
  units->building(1).complexState = 4;
  EXPECT_FALSE(ruin_part_visible(ruin, 2, 0, 6, 6)) << "a destroyed building beyond";
  EXPECT_FALSE(ruin_part_visible(ruin, 8, 0, 6, 6)) << "no such direction";
}

TEST_F(FigureVisibilityTest, ShoreTestLooksTwoRowsUpForForest) {
  struct Case {
    int col, row;
    bool forestTwoUp, forestThreeUp;
    bool clear;
  };
  // Direction 0 of an even row is (0, -1): the cell two rows up of (5, 6) is (5, 4) by index steps.
  const Case cases[] = {
      {1, 6, true, true, true},    // near the left edge
      {5, 1, true, true, true},    // near the top
      {5, 6, false, false, true},  //
      {5, 6, true, false, true},   // forest two rows up, clear beyond
      {5, 6, true, true, false},   //
      {2, 6, true, false, false},  // column below 3
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.col << "," << c.row << " " << c.forestTwoUp << c.forestThreeUp);
    for (int i = 0; i < mapCellCount; ++i) mapCells[i].terrain = 0;
    // Doubling one delta is enough because row - 2 has the parity of row. Near the top the index
    // can fall below 0, hence the checks before each write.
    const int two = cell(c.col, c.row) + 2 * hexNeighbourDelta[c.row & 1][0];
    const int three = two + hexNeighbourDelta[(c.row - 2) & 1][0];
    if (two >= 0 && c.forestTwoUp) mapCells[two].terrain = 6;
    if (three >= 0 && c.forestThreeUp) mapCells[three].terrain = 7;
    EXPECT_EQ(shore_test(c.col, c.row, cell(c.col, c.row)), c.clear);
  }
}

}  // namespace
