// Capturing the selection into the copy buffer and into a user library.
#include <gtest/gtest.h>

#include "editor/cell_marks.h"
#include "editor/copied_cell.h"
#include "editor/editor_frame_state.h"
#include "editor/selection_capture.h"
#include "editor/tile_elements.h"
#include "editor/user_library.h"
#include "selection_fixture.h"

namespace {

// Where a captured cell lies relative to the capture centre.
struct Placed {
  // Offsets count columns and rows from the centre, negative to the left and above. Where the
  // centre row is odd, a cell on an even row gets one column more: with centre (2, 1), cell (3, 0)
  // gives dx = 3 - 2 + 1 = 2 and dy = -1.
  int16_t dx, dy;
  // In the cases below, bit 0 is set when the centre row is odd and bit 1 when the cell's own row
  // is odd, so an odd row around an odd centre gives 3.
  uint8_t parity;
  friend bool operator==(const Placed&, const Placed&) = default;
};

std::vector<Placed> placement(const std::vector<CopiedCell>& cells) {
  std::vector<Placed> out;
  for (const CopiedCell& c : cells) out.push_back({c.dx, c.dy, c.parity});
  return out;
}

class SelectionCaptureTest : public SelectionTest {
 protected:
  // Mode 0 is the one in which copy_selection() works, so each test starts ready to copy and has
  // to leave that mode explicitly.
  SelectionCaptureTest() { editorFrame.drawMode = 0; }
};

TEST_F(SelectionCaptureTest, CellsComeRowByRowFromTheRightWithOffsetsFromTheCentre) {
  struct Case {
    const char* name;
    std::vector<CellPos> cells;
    std::vector<Placed> expected;
  };
  const Case cases[] = {
      // Rows 0..2: centre (2, 1) lies on an odd row, so even rows gain a column.
      {"odd centre row", {{2, 0}, {3, 0}, {2, 1}, {2, 2}}, {{2, -1, 1}, {1, -1, 1}, {0, 0, 3}, {1, 1, 1}}},
      // Rows 1..3: centre (2, 2) lies on an even row: plain differences.
      {"even centre row", {{2, 1}, {3, 1}, {2, 2}, {2, 3}}, {{1, -1, 2}, {0, -1, 2}, {0, 0, 0}, {0, 1, 2}}},
  };
  for (const Case& c : cases) {
    // select() only adds marks, so without this the second case would also capture the cells of
    // the first.
    clear_cell_marks();
    select(c.cells);
    EXPECT_EQ(placement(capture_selection(CaptureFor::CopyBuffer)), c.expected) << c.name;
  }
}

TEST_F(SelectionCaptureTest, CopyingWorksOnlyInSelectModeAndThenSwitchesToPasting) {
  select({{4, 4}});
  // The marks stay in place, so the mode alone decides between the refused copy here and the
  // accepted one below.
  editorFrame.drawMode = 1;
  copy_selection();
  EXPECT_EQ(copyBufferCount, 0);
  EXPECT_EQ(calls().pasteMode, 0);

  editorFrame.drawMode = 0;
  copy_selection();
  EXPECT_EQ(copyBufferCount, 1);
  EXPECT_EQ(copyBuffer.size(), 1u);
  EXPECT_EQ(calls().pasteMode, 1);
}

TEST_F(SelectionCaptureTest, CopyingWithoutASelectionKeepsTheBufferAndTheMode) {
  select({{4, 4}});
  copy_selection();
  // With the marks gone the second copy finds nothing. One cell in the buffer and one paste call
  // are both left from the first copy.
  clear_cell_marks();
  copy_selection();
  EXPECT_EQ(copyBufferCount, 1);
  EXPECT_EQ(calls().pasteMode, 1);
}

TEST_F(SelectionCaptureTest, MultiCellTilesAreNumberedDownwardsInTheOrderTheyFirstOccur) {
  // The ids 40 and 12 are arbitrary map values. Group 40 occurs first and becomes -1, group 12
  // becomes -2, the ungrouped cell keeps 0, and (4, 1) gets -1 again because it belongs to group
  // 40.
  group(40, {{5, 0}, {4, 1}});
  group(12, {{4, 0}});
  select({{5, 0}, {4, 0}, {3, 0}, {4, 1}});
  copy_selection();
  // Capture order: (5, 0), (4, 0), (3, 0), (4, 1).
  ASSERT_EQ(copyBufferCount, 4);
  EXPECT_EQ(copyBuffer[0].groupId, -1);
  EXPECT_EQ(copyBuffer[1].groupId, -2);
  EXPECT_EQ(copyBuffer[2].groupId, 0);
  EXPECT_EQ(copyBuffer[3].groupId, -1);
}

TEST_F(SelectionCaptureTest, TheCopyBufferKeepsIndicesAndCellStateWhileALibraryKeepsLibraryNumbers) {
  const int32_t single = add_tile({sprite(42, 34, kGreen)}, 300);
  const int32_t big = add_tile({sprite(42, 34, kGreen)}, 301, kFirstPiece);
  // A further piece carries the negated library number of its first piece, here -301 for 301.
  const int32_t bigSecond = add_tile({sprite(42, 34, kGreen, -42, 0)}, -301, kFurtherPiece);
  const int32_t object = add_object(77, {solid(10, 10, kRed)});
  EditorCell& a = cell(1, 1);
  a.tile = static_cast<int16_t>(single);
  a.overlayCount = 1;
  a.overlays[0] = static_cast<int16_t>(big);
  a.objectCount = 1;
  a.objects[0] = static_cast<int16_t>(object);
  a.objectX[0] = 7;
  a.effect = 31;
  a.objectFlags = 1;
  a.height = -3;
  EditorCell& b = cell(0, 1);
  b.tile = static_cast<int16_t>(bigSecond);
  b.groupId = 9;
  b.groupOffsetX = -42;
  // Both cells lie in row 1, and capture runs from the right, so cell a at (1, 1) becomes entry 0
  // and b at (0, 1) entry 1.
  select({{1, 1}, {0, 1}});

  const std::vector<CopiedCell> buffer = capture_selection(CaptureFor::CopyBuffer);
  ASSERT_EQ(buffer.size(), 2u);
  EXPECT_EQ(buffer[0].tile, single);
  EXPECT_EQ(buffer[0].overlays[0], big);
  EXPECT_EQ(buffer[0].objects[0], object);
  EXPECT_EQ(buffer[0].objectX[0], 7);
  EXPECT_EQ(buffer[0].effect, 31);
  EXPECT_EQ(buffer[0].objectFlags, 1);
  EXPECT_EQ(buffer[0].height, -3);
  EXPECT_EQ(buffer[1].tile, bigSecond);
  EXPECT_EQ(buffer[1].groupOffsetX, -42);

  // For a library, the element and object indices become library numbers (300, 301, 77), and
  // effect and objectFlags are zeroed. The piece field is -1 for the single tile and 1 for the
  // second piece of the big one, while group id 9 passes through unchanged.
  const std::vector<CopiedCell> item = capture_selection(CaptureFor::Library);
  ASSERT_EQ(item.size(), 2u);
  EXPECT_EQ(item[0].tile, 300);
  EXPECT_EQ(item[0].piece, -1);
  EXPECT_EQ(item[0].overlays[0], 301);
  EXPECT_EQ(item[0].objects[0], 77);
  EXPECT_EQ(item[0].effect, 0);
  EXPECT_EQ(item[0].objectFlags, 0);
  EXPECT_EQ(item[1].tile, -301);
  EXPECT_EQ(item[1].piece, 1);
  EXPECT_EQ(item[1].groupId, 9);
  for (const CopiedCell& c : item) EXPECT_EQ(check_library_cell(c), 1);
}

TEST_F(SelectionCaptureTest, EachLibraryCaptureAppendsAnItemBehindTheOldData) {
  UserLibrary library;
  select({{2, 2}, {3, 2}});
  add_selection_to_library(library);
  ASSERT_EQ(library.itemCount, 1);
  EXPECT_EQ(library.items[0].offset, 0);
  // A stored cell takes 128 bytes, so two cells make 256. The next item starts at that offset and
  // adds 128, giving 384 in total.
  EXPECT_EQ(library.items[0].length, 256);

  clear_cell_marks();
  select({{7, 7}});
  cell(7, 7).height = 5;
  add_selection_to_library(library);
  ASSERT_EQ(library.itemCount, 2);
  EXPECT_EQ(library.items[1].offset, 256);
  EXPECT_EQ(library.items[1].length, 128);
  EXPECT_EQ(library.cellDataSize, 384);
  EXPECT_EQ(library.itemTableSize, 16);
  EXPECT_EQ(library.currentItem, 1);
  EXPECT_EQ(library.item_cell(1, 0).height, 5);
  // The record holds addresses, so this proves that each capture repainted the window of this very
  // library, and did so once.
  EXPECT_EQ(calls().libraryRepaints, (std::vector<const UserLibrary*>{&library, &library}));

  clear_cell_marks();
  // An empty selection must not append an item of length zero.
  add_selection_to_library(library);
  EXPECT_EQ(library.itemCount, 2);
}

TEST_F(SelectionCaptureTest, ALibraryWithoutItemsStartsItsDataAnew) {
  UserLibrary library;
  // With itemCount at 0 these 64 bytes belong to no item. They are discarded, not appended to: the
  // new item starts at 0 and the size is 128, not 192.
  library.cellData.assign(64, 0xEE);  // left over from items dropped on loading
  select({{2, 2}});
  add_selection_to_library(library);
  ASSERT_EQ(library.itemCount, 1);
  EXPECT_EQ(library.items[0].offset, 0);
  EXPECT_EQ(library.cellData.size(), 128u);
}

}  // namespace
