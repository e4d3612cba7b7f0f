// "Fülltyp auswählen": the fill type reader, the density trackbar and "Füllen".
#include "editor/dialog_fill_type.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "editor/cell_marks.h"
#include "editor/editor_document.h"
#include "editor/fill_types.h"
#include "editor/object_graphics.h"
#include "editor/tile_elements.h"
#include "selection_fixture.h"

namespace {

// Tests the way from a fill type list to filled cells: parsing the lines, turning a trackbar
// position into a density, and painting the marked cells. parse_fill_types() replaces the global
// fillTypes and sets currentFillType back to 0; fill_marked_cells() then draws tiles and objects
// from the current type. FillTest registers its tiles and its object under the library numbers
// that its parsed lines use. The vector helpers copy only the used entries of the fixed arrays.
std::vector<int16_t> tiles_of(const FillType& f) { return {f.tiles, f.tiles + f.tileCount}; }
std::vector<int16_t> tile_weights_of(const FillType& f) { return {f.tileWeights, f.tileWeights + f.tileCount}; }
std::vector<int16_t> objects_of(const FillType& f) { return {f.objects, f.objects + f.objectCount}; }

TEST(FillTypeReader, LinesWithoutAFillTypeToGoToAreDropped) {
  // The first two lines come before any "t" line and are dropped. "x" is no known kind and "k 8"
  // lacks its weight, so only tiles 7 and 9 and object 16 remain.
  parse_fill_types({"k 5 1", "o 6 1", "t Wald Nadel", "k 7 2", "x 9 9", "o 0x10 3", "k 8", "k 011 4", ""});
  ASSERT_EQ(fillTypeCount, 1);
  EXPECT_STREQ(fillTypes[0].name, "Wald");                          // one word
  EXPECT_EQ(tiles_of(fillTypes[0]), (std::vector<int16_t>{7, 9}));  // "%i" reads octal 011
  EXPECT_EQ(tile_weights_of(fillTypes[0]), (std::vector<int16_t>{2, 4}));
  EXPECT_EQ(objects_of(fillTypes[0]), (std::vector<int16_t>{16}));
  EXPECT_EQ(currentFillType, 0);
}

TEST(FillTypeReader, TheStoreLimitsHold) {
  std::vector<std::string> lines;
  // Twelve types of 55 entries each exceed both limits, ten types and 50 entries.
  for (int t = 0; t < 12; ++t) {
    lines.push_back("t Typ" + std::to_string(t));
    for (int i = 0; i < 55; ++i) {
      lines.push_back("k " + std::to_string(100 * t + i) + " 1");
      lines.push_back("o " + std::to_string(100 * t + i) + " 1");
    }
  }
  lines.push_back("t " + std::string(300, 'n'));
  // A value left from an earlier list, to show that parsing resets it.
  currentFillType = 4;
  parse_fill_types(lines);
  ASSERT_EQ(fillTypeCount, kFillTypeSlots);
  EXPECT_STREQ(fillTypes[9].name, "Typ9");
  for (int t = 0; t < kFillTypeSlots; ++t) {
    EXPECT_EQ(fillTypes[t].tileCount, kFillTypeEntries) << t;
    EXPECT_EQ(fillTypes[t].objectCount, kFillTypeEntries) << t;
    // The first 50 entries are kept, so type 3 ends with tile 349 and drops 350 to 354.
    EXPECT_EQ(fillTypes[t].tiles[kFillTypeEntries - 1], 100 * t + 49) << t;
  }
  EXPECT_EQ(currentFillType, 0);
}

TEST(FillTypeReader, AVeryLongNameIsCutToTheNameStore) {
  parse_fill_types({"t " + std::string(300, 'n')});
  ASSERT_EQ(fillTypeCount, 1);
  // The name store also needs room for the terminating zero.
  EXPECT_EQ(std::strlen(fillTypes[0].name), 255u);
}

TEST(FillDensity, TrackbarPositionsGiveTheSquaredPercentage) {
  // The density is position * position / 100, rounded down: 99 gives 9801 / 100 = 98. Positions
  // outside 0 to 100 are clamped first.
  const std::pair<int32_t, int32_t> cases[] = {{0, 0},   {10, 1},    {50, 25}, {70, 49},
                                               {99, 98}, {100, 100}, {-5, 0},  {150, 100}};
  for (const auto& [position, density] : cases) EXPECT_EQ(fill_density_for_position(position), density) << position;
}

constexpr int16_t kTileLib = 300;
constexpr int16_t kBigTileLib = 301;
constexpr int32_t kObjectLib = 42;

// Fill type 0 with one single-cell tile (300), fill type 1 with only a three-cell tile (301), fill
// type 2 without tiles; an object of library number 42 in types 0 and 2.
class FillTest : public SelectionTest {
 protected:
  FillTest() {
    tile = add_tile_of({});
    tileByLibNumber[kTileLib] = tile;
    // Each step of -42 is one cell further to the right, so the pieces cover three cells of a row.
    bigTile = add_multi_cell_tile({{0, 0}, {-42, 0}, {-84, 0}});
    tileByLibNumber[kBigTileLib] = bigTile;
    object = add_object(kObjectLib, {solid(8, 8, kRed)});
    type(kObjectLib).placementKind = 1;
    parse_fill_types({"t Wiese", "k 300 5", "o 42 1", "t Fels", "k 301 1", "t Leer", "o 42 1"});
  }
  int32_t tile = 0, bigTile = 0, object = 0;
};

TEST_F(FillTest, FillingKeepsTheTroopsAndEventsOfTheMarkedCells) {
  editorDoc.editorTroopCount = 1;
  cell(10, 10).troopRef = 0;
  cell(10, 10).troopPlacement = 4u << 16 | 3u;
  cell(11, 10).troopRef = kCoveredTroopBase;
  editorDoc.eventCount = 2;
  editorDoc.events[0] = {0};
  editorDoc.events[1] = {0};
  cell(10, 10).troopEvent = 0;
  cell(11, 10).tileEvent = 1;
  cell(10, 10).height = 7;
  // A copy, because filling rewrites the cell itself.
  const EditorCell anchorBefore = cell(10, 10);
  select({{10, 10}, {11, 10}, {12, 10}});

  fill_marked_cells(0);
  for (int c = 10; c <= 12; ++c) EXPECT_EQ(cell(c, 10).tile, tile) << c;
  EXPECT_EQ(cell(10, 10).troopRef, anchorBefore.troopRef);
  EXPECT_EQ(cell(10, 10).troopPlacement, anchorBefore.troopPlacement);
  EXPECT_EQ(cell(11, 10).troopRef, kCoveredTroopBase);
  EXPECT_EQ(cell(10, 10).troopEvent, 0);
  EXPECT_EQ(cell(11, 10).tileEvent, 1);
  // Only the troop and event fields survive; the height of 7 gives way to that of the empty cell.
  EXPECT_EQ(cell(10, 10).height, emptyCell.height);
  EXPECT_EQ(fillDensity, 0);
  EXPECT_EQ(cell(10, 10).objectCount, 0);
}

TEST_F(FillTest, FullDensityPutsOneObjectIntoEveryMarkedCell) {
  // The old objects are replaced, not added to: the count ends at 1 rather than 4.
  cell(20, 20).objectCount = 3;
  select({{20, 20}, {21, 20}});
  cellMarks[20][20] |= kMarkObject;
  fill_marked_cells(100);
  for (int c : {20, 21}) {
    ASSERT_EQ(cell(c, 20).objectCount, 1) << c;
    EXPECT_EQ(cell(c, 20).objects[0], object) << c;
  }
  // The marked object no longer exists after the fill, so its mark goes, while the tile mark keeps
  // the cell selected.
  EXPECT_EQ(cellMarks[20][20] & kMarkObject, 0);
  EXPECT_EQ(cellMarks[20][20] & kMarkTile, kMarkTile);
}

TEST_F(FillTest, AFillTypeWithoutTilesPaintsNoTile) {
  currentFillType = 2;
  cell(30, 30).tile = static_cast<int16_t>(tile);
  select({{30, 30}});
  fill_marked_cells(100);
  // The old tile does not stay either: the cell falls back to the empty tile, and the object is
  // still placed.
  EXPECT_EQ(cell(30, 30).tile, emptyCell.tile);
  EXPECT_EQ(cell(30, 30).objectCount, 1);
}

TEST_F(FillTest, AMultiCellTileThatNeverFitsEndsTheDrawWithTheLastChoice) {
  currentFillType = 1;
  select({{40, 40}});  // its further pieces would need the unmarked cells to the right
  // Type 1 offers no other tile, so the search for a fitting one has to end by itself; otherwise
  // this call would not return.
  fill_marked_cells(0);
  EXPECT_EQ(cell(40, 40).tile, bigTile);
}

TEST_F(FillTest, AMultiCellTileFillsAMarkedRowThatHoldsIt) {
  currentFillType = 1;
  select({{40, 40}, {41, 40}, {42, 40}});
  fill_marked_cells(0);
  EXPECT_EQ(cell(40, 40).tile, bigTile);
  // The pieces of a multi-cell tile have consecutive tile indices.
  EXPECT_EQ(cell(41, 40).tile, bigTile + 1);
  EXPECT_EQ(cell(42, 40).tile, bigTile + 2);
}

}  // namespace
