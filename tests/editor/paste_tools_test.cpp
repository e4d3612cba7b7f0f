// The paste tools: a user library item and the copy buffer, their anchors on the staggered rows,
// the fields they write and the group ids they hand out.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "editing_tools_fixture.h"
#include "editor/copied_cell.h"
#include "editor/editor_frame_state.h"
#include "editor/hooks.h"
#include "editor/paste_tools.h"
#include "editor/undo.h"
#include "editor/user_library.h"

namespace {

// Everything but the offset and piece is zero, so a test sets just the fields it is about.
CopiedCell captured(int16_t dx, int16_t dy) {
  CopiedCell c{};
  c.dx = dx;
  c.dy = dy;
  c.piece = -1;
  return c;
}

class PasteToolTest : public EditingToolTest {
 protected:
  // add_tile and add_object return the index under which cells refer to the element; 12, 13 and 40
  // are the numbers a library item stores instead. The tests depend on keeping the two apart.
  PasteToolTest() {
    tile12 = add_tile({sprite(42, 34, kRed)}, 12);
    tile13 = add_tile({sprite(42, 34, kBlue)}, 13);
    object40 = add_object(40, {solid(8, 8, kWhite)});
  }
  // Opens a library window whose current item holds these cells.
  void open_library(const std::vector<CopiedCell>& cells) {
    // The library keeps its cells as raw bytes, so the buffer is sized in bytes before the copy,
    // and the one item starts at byte 0 and spans all of it.
    library.cellData.resize(cells.size() * sizeof(CopiedCell));
    std::memcpy(library.cellData.data(), cells.data(), library.cellData.size());
    library.items = {{0, static_cast<int32_t>(library.cellData.size())}};
    library.itemCount = 1;
    library.currentItem = 0;
    editorFrame.userLibraryCount = 1;
    // The frame holds a pointer to the fixture's own library, which is valid only while the test
    // object lives.
    editorFrame.activeUserLibrary = &library;
  }
  // The count is kept apart from the vector, so both have to be set together.
  void fill_copy_buffer(const std::vector<CopiedCell>& cells) {
    copyBuffer = cells;
    copyBufferCount = static_cast<int32_t>(cells.size());
  }

