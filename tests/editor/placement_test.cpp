// The placement functions: the weighted pick from the current fill type, the automatic
// transitions around a painted cell, and the layout and rotation of a troop's figures.
#include <gtest/gtest.h>

#include <span>
#include <vector>

#include "editor/auto_transitions.h"
#include "editor/cell_marks.h"
#include "editor/editor_document.h"
#include "editor/fill_types.h"
#include "editor/formation_layout.h"
#include "editor/hex_grid.h"
#include "editor/reset.h"
#include "editor/tile_elements.h"
#include "editor/undo_store.h"
#include "platform/sys/crt_rand.h"
#include "support/testsupport.h"

namespace {

// A seed whose first plat::rand() gives r.
unsigned seed_for(int r) {
  // The search has no upper bound: r must be a number plat::rand() can return first, or the loop
  // does not end. It also leaves the generator one number further on, so callers seed again with
  // the result.
  for (unsigned seed = 0;; ++seed) {
    plat::srand(seed);
    if (plat::rand() == r) return seed;
  }
}

class FillPick : public ::testing::Test {
 protected:
  gh2test::ResetState state{reset_editor_state};
};

// The limit is r * total / 32767 rounded down, and the pick is the first entry whose running
// weight sum reaches it. With weights 1 and 3, 8192 * 4 / 32767 gives 1, which the first entry's
// sum of 1 meets; 16384 gives 2, which needs the second entry's sum of 4. The total itself is
// reached only by r = 32767.
TEST_F(FillPick, LimitGrowsWithTheRandomNumberOverTheWeights) {
  struct Case {
    std::vector<int16_t> weights;
    int r;
    int expected;  // entry index
  };
  const Case cases[] = {
      {{1, 3}, 0, 0},         // limit 0
      {{1, 3}, 8192, 0},      // limit 1: the first entry reaches it
      {{1, 3}, 16384, 1},     // limit 2
      {{1, 3}, 32766, 1},     // limit 3
      {{1, 3}, 32767, 1},     // limit 4, only for the largest number
      {{1, 3, 0}, 32767, 1},  // the last entry with a non-zero weight
      {{0, 2}, 0, 0},         // limit 0 is reached before any weight
  };
  for (const Case& c : cases) {
    FillType& f = fillTypes[1];
    f.tileCount = static_cast<int32_t>(c.weights.size());
    // Tiles and objects get the same weights but different numbers, 100 and 500 upwards, so a pick
    // from the wrong list shows at once.
    f.objectCount = f.tileCount;
    for (size_t i = 0; i < c.weights.size(); ++i) {
      f.tiles[i] = static_cast<int16_t>(100 + i);
      f.objects[i] = static_cast<int16_t>(500 + i);
      f.tileWeights[i] = f.objectWeights[i] = c.weights[i];
    }
    currentFillType = 1;
    plat::srand(seed_for(c.r));
    EXPECT_EQ(pick_random_fill_tile(), 100 + c.expected) << c.r;
    // The tile pick used up a random number, so the object pick needs the same seed set again.
    plat::srand(seed_for(c.r));
    EXPECT_EQ(pick_random_fill_object(), 500 + c.expected) << c.r;
  }
}

// Limits 0 and 1 both fall to the first entry and 2 and 3 to the second, so the split is near one
// half and not one quarter. The tolerance of 100 is more than four standard deviations of 2000
// even draws, about 22 each.
TEST_F(FillPick, WeightsOneAndThreeGiveTheFirstEntryAboutHalfTheTime) {
  fillTypes[0].tileCount = 2;
  fillTypes[0].tiles[0] = 7;
  fillTypes[0].tiles[1] = 8;
  fillTypes[0].tileWeights[0] = 1;
  fillTypes[0].tileWeights[1] = 3;
  int first = 0;
  for (int i = 0; i < 2000; ++i) first += pick_random_fill_tile() == 7;
  EXPECT_NEAR(first, 1000, 100);
}

// With no tiles counted there are no weights to add up, and the pick falls back to tiles[0].
TEST_F(FillPick, EmptyListGivesItsFirstEntry) {
  fillTypes[0].tiles[0] = 42;
  EXPECT_EQ(pick_random_fill_tile(), 42);
}

// Tile sets 1..4 of 25 slots each: element 25 * set + slot, slot 0 the set's base tile. Element 0
// belongs to no set.
class AutoTransitions : public ::testing::Test {
 protected:
  AutoTransitions() {
    tileElements.assign(kTileElementSlots, TileElement{});
    // Five blocks of 25: the unused block 0 and sets 1 to 4, whose last element is 25 * 4 + 24 =
    // 124.
    tileElementCount = 125;
    for (int set = 1; set <= 4; ++set) {
      for (int slot = 0; slot < 25; ++slot) {
        // The element names its set and slot, and tileSets leads back from these to the element;
        // the two directions have to agree.
        TileElement& e = tileElements[static_cast<size_t>(element(set, slot))];
        e.tileSet = static_cast<int16_t>(set);
        e.setSlot = static_cast<uint8_t>(slot);
        tileSets[set][slot] = static_cast<int16_t>(element(set, slot));
      }
    }
    editorDoc.mapWidth = editorDoc.mapHeight = 10;
    // The whole map starts on the base tile of set 1, so a painted cell of another set differs
    // from all its neighbours.
    for (int r = 0; r < 10; ++r)
      for (int c = 0; c < 10; ++c) editorDoc.cell(c, r).tile = static_cast<int16_t>(element(1, 0));
    // The transitions save changed cells into the open step, which saved() reads at index 0.
    begin_undo_step();
  }
  static int element(int set, int slot) { return 25 * set + slot; }
  // The cells saved into the open undo step.
  static std::vector<CellPos> saved() {
    std::vector<CellPos> cells;
    for (int i = 0; i < undoCounts[0]; ++i) cells.push_back({(*undoSteps[0])[i].column, (*undoSteps[0])[i].row});
    return cells;
  }
  static std::vector<int> overlays(CellPos p) {
    const EditorCell& cell = editorDoc.cell(p.col, p.row);
    return std::vector<int>(cell.overlays, cell.overlays + cell.overlayCount);
  }
  static void set_overlays(CellPos p, const std::vector<int>& elements) {
    EditorCell& cell = editorDoc.cell(p.col, p.row);
    cell.overlayCount = static_cast<uint8_t>(elements.size());
    for (size_t i = 0; i < elements.size(); ++i) cell.overlays[i] = static_cast<int16_t>(elements[i]);
  }

