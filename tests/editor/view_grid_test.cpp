#include "editor/view_grid.h"

#include <gtest/gtest.h>

#include "editor/editor_document.h"
#include "editor/reset.h"
#include "support/testsupport.h"

namespace {

// A view of 21 x 15 cells whose first visible cell is (0, 0) of a 100 x 100 map.
class ViewGridTest : public ::testing::Test {
 protected:
  gh2test::ResetState state{reset_editor_state};

  ViewGridTest() {
    viewColumns = 21;
    viewRows = 15;
    viewScrollX = viewColumns >> 1;
    viewScrollY = viewRows >> 1;
  }
};

struct PixelCase {
  int32_t x, y;
  int32_t col, row;
  int inside;
};

TEST_F(ViewGridTest, PixelsPickCellsByTheirRectangles) {
  const PixelCase cases[] = {
      {21, 2, 0, 0, 1},                             // top-left of the first cell of an even row
      {20, 2, 0, 0, 1},                             // the half cell left of it still counts as column 0
      {62, 2, 0, 0, 1},                             // last pixel of cell 0
      {63, 2, 1, 0, 1},                             // first pixel of cell 1
      {41, 36, 0, 1, 1},                            // odd rows start at x 0
      {42, 36, 1, 1, 1},                            //
      {10, 0, 0, 0, 1},                             // pixel rows 0 and 1 belong to the first row
      {100, 50, 2, 1, 1},                           //
      {-50, 50, 0, 1, 0},                           // left of column 0: clamped
      {5000, 50, 99, 1, 0}, {100, 3500, 1, 99, 0},  // row 102 of 100 (even, so x 100 lies in column 1)
  };
  for (const PixelCase& c : cases) {
    int32_t x = c.x, y = c.y;
    EXPECT_EQ(pixel_to_cell(x, y), c.inside) << c.x << ", " << c.y;
    EXPECT_EQ(x, c.col) << c.x << ", " << c.y;
    EXPECT_EQ(y, c.row) << c.x << ", " << c.y;
  }
}

TEST_F(ViewGridTest, TheRowBelowTheMapClampsToTheLastRow) {
  viewScrollY = 98 + (viewRows >> 1);  // first visible row 98
  int32_t x = 100, y = 2 + 2 * 34;     // view row 2: map row 100
  EXPECT_EQ(pixel_to_cell(x, y), 0);
  EXPECT_EQ(y, 99);
}

TEST_F(ViewGridTest, CellsGiveTheTopLeftOfTheirRectangles) {
  const PixelCase cases[] = {{21, 2, 0, 0, 1}, {0, 36, 0, 1, 1}, {147, 70, 3, 2, 1}, {126, 104, 3, 3, 1}};
  for (const PixelCase& c : cases) {
    int32_t col = c.col, row = c.row;
    cell_to_pixel(col, row);
    EXPECT_EQ(col, c.x) << c.col << ", " << c.row;
    EXPECT_EQ(row, c.y) << c.col << ", " << c.row;
    // And back to the same cell.
    EXPECT_EQ(pixel_to_cell(col, row), 1);
    EXPECT_EQ(col, c.col);
    EXPECT_EQ(row, c.row);
  }
}

TEST_F(ViewGridTest, TheStaggerFollowsTheMapRowNotTheViewRow) {
  viewScrollY += 1;  // first visible row 1: view row 0 is odd
  int32_t x = 10, y = 2;
  EXPECT_EQ(pixel_to_cell(x, y), 1);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 1);
  int32_t col = 0, row = 1;
  cell_to_pixel(col, row);
  EXPECT_EQ(col, 0);
  EXPECT_EQ(row, 2);
}

TEST_F(ViewGridTest, OffsetsInsideACellAndItsOrigin) {
  struct Case {
    int32_t x, y;
    int32_t offsetX, offsetY;
    int32_t originX, originY;
  };
  const Case cases[] = {
      {100, 50, 16, 16, 84, 34},  // odd row
      {100, 10, 37, 10, 63, 0},   // even row
      {10, 20, -11, 20, 21, 0},   // the half cell left of an even row's first cell
      {30, 1, 9, 1, 21, 0},       // pixel row 1
  };
  for (const Case& c : cases) {
    int32_t x = c.x, y = c.y;
    offset_in_cell(x, y);
    EXPECT_EQ(x, c.offsetX) << c.x << ", " << c.y;
    EXPECT_EQ(y, c.offsetY) << c.x << ", " << c.y;
    x = c.x, y = c.y;
    EXPECT_EQ(snap_to_cell_origin(x, y), 1);
    EXPECT_EQ(x, c.originX) << c.x << ", " << c.y;
    EXPECT_EQ(y, c.originY) << c.x << ", " << c.y;
  }
}

TEST_F(ViewGridTest, SnappingOutsideTheMapChangesNothing) {
  viewScrollX = 0;  // the view's left half lies left of column 0
  int32_t x = 20, y = 50;
  EXPECT_EQ(snap_to_cell_origin(x, y), 0);
  EXPECT_EQ(x, 20);
  EXPECT_EQ(y, 50);
}

TEST(ViewGridStart, TheViewStartsOnTheFirstCellWithTheCellsOfA256PixelPicture) {
  gh2test::ResetState state{reset_editor_state};
  EXPECT_EQ(viewScrollX, 0);
  EXPECT_EQ(viewScrollY, 0);
  EXPECT_EQ(viewColumns, 6);
  EXPECT_EQ(viewRows, 7);
}

}  // namespace
