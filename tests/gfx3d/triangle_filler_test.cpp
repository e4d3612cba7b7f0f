/*
 * Fills small triangles into a 16-bit frame and checks pixels at worked-out positions. The fixture
 * points global state (screen size, render target, texture, corner coordinates) at its own
 * buffers, and the tests then call either the whole triangle filler or, lower down, the span
 * drawer that reads edgeA and edgeB. Because that state is global, a case that changes it has to
 * put it back before the next case relies on it. The last two tests drive the edge walkers alone,
 * where a start call must come before the steps.
 */
#include "gfx3d/triangle_filler.h"

#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "base/reset.h"
#include "base/screen_mode.h"
#include "gfx3d/edge_walk.h"
#include "gfx3d/filler_texture.h"
#include "gfx3d/reset.h"
#include "gfx3d/shade_colour.h"
#include "gfx3d/textured_span.h"
#include "render/primitives/colour_tables.h"
#include "render/primitives/pixel_format.h"
#include "render/primitives/render_target.h"
#include "render/primitives/reset.h"
#include "support/testsupport.h"

namespace {

constexpr uint16_t kBackground = 0x4210;
constexpr uint16_t kColour = 0x001F;

// A 64 × 64 screen that is also the render target, inside a guard frame of 8 pixels, and a 64 × 64
// level texture (level 16 everywhere unless a test paints it); corners 0, 1, 2 map to texels
// (0, 0), (63, 0) and (0, 63). Run for both pixel formats.
class TriangleFiller : public ::testing::TestWithParam<bool> {
 protected:
  static constexpr int kSize = 64, kGuard = 8, kStride = kSize + 2 * kGuard;
  gh2test::ResetState state{reset_gfx3d_state, reset_primitives_state, reset_base_state};
  // Written with parentheses because braces would make a vector of two elements, the size and the
  // colour. The buffer is 80 × 80: 64 pixels plus a guard of 8 on both sides.
  std::vector<uint16_t> frame = std::vector<uint16_t>(kStride * kStride, kBackground);
  std::vector<int8_t> texture = std::vector<int8_t>(64 * 64, 16);

  void SetUp() override {
    if (GetParam()) {
      set_colour_format_words(0xF800, 0x07E0, 0x001F);
    } else {
      set_colour_format_words(0x7C00, 0x03E0, 0x001F);
    }
    build_fade_tables();
    screenWidth = kSize;
    screenHeight = kSize;
    // The pitch is in bytes, 80 pixels × 2 = 160, and the first pixel is element 8 × 80 + 8 = 648.
    // The target is declared as 64 × 64, so a write beyond its limits lands in the guard frame
    // instead of outside the vector.
    set_render_target(reinterpret_cast<uint8_t*>(&px(0, 0)), kStride * 2, kSize, kSize);
    // The filler gets a bare pointer into the vector, so tests may repaint the texture in place
    // but must not resize it.
    fillerTexture = texture.data();
    fillerTextureWidth = 64;
    const int32_t uv[3][2] = {{0, 0}, {63, 0}, {0, 63}};
    std::memcpy(fillerCornerUV, uv, sizeof uv);
  }

  // Screen pixel (x, y); the guard frame lies at −8..−1 and 64..71.
  uint16_t& px(int x, int y) { return frame[(y + kGuard) * kStride + x + kGuard]; }
  bool on_screen(int x, int y) const { return x >= 0 && x < kSize && y >= 0 && y < kSize; }

