// "Levelgröße ändern": new borders, the cells that leave with their troops and events, the cells added.
#include "editor/dialog_level_size.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "editor/cell_marks.h"
#include "editor/editor_document.h"
#include "editor/editor_frame_state.h"
#include "editor/troop_marks.h"
#include "editor/undo.h"
#include "editor/undo_store.h"
#include "editor/view_grid.h"
#include "selection_fixture.h"

namespace {

// Every cell of the 100 x 100 map tagged by its height, row * 100 + column.
class LevelSizeTest : public SelectionTest {
 protected:
  LevelSizeTest() { SetUpCells(); }

  // Tests that loop over cases call this again for each case, because a resize leaves borders,
  // cells, troops and events changed. The height tag is unique, so it tells which old cell a moved
  // cell was: old (7, 3) carries 307. The largest tag, 9999, fits the int16_t.
  static void SetUpCells() {
    editorDoc.reset_startup();
    for (int r = 0; r < 100; ++r)
      for (int c = 0; c < 100; ++c) editorDoc.cell(c, r).height = static_cast<int16_t>(r * 100 + c);
  }

  // A troop of two figures side by side anchored at `anchor`; its slot.
  static int32_t add_troop(CellPos anchor) {
    EditorDocument& d = editorDoc;
    // Slots are handed out in order from 0 after a reset; the tests assert this before they rely
    // on slot numbers.
    const int32_t s = d.editorTroopCount++;
    Troop& t = d.editorTroops[s];
    t.figureCount = 2;
    for (int i = 0; i < 2; ++i) {
      const int32_t f = d.editorFigureCount++;
      // The figures stand at columns 0 and 1 from the anchor, so a troop at (95, 10) also covers
      // (96, 10).
      d.editorFigures[f].col = static_cast<int16_t>(i);
      t.figureList[i] = static_cast<uint16_t>(f);
    }
    // The unit type doubles as a tag: slot 1 gets 71, which still identifies the troop after it
    // has moved to another slot.
    d.troopUnitTypes[s] = 70 + s;
    // Marking comes after the figures are listed. The tests expect the slot on the anchor cell and
    // kCoveredTroopBase minus the slot on the second figure's cell.
    mark_troop(s, anchor);
    return s;
  }
  // Stores {0, tag} as the next event and names it from the cell.
  static void add_event_code(uint8_t tag, CellPos at, bool troopOrders) {
    EditorDocument& d = editorDoc;
    const int32_t slot = d.eventCount++;
    // The tag sits in byte 1, where event_tag reads it, so an event can be recognised after its
    // slot number has changed.
    d.events[slot] = {0, tag};
    if (troopOrders)
      d.cell(at.col, at.row).troopEvent = slot;
    else
      d.cell(at.col, at.row).tileEvent = static_cast<int16_t>(slot);
  }
  static uint8_t event_tag(int32_t slot) { return editorDoc.events[slot].at(1); }
};

// Borders are given in cells of the old map, with right and bottom exclusive: {5, 2, 60, 60} gives
// 60 - 5 = 55 columns and 60 - 2 = 58 rows.
struct BordersCase {
  LevelBorders borders;
  bool accepted;
  int32_t width, height;
  CellPos oldOrigin;  // where the old cell (0, 0) lands
};

TEST_F(LevelSizeTest, NewBordersGiveTheSizeAndMoveTheKeptCells) {
  // The size limits are tested after top and bottom are made even: 49 is refused, 50 and 500 are
  // accepted, and -1 to 500 is refused as 501 columns. Height 51 passes because it becomes 50.
  const BordersCase cases[] = {
      {{-10, -3, 100, 100}, true, 110, 104, {10, 4}},  // top -3 becomes -4
      {{0, 1, 100, 101}, true, 100, 100, {0, 0}},      // 1 becomes 0, 101 becomes 100
      {{5, 2, 60, 60}, true, 55, 58, {-5, -2}},       {{0, 0, 500, 500}, true, 500, 500, {0, 0}},
      {{0, 0, 49, 100}, false, 100, 100, {0, 0}},     {{0, 0, 100, 49}, false, 100, 100, {0, 0}},
      {{0, 1, 100, 51}, true, 100, 50, {0, 0}},       {{0, 0, 100, 51}, true, 100, 50, {0, 0}},  // 51 becomes 50
      {{-1, 0, 500, 100}, false, 100, 100, {0, 0}},   {{0, 0, 100, 502}, false, 100, 100, {0, 0}},
  };
  for (const BordersCase& k : cases) {
    SCOPED_TRACE(testing::Message() << k.borders.left << " " << k.borders.top << " " << k.borders.right << " "
                                    << k.borders.bottom);
    SetUpCells();
    EXPECT_EQ(resize_level(k.borders), k.accepted);
    EXPECT_EQ(editorDoc.mapWidth, k.width);
    EXPECT_EQ(editorDoc.mapHeight, k.height);
    // The expected positions need the rounded borders, since the resize moves the cells by those
    // and not by the ones passed in.
    const LevelBorders even = even_level_borders(k.borders);
    for (int r = 0; r < editorDoc.mapHeight; ++r)
      for (int c = 0; c < editorDoc.mapWidth; ++c) {
        // New cell (c, r) comes from old (c + left, r + top). With left -10 and top -4, new (10,
        // 4) is old (0, 0). A refused resize must leave every cell in place, so nothing is added
        // then.
        const int oc = k.accepted ? c + even.left : c;
        const int orow = k.accepted ? r + even.top : r;
        const EditorCell& cell = editorDoc.cell(c, r);
        if (oc >= 0 && orow >= 0 && oc < 100 && orow < 100) {
          ASSERT_EQ(cell.height, orow * 100 + oc) << c << "," << r;
        } else {
          // Cells outside the old map must equal emptyCell byte for byte, not just have height 0.
          ASSERT_EQ(std::memcmp(&cell, &emptyCell, sizeof cell), 0) << c << "," << r;
        }
      }
    // A negative origin, such as {-5, -2}, means the old first cell was cut off and has no new
    // place to look at.
    if (k.oldOrigin.col >= 0 && k.oldOrigin.row >= 0) {
      EXPECT_EQ(editorDoc.cell(k.oldOrigin.col, k.oldOrigin.row).height, 0);
    }
  }
}

struct ViewCentreCase {
  LevelBorders borders;
  CellPos centreBefore;
  CellPos centreAfter;
};

TEST_F(LevelSizeTest, TheViewCentreStaysOnTheMapAfterTheSizeChange) {
  const ViewCentreCase cases[] = {
      {{0, 0, 60, 70}, {99, 99}, {59, 69}},   // shrunk past the centre: clamped to the new last cell
      {{0, 0, 60, 100}, {80, 50}, {59, 50}},  // only the width shrank
      {{0, 0, 60, 60}, {30, 40}, {30, 40}},   // still on the map: left where it was
      {{-20, -4, 100, 100}, {99, 99}, {99, 99}}, {{0, 0, 49, 100}, {99, 99}, {99, 99}},  // refused: nothing changes
  };
  for (const ViewCentreCase& k : cases) {
    SCOPED_TRACE(testing::Message() << k.borders.right - k.borders.left << " x " << k.borders.bottom - k.borders.top);
    SetUpCells();
    viewScrollX = k.centreBefore.col;
    viewScrollY = k.centreBefore.row;
    // The result is not asserted because the last case is meant to be refused and must leave the
    // centre alone.
    resize_level(k.borders);
    EXPECT_EQ(viewScrollX, k.centreAfter.col);
    EXPECT_EQ(viewScrollY, k.centreAfter.row);
  }
}

TEST_F(LevelSizeTest, ACutOffTroopLosesItsOrdersAndItsCellsTileEventInEveryEditMode) {
  // The clean-up must not depend on the edit mode that happens to be active, so the whole scenario
  // is repeated for several modes.
  for (int32_t mode : {0, 1, 3, 4, 5}) {
    SCOPED_TRACE(mode);
    SetUpCells();
    editorFrame.editMode = mode;
    const int32_t leaving = add_troop({95, 10});  // cut off by right border 95
    const int32_t staying = add_troop({90, 10});  // its second figure within 15 cells of the other
    add_event_code(10, {95, 10}, true);
    // This tile event lies on a cut-off cell without a troop, so it must go on account of the cell
    // alone.
    add_event_code(11, {97, 20}, false);
    add_event_code(12, {90, 10}, true);
    add_event_code(13, {5, 5}, false);
    ASSERT_EQ(leaving, 0);
    ASSERT_EQ(staying, 1);

    ASSERT_TRUE(resize_level({0, 0, 95, 100}));
    EXPECT_EQ(editorDoc.editorTroopCount, 1);
    // The staying troop moves from slot 1 to slot 0, known by its tag 71, and its cells must name
    // the new slot.
    EXPECT_EQ(editorDoc.troopUnitTypes[0], 71);
    EXPECT_EQ(editorDoc.cell(90, 10).troopRef, 0);
    EXPECT_EQ(editorDoc.cell(91, 10).troopRef, kCoveredTroopBase - 0);
    // Events 10 and 11 leave with their cells. The checks go through the slot stored in each kept
    // cell, so they also prove that the references were renumbered along with the events.
    ASSERT_EQ(editorDoc.eventCount, 2);
    EXPECT_EQ(event_tag(editorDoc.cell(90, 10).troopEvent), 12);
    EXPECT_EQ(event_tag(editorDoc.cell(5, 5).tileEvent), 13);
  }
}

TEST_F(LevelSizeTest, ATroopCutOffAtTheTopGoesAndCellsAboveItsAnchorAreFreed) {
  const int32_t kept = add_troop({20, 40});
  add_troop({20, 1});  // rows 0 and 1 leave with top 2
  ASSERT_EQ(kept, 0);
  ASSERT_TRUE(resize_level({0, 2, 100, 100}));
  EXPECT_EQ(editorDoc.editorTroopCount, 1);
  // With top 2 the kept anchor moves from row 40 to row 38.
  EXPECT_EQ(editorDoc.cell(20, 38).troopRef, 0);
  EXPECT_EQ(editorDoc.cell(21, 38).troopRef, kCoveredTroopBase);
  // Sweeping all other rows shows that no cell still refers to the troop that left.
  for (int r = 0; r < editorDoc.mapHeight; ++r)
    for (int c = 0; c < editorDoc.mapWidth; ++c) {
      if (r != 38) {
        ASSERT_EQ(editorDoc.cell(c, r).troopRef, kNoTroop) << c << "," << r;
      }
    }
}

}  // namespace

