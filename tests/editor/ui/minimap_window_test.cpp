// The minimap window: the picture at its depth, the view's frame and the click that centres the view.
#include "editor/ui/minimap_window.h"

#include <QTest>
#include <limits>

#include "editor/editor_document.h"
#include "editor/editor_picture.h"
#include "editor/minimap.h"
#include "editor/view_grid.h"
#include "editor_folder_fixture.h"
#include "ui_test_support.h"

namespace {

// Gives every map cell height 20, so the height picture is plain white and each dark pixel in it
// belongs to the view's frame.
class MinimapWindowTest : public EditorFolderTest {
 protected:
  MinimapWindowTest() {
    for (int32_t r = 0; r < editorDoc.mapHeight; ++r)
      for (int32_t c = 0; c < editorDoc.mapWidth; ++c) editorDoc.cell(c, r).height = 20;  // white in "Höhe"
  }
  uitest::UiState ui;
  uitest::RecordingFrameView view;
};

TEST_F(MinimapWindowTest, FramesTheViewsCellsWithTheLastColumnAndRowInside) {
  MinimapWindow minimap(nullptr);
  set_minimap_mode(kMinimapHeight);
  // The scroll values are the view's centre. The frame runs from 20 - 10 / 2 = 15 to 15 + 10 - 1 =
  // 24 across and from 10 - 6 / 2 = 7 to 7 + 6 - 1 = 12 down.
  viewScrollX = 20;
  viewScrollY = 10;
  viewColumns = 10;
  viewRows = 6;
  const QImage image = minimap_frame_image();
  ASSERT_EQ(image.size(), QSize(100, 100));
  const QRgb black = qRgb(0, 0, 0);
  const QRgb white = qRgb(255, 255, 255);
  struct Pixel {
    int x, y;
    QRgb colour;
  };
  // The corners and one edge are black. The pixels just outside, such as 25 and 13, and one within
  // the frame stay white, so the frame is an outline and not a filled box.
  const Pixel pixels[] = {{15, 7, black}, {24, 7, black},  {15, 12, black}, {24, 12, black}, {20, 7, black},
                          {25, 7, white}, {15, 13, white}, {14, 7, white},  {15, 6, white},  {18, 9, white}};
  for (const Pixel& p : pixels) EXPECT_EQ(image.pixel(p.x, p.y), p.colour) << p.x << "," << p.y;
}

TEST_F(MinimapWindowTest, ShowsSixteenBitPicturesInNormalMode) {
  MinimapWindow minimap(nullptr);
  ASSERT_EQ(minimapBits, 16);
  // In a 5-5-5 pixel 0x7C00 has all five red bits set, which must widen to a full 255.
  tileSample[21 * kTileSampleSize + 21] = 0x7C00;
  draw_minimap();  // no tiles loaded: every cell samples the red pixel left in the sample
  // An empty view, so no frame can cover the pixel that is checked.
  viewColumns = viewRows = 0;
  EXPECT_EQ(minimap_frame_image().pixel(50, 50), qRgb(255, 0, 0));
}

TEST_F(MinimapWindowTest, AClickCentresTheViewOnTheCellKeptOnTheMap) {
  editorDoc.mapWidth = 60;
  editorDoc.mapHeight = 40;
  struct Case {
    int32_t x, y, col, row;
  };
  // Beyond the right or lower edge the last cell is taken: 75 becomes 59 and 200 becomes 39. A
  // negative position also ends at the last column and row, not at 0.
  const Case cases[] = {{5, 6, 5, 6}, {59, 39, 59, 39}, {75, 3, 59, 3}, {2, 200, 2, 39}, {-1, -1, 59, 39}};
  for (const Case& c : cases) {
    // Called without a minimap window; the click works on the globals alone.
    click_minimap(c.x, c.y);
    EXPECT_EQ(viewScrollX, c.col) << c.x;
    EXPECT_EQ(viewScrollY, c.row) << c.y;
  }
  EXPECT_EQ(view.mapRepaints, 5);
}

TEST_F(MinimapWindowTest, TheMouseOnTheWindowClicksIt) {
  MinimapWindow minimap(nullptr);
  minimap.resize(100, 100);
  minimap.show();
  QTest::mouseClick(&minimap, Qt::LeftButton, {}, QPoint(30, 12));
  EXPECT_EQ(viewScrollX, 30);
  EXPECT_EQ(viewScrollY, 12);
  // Only the left button moves the view, so the centre stays at 30.
  QTest::mouseClick(&minimap, Qt::RightButton, {}, QPoint(3, 4));
  EXPECT_EQ(viewScrollX, 30);
}

TEST_F(MinimapWindowTest, WithoutItsPictureTheWindowStillPaints) {
  // Too few bytes for the picture, and set before the window is built, which would otherwise
  // create it.
  editorPictureByteLimit = 100;
  MinimapWindow minimap(nullptr);
  EXPECT_EQ(minimapPicture, nullptr);
  EXPECT_TRUE(minimap_frame_image().isNull());
  minimap.resize(100, 100);
  EXPECT_FALSE(minimap.grab().isNull());
  editorPictureByteLimit = std::numeric_limits<size_t>::max();
  // Grabbing renders the widget and so runs its paint code, now with room for the picture.
  minimap.grab();
  EXPECT_NE(minimapPicture, nullptr) << "the next paint tries again";
}

TEST_F(MinimapWindowTest, PlacingFollowsTheMapSize) {
  MinimapWindow minimap(nullptr);
  editorDoc.mapWidth = 77;
  editorDoc.mapHeight = 33;
  place_minimap_window();
  EXPECT_EQ(minimap.pos(), QPoint(265, 80));
  // One pixel per cell, so the window takes the map's width and height.
  EXPECT_EQ(minimap.size(), QSize(77, 33));
  EXPECT_EQ(minimap.windowTitle(), "Map");
}

}  // namespace
