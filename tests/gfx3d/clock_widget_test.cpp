// The facing arrow of a move drag and the clock-and-compass widget over fake battle-window words
// and a fake world clock.
#include "gfx3d/clock_widget.h"

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "base/screen_mode.h"
#include "drawer_fixture.h"
#include "gfx3d/gfx3d_inputs.h"
#include "gfx3d/hooks.h"

namespace {

using namespace plat::d3d;

// The hooks set in SetUp capture nothing and read these variables at each call, so a test changes
// the drawers' input by plain assignment. They outlive the fixture object, which is why SetUp
// resets them.
BattleWindowView window;
// Starts at 5 so that the -1 written when an arrow is drawn can be told from no write at all.
int32_t orderParameter = 5;
int hour = 0, minute = 0, wind = 0;

class ClockWidgetTest : public gh2test::DrawerTest {
 protected:
  void SetUp() override {
    DrawerTest::SetUp();
    window = BattleWindowView{};
    orderParameter = 5;
    hour = minute = wind = 0;
    gfx3dHooks.battleWindow = [](BattleWindowView* out) { *out = window; };
    gfx3dHooks.setOrderParameter = [](int32_t v) { orderParameter = v; };
    gfx3dHooks.clockHour = [] { return hour; };
    gfx3dHooks.clockMinute = [] { return minute; };
    gfx3dHooks.windDirection = [] { return wind; };
  }
  // A drag from (10, 10) to the hover cell.
  static void drag(int kind, int hoverCol, int hoverRow, int held = 1) {
    // Replaces the whole view, so anything else a test sets in it, such as the scroll, has to come
    // after this call.
    window = BattleWindowView{held, kind, hoverCol, hoverRow, 10, 10, 0, 0};
  }
};

struct ArrowCase {
  const char* what;
  int kind, hoverCol, hoverRow, held;
  bool arrow;
};

// The arrow needs the button held, order kind 1 or 6, and a distance of at least two cells along
// one axis. Being one cell off on both axes, as at (11, 11), is not enough.
TEST_F(ClockWidgetTest, TheArrowShowsOnlyWhileAMoveOrRunIsDraggedTwoCellsAway) {
  const ArrowCase cases[] = {
      {"move, two columns away", 1, 12, 10, 1, true},
      {"run, two rows away", 6, 10, 8, 1, true},
      {"adjacent column", 1, 11, 10, 1, false},
      {"adjacent row and column", 1, 11, 11, 1, false},
      {"same cell", 1, 10, 10, 1, false},
      {"another order", 2, 14, 10, 1, false},
      {"button up", 1, 14, 10, 0, false},
  };
  open();
  for (const ArrowCase& c : cases) {
    drag(c.kind, c.hoverCol, c.hoverRow, c.held);
    // An earlier case with an arrow leaves -1 here, which would make the next case's check
    // meaningless.
    orderParameter = 5;
    rec().clear();
    draw_facing_arrow();
    EXPECT_EQ(draws().size(), c.arrow ? 5u : 4u) << c.what << ": the clock and compass always";
    EXPECT_EQ(orderParameter, c.arrow ? -1 : 5) << c.what;
  }
}

TEST_F(ClockWidgetTest, TheArrowSitsOnThePressCellAndPointsTowardTheHoverCell) {
  open();
  // Cells are 42 pixels apart across and 34 down, and the scroll is subtracted: the press cell
  // (10, 10) lies at (614, 538).
  const float sx = 10 * 42 + 294 - 100, sy = 10 * 34 + 238 - 40;  // an even row
  float tips[2][2];
  const int hoverCols[2] = {14, 6};  // right and left of the press cell
  for (int side = 0; side < 2; ++side) {
    drag(1, hoverCols[side], 10);
    window.scrollX = 100;
    window.scrollY = 40;
    rec().clear();
    draw_facing_arrow();
    // The arrow is drawn before the clock and compass, so it is the first primitive.
    const auto tri = primitives().at(0);
    ASSERT_EQ(tri.size(), 3u);
    EXPECT_EQ(draws()[0].args[0], static_cast<uint32_t>(D3DPT_TRIANGLELIST));
    // Vertex 0 is the tip and the other two form the base. The point tested against the cell is
    // halfway between tip and base middle, not the triangle's centroid.
    const float mx = (tri[1].sx + tri[2].sx) / 2, my = (tri[1].sy + tri[2].sy) / 2;
    EXPECT_NEAR((tri[0].sx + mx) / 2, sx, 0.01) << "centred on the press cell";
    EXPECT_NEAR((tri[0].sy + my) / 2, sy, 0.01);
    EXPECT_NEAR(std::hypot(tri[0].sx - mx, tri[0].sy - my), 64, 0.1) << "64 pixels from base to tip";
    tips[side][0] = tri[0].sx - sx;
    tips[side][1] = tri[0].sy - sy;
  }
  EXPECT_NEAR(tips[0][0], -tips[1][0], 0.01) << "opposite drags, opposite arrows";
  EXPECT_NEAR(tips[0][1], -tips[1][1], 0.01);
}

TEST_F(ClockWidgetTest, TheClockTurnsWithTheTimeAndStaysOnNarrowScreens) {
  open();
  hour = 6;  // a quarter day: a = pi / 2
  rec().clear();
  draw_clock_and_compass();
  const auto prims = primitives();
  ASSERT_EQ(prims.size(), 4u);
  const auto& clock = prims[0];
  EXPECT_NEAR(clock[0].tu, 0, 1e-4) << "u' = (v - 0.5) + 0.5 at (0, 0)";
  EXPECT_NEAR(clock[0].tv, 1, 1e-4) << "v' = 0.5 - (u - 0.5)";
  EXPECT_NEAR(clock[1].tu, 0, 1e-4) << "(1, 0) turns to (0, 0)";
  EXPECT_NEAR(clock[1].tv, 0, 1e-4);
  EXPECT_NEAR(clock[3].tu, 0.5, 1e-4) << "(1, 0.5) turns to (0.5, 0)";
  EXPECT_NEAR(clock[3].tv, 0, 1e-4);
  // The recorder lists state changes and draws in one sequence, so remembering the last address
  // mode gives the one each draw used. Away from quarter turns the clock's rotated corners leave
  // the 0 to 1 range, where wrapping would repeat the picture.
  std::vector<int64_t> addressing;  // in force at each draw
  int64_t mode = -1;
  for (const RecordedCall& c : system.recorder->calls()) {
    if (c.name == "SetRenderState" && c.args[0] == D3DRENDERSTATE_TEXTUREADDRESS) mode = c.args[1];
    if (c.name == "DrawPrimitive") addressing.push_back(mode);
  }
  EXPECT_EQ(addressing, (std::vector<int64_t>{D3DTADDRESS_CLAMP, D3DTADDRESS_WRAP, D3DTADDRESS_WRAP, D3DTADDRESS_WRAP}))
      << "only the clock disc is clamped";
  ASSERT_EQ(screenWidth, 800);
  // Only the clock disc and its frame are checked against both edges; the compass quads are pinned
  // to x 10 below.
  for (size_t q : {0u, 1u}) {
    for (const D3DTLVERTEX& v : prims[q]) {
      EXPECT_GE(v.sx, 0) << "quad " << q;
      EXPECT_LE(v.sx, 800) << "quad " << q;
    }
  }
  // The layout is made for 1024 pixels and moves left by 1024 - 800 = 224, so the right edge of
  // the frame stays 27 pixels from the screen's edge.
  EXPECT_FLOAT_EQ(prims[1][1].sx, 997 - 224) << "the frame keeps its distance from the right edge";
  EXPECT_FLOAT_EQ(prims[2][0].sx, 10) << "the compass stays";
  EXPECT_FLOAT_EQ(prims[3][0].sx, 10);

  // Only the variable changes and the display is not opened again: the drawer has to take the
  // width afresh at each call.
  screenWidth = 1024;
  rec().clear();
  draw_clock_and_compass();
  EXPECT_FLOAT_EQ(primitives().at(1)[1].sx, 997) << "the 1024 layout as it is";
}

TEST_F(ClockWidgetTest, TheWindArrowTurnsTheCompassTextureByTheWindDirection) {
  open();
  // The compass (quad 2) and the wind arrow (quad 3) are compared in one drawing, so a rotation
  // that leaked into the compass would show.
  wind = 180;
  draw_clock_and_compass();
  const auto prims = primitives();
  ASSERT_EQ(prims.size(), 4u);
  EXPECT_NEAR(prims[2][0].tu, 0, 1e-4) << "the compass itself is not turned";
  EXPECT_NEAR(prims[3][0].tu, 1, 1e-3) << "half a turn: (0, 0) goes to (1, 1)";
  EXPECT_NEAR(prims[3][0].tv, 1, 1e-3);
}

}  // namespace
