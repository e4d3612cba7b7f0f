/*
 * Drives the frame's periodic work by hand: the tool tick, which advances the animation and
 * scrolls at the screen edges, and next to it wheel scrolling, the view buffer layout and the
 * autosave interval. No real timer runs; a test sets the option variables, the scroll position and
 * the recording view's cursor, makes the call and reads the shared state back. The recorded map
 * repaints show whether a call asked for a redraw.
 */
#include "editor/ui/frame_timers.h"

#include <limits>

#include "editor/editor_document.h"
#include "editor/editor_options.h"
#include "editor/ui/frame_state.h"
#include "editor/view_grid.h"
#include "frame_fixture.h"

namespace {

TEST_F(FrameTest, EveryThirdTickRaisesTheAnimationCounter) {
  // Edge scrolling is switched off so that the cursor position cannot add repaints of its own.
  mouseScroll = 0;
  for (int i = 0; i < 3; ++i) tool_tick();
  EXPECT_EQ(editorFrame.animationTick, 1);
  EXPECT_EQ(view.mapRepaints, 0);  // main window animation is off
  mainAnimation = 1;
  for (int i = 0; i < 3; ++i) tool_tick();
  EXPECT_EQ(editorFrame.animationTick, 2);
  EXPECT_EQ(view.mapRepaints, 1);
}

struct EdgeCase {
  int32_t x, y;          // cursor
  int32_t col, row;      // view position before
  int32_t toCol, toRow;  // after
};

class EdgeScrollTest : public FrameTest, public ::testing::WithParamInterface<EdgeCase> {};

TEST_P(EdgeScrollTest, MovesTowardsTheEdgeOnlyInsideTheMap) {
  const EdgeCase c = GetParam();
  screenEdges = {0, 0, 1023, 767};
  viewScrollX = c.col;
  viewScrollY = c.row;
  view.cursorX = c.x;
  view.cursorY = c.y;
  tool_tick();
  EXPECT_EQ(viewScrollX, c.toCol);
  EXPECT_EQ(viewScrollY, c.toRow);
  // A diagonal move still costs one repaint, and a refused move costs none.
  EXPECT_EQ(view.mapRepaints, c.toCol != c.col || c.toRow != c.row ? 1 : 0);
}

// Positions run from 0 to 99 on both axes, and a move that would leave on one axis is refused as a
// whole: from (99, 40) the bottom right corner asks for (100, 41), so the row stays at 40 too. A
// cursor one pixel off the edge, as at (1, 1), does not scroll.
INSTANTIATE_TEST_SUITE_P(Edges, EdgeScrollTest,
                         ::testing::Values(EdgeCase{0, 300, 50, 50, 49, 50}, EdgeCase{1023, 300, 50, 50, 51, 50},
                                           EdgeCase{500, 0, 50, 50, 50, 49}, EdgeCase{500, 767, 50, 50, 50, 51},
                                           EdgeCase{2045, 300, 50, 50, 51, 50},  // beyond a second screen
                                           EdgeCase{0, 0, 50, 50, 49, 49}, EdgeCase{1, 1, 50, 50, 50, 50},
                                           EdgeCase{0, 0, 0, 5, 0, 5},  // corner: the column would leave
                                           EdgeCase{1023, 767, 99, 40, 99, 40}, EdgeCase{1023, 767, 98, 99, 98, 99}));

TEST_F(FrameTest, EdgeScrollingWaitsForTheOptionAndAnActiveEditor) {
  screenEdges = {0, 0, 1023, 767};
  viewScrollX = viewScrollY = 50;
  view.cursorX = 0;
  editorActive = 0;
  tool_tick();
  editorActive = 1;
  mouseScroll = 0;
  tool_tick();
  // One check covers both ticks, since either of them would have moved the column left.
  EXPECT_EQ(viewScrollX, 50);
}

struct WheelCase {
  int32_t row;
  int32_t delta;
  int32_t toRow;
};

class WheelTest : public FrameTest, public ::testing::WithParamInterface<WheelCase> {};

TEST_P(WheelTest, ScrollsWholeStepsInsideTheMap) {
  viewScrollY = GetParam().row;
  scroll_by_wheel(GetParam().delta);
  EXPECT_EQ(viewScrollY, GetParam().toRow);
  EXPECT_EQ(view.mapRepaints, 1);
}

// A step is 120 units and the remainder is dropped towards zero, so -119 moves nothing and 360
// moves three rows up. Unlike edge scrolling, a move past the map is clamped: 98 + 4 becomes 99
// and 1 - 4 becomes 0. The repaint comes even without a move.
INSTANTIATE_TEST_SUITE_P(Wheel, WheelTest,
                         ::testing::Values(WheelCase{10, -240, 12}, WheelCase{10, 60, 10}, WheelCase{10, -119, 10},
                                           WheelCase{10, 360, 7}, WheelCase{1, 480, 0}, WheelCase{98, -480, 99}));

struct LayoutCase {
  int32_t width, height, toolbar, status;
  int32_t bufferWidth, bufferHeight;
};

class ViewBufferTest : public FrameTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(ViewBufferTest, FollowsTheClientAreaInMultiplesOfFour) {
  const LayoutCase c = GetParam();
  layout_view_buffer(c.width, c.height, c.toolbar, c.status);
  EXPECT_EQ(editorFrame.viewBufferWidth, c.bufferWidth);
  EXPECT_EQ(editorFrame.viewBufferHeight, c.bufferHeight);
  EXPECT_EQ(editorFrame.viewBuffer.size(), static_cast<size_t>(c.bufferWidth) * c.bufferHeight);
  EXPECT_EQ(viewColumns, c.bufferWidth / 42);
  EXPECT_EQ(viewRows, c.bufferHeight / 34);
}

// The toolbar and status bar come off the height first: 652 - 26 - 20 is 606, which gives 604. A
// width with remainder 3 goes up (995 to 996), one with remainder 2 goes down (994 to 992). A
// client area lower than its bars gives height 0 and an empty buffer, not a negative size.
INSTANTIATE_TEST_SUITE_P(Sizes, ViewBufferTest,
                         ::testing::Values(LayoutCase{996, 652, 26, 20, 996, 604},
                                           LayoutCase{995, 651, 26, 20, 996, 604},
                                           LayoutCase{994, 650, 26, 20, 992, 604}, LayoutCase{40, 30, 26, 20, 40, 0}));

struct IntervalCase {
  int32_t on, minutes, ms;
};

class AutosaveIntervalTest : public FrameTest, public ::testing::WithParamInterface<IntervalCase> {};

TEST_P(AutosaveIntervalTest, IsMinutesInMillisecondsWhileOn) {
  autosaveOn = GetParam().on;
  autosaveMinutes = GetParam().minutes;
  EXPECT_EQ(autosave_interval_ms(), GetParam().ms);
}

// 15 minutes are 15 * 60000 = 900000 ms. Zero or negative minutes count as off, and 40000 minutes
// would be 2400000000 ms, beyond int32_t, so the result stops at its maximum.
INSTANTIATE_TEST_SUITE_P(Intervals, AutosaveIntervalTest,
                         ::testing::Values(IntervalCase{1, 15, 900000}, IntervalCase{0, 15, 0}, IntervalCase{1, 0, 0},
                                           IntervalCase{1, -3, 0},
                                           IntervalCase{1, 40000, std::numeric_limits<int32_t>::max()}));

}  // namespace
