/*
 * Covers the bookkeeping that ties figures to the three slots of a map cell: leaving, entering,
 * adding, removing and stepping out to a neighbour, and also the cover a cell gives. A position is
 * held twice, in the figure's col, row and cell fields and in the cell's figureSlots. Several
 * tests set the two at odds to see which one is followed. place() puts a figure into a chosen
 * slot, so gaps between slots can be built.
 */
#include <gtest/gtest.h>

#include "battle/troops/cell_slots.h"
#include "map_fixture.h"

namespace {

using CellSlots = MapTest;

TEST_F(CellSlots, LeavingClearsTheRecordedCellsSlotOrElseTheOneAtColumnAndRow) {
  make_map(4, 4);
  place(5, 1, 1, 1, 2);
  leave_cell(5);
  EXPECT_EQ(cell(1, 1).figureSlots[2], 0);

  place(6, 1, 2, 2, 1);
  // Cell (0, 0) does not hold figure 6, so the search falls back to its column and row and clears
  // the slot at (2, 2).
  figures[6]->cell = index(0, 0);  // recorded elsewhere
  leave_cell(6);
  EXPECT_EQ(cell(2, 2).figureSlots[1], 0);

  place(7, 1, 3, 3, 0);
  // A number beyond the 16 cells of this map must be caught before it is used as an index; column
  // and row then decide.
  figures[7]->cell = 9999;
  leave_cell(7);
  EXPECT_EQ(cell(3, 3).figureSlots[0], 0);
  leave_cell(8);  // no record: nothing
  leave_cell(-1);
}

TEST_F(CellSlots, EnteringTakesTheFirstFreeSlotAndNothingWhenFull) {
  make_map(4, 4);
  place(5, 1, 1, 1, 0);
  place(6, 1, 1, 1, 2);
  // enter_cell goes by the cell field alone: the figure's column and row still say (0, 0). Slots 0
  // and 2 are taken, so it fills the gap at slot 1.
  place(7, 1, 0, 0, 0)->cell = index(1, 1);
  enter_cell(7);
  EXPECT_EQ(cell(1, 1).figureSlots[1], 7);
  place(8, 1, 0, 0, 1)->cell = index(1, 1);
  // The cell is now full. Nothing is overwritten, as the three checks below show.
  enter_cell(8);
  EXPECT_EQ(cell(1, 1).figureSlots[0], 5);
  EXPECT_EQ(cell(1, 1).figureSlots[1], 7);
  EXPECT_EQ(cell(1, 1).figureSlots[2], 6);
}

TEST_F(CellSlots, AddingToAGivenCellFillsTheFirstFreeSlotAndRefusesAFullOrMissingCell) {
  make_map(4, 4);
  place(5, 1, 1, 1, 1);
  EXPECT_EQ(add_figure_to_cell(index(1, 1), 7), 1);
  EXPECT_EQ(cell(1, 1).figureSlots[0], 7);
  EXPECT_EQ(add_figure_to_cell(index(1, 1), 8), 1);
  EXPECT_EQ(cell(1, 1).figureSlots[2], 8);
  EXPECT_EQ(add_figure_to_cell(index(1, 1), 9), 0);
  EXPECT_EQ(add_figure_to_cell(-1, 9), 0);
  // A 4 by 4 map has cells 0 to 15, so 16 is the first one outside.
  EXPECT_EQ(add_figure_to_cell(16, 9), 0);
}

TEST_F(CellSlots, RemovingFindsTheFigureInAnotherCellButNeverInTheOneToSkip) {
  make_map(4, 4);
  place(5, 1, 3, 2, 1);  // stands at (3, 2), not where the caller thinks
  EXPECT_EQ(remove_figure_from_cell(index(0, 0), 5, index(3, 2)), 0);
  EXPECT_EQ(cell(3, 2).figureSlots[1], 5);
  EXPECT_EQ(remove_figure_from_cell(index(0, 0), 5, -1), 1);
  EXPECT_EQ(cell(3, 2).figureSlots[1], 0);
  EXPECT_EQ(remove_figure_from_cell(index(0, 0), 5, -1), 0);  // nowhere now

  place(6, 1, 1, 1, 2);
  // The named cell is looked at before the one to skip is considered, so giving the same cell
  // twice still removes the figure.
  EXPECT_EQ(remove_figure_from_cell(index(1, 1), 6, index(1, 1)), 1);  // its own cell comes first
  EXPECT_EQ(cell(1, 1).figureSlots[2], 0);
}

TEST_F(CellSlots, SteppingOutSkipsANeighbourWhoseSecondSlotIsTakenEvenWithItsFirstFree) {
  make_map(5, 5);
  Figure* f = place(5, 1, 2, 2, 2);  // even row
  f->pixelX = -14;
  place(20, 2, 2, 1, 1);    // direction 0: second slot taken, first free
  // With the first two directions ruled out for different reasons, direction 2 is the first that
  // qualifies.
  cell(3, 1).terrain = 24;  // direction 1: too costly
  fakes.terrainCost[24] = 25;
  ASSERT_EQ(step_out_of_cell(1, 5), 1);
  EXPECT_EQ(f->col, 3);  // direction 2
  EXPECT_EQ(f->row, 2);
  EXPECT_EQ(f->cell, index(3, 2));
  EXPECT_EQ(f->facing, 2);
  EXPECT_EQ(f->pixelX, -14 + 42);  // still drawn where it stood
  EXPECT_EQ(f->pixelY, 0);
  EXPECT_EQ(cell(2, 2).figureSlots[2], 0);
  EXPECT_EQ(cell(3, 2).figureSlots[0], 5);
}

TEST_F(CellSlots, SteppingOutAnswersZeroWhenNoNeighbourHasRoom) {
  make_map(3, 3);
  Figure* f = place(5, 1, 0, 0, 2);
  place(6, 1, 1, 0, 1);
  place(7, 1, 1, 1, 1);
  place(8, 1, 0, 1, 1);  // (0, 0) has only these three neighbours on the map
  // All three neighbours have their second slot taken. On failure the figure keeps its slot and
  // its column.
  EXPECT_EQ(step_out_of_cell(1, 5), 0);
  EXPECT_EQ(f->col, 0);
  EXPECT_EQ(cell(0, 0).figureSlots[2], 5);
}

TEST_F(CellSlots, SteppingOutMovesThePixelOffsetByTheStepsVector) {
  make_map(5, 5);
  Figure* f = place(5, 1, 2, 3, 2);  // odd row: direction 0 leads to (1, 2)
  f->pixelX = -14;
  f->pixelY = 3;
  ASSERT_EQ(step_out_of_cell(1, 5), 1);
  EXPECT_EQ(f->col, 1);
  EXPECT_EQ(f->row, 2);
  // Direction 0 goes up one row and left by half a column: 42 / 2 = 21 pixels across and 34 down
  // the screen axis, giving -35 and -31.
  EXPECT_EQ(f->pixelX, -14 - 21);
  EXPECT_EQ(f->pixelY, 3 - 34);
}

TEST_F(CellSlots, CoverComesFromIntactStructuresAndBareWalls) {
  complexes_.resize(3);
  complexes_[0].heightClass = 3;
  complexes_[0].cover = 90;
  complexes_[1] = complexes_[0];
  complexes_[1].complexState = 4;  // destroyed tower
  complexes_[2] = complexes_[0];
  complexes_[2].heightClass = 48;
  make_map(4, 2);
  cell(0, 0).terrain = kWallTerrain;
  // The low bits hold the structure's index and the top bit does not disturb it: columns 1 to 3
  // refer to structures 0 to 2.
  for (int c = 1; c <= 3; ++c) area(c, 0).complexRef = static_cast<uint16_t>(0x8000 | (c - 1));
  cell(1, 0).terrain = kWallTerrain;  // a structure's cover wins over its wall terrain
  area(0, 1).complexRef = 7;          // a structure that does not exist
  EXPECT_EQ(cell_cover(index(0, 0)), 170);
  EXPECT_EQ(cell_cover(index(1, 0)), 90);
  EXPECT_EQ(cell_cover(index(2, 0)), 0);
  // Structure 2 has the same cover of 90 as structure 0 and is intact, so its height class of 48
  // alone brings the answer to 0.
  EXPECT_EQ(cell_cover(index(3, 0)), 0);
  EXPECT_EQ(cell_cover(index(0, 1)), 0);
  EXPECT_EQ(cell_cover(index(1, 1)), 0);
  EXPECT_EQ(cell_cover(-1), 0);
  EXPECT_EQ(cell_cover(8), 0);
}

}  // namespace
