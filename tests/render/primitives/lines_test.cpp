/*
 * Draws lines into a small 16-bit buffer and checks which pixels changed, covering draw_line,
 * draw_line16 and the clipper clip_line. The fixture points the global render target and clip at
 * its own memory before each of its tests. draw_line takes no coordinates: they pass through the
 * shared lineState, which clip_line rewrites, and its colour and level come from an earlier
 * set_line_level. The tests read pixels back through at and drawn, or look for stray writes around
 * the target with guards_intact.
 */
#include "render/primitives/lines.h"

#include <gtest/gtest.h>

#include <random>
#include <utility>
#include <vector>

#include "render/primitives/alpha_primitives.h"
#include "render/primitives/primitives_init.h"
#include "render/primitives/render_target.h"
#include "render/primitives/reset.h"
#include "support/testsupport.h"

namespace {

constexpr uint16_t kGuard = 0xA5A5;
constexpr uint16_t kBackground = 0x0000;

// A 16-bit target framed by guard pixels on every side; the pitch leaves a gap after each row too.
class LineTarget : public ::testing::Test {
 protected:
  // Rows lie 64 + 16 + 3 = 83 pixels apart, so code that steps by the width instead of the pitch
  // hits the wrong pixels.
  static constexpr int kWidth = 64, kHeight = 48, kFrame = 8, kStride = kWidth + 2 * kFrame + 3;

  void SetUp() override {
    memory_.assign(static_cast<size_t>(kStride) * (kHeight + 2 * kFrame), kGuard);
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) at(x, y) = kBackground;
    }
    // The pitch is given in bytes, 83 * 2 = 166. The target begins inside the frame, at index 8 *
    // 83 + 8 = 672 of memory_.
    set_render_target(reinterpret_cast<uint8_t*>(&at(0, 0)), kStride * 2, kWidth, kHeight);
    set_primitive_clip(kWidth, kHeight);
    init_alpha_primitives(565);
  }
  gh2test::ResetState state{reset_primitives_state};

  uint16_t& at(int x, int y) { return memory_[static_cast<size_t>(y + kFrame) * kStride + x + kFrame]; }

  // Finds points by colour alone, row by row, so a line drawn in kBackground would go unnoticed.
  std::vector<std::pair<int, int>> drawn() {
    std::vector<std::pair<int, int>> points;
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        if (at(x, y) != kBackground) points.emplace_back(x, y);
      }
    }
    return points;
  }

  // Turns every index back into target coordinates: index 0 becomes (-8, -8), and the three gap
  // pixels of a row get x 72 to 74, so they count as guards.
  bool guards_intact() const {
    for (size_t i = 0; i < memory_.size(); ++i) {
      const int x = static_cast<int>(i % kStride) - kFrame, y = static_cast<int>(i / kStride) - kFrame;
      const bool inside = x >= 0 && x < kWidth && y >= 0 && y < kHeight;
      if (!inside && memory_[i] != kGuard) return false;
    }
    return true;
  }

  static void line(int x0, int y0, int x1, int y1) {
    lineState.startX = x0;
    lineState.startY = y0;
    lineState.endX = x1;
    lineState.endY = y1;
  }

  std::vector<uint16_t> memory_;
};

TEST_F(LineTarget, LineDrawsLengthPixelsEndingAtItsEndPoint) {
  set_line_level(16, 0xFFFF);
  line(10, 10, 20, 15);
  draw_line();
  const auto points = drawn();
  ASSERT_EQ(points.size(), 10u);
  EXPECT_EQ(at(20, 15), 0xFFFF);
  EXPECT_EQ(at(10, 10), kBackground) << "the start pixel is not drawn";
  // Five steps of the minor axis spread over ten pixels, one per column.
  for (int x = 11; x <= 20; ++x) {
    int rows = 0;
    for (int y = 0; y < kHeight; ++y) rows += at(x, y) != kBackground;
    EXPECT_EQ(rows, 1) << "column " << x;
  }
}

TEST_F(LineTarget, DiagonalStepsBothAxesAndZeroLengthDrawsNothing) {
  set_line_level(16, 0x001F);
  // The end point lies up and left of the start, so both coordinates must count down, over ten
  // steps.
  line(30, 30, 20, 20);
  draw_line();
  const auto points = drawn();
  ASSERT_EQ(points.size(), 10u);
  for (const auto& [x, y] : points) EXPECT_EQ(x, y);

  line(5, 5, 5, 5);
  draw_line();
  EXPECT_EQ(drawn().size(), 10u);
}

TEST_F(LineTarget, LineLevelBlendsAndClamps) {
  // Blending black over the black background would change nothing, so the end points to be tested
  // are made white first.
  at(3, 2) = 0xFFFF;
  at(3, 4) = 0xFFFF;
  set_line_level(8, 0x0000);  // half of white
  line(3, 1, 3, 2);
  draw_line();
  // Each channel of white is halved and rounded down: 31 gives 15 and 63 gives 31, which packs to
  // 0x7BEF.
  EXPECT_EQ(at(3, 2), 0x7BEF);

  set_line_level(20, 0x1234);  // as 16: opaque, colour unchanged
  EXPECT_EQ(lineColour, 0x1234);
  line(3, 0, 3, 1);
  draw_line();
  EXPECT_EQ(at(3, 1), 0x1234);

  set_line_level(-3, 0x1234);  // as 0: nothing drawn
  EXPECT_EQ(lineColour, 0);
  line(3, 3, 3, 4);
  draw_line();
  EXPECT_EQ(at(3, 4), 0xFFFF);
}

