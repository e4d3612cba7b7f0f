// "Übergänge bearbeiten": the working copy of a cell's overlays.
#include "editor/dialog_overlays.h"

#include <gtest/gtest.h>

#include <vector>

#include "editing_tools_fixture.h"
#include "editor/dialog_preview.h"
#include "editor/editor_document.h"

namespace {

using Overlays = std::vector<int16_t>;

// Only the first count entries are compared; whatever remains in the array behind them does not
// matter.
Overlays listed(const OverlayList& l) { return {l.overlays, l.overlays + l.count}; }

// Nothing is checked here, so the vector must fit the list's array; the longest one used has six
// entries.
OverlayList list_of(const Overlays& o) {
  OverlayList l;
  l.count = static_cast<int32_t>(o.size());
  for (size_t i = 0; i < o.size(); ++i) l.overlays[i] = o[i];
  return l;
}

TEST(OverlayList, DeletingMovesTheLaterOverlaysUp) {
  struct Case {
    Overlays before;
    int32_t index;
    Overlays after;
  };
  // An index outside the list, such as 2 of two entries, -1, or 0 in an empty list, changes
  // nothing.
  const Case cases[] = {
      {{11, 12, 13, 14}, 1, {11, 13, 14}},
      {{11, 12, 13, 14}, 0, {12, 13, 14}},
      {{11, 12, 13, 14}, 3, {11, 12, 13}},
      {{11}, 0, {}},
      {{11, 12}, 2, {11, 12}},
      {{11, 12}, -1, {11, 12}},
      {{}, 0, {}},
  };
  for (const Case& k : cases) {
    OverlayList l = list_of(k.before);
    delete_overlay(l, k.index);
    EXPECT_EQ(listed(l), k.after) << k.index;
  }
}

TEST(OverlayList, ReorderingMovesTheFirstToTheEnd) {
  // One step moves each entry one place forward, and lists of one or no entry stay as they are.
  const std::pair<Overlays, Overlays> cases[] = {{{11, 12, 13}, {12, 13, 11}},
                                                 {{11, 12}, {12, 11}},
                                                 {{11}, {11}},
                                                 {{}, {}},
                                                 {{1, 2, 3, 4, 5, 6}, {2, 3, 4, 5, 6, 1}}};
  for (const auto& [before, after] : cases) {
    OverlayList l = list_of(before);
    rotate_overlays(l);
    EXPECT_EQ(listed(l), after);
  }
}

class CellOverlaysTest : public EditingToolTest {};

TEST_F(CellOverlaysTest, TheWorkingCopyComesFromTheCellAndGoesBackOnlyWhenStored) {
  EditorCell& c = cell(12, 7);
  c.overlayCount = 3;
  c.overlays[0] = 21;
  c.overlays[1] = 22;
  c.overlays[2] = 23;
  // The list is a copy, so the edits below leave the cell alone until store_cell_overlays is
  // called.
  OverlayList l = cell_overlays(12, 7);
  EXPECT_EQ(listed(l), (Overlays{21, 22, 23}));
  delete_overlay(l, 0);
  // Deleting the first entry of {21, 22, 23} leaves {22, 23}, and rotating that gives {23, 22},
  // the order stored below.
  rotate_overlays(l);
  EXPECT_EQ(c.overlayCount, 3);                                     // not before OK
  EXPECT_EQ(listed(cell_overlays(12, 7)), (Overlays{21, 22, 23}));  // "Wiederherstellen"
  store_cell_overlays(12, 7, l);
  EXPECT_EQ(c.overlayCount, 2);
  EXPECT_EQ(listed(cell_overlays(12, 7)), (Overlays{23, 22}));
}

TEST_F(CellOverlaysTest, ACountBeyondTheCellsRoomIsCut) {
  // A count of 200 is more than the cell holds; it is cut to kCellOverlays so that reading stays
  // inside the array.
  cell(3, 3).overlayCount = 200;
  EXPECT_EQ(cell_overlays(3, 3).count, kCellOverlays);
  // Columns -1 and 100 give an empty list instead of reading a cell.
  EXPECT_EQ(cell_overlays(-1, 3).count, 0);
  EXPECT_EQ(cell_overlays(100, 3).count, 0);
}

// The tile's frame stands with its hot spot at (0, 42), each overlay with its top-left corner at
// (0, 0), later overlays over earlier ones; a piece of a multi-cell tile moves by its group offset.
TEST_F(CellOverlaysTest, ThePreviewDrawsTheTileAndTheListedOverlaysInOrder) {
  EditorCell& c = cell(12, 7);
  // With the hot spot at row 42 and an offset of 34 the tile starts at row 42 - 34 = 8, which is
  // why (20, 2) stays empty and (20, 20) is red.
  c.tile = static_cast<int16_t>(add_tile({sprite(42, 34, kRed, 0, 34)}));
  // The overlays get offsets other than zero to show that these are ignored: both start at (0, 0).
  const int32_t under = add_tile({sprite(10, 10, kGreen, 3, 4)});
  const int32_t over = add_tile({sprite(5, 5, kBlue, 1, 1)});
  // The 5 x 5 blue overlay comes last and covers the corner of the 10 x 10 green one, which still
  // shows at (7, 7).
  render_overlay_preview(12, 7, list_of({static_cast<int16_t>(under), static_cast<int16_t>(over)}));
  ASSERT_EQ(dialogPreviewWidth, kOverlayPreviewSide);
  ASSERT_EQ(dialogPreviewHeight, kOverlayPreviewSide);
  EXPECT_EQ(preview_pixel(0, 0), kBlue);
  EXPECT_EQ(preview_pixel(7, 7), kGreen);
  EXPECT_EQ(preview_pixel(20, 20), kRed);
  EXPECT_EQ(preview_pixel(20, 2), 0);
  EXPECT_EQ(c.overlayCount, 0);  // the cell itself is not touched

  // In the other order green covers blue completely.
  render_overlay_preview(12, 7, list_of({static_cast<int16_t>(over), static_cast<int16_t>(under)}));
  EXPECT_EQ(preview_pixel(0, 0), kGreen);

  // The group offset of 5 moves the tile right, so column 2 is empty and column 6 is red.
  c.groupId = 1;
  c.groupOffsetX = 5;
  render_overlay_preview(12, 7, {});
  EXPECT_EQ(preview_pixel(2, 20), 0);
  EXPECT_EQ(preview_pixel(6, 20), kRed);
}

}  // namespace