  // Members are initialised before the constructor body runs, so the tile sets and map are filled
  // in after this object is constructed.
  gh2test::ResetState state{reset_editor_state};
};

// The edge of neighbour k that faces the centre is bit (k + 3) % 6, and each single bit has its
// own piece: direction 0 gives 8 and piece 8, direction 3 gives 1 and piece 11. The painted cell
// itself is neither changed nor saved, which leaves six saved cells.
TEST_F(AutoTransitions, EachNeighbourGetsThePieceOfItsEdgeTowardsThePaintedCell) {
  const CellPos centre{5, 5};
  editorDoc.cell(5, 5).tile = static_cast<int16_t>(element(2, 0));
  apply_auto_transitions(5, 5, 0);
  // Direction 0..5: the neighbour's edge 8, 16, 32, 1, 2, 4 faces the centre.
  const int pieces[kHexDirections] = {8, 9, 10, 11, 12, 7};
  for (int k = 0; k < kHexDirections; ++k)
    EXPECT_EQ(overlays(neighbour_cell(centre, k)), std::vector<int>{element(2, pieces[k])}) << k;
  EXPECT_EQ(saved().size(), 6u);
  EXPECT_TRUE(overlays(centre).empty());
}

// Edges 1 and 4 make mask 5, which is not one run and so has no piece. It is split into 4, piece
// 7, and 1, piece 11, in that order, although the overlays were given the other way round.
TEST_F(AutoTransitions, MaskWithoutAPieceOfItsOwnGetsSeveralLargestFirst) {
  // The right neighbour shows set 2 on its upper-left (piece 11) and right (piece 7) edges; the
  // centre is of its own set, so the edge towards it stays clear.
  const CellPos right = neighbour_cell({5, 5}, kRight);
  set_overlays(right, {element(2, 11), element(2, 7)});
  apply_auto_transitions(5, 5, 0);
  EXPECT_EQ(overlays(right), (std::vector<int>{element(2, 7), element(2, 11)}));
}

TEST_F(AutoTransitions, NeighbourKeepsAtMostSixOverlays) {
  const CellPos right = neighbour_cell({5, 5}, kRight);
  // Element 0 has no set, so the overlays of set 1 do not lie on their own base tile. Sets 1 to 3
  // each give two pieces for mask 5 and fill all six places; set 4 comes last in ascending order
  // and its piece is left out.
  editorDoc.cell(right.col, right.row).tile = 0;
  set_overlays(right, {element(1, 11), element(1, 7), element(2, 11), element(2, 7), element(3, 11), element(3, 7)});
  editorDoc.cell(5, 5).tile = static_cast<int16_t>(element(4, 0));
  apply_auto_transitions(5, 5, 0);
  EXPECT_EQ(overlays(right), (std::vector<int>{element(1, 7), element(1, 11), element(2, 7), element(2, 11),
                                               element(3, 7), element(3, 11)}));
}

TEST_F(AutoTransitions, SelectedNeighboursAndCellsWithoutSetAreLeftAlone) {
  editorDoc.cell(5, 5).tile = static_cast<int16_t>(element(2, 0));
  const CellPos left = neighbour_cell({5, 5}, kLeft);
  cellMarks[left.row][left.col] = kMarkTile;
  // With 1 as the last argument a marked neighbour is passed over, neither changed nor saved, so
  // five of the six remain.
  apply_auto_transitions(5, 5, 1);
  EXPECT_TRUE(overlays(left).empty());
  EXPECT_EQ(saved().size(), 5u);

  // A fresh step is needed for the next check, since saved() would otherwise still return those
  // five cells.
  begin_undo_step();
  editorDoc.cell(5, 5).tile = 0;
  apply_auto_transitions(5, 5, 0);
  EXPECT_TRUE(saved().empty());
}

// Bits 0 and 5 are adjacent, as the mask runs round the hexagon: 33 is a run of two and 57, bits
// 3, 4, 5 and 0, a run of four. 5 has a gap, 63 and 0 have no ends, and values outside 0..63 give
// 0 too.
TEST(EdgeMaskPieces, ContiguousRunsHavePiecesOthersNone) {
  struct Case {
    int mask, piece;
  };
  for (Case c : {Case{1, 11}, {4, 7}, {33, 1}, {57, 19}, {39, 21}, {5, 0}, {63, 0}, {0, 0}, {64, 0}, {-1, 0}})
    EXPECT_EQ(piece_of_edge_mask(c.mask), c.piece) << c.mask;
}

// A troop of `count` figures in figure slots 1..count, each at offset (9, 9) facing 4.
struct TroopFixture {
  // Place (9, 9), facing 4 and formation 99 are start values that the tests recognise as
  // untouched. Slot 0 stays free, so count may be at most 29.
  explicit TroopFixture(int count) {
    troop.figureCount = static_cast<uint8_t>(count);
    troop.formation = 99;
    for (int i = 0; i < count; ++i) {
      troop.figureList[i] = static_cast<uint16_t>(i + 1);
      figures[i + 1].col = 9;
      figures[i + 1].row = 9;
      figures[i + 1].facing = 4;
    }
  }
  struct Place {
    int col, row, facing;
    friend bool operator==(const Place&, const Place&) = default;
  };
  // Follows the order of figureList and uses its entries as indices unchecked, so they must lie
  // below 30.
  std::vector<Place> places() const {
    std::vector<Place> out;
    for (int i = 0; i < troop.figureCount; ++i) {
      const Figure& f = figures[troop.figureList[i]];
      out.push_back({f.col, f.row, f.facing});
    }
    return out;
  }
  std::span<Figure> all() { return std::span<Figure>(figures, 30); }

