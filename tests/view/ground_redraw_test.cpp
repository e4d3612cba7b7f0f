/*
 * Table-driven checks of the decision that turns a redraw request and a scroll into what has to be
 * drawn again: everything, nothing, or the strips the scroll exposed. Each table row goes through
 * decide_ground_redraw, and its flag, scroll and bands are compared with the expected ones. A
 * second test covers how the bands accept a cell.
 */
#include "view/ground_redraw.h"

#include <array>

#include <gtest/gtest.h>

#include "view/frame_state.h"

namespace {

constexpr int32_t W = 1024, H = 768;

struct Case {
  const char* name;
  // Filled in the order request, ground cache present, last x and y, new scroll x and y, view
  // width and height.
  RedrawInput in;
  int32_t dirty;
  bool scroll;
  // In the rows below up adds 1 and left adds 2, so left and up gives 3 and a plain move right
  // gives 0.
  int direction;
  RedrawBands bands;
};

const RedrawBands kAll{-1000, 2000, -1000, 2000, 0, 0, W, H};
// Each low bound lies above its high bound, so no anchor can match, and the rectangle has no area.
const RedrawBands kNone{2000, -1000, 2000, -1000, W, H, W, H};

// The x bands reach 42 past the exposed strip: a move from 40 to 48 gives dx 8, so xLo is W - 8 -
// 42 = 974. The full-redraw limit is inclusive: 768 of 1024 across or 576 of 768 down redraws all,
// while 767 still scrolls.
const Case kCases[] = {
    {"first frame with a request redraws all", {GD_REDRAW, true, -100, -100, 0, 0, W, H}, 1, false, 0, kAll},
    {"first frame without a request draws nothing", {GD_NONE, true, -100, -100, 50, 50, W, H}, 0, false, 0, kNone},
    {"request without movement redraws all", {GD_REDRAW, true, 40, 40, 40, 40, W, H}, 1, false, 0, kAll},
    {"request to redraw all ignores the scroll", {GD_REDRAW_ALL, true, 40, 40, 48, 40, W, H}, 2, false, 0, kAll},
    {"scroll right exposes the right strip only",
     {GD_REDRAW, true, 40, 40, 48, 40, W, H},
     1,
     true,
     0,
     {W - 8 - 42, 10000, H, 10000, W - 8, H, W, H}},
    {"movement alone asks for the strips",
     {GD_NONE, true, 40, 40, 48, 40, W, H},
     1,
     true,
     0,
     {W - 8 - 42, 10000, H, 10000, W - 8, H, W, H}},
    {"scroll left and up exposes the left and top strips",
     {GD_REDRAW, true, 40, 40, 30, 36, W, H},
     1,
     true,
     3,
     {-1000, 10 + 42, -1000, 4 + 42, 0, 0, 10, 4}},
    {"scroll right and up",
     {GD_REDRAW, true, 40, 40, 45, 30, W, H},
     1,
     true,
     1,
     {W - 5 - 42, 10000, -1000, 10 + 42, W - 5, 0, W, 10}},
    {"scroll left and down",
     {GD_REDRAW, true, 40, 40, 35, 50, W, H},
     1,
     true,
     2,
     {-1000, 5 + 42, H - 10, 10000, 0, H - 10, 5, H}},
    {"three quarters of the width redraws all", {GD_REDRAW, true, 0, 0, 768, 0, W, H}, 1, false, 0, kAll},
    {"just under three quarters still scrolls",
     {GD_REDRAW, true, 0, 0, 767, 0, W, H},
     1,
     true,
     0,
     {W - 767 - 42, 10000, H, 10000, W - 767, H, W, H}},
    {"three quarters of the height redraws all", {GD_REDRAW, true, 0, 600, 0, 24, W, H}, 1, false, 0, kAll},
    {"no ground cache redraws all every frame", {GD_NONE, false, 40, 40, 40, 40, W, H}, 2, false, 0, kAll},
};

TEST(GroundRedrawDecision, FollowsTheRequestTheScrollAndTheCache) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const RedrawDecision d = decide_ground_redraw(c.in);
    EXPECT_EQ(d.dirty, c.dirty);
    EXPECT_EQ(d.scroll, c.scroll);
    // Without a scroll the direction and offsets are left unchecked.
    if (c.scroll) {
      EXPECT_EQ(d.direction, c.direction);
      EXPECT_EQ(d.dx, c.in.scrollX - c.in.lastX);
      EXPECT_EQ(d.dy, c.in.scrollY - c.in.lastY);
    }
    const RedrawBands& b = d.bands;
    EXPECT_EQ((std::array{b.xLo, b.xHi, b.yLo, b.yHi}),
              (std::array{c.bands.xLo, c.bands.xHi, c.bands.yLo, c.bands.yHi}));
    EXPECT_EQ((std::array{b.left, b.top, b.right, b.bottom}),
              (std::array{c.bands.left, c.bands.top, c.bands.right, c.bands.bottom}));
  }
}

// Both ends of a band belong to it, and one matching axis is enough: (-5, 400) passes on y alone,
// while (99, 401) misses both bands by one.
TEST(GroundRedrawDecision, BandsAcceptACellWhenEitherAnchorLiesInside) {
  const RedrawBands b{100, 200, 300, 400, 0, 0, 0, 0};
  EXPECT_TRUE(b.in_band(100, 0));
  EXPECT_TRUE(b.in_band(-5, 400));
  EXPECT_FALSE(b.in_band(99, 401));
  EXPECT_FALSE(kNone.in_band(0, 0));
  EXPECT_TRUE(kAll.in_band(-1000, 2000));
}

}  // namespace