  int32_t tile12, tile13, object40;
  UserLibrary library;
};

// The entry goes to the lower-left neighbour in both cases. On the staggered rows that is the same
// column from even row 4, (5, 4) to (5, 5), but one column less from odd row 5, (5, 5) to (4, 6).
// Adding dx and dy alone would miss the second case.
TEST_F(PasteToolTest, AnEntryOneRowDownLandsOneColumnLeftFromAnOddAnchorRow) {
  CopiedCell below = captured(0, 1);
  below.tile = 12;
  struct Case {
    CellPos anchor, expected;
  };
  for (Case c : {Case{{5, 5}, {4, 6}}, {{5, 4}, {5, 5}}}) {
    for (int mode : {kEditUserLibrary, kEditCopyBuffer}) {
      // Both modes write the same cell, so it is emptied first; otherwise the copy buffer check
      // could pass on what the library paste left there.
      cell(c.expected.col, c.expected.row) = emptyCell;
      if (mode == kEditUserLibrary) {
        open_library({below});
        paste_library_item(c.anchor.col, c.anchor.row, 0, 0);
      } else {
        CopiedCell element = below;
        // The copy buffer holds the loaded element's index, whereas the library entry above keeps
        // the number 12.
        element.tile = static_cast<int16_t>(tile12);
        fill_copy_buffer({element});
        paste_copy_buffer(c.anchor.col, c.anchor.row, 0, 0);
      }
      EXPECT_EQ(cell(c.expected.col, c.expected.row).tile, tile12) << mode << " at row " << c.anchor.row;
    }
  }
}

TEST_F(PasteToolTest, ALibraryItemIsPastedThroughItsLibraryNumbersAsOneNewGroup) {
  // Being static, the counter can be used by a lambda without captures; it is set to 0 here
  // because it outlives a single run of the test.
  static int repaints;
  repaints = 0;
  editorHooks.repaintMinimap = [] { ++repaints; };
  CopiedCell a = captured(0, 0);
  a.tile = 12;
  a.overlayCount = 1;
  a.overlays[0] = 13;
  a.objectCount = 1;
  a.objects[0] = 40;
  a.objectX[0] = 3;
  a.objectY[0] = 4;
  a.objectHitPoints[0] = 9;
  a.terrainType = 2;
  a.terrainOverride = 5;
  a.height = 6;
  a.flammability = 3;
  a.groupOffsetX = 1;
  a.groupOffsetY = 2;
  a.effect = 7;  // not pasted from a library
  CopiedCell b = captured(1, 0);
  // A negative tile number is looked up by its absolute value, so the cell at (11, 10) receives
  // tile13.
  b.tile = -13;
  CopiedCell unknown = captured(2, 0);
  unknown.tile = 99;  // not loaded: skipped
  open_library({a, b, unknown});
  // These two values must survive: the effect because a library paste leaves it alone, the height
  // because the entry with the unknown tile writes nothing to its cell.
  cell(10, 10).effect = 4;
  cell(12, 10).height = 8;
  editorDoc.nextGroupId = 20;

  paste_library_item(10, 10, 0, 0);
  const EditorCell& to = cell(10, 10);
  EXPECT_EQ(to.tile, tile12);
  ASSERT_EQ(to.overlayCount, 1);
  EXPECT_EQ(to.overlays[0], tile13);
  ASSERT_EQ(to.objectCount, 1);
  EXPECT_EQ(to.objects[0], object40);
  EXPECT_EQ(to.objectX[0], 3);
  EXPECT_EQ(to.objectY[0], 4);
  EXPECT_EQ(to.objectHitPoints[0], 9);
  EXPECT_EQ(to.terrainType, 2);
  EXPECT_EQ(to.terrainOverride, 5);
  EXPECT_EQ(to.height, 6);
  EXPECT_EQ(to.flammability, 3);
  EXPECT_EQ(to.groupOffsetX, 1);
  EXPECT_EQ(to.groupOffsetY, 2);
  EXPECT_EQ(to.effect, 4);
  EXPECT_EQ(cell(11, 10).tile, tile13);
  // All cells of one library item share the id taken from nextGroupId, which then advances by one,
  // not by one per cell.
  EXPECT_EQ(to.groupId, 20);
  EXPECT_EQ(cell(11, 10).groupId, 20);
  EXPECT_EQ(cell(12, 10).height, 8);
  EXPECT_EQ(editorDoc.nextGroupId, 21);
  EXPECT_EQ(repaints, 1);

  // A single undo clears both pasted cells, so the whole item went into one step.
  undo_last_step();
  EXPECT_EQ(cell(10, 10).tile, 0);
  EXPECT_EQ(cell(11, 10).tile, 0);
}

// A negative id in the buffer numbers a group within the copy: -1 becomes 42 and -2 becomes 43,
// and nextGroupId moves past both to 44. An id of 0 means no group and overwrites the 5 already in
// the target cell.
TEST_F(PasteToolTest, CopyBufferGroupsBecomeNewIdsFromNextGroupIdOn) {
  CopiedCell g1 = captured(0, 0), g2 = captured(1, 0), alone = captured(2, 0);
  g1.groupId = -1;
  g2.groupId = -2;
  alone.groupId = 0;
  fill_copy_buffer({g1, g2, alone});
  editorDoc.nextGroupId = 42;
  cell(12, 10).groupId = 5;
  paste_copy_buffer(10, 10, 0, 0);
  EXPECT_EQ(cell(10, 10).groupId, 42);
  EXPECT_EQ(cell(11, 10).groupId, 43);
  EXPECT_EQ(cell(12, 10).groupId, 0);
  EXPECT_EQ(editorDoc.nextGroupId, 44);
}

// Every source field listed in the table differs from emptyCell, so a target field differs from
// emptyCell exactly when the paste wrote it. A new field needs a source value that differs as
// well, or its check cannot notice a write.
TEST_F(PasteToolTest, PasteMaskChoosesTheFieldGroupsThatAreWritten) {
  CopiedCell from = captured(0, 0);
  from.tile = static_cast<int16_t>(tile12);
  from.overlayCount = 1;
  from.overlays[0] = static_cast<int16_t>(tile13);
  from.groupOffsetX = 5;
  from.terrainType = 2;
  from.terrainOverride = 3;
  from.effect = 4;
  from.effectParamLow = 6;
  from.flammability = 7;
  from.objectCount = 1;
  from.objects[0] = static_cast<int16_t>(object40);
  from.objectPhase = 2;
  from.objectFlags = 1;
  from.height = 9;
  fill_copy_buffer({from});

  // Ties a cell field to the mask bit that governs it; get widens fields of different types to one
  // type for comparing.
  struct Field {
    const char* name;
    int32_t group;
    int32_t (*get)(const EditorCell&);
  };
  const Field fields[] = {
      {"tile", kPasteTileProperties, [](const EditorCell& c) -> int32_t { return c.tile; }},
      {"overlays", kPasteTileProperties, [](const EditorCell& c) -> int32_t { return c.overlayCount; }},
      {"group offset", kPasteTileProperties, [](const EditorCell& c) -> int32_t { return c.groupOffsetX; }},
      {"terrain", kPasteTileType, [](const EditorCell& c) -> int32_t { return c.terrainType; }},
      {"override", kPasteTileType, [](const EditorCell& c) -> int32_t { return c.terrainOverride; }},
      {"effect", kPasteEffect, [](const EditorCell& c) -> int32_t { return c.effect; }},
      {"effect parameter", kPasteEffect, [](const EditorCell& c) -> int32_t { return c.effectParamLow; }},
      {"flammability", kPasteFlammability, [](const EditorCell& c) -> int32_t { return c.flammability; }},
      {"objects", kPasteObjects, [](const EditorCell& c) -> int32_t { return c.objectCount; }},
      {"object phase", kPasteObjects, [](const EditorCell& c) -> int32_t { return c.objectPhase; }},
      {"object flags", kPasteObjects, [](const EditorCell& c) -> int32_t { return c.objectFlags; }},
      {"height", kPasteHeight, [](const EditorCell& c) -> int32_t { return c.height; }},
  };
  const int32_t masks[] = {kPasteTileProperties,         kPasteTileType, kPasteEffect,
                           kPasteFlammability,           kPasteObjects,  kPasteHeight,
                           kPasteTileType | kPasteHeight};
  for (int32_t mask : masks) {
    // Starting from an empty cell keeps fields written under the previous mask from counting as
    // written under this one.
    cell(10, 10) = emptyCell;
    pasteMask = mask;
    paste_copy_buffer(10, 10, 0, 0);
    // Comparing two booleans checks both directions: fields of a chosen group must change and
    // fields of the others must not. The last mask joins two bits to show that groups combine.
    for (const Field& f : fields)
      EXPECT_EQ(f.get(cell(10, 10)) != f.get(emptyCell), (mask & f.group) != 0) << f.name << " mask " << mask;
  }
}

TEST_F(PasteToolTest, WithoutALibraryItemOrCopyBufferNothingHappens) {
  CopiedCell a = captured(0, 0);
  a.tile = 12;
  open_library({a});
  struct Case {
    const char* what;
    void (*prepare)(UserLibrary&);
  };
  const Case cases[] = {
      {"no window open", [](UserLibrary&) { editorFrame.userLibraryCount = 0; }},
      {"no active library", [](UserLibrary&) { editorFrame.activeUserLibrary = nullptr; }},
      {"no current item", [](UserLibrary& l) { l.currentItem = 1; }},
  };
  // Opens a step with one saved cell, so that undoCounts[0] is 1 beforehand. A step opened by a
  // refused paste would take over index 0 and its count would no longer be this 1.
  begin_undo_step();
  save_cell_for_undo(0, 0);
  for (const Case& c : cases) {
    // Reopening undoes the previous case's change, so each case fails for its own reason alone.
    open_library({a});
    c.prepare(library);
    paste_library_item(10, 10, 0, 0);
    EXPECT_EQ(cell(10, 10).tile, 0) << c.what;
  }
  // The test has not filled the copy buffer, so this covers the empty buffer.
  paste_copy_buffer(10, 10, 0, 0);
  EXPECT_EQ(cell(10, 10).tile, 0);
  EXPECT_EQ(undoCounts[0], 1);  // no step was opened
}

}  // namespace