  Troop troop{};
  Figure figures[30]{};
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// TroopFixture; a failed comparison then prints readable triples.
void PrintTo(const TroopFixture::Place& p, std::ostream* os) {
  *os << "(" << p.col << "," << p.row << "," << p.facing << ")";
}

TEST(FormationLayout, PlacesTheFiguresOfEachFormation) {
  using P = TroopFixture::Place;
  struct Case {
    int formation, count;
    std::vector<P> places;
  };
  // A row formation is count / rows wide: 7 figures in kReihe2 give 3 per row and a seventh alone
  // in a third row, while 2 / 3 in kReihe3 is raised from 0 to 1. kKeil has rows of 1, 2, 3, 4 and
  // 5, together 15, so the sixteenth figure is put at (0, 0).
  const Case cases[] = {
      {kKarree, 9, {{0, 0, 5}, {1, 0, 0}, {2, 0, 0}, {3, 1, 1}, {2, 2, 2}, {2, 3, 3}, {1, 3, 4}, {0, 2, 4}, {0, 1, 5}}},
      {kReihe2, 7, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0, 1, 0}, {1, 1, 0}, {2, 1, 0}, {0, 2, 0}}},
      {kPlaenkel, 5, {{0, 0, 0}, {2, 0, 0}, {1, 2, 0}, {3, 2, 0}, {0, 4, 0}}},
      {kReihe3, 2, {{0, 0, 0}, {0, 1, 0}}},  // width at least 1
      {kKeil,
       16,
       {{0, 0, 0},
        {0, 1, 0},
        {1, 1, 0},
        {0, 2, 0},
        {-1, 2, 0},
        {1, 2, 0},
        {0, 3, 0},
        {1, 3, 0},
        {-1, 3, 0},
        {2, 3, 0},
        {0, 4, 0},
        {-1, 4, 0},
        {1, 4, 0},
        {-2, 4, 0},
        {2, 4, 0},
        {0, 0, 0}}},
      {kHorde, 3, {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}}},
  };
  for (const Case& c : cases) {
    TroopFixture t(c.count);
    layout_formation(t.troop, t.all(), c.formation);
    EXPECT_EQ(t.places(), c.places) << c.formation;
    EXPECT_EQ(t.troop.formation, c.formation);
  }
}