  // Corners come as x0, y0, x1, y1, x2, y2; six values are required, as the indexing is unchecked.
  // x and y are an offset added to each corner.
  int fill(int x, int y, int cull, const std::vector<int32_t>& corners) {
    const int32_t xs[3] = {corners[0], corners[2], corners[4]};
    const int32_t ys[3] = {corners[1], corners[3], corners[5]};
    return fill_textured_triangle(x, y, cull, kColour, xs, ys);
  }
  // Counts over the guard frame as well, so a stray write there is noticed too. A pixel written
  // with the background value does not count.
  int changed() {
    int n = 0;
    for (const uint16_t p : frame) n += p != kBackground;
    return n;
  }
  bool guard_intact() {
    for (int y = -kGuard; y < kSize + kGuard; ++y)
      for (int x = -kGuard; x < kSize + kGuard; ++x)
        if (!on_screen(x, y) && px(x, y) != kBackground) return false;
    return true;
  }
};

// The sign comes from w = (x1 − x0)(y2 − y0) − (y1 − y0)(x2 − x0): 20 × 20 = 400 for the first
// list, −400 for the second, 10 × 20 − 10 × 20 = 0 for the third. Cull 1 keeps w ≥ 0, cull −1
// keeps w ≤ 0, and cull 0 keeps both windings.
TEST_P(TriangleFiller, CullSignKeepsTheWindingsItAsksFor) {
  const std::vector<int32_t> clockwise{10, 10, 30, 10, 10, 30};      // w > 0 on screen
  const std::vector<int32_t> anticlockwise{10, 10, 10, 30, 30, 10};  // w < 0
  const std::vector<int32_t> collinear{10, 10, 20, 20, 30, 30};      // w = 0
  struct Case {
    int cull;
    const std::vector<int32_t>* corners;
    int drawn;
  };
  const Case cases[] = {{1, &clockwise, 1},      {1, &anticlockwise, 0}, {1, &collinear, 1}, {-1, &clockwise, 0},
                        {-1, &anticlockwise, 1}, {-1, &collinear, 1},    {0, &clockwise, 1}, {0, &anticlockwise, 1}};
  for (const Case& c : cases) {
    std::fill(frame.begin(), frame.end(), kBackground);
    EXPECT_EQ(fill(0, 0, c.cull, *c.corners), c.drawn) << "cull " << c.cull;
    // For collinear corners only the return value is fixed; how many pixels such a sliver sets is
    // left open.
    if (c.corners != &collinear) {
      EXPECT_EQ(changed() > 0, c.drawn == 1) << "cull " << c.cull;
    }
  }
}

// The offset (3, 4) moves row 16 to row 20. At least 15 pixels are asked for, the length of the
// shorter part from 22 to 37, and the probed column 25 lies in that part.
TEST_P(TriangleFiller, CornersOnOneRowDrawOneSpanRow) {
  ASSERT_EQ(fill(3, 4, 0, {2, 16, 22, 16, 37, 16}), 1);
  int rows = 0;
  for (int y = 0; y < kSize; ++y) {
    int inRow = 0;
    for (int x = 0; x < kSize; ++x) inRow += px(x, y) != kBackground;
    if (inRow == 0) continue;
    ++rows;
    EXPECT_EQ(y, 20);
    EXPECT_GE(inRow, 15);
    EXPECT_EQ(px(3 + 25, 20), kColour);
  }
  EXPECT_EQ(rows, 1);
}

TEST_P(TriangleFiller, FullLevelTexelsTakeTheColourInsideTheTriangleOnly) {
  ASSERT_EQ(fill(0, 0, 0, {10, 10, 50, 10, 10, 50}), 1);
  EXPECT_EQ(px(20, 20), kColour);
  EXPECT_EQ(px(11, 45), kColour);
  EXPECT_EQ(px(45, 11), kColour);
  EXPECT_EQ(px(9, 20), kBackground);
  EXPECT_EQ(px(40, 40), kBackground);
  EXPECT_EQ(px(20, 52), kBackground);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x)
      if (px(x, y) != kBackground) {
        // The slanted edge is x + y = 60, so 61 leaves one pixel for rounding.
        EXPECT_LE(x + y, 61) << x << "," << y;
      }
}

TEST_P(TriangleFiller, TexelsOfLevelZeroOrLessLeaveThePixelsAlone) {
  for (const int8_t level : {int8_t{0}, int8_t{-7}}) {
    std::fill(texture.begin(), texture.end(), level);
    // The result is still 1: it says that the triangle was not culled, not that a pixel changed.
    EXPECT_EQ(fill(0, 0, 0, {10, 10, 50, 10, 10, 50}), 1);
    EXPECT_EQ(changed(), 0);
  }
}

