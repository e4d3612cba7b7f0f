// The transition piece tool: the exit chosen by a drag, and chains of pieces laid by dragging.
#include <gtest/gtest.h>

#include <cmath>

#include "editor/editor_frame_state.h"
#include "editor/four_tile_info.h"
#include "editor/tile_elements.h"
#include "editor/transition_tables.h"
#include "editor/transition_tool.h"
#include "editor/undo.h"
#include "editor/undo_store.h"
#include "editor/view_grid.h"
#include "selection_fixture.h"

namespace {

// Library number of piece 0. Piece p of the set has the number kBase + p.
constexpr int32_t kBase = 500;

struct PlacedPiece {
  int32_t piece, col, row;
  friend bool operator==(const PlacedPiece&, const PlacedPiece&) = default;
};

// A set of 16 two-cell pieces (library numbers 500..515): each piece's second part lies one cell to
// the right of its first, so its reference point is 42 pixels right of and 17 below its cell's pixel.
class TransitionToolTest : public SelectionTest {
 protected:
  TransitionToolTest() {
    for (int32_t p = 0; p < 16; ++p) {
      // The first part is entered under the piece's library number and the second under its
      // negative, directly after it. Tests rely on this order when they write element(p) + 1 for
      // the second part.
      add_tile({sprite(42, 34, kGreen)}, kBase + p, kFirstPiece);
      add_tile({sprite(42, 34, kGreen, -42, 0)}, -(kBase + p), kFurtherPiece);
    }
    // -1 stands for a library number that belongs to no set. The 16 pieces then all point to set
    // 0, the only one there is.
    fourTileSetOfLibNumber.assign(kTileLibNumbers, -1);
    for (int32_t p = 0; p < 16; ++p) fourTileSetOfLibNumber[kBase + p] = 0;
    use_set(5, 0);
  }

  // Replaces the whole list with one set, so a test can change the candidate count or the variant
  // between two chains.
  static void use_set(uint8_t candidates, int32_t variant) {
    fourTileSets.assign(1, FourTileSet{static_cast<int16_t>(kBase), candidates, variant, "Weg"});
  }
  // Looked up on each call rather than stored, because some tests unload a piece or enter it anew.
  // An unloaded piece gives -1.
  static int32_t element(int32_t p) { return tileByLibNumber[kBase + p]; }

  // Button down on a pixel inside (col, row) with piece p current.
  static void start(int32_t p, int32_t col, int32_t row) {
    editorFrame.currentTileElement = element(p);
    int32_t x = col, y = row;
    // cell_to_pixel turns the cell into its pixel in place. The 5 pixels added by the caller's
    // arguments below move the point inside the cell.
    cell_to_pixel(x, y);
    transition_tool_down(col, row, x + 5, y + 5);
  }
  // The cell is passed as 0, 0 whatever the pixel is, so the results of these tests rest on the
  // pixel alone.
  static void move(int32_t x, int32_t y) { extend_transition_chain(0, 0, x, y); }
  // Used once the first exit is fixed: drags are then measured from chainRefX and chainRefY, which
  // lie ahead of the last piece.
  static void move_from_chain_reference(int32_t dx, int32_t dy) { move(chainRefX + dx, chainRefY + dy); }
  // Used for the first drag after the button down, which is measured from the middle of the piece
  // just painted and decides the exit.
  static void move_from_piece(int32_t dx, int32_t dy) {
    move(piece_reference_x(chainPiece, chainCol, chainRow) + dx,
         piece_reference_y(chainPiece, chainCol, chainRow) + dy);
  }