TEST_F(LineTarget, ClipLineCases) {
  // The clip may exceed the buffer here because only clip_line runs and nothing is drawn.
  set_primitive_clip(1024, 768);
  struct Case {
    int x0, y0, x1, y1;
    int result;
    int cx0, cy0, cx1, cy1;
  } cases[] = {
      {-5, 3, 2000, 3, 1, 0, 3, 1023, 3},
      {2000, 3, -5, 3, 1, 1023, 3, 0, 3},
      {10, -50, 10, 5000, 1, 10, 0, 10, 767},
      {-10, 5, -1, 700, 0, 0, 0, 0, 0},       // both left
      {5, 800, 900, 768, 0, 0, 0, 0, 0},      // both below
      {-10, 5, 5, -10, 0, 0, 0, 0, 0},        // passes outside the top-left corner
      {1030, 760, 1000, 800, 0, 0, 0, 0, 0},  // passes outside the bottom-right corner
      {100, 100, 200, 300, 1, 100, 100, 200, 300},
  };
  for (const Case& c : cases) {
    line(c.x0, c.y0, c.x1, c.y1);
    // An accepted line ends on the last column or row inside the clip, 1023 or 767; a rejected one
    // leaves all four coordinates at 0.
    EXPECT_EQ(clip_line(), c.result) << c.x0 << "," << c.y0 << " " << c.x1 << "," << c.y1;
    EXPECT_EQ(lineState.startX, c.cx0);
    EXPECT_EQ(lineState.startY, c.cy0);
    EXPECT_EQ(lineState.endX, c.cx1);
    EXPECT_EQ(lineState.endY, c.cy1);
  }
}

TEST_F(LineTarget, DrawLineIgnoresEndPointsOutsideTheTarget) {
  set_line_level(16, 0xFFFF);
  line(-5, 3, 20, 3);  // not clipped
  draw_line();
  // Row 48 is one past the last row, 47, and this alone makes draw_line drop the whole line.
  line(10, 10, 10, kHeight);
  draw_line();
  EXPECT_TRUE(drawn().empty());
  EXPECT_TRUE(guards_intact());
}

TEST_F(LineTarget, RandomLinesNeverWriteOutsideTheTarget) {
  std::mt19937 rng(6);
  std::uniform_int_distribution<int> near(-3 * kWidth, 4 * kWidth);
  // Two such coordinates can lie 4,000,000,000 apart, more than a 32-bit int holds, so the clipper
  // also meets differences of that size.
  std::uniform_int_distribution<int> far(-2000000000, 2000000000);
  std::uniform_int_distribution<int> level(0, 20);
  for (int i = 0; i < 20000; ++i) {
    auto coord = [&] { return i % 10 == 0 ? far(rng) : near(rng); };
    const int x0 = coord(), y0 = coord(), x1 = coord(), y1 = coord();
    set_line_level(level(rng), static_cast<uint16_t>(rng()));
    line(x0, y0, x1, y1);
    if (clip_line()) {
      // The clip has the size of the target, so both ends of an accepted line must lie on it
      // before draw_line runs.
      ASSERT_TRUE(lineState.startX >= 0 && lineState.startX < kWidth && lineState.startY >= 0 &&
                  lineState.startY < kHeight && lineState.endX >= 0 && lineState.endX < kWidth && lineState.endY >= 0 &&
                  lineState.endY < kHeight)
          << x0 << "," << y0 << " " << x1 << "," << y1;
      draw_line();
    }
    // draw_line16 gets the original, unclipped coordinates, but only from the near range; the far
    // lines of every tenth round are left out.
    if (i % 10 != 0) draw_line16(x0, y0, x1, y1, 0x07E0);
    ASSERT_TRUE(guards_intact()) << "line " << i << ": " << x0 << "," << y0 << " " << x1 << "," << y1;
  }
  EXPECT_FALSE(drawn().empty());
}

TEST_F(LineTarget, DrawLine16PlotsEveryPointOnceInsideTheClip) {
  // Both ends are plotted here, so a line of zero length gives one pixel, where draw_line gives
  // none.
  draw_line16(7, 7, 7, 7, 0xF800);
  EXPECT_EQ(drawn(), (std::vector<std::pair<int, int>>{{7, 7}}));

  draw_line16(0, 20, 10, 23, 0x001F);  // n + 1 = 11 points, x-major
  EXPECT_EQ(drawn().size(), 12u);
  EXPECT_EQ(at(0, 20), 0x001F);
  EXPECT_EQ(at(10, 23), 0x001F);

  // A clip smaller than the target: only the points inside it are written.
  set_render_target_clip(renderTarget.renderPixels, renderTarget.pitch, kHeight, 30, 0, 40, kHeight);
  // The line covers x 20 to 50, and the right bound of the clip is exclusive, which leaves x 30 to
  // 39, ten pixels.
  draw_line16(20, 40, 50, 40, 0x07E0);
  int green = 0;
  for (int x = 0; x < kWidth; ++x) green += at(x, 40) == 0x07E0;
  EXPECT_EQ(green, 10);
  EXPECT_EQ(at(30, 40), 0x07E0);
  EXPECT_EQ(at(39, 40), 0x07E0);
  EXPECT_EQ(at(40, 40), kBackground);
}

// Uses no fixture, so the target stays unset while clip, level and coordinates are all valid.
// There are no pixels to compare: the test passes if both calls return, and it resets the shared
// state by hand.
TEST(LinesWithoutTarget, DrawNothing) {
  reset_render_target();
  init_alpha_primitives(565);
  set_primitive_clip(64, 48);
  set_line_level(16, 0xFFFF);
  lineState.startX = 1;
  lineState.startY = 1;
  lineState.endX = 10;
  lineState.endY = 10;
  draw_line();
  draw_line16(1, 1, 10, 10, 0xFFFF);
  reset_alpha_primitives();
  reset_lines();
  SUCCEED();
}

}  // namespace