TEST_P(TriangleFiller, TexelLevelsAboveSixteenCountAsSixteen) {
  ASSERT_EQ(fill(0, 0, 0, {10, 10, 50, 10, 10, 50}), 1);
  const std::vector<uint16_t> full = frame;
  std::fill(frame.begin(), frame.end(), kBackground);
  std::fill(texture.begin(), texture.end(), int8_t{100});
  ASSERT_EQ(fill(0, 0, 0, {10, 10, 50, 10, 10, 50}), 1);
  EXPECT_EQ(frame, full);
}

TEST_P(TriangleFiller, PartialLevelsAddTheLeveledColourToTheLeveledPixel) {
  std::fill(texture.begin(), texture.end(), int8_t{5});
  ASSERT_EQ(fill(0, 0, 0, {10, 10, 50, 10, 10, 50}), 1);
  // At level 5 the pixel keeps 16 − 5 = 11 parts. The check below makes sure the sum differs from
  // the background, or an untouched pixel would pass.
  const uint16_t want = static_cast<uint16_t>(level_colour(kBackground, 11) + level_colour(kColour, 5));
  EXPECT_NE(want, kBackground);
  EXPECT_EQ(px(20, 20), want);
}

TEST_P(TriangleFiller, TextureRunsFromEdgeToEdgeWhicheverSideEdgeALies) {
  // Only the left half of the texture has a level.
  for (int v = 0; v < 64; ++v)
    for (int u = 0; u < 64; ++u) texture[v * 64 + u] = u < 32 ? 16 : 0;
  // Edge A first runs along the top and then down the right side (spans from right to left); with
  // the corners the other way round it runs down the left side.
  const std::vector<int32_t> orders[2] = {{0, 0, 63, 0, 0, 63}, {0, 0, 0, 63, 63, 0}};
  for (int o = 0; o < 2; ++o) {
    std::fill(frame.begin(), frame.end(), kBackground);
    // Corners 1 and 2 have changed places, so their texels must change too; the picture is then
    // the same for both orders.
    if (o == 1) {
      const int32_t uv[3][2] = {{0, 0}, {0, 63}, {63, 0}};
      std::memcpy(fillerCornerUV, uv, sizeof uv);
    }
    ASSERT_EQ(fill(0, 0, 0, orders[o]), 1);
    // The texture maps one texel to one pixel, so u is about x: columns 2 and 25 fall in the
    // painted half, 36 in the empty one. Column 36 is still inside the triangle on row 20, since
    // 36 + 20 < 63.
    for (const int y : {5, 20}) {
      EXPECT_EQ(px(2, y), kColour) << o << " row " << y;
      EXPECT_EQ(px(25, y), kColour) << o << " row " << y;
      EXPECT_EQ(px(36, y), kBackground) << o << " row " << y;
    }
  }
}

TEST_P(TriangleFiller, OnlyOnScreenPixelsAreWritten) {
  // Larger than the screen on every side: every screen pixel is inside.
  ASSERT_EQ(fill(0, 0, 0, {-100, -100, 300, -100, -100, 300}), 1);
  EXPECT_EQ(changed(), kSize * kSize);
  EXPECT_TRUE(guard_intact());

  // Partly off the left and bottom edges, wholly above, wholly right.
  for (const auto& corners :
       {std::vector<int32_t>{-30, 40, 20, 40, -30, 90}, std::vector<int32_t>{0, -40, 60, -40, 0, -2},
        std::vector<int32_t>{70, 10, 120, 10, 70, 60}}) {
    // The triangle above ends at row −2 and the one on the right starts at column 70, both within
    // the guard, so unclipped spans would show there.
    std::fill(frame.begin(), frame.end(), kBackground);
    ASSERT_EQ(fill(0, 0, 0, corners), 1);
    EXPECT_TRUE(guard_intact());
  }
  std::fill(frame.begin(), frame.end(), kBackground);
  fill(0, 0, 0, {-30, 40, 20, 40, -30, 90});
  // Row y runs from x = −30 to 60 − y (exclusive): on screen from 0 while y < 60.
  EXPECT_EQ(px(0, 41), kColour);
  // Row 41 ends before 60 − 41 = 19, so 18 is its last pixel; row 59 has only x = 0 left, and row
  // 60 nothing.
  EXPECT_EQ(px(18, 41), kColour);
  EXPECT_EQ(px(0, 59), kColour);
  EXPECT_EQ(px(0, 60), kBackground);
}

