#include "view/minimap.h"

#include <vector>

#include "base/play_area.h"
#include "base/screen_mode.h"
#include "base/shared_flags.h"
#include "core/game_clock.h"
#include "display/hooks.h"
#include "display/map_surfaces.h"
#include "gfx3d/effect_colours.h"
#include "render/primitives/render_target.h"
#include "units_fixture.h"
#include "view/frame_state.h"
#include "view/view_inputs.h"

using namespace viewtest;

namespace {

constexpr uint16_t kPaper = 0x0841;

// A 16 x 12 map whose minimap with troops gives every cell its own colour (rows three pixels longer
// than the map is wide, as a surface's pitch may make them), drawn into a 64 x 48 picture at
// (20, 10) with the whole map as its window.
class MinimapTest : public UnitsTest {
 protected:
  void SetUp() override {
    UnitsTest::SetUp();
    image.resize(static_cast<size_t>(mapCellCount));
    for (int i = 0; i < mapCellCount; ++i) image[i] = static_cast<uint16_t>(0x100 + i);
    surface.assign(static_cast<size_t>(kPitchPixels) * mapHeight, kPaper);
    for (int r = 0; r < mapHeight; ++r)
      for (int c = 0; c < mapWidth; ++c) surface[static_cast<size_t>(r) * kPitchPixels + c] = image[cell(c, r)];
    mapSurfacePixels = reinterpret_cast<uint8_t*>(surface.data());
    mapSurfacePitch = kPitchPixels * 2;
    viewMap = visibilityMaps[0];
    picture.assign(64 * 48, kPaper);
    set_render_target(reinterpret_cast<uint8_t*>(picture.data()), 64 * 2, 64, 48);
    place(20, 10, mapWidth, mapHeight);
    for (int i = 0; i < kPulseSteps; ++i) pulseGrey[i] = static_cast<uint16_t>(0xF000 + i);
    // A view far off the map: the rectangle lies outside the picture unless a test moves it.
    displayHooks.viewScroll[0] = displayHooks.viewScroll[1] = 100000;
  }
  void place(int x, int y, int width, int height) {
    displayHooks.minimapRect[0] = x;
    displayHooks.minimapRect[1] = y;
    displayHooks.minimapSize[0] = width;
    displayHooks.minimapSize[1] = height;
  }
  uint16_t at(int x, int y) const { return picture[static_cast<size_t>(y) * 64 + x]; }

  void TearDown() override {
    mapSurfacePixels = nullptr;
    mapSurfacePitch = 0;
    UnitsTest::TearDown();
  }

  static constexpr int kPitchPixels = 16 + 3;
  gh2test::ResetState more{reset_effect_colours, reset_display_hooks};
  std::vector<uint16_t> image;  // the colour of each cell
  std::vector<uint16_t> surface;
  std::vector<uint16_t> picture;
};

TEST_F(MinimapTest, UnseenCellsAreBlackUnlessTheMinimapShowsEveryCell) {
  set_seen(3, 2, false);
  for (uint32_t fog : {0u, static_cast<uint32_t>(FOG_MINIMAP_ALL)}) {
    SCOPED_TRACE(fog);
    fogOfWar = fog;
    draw_battle_minimap();
    EXPECT_EQ(at(20 + 3, 10 + 2), fog == FOG_MINIMAP_ALL ? image[cell(3, 2)] : 0);
    EXPECT_EQ(at(20 + 4, 10 + 2), image[cell(4, 2)]);
    EXPECT_EQ(at(20 + 15, 10 + 11), image[cell(15, 11)]);
    EXPECT_EQ(at(20 + 16, 10 + 11), kPaper);  // right of the window
    EXPECT_EQ(at(20 + 15, 10 + 12), kPaper);  // below it
  }
}

TEST_F(MinimapTest, TheViewRectangleCoversTheScreenInCells) {
  screenWidth = 1024;
  screenHeight = 768;
  struct Case {
    bool commandBar;
    int height;
  };
  for (const Case& c : {Case{false, 23}, Case{true, 19}}) {
    SCOPED_TRACE(c.commandBar);
    if (c.commandBar) plat::flags_set(runFlags, RF_COMMAND_BAR_BAND);
    const MinimapRect m = minimap_view_rect(0, 0);
    EXPECT_EQ(m.left, 20 - 7);
    EXPECT_EQ(m.top, 10 - 7);
    EXPECT_EQ(m.right - m.left, 25);
    EXPECT_EQ(m.bottom - m.top, c.height);
  }
  // Odd rows are shifted half a cell to the left.
  EXPECT_EQ(minimap_view_rect(42 * 3 - 10, 34 * 2).left, 20 - 7 + 3);
  EXPECT_EQ(minimap_view_rect(42 * 3 - 10, 34 * 3).left, 20 - 7 + 2);
}

TEST_F(MinimapTest, EdgesPulseThroughTheEightColoursAsTheClockSteps) {
  screenWidth = 42 * 10;
  screenHeight = 34 * 8;
  // The rectangle from (20, 10) to (31, 19): the view's first cell is (7, 7).
  displayHooks.viewScroll[0] = 7 * 42;
  displayHooks.viewScroll[1] = 7 * 34;
  for (int step = 0; step < 9; ++step) {
    SCOPED_TRACE(step);
    draw_battle_minimap();
    const uint16_t pulse = pulseGrey[step % kPulseSteps];
    EXPECT_EQ(at(25, 10), pulse);  // top
    EXPECT_EQ(at(20, 15), pulse);  // left
    EXPECT_EQ(at(31, 15), pulse);  // right
    EXPECT_EQ(at(25, 19), pulse);  // bottom
    EXPECT_EQ(at(25, 15), image[cell(5, 5)]);
    gameClock.AddTicks(20);  // one step
  }
}

TEST_F(MinimapTest, AMovedAreaAndAMapWiderThanTheScreenStayInsideThePictures) {
  // The playable area moved to column 13, row 9 with the window still the size of the map: three
  // columns and three rows of the picture remain.
  playArea[PA_FIRST_COL] = 13;
  playArea[PA_FIRST_ROW] = 9;
  draw_battle_minimap();
  EXPECT_EQ(at(20, 10), image[cell(13, 9)]);
  EXPECT_EQ(at(22, 12), image[cell(15, 11)]);
  EXPECT_EQ(at(23, 12), kPaper);
  EXPECT_EQ(at(22, 13), kPaper);

  // A window hanging over the picture's left and top edges is cut there.
  playArea[PA_FIRST_COL] = playArea[PA_FIRST_ROW] = 0;
  picture.assign(picture.size(), kPaper);
  place(-5, -3, mapWidth, mapHeight);
  draw_battle_minimap();
  EXPECT_EQ(at(0, 0), image[cell(5, 3)]);
  EXPECT_EQ(at(10, 8), image[cell(15, 11)]);
  EXPECT_EQ(at(11, 8), kPaper);
}

}  // namespace
