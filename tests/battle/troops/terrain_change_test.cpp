/*
 * Checks what happens when a cell is scorched: it takes the base graphic of a transition set, its
 * terrain may turn into burnt ground, and its neighbours receive edge pieces as map objects. Which
 * piece a neighbour gets depends on a six-bit mask with one bit for each direction in which it
 * sees the base graphic. The tests call set_cell_terrain and then read the graphics of the
 * transition objects chained on the cells, so a wrong mask shows up as a wrong number.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "battle/troops/terrain_change.h"
#include "map_fixture.h"

namespace {

constexpr int kBase = 500;

class TerrainChange : public MapTest {
 protected:
  void SetUp() override {
    MapTest::SetUp();
    make_map(7, 7, 64);
    transitionBaseTiles[1] = kBase;
    // Bit j alone gives piece 610 + j, so an expected number names its direction: 613 means
    // direction 3.
    for (int j = 0; j < 6; ++j) transitionTiles[1][1 << j] = static_cast<uint16_t>(610 + j);
    // Mask 0x21 is bit 0 plus bit 5 (1 + 32), the one pair of directions that has a combined piece
    // here.
    transitionTiles[1][0x21] = 601;
    transitionBaseTiles[2] = 700;
    transitionTiles[2][1] = 701;
  }
  // Graphics of the type-1 objects on a cell, in chain order.
  std::vector<int> pieces(int col, int row) const {
    std::vector<int> out;
    for (int i : chain(col, row))
      if (mapObjects[i].type == kObjTransition) out.push_back(mapObjects[i].graphicId);
    return out;
  }
  // Counts over all map objects and not one cell, so a piece placed on an unexpected cell is
  // noticed too.
  int piece_count() const {
    return static_cast<int>(
        std::count_if(objects_.begin(), objects_.end(), [](const MapObject& o) { return o.type == kObjTransition; }));
  }
};

TEST_F(TerrainChange, TheCellTakesTheBaseGraphicAndBecomesBurntGround) {
  create_map_object(kObjTransition, 0, 0, 0, 612, kCreateAlways, 3, 3, 0);
  create_map_object(kObjTransition, 0, 0, 0, 0, kCreateAlways, 3, 3, 0);  // no picture: kept
  create_map_object(5, 0, 0, 0, 612, kCreateAlways, 3, 3, 0);
  set_cell_terrain(3, 3, index(3, 3), 1);
  EXPECT_EQ(cell(3, 3).graphic, kBase);
  EXPECT_EQ(cell(3, 3).terrain, kTerrainBurnt);
  // Only the transition object showing 612, a piece of set 1, is gone. The type-5 object has the
  // same graphic but another type, so it stays and makes the chain two long.
  EXPECT_EQ(pieces(3, 3), (std::vector<int>{0}));
  EXPECT_EQ(chain(3, 3).size(), 2u);
  EXPECT_EQ(fakes.groundChanges, 1);
}

TEST_F(TerrainChange, EachNeighbourGetsThePieceOfItsMask) {
  set_cell_terrain(3, 3, index(3, 3), 1);
  // (3, 3) is an odd row: it lies in direction 3 of (2, 2), 4 of (3, 2), 5 of (4, 3), 0 of (3, 4),
  // 1 of (2, 4) and 2 of (2, 3).
  EXPECT_EQ(pieces(2, 2), (std::vector<int>{613}));
  EXPECT_EQ(pieces(3, 2), (std::vector<int>{614}));
  EXPECT_EQ(pieces(4, 3), (std::vector<int>{615}));
  EXPECT_EQ(pieces(3, 4), (std::vector<int>{610}));
  EXPECT_EQ(pieces(2, 4), (std::vector<int>{611}));
  EXPECT_EQ(pieces(2, 3), (std::vector<int>{612}));
  EXPECT_EQ(piece_count(), 6);
}

TEST_F(TerrainChange, ANeighbourTouchingOnDirectionsZeroAndFiveGetsOneCornerPiece) {
  cell(2, 4).graphic = kBase;  // (3, 4) sees it in direction 5 and the scorched (3, 3) in 0
  set_cell_terrain(3, 3, index(3, 3), 1);
  EXPECT_EQ(pieces(3, 4), (std::vector<int>{601}));
  EXPECT_TRUE(pieces(2, 4).empty());  // it shows the base graphic itself
}

TEST_F(TerrainChange, WithoutACornerPieceTheNeighbourGetsOnePiecePerDirection) {
  transitionTiles[1][0x21] = 0;
  cell(2, 4).graphic = kBase;
  set_cell_terrain(3, 3, index(3, 3), 1);
  // Mask 0x21 now has no picture, so it is split into its bits: 610 for direction 0, then 615 for
  // direction 5.
  EXPECT_EQ(pieces(3, 4), (std::vector<int>{610, 615}));
}

TEST_F(TerrainChange, ANeighboursOldPiecesOfTheSetAreReplacedAndOtherSetsKept) {
  create_map_object(kObjTransition, 0, 0, 0, 613, kCreateAlways, 3, 4, 0);
  create_map_object(kObjTransition, 0, 0, 0, 701, kCreateAlways, 3, 4, 0);
  set_cell_terrain(3, 3, index(3, 3), 1);
  // 613 belongs to set 1 and goes; 701 belongs to set 2 and stays, with the new piece behind it in
  // the chain.
  EXPECT_EQ(pieces(3, 4), (std::vector<int>{701, 610}));
}

TEST_F(TerrainChange, WaterAndCellsAlreadyScorchedChangeNothing) {
  cell(3, 3).terrain = 12;
  set_cell_terrain(3, 3, index(3, 3), 1);
  cell(1, 1).graphic = kBase;
  cell(1, 1).terrain = 3;
  set_cell_terrain(1, 1, index(1, 1), 1);
  EXPECT_EQ(cell(3, 3).graphic, 1);
  // Terrain 3 shows that a cell already wearing the base graphic is left alone entirely, not burnt
  // a second time.
  EXPECT_EQ(cell(1, 1).terrain, 3);
  EXPECT_EQ(piece_count(), 0);
  EXPECT_EQ(fakes.groundChanges, 0);
}

TEST_F(TerrainChange, CostlyGroundKeepsItsTerrain) {
  cell(3, 3).terrain = 6;
  // A cost of 24 is enough to keep the terrain, yet the graphic still changes.
  fakes.terrainCost[6] = 24;
  set_cell_terrain(3, 3, index(3, 3), 1);
  EXPECT_EQ(cell(3, 3).graphic, kBase);
  EXPECT_EQ(cell(3, 3).terrain, 6);
}

TEST_F(TerrainChange, CellsOnTheFarEdgeAreNeverTouched) {
  // By cell index, the western neighbours of (0, 1) would be (6, 0) and (6, 1), and the eastern
  // ones of (6, 4) would be (0, 4), (0, 5) and (0, 6).
  set_cell_terrain(0, 1, index(0, 1), 1);
  set_cell_terrain(6, 4, index(6, 4), 1);
  for (const auto& [col, row] : {std::pair{6, 0}, {6, 1}, {0, 4}, {0, 5}, {0, 6}})
    EXPECT_TRUE(pieces(col, row).empty()) << col << "," << row;
  EXPECT_EQ(piece_count(), 3 + 3);  // each edge cell has three neighbours on the map
}

TEST_F(TerrainChange, TheCellIndexNamesTheCellWhenColumnAndRowDoNot) {
  set_cell_terrain(-1, -1, index(5, 5), 1);
  EXPECT_EQ(cell(5, 5).graphic, kBase);
  // A 7 by 7 map has indices 0 to 48, so 49 names no cell; the call only has to return.
  set_cell_terrain(-1, -1, 49, 1);
  // SetUp gives set 4 no base graphic, so the cell keeps graphic 1.
  set_cell_terrain(2, 2, index(2, 2), 4);
  EXPECT_EQ(cell(2, 2).graphic, 1);
}

}  // namespace