TEST_P(TriangleFiller, SpansOutsideTheRowsOrWithoutTargetOrTextureDrawNothing) {
  edgeA.u = edgeB.u = 0;
  // These are the nearest misses: the rows just above and below the screen, a zero width, a span
  // whose exclusive end is −30 + 30 = 0, and one starting at column 64.
  draw_textured_span(0, -1, 20, kColour);
  draw_textured_span(0, kSize, 20, kColour);
  draw_textured_span(5, 5, 0, kColour);
  draw_textured_span(-30, 5, 30, kColour);
  draw_textured_span(kSize, 5, 10, kColour);
  EXPECT_EQ(changed(), 0);
  fillerTexture = nullptr;
  draw_textured_span(0, 5, 10, kColour);
  EXPECT_EQ(changed(), 0);
  // The texture is put back so that the missing target alone stops the last span.
  fillerTexture = texture.data();
  renderTarget.renderPixels = nullptr;
  draw_textured_span(0, 5, 10, kColour);
  EXPECT_EQ(changed(), 0);
}

TEST_P(TriangleFiller, ANegativeSpanCoversThePixelsLeftOfItsStart) {
  // A width of −10 from 20 covers 10 to 19; the start itself is excluded.
  draw_textured_span(20, 5, -10, kColour);
  EXPECT_EQ(px(9, 5), kBackground);
  EXPECT_EQ(px(10, 5), kColour);
  EXPECT_EQ(px(19, 5), kColour);
  EXPECT_EQ(px(20, 5), kBackground);
  EXPECT_EQ(changed(), 10);
}

INSTANTIATE_TEST_SUITE_P(Formats, TriangleFiller, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "565" : "555"; });

// The edge walkers step one row per call and report the end.
TEST(EdgeWalkers, StepOneRowAtATimeToTheEnd) {
  gh2test::ResetState state{reset_gfx3d_state};
  struct Case {
    int32_t x0, y0, x1, y1;
    int rows;
  };
  for (const Case c : {Case{0, 0, 10, 3, 3}, Case{5, 0, 2, 8, 8}, Case{0, 0, 0, 0, 0}, Case{0, 0, 9, 0, 0}}) {
    start_flat_edge_a(c.x0, c.y0, c.x1, c.y1);
    int rows = 0;
    // For the first case three steps return 0 at rows 1, 2 and 3, and the fourth reports the end
    // without moving on. An edge of no height reports the end at once, yet x must already be at
    // the far corner.
    while (!step_flat_edge_a()) {
      ++rows;
      EXPECT_EQ(edgeA.y, c.y0 + rows);
      // Stops a walker that never reports its end; the longest case has 8 rows.
      ASSERT_LE(rows, 20);
    }
    EXPECT_EQ(rows, c.rows);
    EXPECT_EQ(edgeA.x, c.x1);
    EXPECT_EQ(edgeA.y, c.y1);
  }
}

TEST(EdgeWalkers, TexturedEdgesCarryTheCornerCoordinates) {
  gh2test::ResetState state{reset_gfx3d_state};
  const int32_t uv[3][2] = {{0, 0}, {40, 20}, {0, 0}};
  std::memcpy(fillerCornerUV, uv, sizeof uv);
  // The last two arguments pick the corners whose coordinates are used. From (0, 0) to (40, 20)
  // over 4 rows makes 10 and 5 per row.
  start_textured_edge_b(0, 0, 4, 4, 0, 1);
  EXPECT_EQ(edgeB.u, 0);
  EXPECT_EQ(step_textured_edge_b(), 0);
  EXPECT_EQ(edgeB.u, 10);
  EXPECT_EQ(edgeB.v, 5);
  while (!step_textured_edge_b()) {
  }
  EXPECT_EQ(edgeB.u, 40);
  EXPECT_EQ(edgeB.v, 20);
  // The flat step moves a textured edge but leaves its co-ordinates.
  start_textured_edge_b(0, 0, 4, 4, 1, 0);
  EXPECT_EQ(step_flat_edge_b(), 0);
  EXPECT_EQ(edgeB.y, 1);
  // The corners are reversed here, so a textured step would have brought u down from 40 to 30.
  EXPECT_EQ(edgeB.u, 40);
}

}  // namespace
