// The record edits of the object and tile type dialogs, without windows.
#include "editor/object_type_edit.h"

#include <gtest/gtest.h>

#include <cstring>

#include "editor/editor_document.h"
#include "editor/reset.h"
#include "editor/tile_elements.h"
#include "editor/tile_type_edit.h"
#include "editor/tile_types.h"
#include "support/testsupport.h"

namespace {

// The members are initialised before the constructor body runs, so the ResetState is in place
// before objectTypes is filled.
class ObjectTypeEditTest : public ::testing::Test {
 protected:
  ObjectTypeEditTest() {
    objectTypes.assign(kObjectTypeSlots, ObjectType{});
    type.partCount = 1;
    // -1 marks an empty part. The zeros of the value-initialised record would name type 0 instead.
    for (auto& row : type.partIds)
      for (auto& id : row) id = -1;
  }
  gh2test::ResetState state{reset_editor_state};
  ObjectType type{};
};

TEST_F(ObjectTypeEditTest, OnlyPartsOfPresentPhasesAndChildrenCanBeChosen) {
  struct Case {
    int32_t partCount, phaseMask;
    int row, part;
    bool enabled;
  };
  // Row 0 needs no phase, and row r from 1 to 5 needs bit r - 1 of the mask: row 3 goes with 0x4,
  // row 5 with 0x10. In rows 0 to 4 the part must also be below partCount. Row 6 and part 4 are
  // the first ones outside the table.
  const Case cases[] = {
      {1, 0, 0, 0, true},     {1, 0, 0, 1, false},  // a child beyond partCount
      {3, 0, 0, 2, true},     {3, 0, 1, 0, false},  // phase "Offen" not present
      {3, 0x1, 1, 2, true},   {3, 0x4, 3, 0, true},
      {3, 0x4, 2, 0, false},  {1, 0x10, 5, 1, true},  // "Extra" has two parts whatever partCount says
      {4, 0x10, 5, 2, false}, {4, 0xF, 5, 0, false},
      {4, 0x1F, 6, 0, false}, {4, 0x1F, 0, 4, false},
  };
  for (const Case& c : cases) {
    type.partCount = c.partCount;
    type.phaseMask = c.phaseMask;
    EXPECT_EQ(part_enabled(type, c.row, c.part), c.enabled)
        << "parts " << c.partCount << " mask " << c.phaseMask << " at " << c.row << "," << c.part;
  }
}

TEST_F(ObjectTypeEditTest, SettingAndEmptyingAPartLeavesTheMainPartAlone) {
  type.partIds[0][0] = 500;
  type.partDx[0][0] = 7;
  // Part 0 of row 0 is the object itself. Both replacing and emptying it are refused, and its id
  // and offset stay as they were.
  EXPECT_FALSE(set_part_object(type, 0, 0, 600));
  EXPECT_FALSE(set_part_object(type, 0, 0, -1));
  EXPECT_EQ(type.partIds[0][0], 500);
  EXPECT_EQ(type.partDx[0][0], 7);

  // Offsets other than zero are planted so that the zeros below prove a reset: an offset set for
  // the former part must not carry over to the new one.
  type.partDx[2][3] = 12;
  type.partDy[2][3] = -4;
  EXPECT_TRUE(set_part_object(type, 2, 3, 600));
  EXPECT_EQ(type.partIds[2][3], 600);
  EXPECT_EQ(type.partDx[2][3], 0);
  EXPECT_EQ(type.partDy[2][3], 0);
  EXPECT_TRUE(set_part_object(type, 2, 3, -1));
  EXPECT_EQ(type.partIds[2][3], -1);
  // The rows run from 0 to 5, so 6 is the first invalid one.
  EXPECT_FALSE(set_part_object(type, 6, 0, 600));
}

TEST_F(ObjectTypeEditTest, ChildBoxesPhaseBoxesAndExtraParametersSetTheirFields) {
  // Children have no flags of their own, only the count. Ticking child k sets partCount to k + 2
  // (main part, children 0 to k), and clearing it sets k + 1. Clearing a child therefore drops
  // those behind it as well.
  set_child_present(type, 1, true);
  EXPECT_EQ(type.partCount, 3);
  set_child_present(type, 1, false);
  EXPECT_EQ(type.partCount, 2);
  set_child_present(type, 2, true);
  EXPECT_EQ(type.partCount, 4);

  set_phase_present(type, 4, true);
  set_phase_present(type, 1, true);
  set_phase_present(type, 4, false);
  // Only bit 1 is left: clearing phase 4 must not touch the other bits.
  EXPECT_EQ(type.phaseMask, 0x2);

  type.extraParams[0] = 7;
  type.extraParams[1] = 3;
  // A step adds one, and 7 wraps to 0.
  step_extra_param(type, 0);
  step_extra_param(type, 1);
  EXPECT_EQ(type.extraParams[0], 0);
  EXPECT_EQ(type.extraParams[1], 4);
}

TEST_F(ObjectTypeEditTest, PartNamesComeFromTheNamedTypeAndNeverFromOutsideTheTable) {
  std::memcpy(objectTypes[600].objectTypeName, "Turm", 5);
  // A name that fills its field without a terminator.
  std::memset(objectTypes[601].objectTypeName, 'x', sizeof(ObjectType::objectTypeName));
  type.partIds[1][0] = 600;
  type.partIds[1][1] = 601;
  type.partIds[1][2] = 7000;
  type.partIds[1][3] = -5;
  EXPECT_EQ(part_type_name(type, 1, 0), "Turm");
  // The field holds 20 characters, so reading the name has to stop at the field's end and not
  // search on for a terminator.
  EXPECT_EQ(part_type_name(type, 1, 1), std::string(20, 'x'));
  // An id outside the table gives an empty text, which differs from the "Empty" of a part whose id
  // is -1.
  EXPECT_EQ(part_type_name(type, 1, 2), "");
  EXPECT_EQ(part_type_name(type, 1, 3), "");
  EXPECT_EQ(part_type_name(type, 0, 1), "Empty");
}

TEST_F(ObjectTypeEditTest, NamesKeepEighteenCharactersAndHitPointsNeedAWholeNumber) {
  set_object_type_name(type, "ABCDEFGHIJKLMNOPQRSTUVWXYZ");
  // The cut comes after the 18th letter, R, and the result is still terminated.
  EXPECT_STREQ(type.objectTypeName, "ABCDEFGHIJKLMNOPQR");

  // A sign and leading blanks are accepted, but one stray character voids the whole text: "12x"
  // gives 0, not 12. A number beyond 32 bits also gives 0, so the result cannot tell a failure
  // from a typed zero.
  const std::pair<const char*, int32_t> numbers[] = {{"250", 250}, {"-12", -12}, {"+5", 5},  {" 8", 8},
                                                     {"", 0},      {"abc", 0},   {"12x", 0}, {"99999999999", 0}};
  for (const auto& [text, value] : numbers) EXPECT_EQ(parse_signed_number(text), value) << text;
}

TEST_F(ObjectTypeEditTest, OffsetsAreTooLargeOnlyForASinglePartWithoutPhases) {
  struct Case {
    int32_t partCount, phaseMask;
    int16_t dx, dy;
    bool tooLarge;
  };
  // The limit is 127 in both directions, so -128 is too large although it would fit a signed byte.
  // A second part or any phase lifts the limit.
  const Case cases[] = {{1, 0, 127, -127, false},
                        {1, 0, 128, 0, true},
                        {1, 0, 0, -128, true},
                        {2, 0, 300, 0, false},
                        {1, 1, 300, 0, false}};
  for (const Case& c : cases) {
    type.partCount = c.partCount;
    type.phaseMask = c.phaseMask;
    type.partDx[0][0] = c.dx;
    type.partDy[0][0] = c.dy;
    EXPECT_EQ(main_offsets_too_large(type), c.tooLarge)
        << c.partCount << " " << c.phaseMask << " " << c.dx << " " << c.dy;
  }
}

TEST(FootprintGrid, PointsMapToCellsWithOddRowsShiftedAndNothingOutside) {
  struct Case {
    int32_t x, y;
    int editRow;
    bool inside;
    int fx, fy;
  };
  // Cells are 42 x 34 pixels from the origin (20, 64), and odd rows start 21 pixels further right.
  // For (83, 98) the row is 34 / 34 = 1 and the column (83 - 20 - 21) / 42 = 1. Points left of the
  // grid need a check before the division, because -10 / 42 truncates to 0 and would look like
  // column 0.
  const Case cases[] = {
      {20 + 42 * 6, 64 + 34 * 6, 0, true, 6, 6},
      {20, 64, 4, true, 0, 0},
      {20 + 41, 64 + 33, 0, true, 0, 0},
      {20 + 42, 64 + 34, 0, true, 0, 1},  // row 1 lies 21 pixels further right: still its column 0
      {30, 64 + 34, 0, false, 0, 0},      // left of row 1's column 0
      {41 + 42, 64 + 34, 0, true, 1, 1},
      {20 + 42 * 12 + 41, 64 + 34 * 12 + 33, 0, true, 12, 12},
      {20 + 42 * 13, 64, 0, false, 0, 0},          // column 13
      {20, 64 + 34 * 13, 0, false, 0, 0},          // row 13
      {10, 64, 0, false, 0, 0},                    // left of the grid
      {20, 50, 0, false, 0, 0},                    // above it
      {20 + 42 * 6, 64 + 34 * 6, 5, false, 0, 0},  // the row "Extra" has no footprint
  };
  for (const Case& c : cases) {
    int fx = -1, fy = -1;
    const bool inside = footprint_cell_at(c.x, c.y, c.editRow, fx, fy);
    EXPECT_EQ(inside, c.inside) << c.x << "," << c.y;
    // The expected cell has a meaning only for points inside. For the others the table just holds
    // zeros.
    if (inside && c.inside) {
      EXPECT_EQ(fx, c.fx) << c.x << "," << c.y;
      EXPECT_EQ(fy, c.fy) << c.x << "," << c.y;
    }
  }
}

TEST_F(ObjectTypeEditTest, FootprintCellsOutsideThePhasesOrTheGridAreNotWritten) {
  // The arguments are phase, column, row, while the array is indexed by phase, row, column. The
  // lopsided cell (12, 0) would expose a swap.
  EXPECT_TRUE(set_footprint_cell(type, 4, 12, 0, 20));
  EXPECT_EQ(type.footprint[4][0][12], 20);
  EXPECT_FALSE(set_footprint_cell(type, 5, 0, 0, 20));
  EXPECT_FALSE(set_footprint_cell(type, 0, 13, 0, 20));
  EXPECT_FALSE(set_footprint_cell(type, 0, 0, -1, 20));
}

TEST_F(ObjectTypeEditTest, AligningPlacedObjectsMovesOnlyObjectsOfTheGraphic) {
  EditorCell& a = editorDoc.cell(3, 4);
  a.objectCount = 2;
  a.objects[0] = 9;
  a.objects[1] = 8;
  // An old offset that is not zero shows that aligning replaces it: the result is -20, not -15.
  a.objectX[1] = 5;
  EditorCell& b = editorDoc.cell(499, 499);
  b.objectCount = 1;
  b.objects[0] = 8;
  // A slot behind the count is not an object.
  EditorCell& c = editorDoc.cell(0, 0);
  c.objects[0] = 8;

  // The return value counts the objects moved: slot 1 of the first cell and slot 0 of the second.
  EXPECT_EQ(align_placed_objects(8, -20, 30), 2);
  EXPECT_EQ(a.objectX[1], -20);
  EXPECT_EQ(a.objectY[1], 30);
  EXPECT_EQ(a.objectX[0], 0);
  EXPECT_EQ(b.objectX[0], -20);
  EXPECT_EQ(c.objectX[0], 0);
}

TEST(TileTypeEdit, ATileTypeGoesToTheTileAndItsFurtherPiecesOnly) {
  gh2test::ResetState state{reset_editor_state};
  tileElements.assign(kTileElementSlots, TileElement{});
  tileTypes.assign(kTileElementSlots, TileType{});
  tileElementCount = 6;
  tileElements[3].pieceFlags = kFirstPiece;
  tileElements[4].pieceFlags = kFurtherPiece;
  tileElements[5].pieceFlags = kFurtherPiece;
  tileTypes[2].height = 9;
  // The heights are set beforehand so that the loop below can show that std::nullopt leaves them
  // alone.
  for (int e = 3; e < 6; ++e) tileTypes[static_cast<size_t>(e)].height = 4;

  // Starting at the first piece, the type spreads over the further pieces that follow it, and the
  // return value counts the elements written, here 3, 4 and 5.
  EXPECT_EQ(set_tile_type(3, 7, std::nullopt, 5), 3);
  for (int e = 3; e < 6; ++e) {
    EXPECT_EQ(tileTypes[static_cast<size_t>(e)].terrainType, 7);
    EXPECT_EQ(tileTypes[static_cast<size_t>(e)].height, 4);
    EXPECT_EQ(tileTypes[static_cast<size_t>(e)].flammability, 5);
  }
  // Element 3 begins a tile of its own, so the run ends after element 2.
  EXPECT_EQ(set_tile_type(2, 1, int8_t{-3}, 0), 1);
  EXPECT_EQ(tileTypes[2].height, -3);
  EXPECT_EQ(tileTypes[3].terrainType, 7);
  // The last piece of the table and elements outside it.
  EXPECT_EQ(set_tile_type(5, 2, std::nullopt, 0), 1);
  EXPECT_EQ(set_tile_type(6, 2, std::nullopt, 0), 0);
  EXPECT_EQ(set_tile_type(-1, 2, std::nullopt, 0), 0);
}

}  // namespace