// Marks are indexed [row][column]. With left -10 and top -4 the mark at [5][7] moves to [9][17].
TEST_F(LevelSizeTest, MarksMoveWithTheirCellsAndTheSavedUndoStepsGo) {
  cellMarks[0][0] = kMarkTile;
  cellMarks[5][7] = kMarkObject | kMarkUnit;
  cellMarks[99][99] = kMarkTile;  // cut off
  begin_undo_step();
  save_cell_for_undo(3, 3);
  // One saved cell has to exist first, or the zero counts at the end would prove nothing.
  ASSERT_EQ(undoCounts[0], 1);

  // The size stays 100 x 100 (90 + 10 by 96 + 4), so only the shift can move marks, and old (99,
  // 99) lies past both the right and the bottom border.
  ASSERT_TRUE(resize_level({-10, -3, 90, 96}));  // top becomes -4

  EXPECT_EQ(cellMarks[4][10], kMarkTile);
  EXPECT_EQ(cellMarks[9][17], kMarkObject | kMarkUnit);
  EXPECT_EQ(cellMarks[0][0], 0);
  EXPECT_EQ(cellMarks[5][7], 0);
  int32_t marked = 0;
  // The count covers the whole kMaxMapSize array, so a mark left behind outside the map would be
  // found too.
  for (int r = 0; r < kMaxMapSize; ++r)
    for (int c = 0; c < kMaxMapSize; ++c) marked += cellMarks[r][c] != 0;
  EXPECT_EQ(marked, 2);
  for (int32_t count : undoCounts) EXPECT_EQ(count, 0);
}
