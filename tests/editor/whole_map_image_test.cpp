// The whole map at full size: its size, the message when its memory is missing, its progress texts,
// and that it shows what the map view shows.
#include <gtest/gtest.h>

#include "editor/editor_frame_state.h"
#include "editor/editor_options.h"
#include "editor/map_view_render.h"
#include "editor/whole_map_image.h"
#include "event_code_support.h"
#include "map_image_fixture.h"

namespace {

using WholeMapImage = MapImageTest;

TEST_F(WholeMapImage, TakesFortyTwoByThirtyFourPixelsACellPlusTheStagger) {
  struct Case {
    int32_t cols, rows, width, height;
  };
  // The width is 42 a column plus 21 for the shifted rows, rounded up to a multiple of 4: 3
  // columns give 126 + 21 = 147, so 148. The height is 34 a row plus 17: 2 rows give 68 + 17 = 85.
  for (const Case& c : {Case{100, 100, 4224, 3417}, Case{1, 1, 64, 51}, Case{3, 2, 148, 85}}) {
    map_size(c.cols, c.rows);
    const EditorPicturePtr picture = render_whole_map();
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->width, c.width) << c.cols << " x " << c.rows;
    EXPECT_EQ(picture->height, c.height) << c.cols << " x " << c.rows;
  }
}

TEST_F(WholeMapImage, WithoutMemorySaysSoAndGivesNothing) {
  // One byte less than the 100 x 100 map needs at 2 bytes a pixel. The status stays at its first
  // text, as no later step is reached.
  editorPictureByteLimit = 4224 * 3417 * 2 - 1;
  EXPECT_EQ(render_whole_map(), nullptr);
  EXPECT_EQ(gh2test::shown_messages(), std::vector<std::string>{"Zu wenig Speicher!"});
  EXPECT_EQ(statusTexts(), std::vector<std::string>{"Exportieren..."});
}

TEST_F(WholeMapImage, ReportsItsProgressRowByRowAndLayerByLayer) {
  map_size(3, 2);
  // Two classes over two rows make four steps. The percentage is class times row out of 4, so 1 *
  // 2 and 2 * 1 both give 50 and that text comes twice.
  objectClassCount = 2;
  ASSERT_NE(render_whole_map(), nullptr);
  const std::vector<std::string> expected = {"Exportieren...",          "Zeichne Kacheln: 50%",
                                             "Zeichne Kacheln: 100%",   "Zeichne Objekte: 25%",
                                             "Zeichne Objekte: 50%",    "Zeichne Objekte: 50%",
                                             "Zeichne Objekte: 100%",   "Zeichne Einheiten: 50%",
                                             "Zeichne Einheiten: 100%", "Bereit"};
  EXPECT_EQ(statusTexts(), expected);
}

TEST_F(WholeMapImage, ShowsWhatTheMapViewShowsOfAMapThatFitsInIt) {
  fill_varied_map(4, 3);
  const EditorPicturePtr picture = render_whole_map();
  ASSERT_NE(picture, nullptr);
  ASSERT_EQ(picture->width, 192);
  ASSERT_EQ(picture->height, 119);

  // The view at the map's top-left cell, as large as the image, with everything the image shows.
  view(picture->width, picture->height);
  // Sets the view to what the image shows; otherwise the two could differ by these settings alone.
  showTransitions = 1;
  mainAnimation = 0;
  draw_map_view();
  // Counts the pixels in the troops' colours, because two pictures that both lack the troops would
  // also match.
  int troopPixels = 0;
  for (int32_t y = 0; y < picture->height; ++y) {
    for (int32_t x = 0; x < picture->width; ++x) {
      ASSERT_EQ(picture->at(x, y), pixel(x, y)) << x << ", " << y;
      if (picture->at(x, y) == 0x3333 || picture->at(x, y) == 0x4444) ++troopPixels;
    }
  }
  EXPECT_GT(troopPixels, 0);
}

}  // namespace
