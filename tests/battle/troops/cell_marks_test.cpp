/*
 * Pins down mark_cells, which applies one of several effects to a disc of hex cells: setting area
 * bits, setting structure bits, revealing the sight map or scattering a troop's figures. The
 * fourth argument picks the effect and the last one the radius. The first is the bit value when
 * marking and the troop number when scattering. Reveal and scatter work ring by ring, and
 * fakes.rolls supplies the corner at which a ring starts, which makes the order of filling
 * predictable.
 */
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "battle/troops/cell_marks.h"
#include "map_fixture.h"

namespace {

using CellMarks = MapTest;
using Cells = std::set<std::pair<int, int>>;

// Width must be the one given to make_map, because it turns column and row into the cell index.
Cells cells_with_area_bits(const MapTest&, int width, int height) {
  Cells out;
  for (int r = 0; r < height; ++r)
    for (int c = 0; c < width; ++c)
      if (cellAreas[r * width + c].areaBits != 0) out.insert({c, r});
  return out;
}

TEST_F(CellMarks, ADiscOfRadiusOneIsTheCellAndItsSixNeighbours) {
  make_map(5, 5);
  mark_cells(0x1000, 2, 2, MARK_AREA_BITS, 1);
  EXPECT_EQ(cells_with_area_bits(*this, 5, 5), (Cells{{2, 2}, {2, 1}, {3, 1}, {3, 2}, {3, 3}, {2, 3}, {1, 2}}));
  EXPECT_EQ(area(2, 2).areaBits, 0x1000);
}

TEST_F(CellMarks, DiscsOfRadiusTwoAndThreeCoverNineteenAndThirtySevenCells) {
  // Ring n adds 6 * n cells: 1 + 6 + 12 = 19, and 18 more make 37. The 11 by 11 map leaves room
  // for radius 3 around (5, 5), so nothing is cut off.
  for (const auto& [radius, cells] : {std::pair{2, 19u}, std::pair{3, 37u}}) {
    make_map(11, 11);
    mark_cells(0x1000, 5, 5, MARK_AREA_BITS, radius);
    EXPECT_EQ(cells_with_area_bits(*this, 11, 11).size(), cells) << radius;
  }
}

TEST_F(CellMarks, ADiscAtTheLeftEdgeDoesNotWrapIntoTheRightEdge) {
  make_map(5, 5);
  // With plain index arithmetic, column -1 of row 3 would be cell 3 * 5 - 1 = 14, which is (4, 2)
  // at the other edge.
  mark_cells(0x1000, 0, 3, MARK_AREA_BITS, 2);
  mark_cells(0x0400, 4, 2, MARK_COMPLEX_BITS, 1);
  for (const auto& [c, r] : cells_with_area_bits(*this, 5, 5)) EXPECT_LE(c, 2) << c << "," << r;
  EXPECT_EQ(area(4, 2).complexRef, kComplexNone | 0x0400);
  EXPECT_EQ(area(0, 2).complexRef, kComplexNone);
  // The mirror case: column 5 of row 2 would be cell 15, which is (0, 3).
  EXPECT_EQ(area(0, 3).complexRef, kComplexNone);
}

TEST_F(CellMarks, AHugeRadiusCoversTheWholeMapAndEnds) {
  make_map(6, 5);
  // Two billion fits a 32-bit int but twice that does not, and walking so many rings would take
  // far too long. The next call adds a centre that lies off the map.
  mark_cells(0x1000, 2, 2, MARK_AREA_BITS, 2000000000);
  mark_cells(0x0400, -40, 70, MARK_COMPLEX_BITS, 2000000000);
  EXPECT_EQ(cells_with_area_bits(*this, 6, 5).size(), 30u);
  for (const CellArea& a : areas_) EXPECT_EQ(a.complexRef, kComplexNone | 0x0400);
}

TEST_F(CellMarks, ARevealedBlobFillsUnseenCellsByRing) {
  make_map(9, 9);
  fakes.viewMap.assign(81, 0);
  fakes.viewMap[index(5, 4)] = 70;  // already seen: kept
  fakes.rolls = {4, 1};             // the rings' starting corners
  mark_cells(0, 4, 4, MARK_REVEAL, 3);
  EXPECT_EQ(fakes.viewMap[index(4, 4)], 6);
  EXPECT_EQ(fakes.viewMap[index(3, 4)], 4);   // ring 1
  EXPECT_EQ(fakes.viewMap[index(5, 4)], 70);  // ring 1, seen before
  EXPECT_EQ(fakes.viewMap[index(6, 4)], 3);   // ring 2
  EXPECT_EQ(fakes.viewMap[index(7, 4)], 0);   // ring 3 is not part of it
  int marked = 0;
  for (uint8_t v : fakes.viewMap) marked += v != 0;
  // Radius 3 reveals the centre and two rings, 1 + 6 + 12 cells. The cell seen before is counted
  // as well, since its 70 is not zero.
  EXPECT_EQ(marked, 19);
}

TEST_F(CellMarks, ARevealNeedsASightMapAndKeepsASeenCentre) {
  make_map(5, 5);
  mark_cells(0, 2, 2, MARK_REVEAL, 3);  // no sight map: nothing to do
  fakes.viewMap.assign(25, 0);
  fakes.viewMap[index(2, 2)] = 9;
  mark_cells(0, 2, 2, MARK_REVEAL, 1);
  EXPECT_EQ(fakes.viewMap[index(2, 2)], 9);
}

class Scatter : public MapTest {
 protected:
  Troop* make_scattered_troop(int members) {
    std::vector<std::pair<int, int>> cells(static_cast<size_t>(members), {0, 0});
    Troop* t = make_troop(3, cells, 10);
    for (int i = 0; i < members; ++i) figures[10 + i]->cell = -1;  // aboard, on no cell
    t->state = kStateAboardTransport;
    return t;
  }
};

TEST_F(Scatter, FiguresFillTheCentreThenTheRingsAndTheTroopFallsIdle) {
  make_map(7, 7);
  make_scattered_troop(4);
  fakes.rolls = {2};  // ring 1 starts at its east corner
  // Four figures are placed: the centre takes 10 and 11, then each ring cell takes one, beginning
  // at the corner that the roll chose.
  mark_cells(3, 3, 3, MARK_SCATTER, 2);
  EXPECT_EQ(cell(3, 3).figureSlots[0], 10);
  EXPECT_EQ(cell(3, 3).figureSlots[1], 11);
  EXPECT_EQ(cell(4, 3).figureSlots[0], 12);  // east corner
  EXPECT_EQ(cell(3, 4).figureSlots[0], 13);  // then south-west along the ring
  EXPECT_EQ(figures[12]->col, 4);
  EXPECT_EQ(figures[12]->row, 3);
  EXPECT_EQ(figures[12]->cell, index(4, 3));
  EXPECT_EQ(troops[3]->state, B_NIX);
  EXPECT_TRUE(fakes.sent.empty());  // single player: nothing to mirror
}

TEST_F(Scatter, FiguresWithoutAPlaceStayWhereTheyWereAndTheStateIsKept) {
  make_map(5, 5);
  make_scattered_troop(20);
  for (int i = 0; i < 25; ++i)
    if (i != index(2, 2)) cells_[static_cast<size_t>(i)].terrain = 24;  // impassable around the centre
  // A cost of 99 closes the whole surroundings, so only the centre can take figures.
  fakes.terrainCost[24] = 99;
  figures[12]->col = 4;
  figures[12]->row = 4;
  mark_cells(3, 2, 2, MARK_SCATTER, 3);
  EXPECT_EQ(cell(2, 2).figureSlots[0], 10);
  EXPECT_EQ(cell(2, 2).figureSlots[1], 11);
  EXPECT_EQ(cell(2, 2).figureSlots[2], 0);  // ring 0 gave the centre one more figure only
  EXPECT_EQ(figures[12]->col, 4);
  EXPECT_EQ(figures[12]->row, 4);
  EXPECT_EQ(figures[12]->cell, -1);
  // Only two of the twenty figures found a place. The troop falls idle when all are set down, so
  // here it remains aboard.
  EXPECT_EQ(troops[3]->state, kStateAboardTransport);
}

}  // namespace