  // The first parts of the set's pieces on the map, row by row.
  static std::vector<PlacedPiece> placed() {
    std::vector<PlacedPiece> out;
    for (int32_t r = 0; r < editorDoc.mapHeight; ++r)
      for (int32_t c = 0; c < editorDoc.mapWidth; ++c)
        for (int32_t p = 0; p < 16; ++p)
          if (element(p) >= 0 && editorDoc.cell(c, r).tile == element(p)) out.push_back({p, c, r});
    return out;
  }
};

TEST_F(TransitionToolTest, ADragCountsFromSeventyPixelsInTheSectorOfAnAcceptedExit) {
  // The length is compared as a square: 70 x 70 = 4900 is just long enough, while 69 x 69 + 10 x
  // 10 = 4861 is too short. The bearing then has to fall in the sector of one of the piece's two
  // exits, and onlyExit restricts the choice to one of them unless it is -1.
  const struct {
    int32_t piece, onlyExit, dx, dy, exit;
  } cases[] = {
      {0, -1, 70, 0, 1},                               // 4900 is not below 4900
      {0, -1, 69, 10, -1},                             // 4861
      {0, -1, -70, 0, 0},                              // piece 0: exit 0 left, exit 1 right
      {0, -1, 0, -100, -1},                            // up is neither
      {0, 0, 100, 0, -1},                              // only exit 0 accepted
      {1, -1, 0, -100, 0},                             // piece 1: exit 0 up (330..30)
      {1, -1, 0, 100, 1},     {13, -1, 100, -100, 0},  // 45: exit 0 of piece 13 (30..60)
      {31, -1, -100, 100, 1},                          // 225: exit 1 of piece 31 (210..240)
      {32, -1, 100, 0, -1},                            // no such piece
  };
  for (const auto& c : cases)
    EXPECT_EQ(piece_exit_for_drag(c.piece, c.onlyExit, c.dx, c.dy), c.exit) << c.piece << ": " << c.dx << "," << c.dy;
  ASSERT_FALSE(calls().titles.empty());
  // The title shows dx, dy and the bearing of the drag. The front entry belongs to the first case
  // above, so that case has to stay first.
  EXPECT_EQ(calls().titles.front(), "70 0 90.000000");
}

TEST_F(TransitionToolTest, BearingsCountClockwiseFromUp) {
  const struct {
    int32_t dx, dy;
    double bearing;
  } cases[] = {{100, 0, 90}, {0, -100, 0}, {0, 100, 180}, {-100, 0, 270}, {100, -100, 45}, {-100, -100, 315}};
  for (const auto& c : cases) {
    const double b = drag_bearing(c.dx, c.dy);
    EXPECT_GE(b, 0.0);
    EXPECT_LT(b, 360.0);
    // The remainder folds the difference into -180 to 180, so a bearing a hair below 360 counts as
    // close to 0 instead of a full turn away.
    const double apart = std::fabs(std::remainder(b - c.bearing, 360.0));
    EXPECT_LT(apart, 1e-6) << c.dx << "," << c.dy << " gave " << b;
  }
}

TEST_F(TransitionToolTest, SectorsIncludeTheirLowEdgeAndTheUpSectorWrapsThroughZero) {
  // The up sector has a low edge greater than its high edge, so it holds bearings from 330 on or
  // below 30. Because the high edge is excluded, 30 belongs to the sector on the right alone and
  // 330 to the up sector alone, and neighbours never both match.
  const ExitSector up{330, 30}, upRight{30, 60}, upLeft{300, 330};
  const struct {
    double bearing;
    bool inUp, inUpRight, inUpLeft;
  } cases[] = {{30, false, true, false},     {330, true, false, false},   {0, true, false, false},
               {359.99, true, false, false}, {29.99, true, false, false}, {329.99, false, false, true}};
  for (const auto& c : cases) {
    EXPECT_EQ(bearing_in_sector(c.bearing, up), c.inUp) << c.bearing;
    EXPECT_EQ(bearing_in_sector(c.bearing, upRight), c.inUpRight) << c.bearing;
    EXPECT_EQ(bearing_in_sector(c.bearing, upLeft), c.inUpLeft) << c.bearing;
  }
}

TEST_F(TransitionToolTest, TheReferencePointLiesInTheMiddleOfTheLoadedPiece) {
  int32_t x = 10, y = 10;
  cell_to_pixel(x, y);
  // Set by hand because no button down has happened here, and the reference functions find a piece
  // by chainBase + p.
  chainBase = kBase;
  EXPECT_EQ(piece_reference_x(0, 10, 10), x + 42);
  EXPECT_EQ(piece_reference_y(0, 10, 10), y + 17);
  tileByLibNumber[kBase + 3] = -1;
  const int32_t single = add_tile({sprite(42, 34, kGreen)}, kBase + 20);
  ASSERT_GE(single, 0);
  // Four ways to have no reference point: piece 3 was just unloaded, piece 20 has a single part,
  // and the last two lead to the library numbers 25000 and -1.
  for (int32_t p : {3, 20, 24999 - kBase + 1, -kBase - 1}) {
    EXPECT_EQ(piece_reference_x(p, 10, 10), -1) << p;
    EXPECT_EQ(piece_reference_y(p, 10, 10), -1) << p;
  }
}

TEST_F(TransitionToolTest, TheButtonDownPaintsTheCurrentPieceOnlyInDrawModeAndOnlyForASetPiece) {
  const int32_t plain = add_tile({sprite(42, 34, kGreen)}, 900);
  struct Case {
    const char* name;
    int32_t drawMode;
    int32_t currentTile;
    bool paints;
  };
  const Case cases[] = {
      {"set piece", 1, element(2), true},
      {"select mode", 0, element(2), false},
      {"tile of no set", 1, plain, false},
      {"further part of a piece", 1, element(2) + 1, false},
  };
  for (const Case& c : cases) {
    // The map is emptied for each case, since a piece painted by an earlier case would otherwise
    // still be found.
    for (int32_t r = 0; r < 100; ++r)
      for (int32_t col = 0; col < 100; ++col) cell(col, r) = emptyCell;
    // The painting case leaves this at 1, which would hide that the following cases do not start a
    // stroke.
    editorFrame.strokeActive = 0;
    editorFrame.drawMode = c.drawMode;
    editorFrame.currentTileElement = c.currentTile;
    int32_t x = 30, y = 30;
    cell_to_pixel(x, y);
    transition_tool_down(30, 30, x + 5, y + 5);
    EXPECT_EQ(editorFrame.strokeActive, c.paints ? 1 : 0) << c.name;
    const std::vector<PlacedPiece> expected =
        c.paints ? std::vector<PlacedPiece>{{2, 30, 30}} : std::vector<PlacedPiece>{};
    EXPECT_EQ(placed(), expected) << c.name;
    if (c.paints) {
      EXPECT_EQ(cell(31, 30).tile, element(2) + 1) << c.name;
      EXPECT_EQ(chainPiece, 2);
      // -1 means that no exit has been chosen yet. The first drag that is long enough decides it.
      EXPECT_EQ(chainExit, -1);
      EXPECT_EQ(chainFirstExit, -1);
    }
  }
}

TEST_F(TransitionToolTest, DraggingRightFromPieceZeroFixesExitOneFirstAndThenLaysPieces) {
  start(0, 10, 10);
  move_from_piece(60, 0);  // too short
  EXPECT_EQ(chainExit, -1);
  // The first long drag only fixes the exit and moves the reference point on; it lays nothing. A
  // piece is two cells wide, so the point is now that of a piece at column 12.
  move_from_piece(80, 0);
  EXPECT_EQ(chainExit, 1);
  EXPECT_EQ(chainFirstExit, 1);
  EXPECT_EQ(placed(), (std::vector<PlacedPiece>{{0, 10, 10}}));
  EXPECT_EQ(chainRefX, piece_reference_x(0, 12, 10));

  move_from_chain_reference(2000, 0);  // every candidate lies 1000 pixels or more away
  EXPECT_EQ(placed(), (std::vector<PlacedPiece>{{0, 10, 10}}));

  // Each move is measured from the reference point the previous one left behind, so two moves of
  // 80 pixels lay two pieces, at columns 12 and 14.
  move_from_chain_reference(80, 0);
  move_from_chain_reference(80, 0);
  EXPECT_EQ(placed(), (std::vector<PlacedPiece>{{0, 10, 10}, {0, 12, 10}, {0, 14, 10}}));
  EXPECT_EQ(chainExit, 1);
  EXPECT_EQ(chainCol, 14);

  undo_last_step();  // the whole drag is one step
  EXPECT_TRUE(placed().empty());
  // The second part of the last piece has to disappear too, which placed() would not notice.
  EXPECT_EQ(cell(15, 10).tile, 0);
}

TEST_F(TransitionToolTest, OnlyTheSetsCandidateCountOfSuccessorsIsExamined) {
  // From piece 1 going up, a drag to the upper left fits only candidate 4 (piece 12, 300..330).
  for (uint8_t count : {3, 5}) {
    use_set(count, 0);
    for (int32_t r = 0; r < 100; ++r)
      for (int32_t col = 0; col < 100; ++col) cell(col, r) = emptyCell;
    start(1, 20, 20);
    move_from_piece(0, -100);
    ASSERT_EQ(chainExit, 0);
    // The drag is long enough, as 60 x 60 x 2 = 7200 is above 4900, and its bearing is 315. With a
    // count of 3 the candidates 0 to 2 are tried and none fits; with 5 the last one, index 4, is
    // reached and piece 12 is laid two rows higher.
    move_from_chain_reference(-60, -60);
    const std::vector<PlacedPiece> expected =
        count == 5 ? std::vector<PlacedPiece>{{12, 20, 18}, {1, 20, 20}} : std::vector<PlacedPiece>{{1, 20, 20}};
    EXPECT_EQ(placed(), expected) << int{count};
  }
}

TEST_F(TransitionToolTest, APieceThatIsNotLoadedIsNeverPainted) {
  // From piece 7 going up, only piece 1 fits a drag straight up.
  for (bool loaded : {true, false}) {
    for (int32_t r = 0; r < 100; ++r)
      for (int32_t col = 0; col < 100; ++col) cell(col, r) = emptyCell;
    // Each piece takes two elements, so element(0) + 2 is the first part of piece 1, the value it
    // already had. The second pass takes the piece out of the library.
    tileByLibNumber[kBase + 1] = loaded ? element(0) + 2 : -1;
    start(7, 20, 20);
    move_from_piece(0, -100);
    move_from_chain_reference(0, -80);
    // When the only fitting piece is missing the chain stays where it was, so its row remains 20
    // as well as the map.
    EXPECT_EQ(chainRow, loaded ? 18 : 20) << loaded;
    EXPECT_EQ(placed().size(), loaded ? 2u : 1u) << loaded;
  }
}

TEST_F(TransitionToolTest, AChainDraggedPastTheMapEdgeStopsAtTheEdge) {
  start(0, 3, 10);
  move_from_piece(-100, 0);
  ASSERT_EQ(chainExit, 0);
  // The first move lays a piece at column 1. The next would start at column -1, so the remaining
  // three moves must change neither the map nor chainCol.
  for (int i = 0; i < 4; ++i) move_from_chain_reference(-100, 0);
  EXPECT_EQ(chainCol, 1);
  EXPECT_EQ(placed(), (std::vector<PlacedPiece>{{0, 1, 10}, {0, 3, 10}}));
  EXPECT_EQ(cell(2, 10).tile, element(0) + 1);
}

TEST(TransitionTables, EveryCandidateLiesInTheDirectionOfItsExit) {
  // Up sectors lead to rows above, down sectors to rows below, left and right stay on the row.
  for (int32_t variant : {0, 1}) {
    for (int32_t p = 0; p < kTransitionPieceCount; ++p) {
      for (int32_t e = 0; e < kTransitionExits; ++e) {
        const ExitSector* s = exit_sector(p, e);
        ASSERT_NE(s, nullptr);
        // Sectors that are neither up nor down are the two sideways ones. The right one starts at
        // 60, which is why the last check below expects a positive dx just for that low edge.
        const bool up = s->low >= 300 || s->high <= 60;
        const bool down = s->low >= 120 && s->high <= 240;
        for (int32_t k = 0; k < kTransitionCandidates; ++k) {
          const PieceCandidate* c = successor_candidate(variant, p, e, k);
          // Not every place in the tables is filled; an empty one is returned as a null pointer
          // and has no direction to check.
          if (!c) continue;
          // Variant 0 serves sets of 16 pieces, so none of its entries may lead to a piece with
          // number 16 or higher.
          const int32_t limit = variant == 0 ? 16 : kTransitionPieceCount;
          EXPECT_LT(c->piece, limit);
          if (up)
            EXPECT_LT(c->dy, 0) << variant << "/" << p << "/" << e << "/" << k;
          else if (down)
            EXPECT_GT(c->dy, 0) << variant << "/" << p << "/" << e << "/" << k;
          else
            EXPECT_TRUE(c->dy == 0 && (c->dx > 0) == (s->low == 60)) << variant << "/" << p << "/" << e << "/" << k;
        }
      }
    }
  }
}

// The first three candidates of pieces 0 to 11 must not name a piece above 11. A set of twelve
// pieces with a candidate count of 3 therefore never asks for one it does not have. The higher
// candidates may do so, as piece 12 after piece 1 shows in the chain test.
TEST(TransitionTables, ChainsOfTwelvePieceSetsStayInTheirSet) {
  for (int32_t p = 0; p < 12; ++p)
    for (int32_t e = 0; e < kTransitionExits; ++e)
      for (int32_t k = 0; k < 3; ++k) {
        const PieceCandidate* c = successor_candidate(0, p, e, k);
        ASSERT_NE(c, nullptr);
        EXPECT_LE(c->piece, 11) << p << "/" << e << "/" << k;
      }
}

TEST(TransitionTables, IrregularEntriesAndEmptyPlacesHoldAsListed) {
  const struct {
    int32_t variant, piece, exit, k;
    int8_t expectPiece, dx, dy;
  } cases[] = {
      {1, 26, 1, 1, 6, 1, 0},   {1, 26, 1, 0, 0, 2, 0},   {1, 29, 0, 1, 26, 1, -2},
      {1, 28, 0, 1, 26, 0, -2}, {0, 13, 0, 1, 12, 1, -2}, {0, 15, 1, 4, 4, 0, -2},
  };
  // dx and dy are steps in cells from the current piece to the next: piece 26 follows piece 29 one
  // column to the right and two rows up.
  for (const auto& c : cases) {
    const PieceCandidate* got = successor_candidate(c.variant, c.piece, c.exit, c.k);
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(got->piece, c.expectPiece);
    EXPECT_EQ(got->dx, c.dx);
    EXPECT_EQ(got->dy, c.dy);
  }
  // An empty place and an index outside the tables give the same answer, a null pointer: piece 16
  // is too high for variant 0, there is no variant 2, and a piece has no exit 2.
  EXPECT_EQ(successor_candidate(0, 0, 0, 3), nullptr);
  EXPECT_EQ(successor_candidate(1, 12, 1, 3), nullptr);
  EXPECT_EQ(successor_candidate(0, 16, 0, 0), nullptr);
  EXPECT_EQ(successor_candidate(2, 0, 0, 0), nullptr);
  EXPECT_EQ(exit_sector(5, 2), nullptr);
}

}  // namespace
