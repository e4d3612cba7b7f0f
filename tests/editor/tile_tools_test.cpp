// The tile tool: the cells of the brush, multi-cell tiles, the weighted choice from a tile set in
// the fill and the brush, and a stroke as one undo step.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "editing_tools_fixture.h"
#include "editor/cell_marks.h"
#include "editor/editor_frame_state.h"
#include "editor/editor_options.h"
#include "editor/hooks.h"
#include "editor/tile_elements.h"
#include "editor/tile_tools.h"
#include "editor/undo.h"

namespace {

using Cells = std::vector<CellPos>;

// Cells in the order of cells_with_tile: row by row.
Cells sorted(Cells cells) {
  std::sort(cells.begin(), cells.end(),
            [](CellPos a, CellPos b) { return a.row != b.row ? a.row < b.row : a.col < b.col; });
  return cells;
}

// Both ends are included, so row_span(3, 5, 7) gives the three cells (5, 3), (6, 3) and (7, 3).
// CellPos takes the column first.
Cells row_span(int32_t row, int32_t first, int32_t last) {
  Cells cells;
  for (int32_t c = first; c <= last; ++c) cells.push_back({c, row});
  return cells;
}

// Duplicates are kept, so the spans passed in must not overlap if the result is to equal a list
// that names each painted cell once.
Cells join(std::initializer_list<Cells> parts) {
  Cells all;
  for (const Cells& p : parts) all.insert(all.end(), p.begin(), p.end());
  return sorted(all);
}

class TileToolTest : public EditingToolTest {
 protected:
  TileToolTest() {
    // The weighted choice is off by default, so a test that paints a plain tile gets just that
    // tile. Tests of the choice set randomTiles to 1 themselves.
    randomTiles = 0;
    autoTransitions = 0;
  }
  void mark(const Cells& cells) {
    // The bit is or-ed in, so marks of other kinds on the cell survive. The array is indexed by
    // row first, unlike CellPos.
    for (CellPos c : cells) cellMarks[c.row][c.col] |= kMarkTile;
  }
  // A sprite with one appended sprite.
  const RleSprite* two_sprite_chain() {
    std::vector<uint8_t> first = solid(4, 4, kRed);
    const std::vector<uint8_t> second = solid(4, 4, kBlue);
    // Bytes 10 and 11 of a sprite hold the distance to the next one, here the first sprite's whole
    // size. This has to be written before the second sprite is appended, while size() is still
    // that of the first alone.
    write_le16(first.data() + 10, static_cast<uint16_t>(first.size()));
    first.insert(first.end(), second.begin(), second.end());
    return keep(first);
  }
};

TEST_F(TileToolTest, TheBrushPaintsItsSizeAroundTheCellWithOddRowsShiftedFromAnEvenCentre) {
  struct Case {
    int32_t size, col, row;
    Cells expected;
  };
  // An odd row lies half a cell to the right, so around an even centre row the odd rows start one
  // column later: size 3 at (5, 4) covers columns 4 to 6 in row 4 but 5 to 7 in rows 3 and 5.
  // Around the odd row 3 all three rows start at column 4. An even size puts its extra cell to the
  // right and below: size 4 at (5, 4) covers rows 3 to 6.
  const Case cases[] = {
      {1, 5, 4, {{5, 4}}},
      {3, 5, 4, join({row_span(3, 5, 7), row_span(4, 4, 6), row_span(5, 5, 7)})},
      {3, 5, 3, join({row_span(2, 4, 6), row_span(3, 4, 6), row_span(4, 4, 6)})},
      {4, 5, 4, join({row_span(3, 5, 8), row_span(4, 4, 7), row_span(5, 5, 8), row_span(6, 4, 7)})},
      {3, 0, 0, join({row_span(0, 0, 1), row_span(1, 0, 2)})},  // cut at the map's corner
      {2, 99, 99, join({row_span(99, 99, 99)})},
  };
  const int32_t t = add_tile_of({});
  for (const Case& c : cases) {
    // The map is kept between cases, so the previous case's cells are emptied first, or they would
    // be counted in this one.
    for (CellPos p : cells_with_tile(t)) editorDoc.cell(p.col, p.row).tile = 0;
    editorFrame.currentTileElement = t;
    editorFrame.brushSize = c.size;
    const auto [x, y] = pixel_in(c.col, c.row);
    paint_with_brush(c.col, c.row, x, y);
    EXPECT_EQ(cells_with_tile(t), c.expected) << "size " << c.size << " at " << c.col << ", " << c.row;
  }
}

TEST_F(TileToolTest, PaintingWritesTheTilesTerrainDropsOverlaysAndKeepsTheHeightOnlyWhenAsked) {
  // Terrain 3, height -4, flammability 6. The last value is the tile's weight in its set, which
  // plays no part here.
  const int32_t t = add_tile_of({3, -4, 6, 0, 0, 0});
  for (int keep : {0, 1}) {
    keepHeight = keep;
    EditorCell& cell = editorDoc.cell(2, 2);
    // Set again on each pass, because the pass with keep 0 leaves the tile's -4 here, and 9 would
    // then not be there to keep.
    cell.height = 9;
    cell.overlayCount = 2;
    cell.groupId = 77;
    paint_tile(2, 2, 0, 0, t, 0, 0);
    EXPECT_EQ(cell.tile, t);
    EXPECT_EQ(cell.terrainType, 3);
    EXPECT_EQ(cell.flammability, 6);
    EXPECT_EQ(cell.height, keep ? 9 : -4);
    EXPECT_EQ(cell.overlayCount, 0);
    EXPECT_EQ(cell.groupId, 0);
    EXPECT_EQ(cellRedraw[2][2], 1);
  }
}

TEST_F(TileToolTest, AMultiCellTileIsPaintedOnceAtTheMouseAsOneGroup) {
  // Pieces: the first; one whose hot spot lies 42 pixels left (one cell to the right); one 34
  // pixels higher (one row down).
  const int32_t first = add_multi_cell_tile({{10, 10}, {-32, 10}, {10, -24}});
  // The brush size of 5 must have no effect: a tile of several cells is laid once, not once per
  // brush cell.
  editorFrame.currentTileElement = first;
  editorFrame.brushSize = 5;
  editorDoc.nextGroupId = 7;
  const auto [x, y] = pixel_in(5, 4);
  paint_with_brush(5, 4, x, y);

  struct Piece {
    CellPos cell;
    int32_t element, dx, dy;
  };
  // The offsets are the differences to the first piece's hot spot: -32 - 10 = -42 across for the
  // second piece and -24 - 10 = -34 down for the third. All pieces carry the group number 7 that
  // was next in the document.
  for (Piece p : {Piece{{5, 4}, first, 0, 0}, {{6, 4}, first + 1, -42, 0}, {{5, 5}, first + 2, 0, -34}}) {
    const EditorCell& cell = editorDoc.cell(p.cell.col, p.cell.row);
    EXPECT_EQ(cell.tile, p.element);
    EXPECT_EQ(cell.groupId, 7);
    EXPECT_EQ(cell.groupOffsetX, p.dx);
    EXPECT_EQ(cell.groupOffsetY, p.dy);
  }
  EXPECT_EQ(cells_with_tile(first).size() + cells_with_tile(first + 1).size() + cells_with_tile(first + 2).size(), 3u);
  EXPECT_EQ(editorDoc.nextGroupId, 8);

  // At the map's right edge the piece that would lie beyond it is skipped.
  const auto [ex, ey] = pixel_in(99, 10);
  paint_with_brush(99, 10, ex, ey);
  EXPECT_EQ(editorDoc.cell(99, 10).tile, first);
  EXPECT_EQ(editorDoc.cell(99, 11).tile, first + 2);
  // The single cell found is (6, 4) from the first placement. The second one wanted column 100 and
  // left its other two pieces standing.
  EXPECT_EQ(cells_with_tile(first + 1).size(), 1u);
}

TEST_F(TileToolTest, AMultiCellTileFitsOnlyOnMarkedCellsNotYetWritten) {
  const int32_t first = add_multi_cell_tile({{10, 10}, {-32, 10}});
  EXPECT_EQ(can_place_multi_cell_tile(3, 3, first), 0);  // (4, 3) not marked
  mark({{4, 3}});
  // Only the cell of the further piece is examined for its mark. (3, 3) is not marked here, and
  // the tile still fits.
  EXPECT_EQ(can_place_multi_cell_tile(3, 3, first), 1);
  // A set redraw flag means the cell has been written already, so a later tile may not cover it
  // even though it is marked.
  cellRedraw[3][4] = 1;
  EXPECT_EQ(can_place_multi_cell_tile(3, 3, first), 0);
  EXPECT_EQ(can_place_multi_cell_tile(99, 3, first), 1);  // the piece would lie beyond the map
  EXPECT_EQ(can_place_multi_cell_tile(3, 3, add_tile_of({})), 1);
}

TEST_F(TileToolTest, TheFillWeighsSetMembersBySpriteCountAndPicksTheFirstWhoseRunningSumReachesTheLimit) {
  // Weights 100 (one sprite) and 50 (two sprites) become 100 and 25; the limit is rand x 125 / 32767.
  randomTiles = 1;
  const int32_t one = add_tile_of({0, 0, 0, 0, 0, 100});
  const int32_t two = add_tile_of({0, 0, 0, 0, 0, 50}, 0, two_sprite_chain());
  make_set(5, {one, two});
  EXPECT_EQ(count_tile_sprites(two), 2);
  struct Case {
    int rand;  // limit
    int32_t expected;
  };
  // The sum of the weights is 125 and the running sums are 100 and 125. 26475 x 125 / 32767 is cut
  // to 100, which the first member just reaches; 26476 gives 101, so the choice moves on to the
  // second.
  for (Case c : {Case{0, one}, {26475, one} /* 100 */, {26476, two} /* 101 */, {32767, two}}) {
    editorDoc.cell(4, 4).tile = 0;
    mark({{4, 4}});
    // The current tile only names the set. With rand 0 the result is the other member, although
    // this one is current.
    editorFrame.currentTileElement = two;
    next_rand(c.rand);
    fill_selection_with_set();
    EXPECT_EQ(editorDoc.cell(4, 4).tile, c.expected) << c.rand;
  }
  EXPECT_EQ(cells_with_tile(one).size() + cells_with_tile(two).size(), 1u);
}

TEST_F(TileToolTest, AFillWhoseSetWeighsNothingSaysSoAndChangesNothing) {
  randomTiles = 1;
  const int32_t light = add_tile_of({0, 0, 0, 0, 0, 1}, 0, two_sprite_chain());  // 1 / 2 sprites = 0
  // The second member has weight 0 as well, so the whole set adds up to 0 and there is nothing to
  // choose from.
  make_set(5, {light, add_tile_of({})});
  mark({{1, 1}, {2, 2}});
  editorFrame.currentTileElement = light;
  // The step is opened here so that the last check can show that the refused fill saved no cell in
  // it.
  begin_undo_step();
  fill_selection_with_set();
  ASSERT_EQ(messages().size(), 1u);
  // The octal escapes are the single-byte codes of the German letters u and o with umlaut.
  EXPECT_EQ(messages()[0].text, "F\374llen mit diesem Set nicht m\366glich!");
  EXPECT_EQ(messages()[0].caption, "GrimEd");
  EXPECT_TRUE(cells_with_tile(light).empty());
  EXPECT_EQ(undoCounts[0], 0);
}

TEST_F(TileToolTest, WithoutASetTheFillPaintsTheCurrentTileIntoEveryMarkedCell) {
  struct Case {
    int random;
    int16_t set;
  };
  // Either condition alone switches the choice off: the option being 0 although the tile has a
  // set, or the tile having set number 0 although the option is on.
  for (Case c : {Case{0, 5}, {1, 0}}) {
    randomTiles = c.random;
    const int32_t t = add_tile_of({});
    // This one has all the weight in set 5, so it would appear on the map if the fill used the set
    // after all.
    const int32_t other = add_tile_of({0, 0, 0, 0, 0, 100});
    make_set(5, {other});
    tileTypes[static_cast<size_t>(t)].setNumber = c.set;
    const Cells marked{{0, 0}, {7, 3}, {99, 99}};
    mark(marked);
    editorFrame.currentTileElement = t;
    fill_selection_with_set();
    EXPECT_EQ(cells_with_tile(t), marked) << c.random;
  }
}

TEST_F(TileToolTest, TheFillSkipsCellsAlreadyCoveredByAPieceOfItsOwn) {
  randomTiles = 1;
  const int32_t first = add_multi_cell_tile({{10, 10}, {-32, 10}}, {0, 0, 0, 0, 0, 100});
  make_set(6, {first});
  // Both cells are marked, and the tile laid on (2, 2) covers (3, 2) too. If (3, 2) were then
  // filled on its own, it would hold a first piece, and nextGroupId would end at 5 instead of 4.
  mark({{2, 2}, {3, 2}});
  editorFrame.currentTileElement = first;
  editorDoc.nextGroupId = 3;
  fill_selection_with_set();
  EXPECT_EQ(editorDoc.cell(2, 2).tile, first);
  EXPECT_EQ(editorDoc.cell(3, 2).tile, first + 1);
  EXPECT_EQ(editorDoc.cell(3, 2).groupId, 3);
  EXPECT_EQ(editorDoc.nextGroupId, 4);
}

TEST_F(TileToolTest, TheBrushChoosesAmongTheSetsSingleCellMembersByTheirWeight) {
  randomTiles = 1;
  editorFrame.brushSize = 1;
  // This member is left out of the sum, which is therefore 100 and not 200. It comes first in the
  // set, so with rand 0 it would be picked if it counted.
  const int32_t big = add_multi_cell_tile({{0, 0}, {-42, 0}}, {0, 0, 0, 0, 0, 100});
  const int32_t a = add_tile_of({0, 0, 0, 0, 0, 50});
  const int32_t b = add_tile_of({0, 0, 0, 0, 0, 50});
  make_set(7, {big, a, b});
  struct Case {
    int rand;  // limit rand x 100 / 32767
    int32_t expected;
  };
  // 16384 x 100 / 32767 is cut to 50, which the running sum reaches at the first single-cell
  // member. 16712 gives 51, so the second is taken.
  for (Case c : {Case{0, a}, {16384, a} /* 50 */, {16712, b} /* 51 */, {32767, b}}) {
    editorFrame.currentTileElement = a;
    next_rand(c.rand);
    paint_with_brush(8, 8, 0, 0);
    EXPECT_EQ(editorDoc.cell(8, 8).tile, c.expected) << c.rand;
  }
  EXPECT_TRUE(cells_with_tile(big).empty());
}

TEST_F(TileToolTest, TheBrushPaintsTheCurrentTileWhenNoMemberOfItsSetHasAWeight) {
  randomTiles = 1;
  editorFrame.brushSize = 1;
  const int32_t a = add_tile_of({});
  const int32_t b = add_tile_of({});
  make_set(7, {a, b});
  for (int rand : {0, 32767}) {
    // The second member is made current, so falling back on the first member of the set would show
    // up as a wrong tile.
    editorFrame.currentTileElement = b;
    next_rand(rand);
    paint_with_brush(8, 8, 0, 0);
    EXPECT_EQ(editorDoc.cell(8, 8).tile, b) << rand;
  }
}

TEST_F(TileToolTest, AStrokeIsOneUndoStepThatRestoresTheCellsFromBeforeIt) {
  // The hook is a lambda without captures, so the counter needs static storage. It is set to 0
  // separately because a static is initialised only once per process.
  static int repaints;
  repaints = 0;
  editorHooks.repaintMinimap = [] { ++repaints; };
  const int32_t t1 = add_tile_of({});
  const int32_t t2 = add_tile_of({});
  const int32_t old = add_tile_of({});
  editorDoc.cell(5, 5).tile = static_cast<int16_t>(old);
  editorFrame.brushSize = 1;
  editorFrame.currentTileElement = t1;
  const auto [x, y] = pixel_in(5, 5);
  tile_tool_down(5, 5, x, y);
  EXPECT_EQ(editorFrame.strokeActive, 1);
  EXPECT_EQ(repaints, 1);
  editorFrame.currentTileElement = t2;
  // The same cell is painted a second time within the stroke. The undo must bring back the tile
  // from before the button went down, not the one painted first, so a cell's first saved state has
  // to win.
  paint_with_brush(5, 5, x, y);
  paint_with_brush(6, 5, x + 42, y);
  ASSERT_EQ(editorDoc.cell(5, 5).tile, t2);

  undo_last_step();
  EXPECT_EQ(editorDoc.cell(5, 5).tile, old);
  EXPECT_EQ(editorDoc.cell(6, 5).tile, 0);
}

}  // namespace