// Three different ways of keeping the places: eleven figures in kKarree change nothing at all, a
// single figure only has its facing set to 0, and kKolonne records the formation but moves nobody.
TEST(FormationLayout, UnfittingKarreeAndSingleFiguresKeepTheirLayout) {
  TroopFixture eleven(11);
  layout_formation(eleven.troop, eleven.all(), kKarree);
  EXPECT_EQ(eleven.places(), std::vector<TroopFixture::Place>(11, {9, 9, 4}));
  EXPECT_EQ(eleven.troop.formation, 99);

  TroopFixture one(1);
  layout_formation(one.troop, one.all(), kReihe1);
  EXPECT_EQ(one.places(), (std::vector<TroopFixture::Place>{{9, 9, 0}}));
  EXPECT_EQ(one.troop.formation, 99);

  TroopFixture column(3);
  layout_formation(column.troop, column.all(), kKolonne);
  EXPECT_EQ(column.places(), std::vector<TroopFixture::Place>(3, {9, 9, 4}));
  EXPECT_EQ(column.troop.formation, kKolonne);
}

TEST(FormationLayout, SkipsUnusedSlotsAndFiguresOutsideTheTable) {
  TroopFixture t(3);
  t.figures[2].classLetter = kUnusedFigure;
  // 500 lies beyond the 30 figures of the span and must be dropped before it is used as an index.
  // The checks read figures directly because places() would follow this entry.
  t.troop.figureList[2] = 500;  // outside the figures
  layout_formation(t.troop, t.all(), kReihe1);
  EXPECT_EQ(t.figures[1].col, 0);
  EXPECT_EQ(t.figures[2].col, 9);
}

TEST(FormationRotation, FullTurnAndTurnBackRestoreTheTroop) {
  TroopFixture t(12);
  layout_formation(t.troop, t.all(), kKarree);
  const auto laidOut = t.places();
  // A step is 60 degrees, so six bring every figure back to its cell and facing, and the troop's
  // facing wraps round to 0.
  rotate_formation(t.troop, t.all(), 6);
  EXPECT_EQ(t.places(), laidOut);
  EXPECT_EQ(t.troop.facing, 0);

  rotate_formation(t.troop, t.all(), 1);
  EXPECT_NE(t.places(), laidOut);
  EXPECT_EQ(t.troop.facing, 1);
  rotate_formation(t.troop, t.all(), -1);
  // After one step there and one back only the facings are compared, not the cells.
  for (size_t i = 0; i < laidOut.size(); ++i) EXPECT_EQ(t.places()[i].facing, laidOut[i].facing) << i;
  EXPECT_EQ(t.troop.facing, 0);
}

TEST(FormationRotation, OneStepTurnsALineAroundTheAnchor) {
  TroopFixture t(3);
  layout_formation(t.troop, t.all(), kReihe1);  // (0,0) (1,0) (2,0)
  rotate_formation(t.troop, t.all(), 1);
  // 60 degrees clockwise on screen: the line runs down to the right.
  EXPECT_EQ(t.places(), (std::vector<TroopFixture::Place>{{0, 0, 1}, {1, 1, 1}, {1, 2, 1}}));
}

}  // namespace
