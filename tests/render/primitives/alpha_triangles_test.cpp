/*
 * Checks which pixels the two triangle fills write: fill_polygon_alpha with one colour and level,
 * and fill_triangle_alpha with levels read from a fog map. The fixture builds a small target
 * inside a frame of guard pixels, so a test can compare the shape drawn and also see any write
 * outside it. Coverage is read back as "differs from the black background", which is why the shape
 * tests draw a non-black colour at level 0, where it replaces the pixel. The flat fill also
 * supplies the shape that the fog triangle is compared with.
 */
#include "render/primitives/alpha_triangles.h"

#include <gtest/gtest.h>

#include <vector>

#include "render/primitives/alpha_primitives.h"
#include "render/primitives/fog_span.h"
#include "render/primitives/primitives_init.h"
#include "render/primitives/render_target.h"
#include "render/primitives/reset.h"
#include "support/testsupport.h"

namespace {

constexpr uint16_t kGuard = 0xA5A5;
constexpr uint16_t kBackground = 0x0000;
// One pixel in the fixed point of the vertices, which has 10 fractional bits.
constexpr int32_t kOne = 1024;

// The products must fit 32 bits, which limits a coordinate to about 2097151 pixels; the largest
// one used here, 2000000, becomes 2048000000.
FixedVertex px(int32_t x, int32_t y) { return {x * kOne, y * kOne}; }

// A 32 x 24 target framed by guard pixels, the primitives' clip its whole screen.
class Triangles : public ::testing::Test {
 protected:
  static constexpr int kWidth = 32, kHeight = 24, kFrame = 4, kStride = kWidth + 2 * kFrame;

  void SetUp() override {
    // The buffer gets its size before its address is handed to set_render_target, since a later
    // assign could move it and leave the target pointing at freed memory.
    memory_.assign(static_cast<size_t>(kStride) * (kHeight + 2 * kFrame), kGuard);
    clear(kBackground);
    // The target takes its stride in bytes, 80 here, while at() counts in pixels, 40 to a row.
    set_render_target(reinterpret_cast<uint8_t*>(&at(0, 0)), kStride * 2, kWidth, kHeight);
    set_primitive_clip(kWidth, kHeight);
    init_alpha_primitives(565);
  }
  gh2test::ResetState state{reset_primitives_state};

  // Accepts the frame as well as the picture: at(-4, -4) is element 0, at(0, 0) is element 4 * 40
  // + 4 = 164 and at(35, 27) is the last, 1279.
  uint16_t& at(int x, int y) { return memory_[static_cast<size_t>(y + kFrame) * kStride + x + kFrame]; }
  void clear(uint16_t colour) {
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) at(x, y) = colour;
    }
  }
  // The target's pixels that differ from the background, row by row.
  std::vector<bool> covered() {
    std::vector<bool> c;
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) c.push_back(at(x, y) != kBackground);
    }
    return c;
  }
  int count_covered() {
    int n = 0;
    for (const bool b : covered()) n += b;
    return n;
  }
  bool guards_intact() {
    for (int y = -kFrame; y < kHeight + kFrame; ++y) {
      for (int x = -kFrame; x < kWidth + kFrame; ++x) {
        const bool outside = x < 0 || y < 0 || x >= kWidth || y >= kHeight;
        if (outside && at(x, y) != kGuard) return false;
      }
    }
    return true;
  }

  std::vector<uint16_t> memory_;
};

TEST_F(Triangles, TwoEqualVerticesAreDegenerate) {
  // The equal pair sits in each of the three possible positions, and the last case repeats one of
  // them with the pair off the screen, so the result may not depend on where the triangle lies.
  const FixedVertex cases[][3] = {{px(1, 1), px(1, 1), px(9, 5)},
                                  {px(1, 1), px(9, 5), px(9, 5)},
                                  {px(9, 5), px(1, 1), px(9, 5)},
                                  {px(-50, 4), px(3, 90), px(-50, 4)}};
  const FogMapCoord uv[3] = {};
  uint8_t map[1] = {0};
  setup_fog_span(1, map, 0xFFFF);
  for (const auto& t : cases) {
    EXPECT_EQ(fill_polygon_alpha(t, 0xFFFF, 0), kDegenerateTriangle);
    EXPECT_EQ(fill_triangle_alpha(t, uv), kDegenerateTriangle);
  }
  EXPECT_EQ(count_covered(), 0);
}

// A right triangle with its corner at the origin: row y holds the 10 - y pixels left of x + y = 10.
TEST_F(Triangles, CoversThePixelsWhoseCornersLieInside) {
  const FixedVertex t[3] = {px(0, 0), px(10, 0), px(0, 10)};
  EXPECT_EQ(fill_polygon_alpha(t, 0xFFFF, 0), 0);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      // Pixels on the left and top edges belong to the triangle and those on the slanted edge do
      // not: (0, 0) is drawn, but (9, 1) is not because 9 + 1 = 10.
      EXPECT_EQ(at(x, y), (y < 10 && x < 10 - y) ? 0xFFFF : kBackground) << x << "," << y;
    }
  }
}

TEST_F(Triangles, BlendsTheScaledColourAtTheLevel) {
  // The level is the share of the pixel that stays, and the colour is scaled by the remaining (16
  // - level) / 16 before it is added. White at level 15 over black therefore leaves 1, 3 and 1 in
  // the channels, which is 0x0861.
  struct Case {
    int level;
    uint16_t colour, background, expected;
  } cases[] = {
      {0, 0xF800, 0x001F, 0xF800},   // the colour replaces the pixel
      {8, 0xFFFF, 0x0000, 0x7BEF},   // half of the colour over black
      {8, 0x0000, 0xFFFF, 0x7BEF},   // half of the pixel
      {15, 0xFFFF, 0x0000, 0x0861},  // one sixteenth of the colour
      {16, 0xFFFF, 0x1234, 0x1234},  // nothing added
      {20, 0xFFFF, 0x1234, 0x1234},  // clamped to 16
      {-3, 0x07E0, 0x1234, 0x07E0},  // clamped to 0
  };
  const FixedVertex t[3] = {px(2, 2), px(20, 2), px(2, 20)};
  for (const Case& c : cases) {
    clear(c.background);
    fill_polygon_alpha(t, c.colour, c.level);
    EXPECT_EQ(at(3, 3), c.expected) << "level " << c.level;
    EXPECT_EQ(at(25, 20), c.background);
  }
}

// Cutting at the clip lines leaves exactly the pixels of the whole triangle that lie inside the clip.
TEST_F(Triangles, ClippingKeepsThePixelsInsideTheClip) {
  // Edges along x + y = 32 and the clip's corners cross the clip lines at whole pixels.
  const FixedVertex t[3] = {px(-8, -8), px(40, -8), px(-8, 40)};
  set_primitive_clip(kWidth, kHeight);
  fill_polygon_alpha(t, 0xFFFF, 0);
  const std::vector<bool> whole = covered();
  EXPECT_TRUE(guards_intact());

  // The second clip equals the full screen and must repeat the whole shape. The last one begins at
  // (30, 20), beyond the edge x + y = 32, so nothing is drawn and the call still returns 0.
  struct Clip {
    int32_t left, top, right, bottom;
  } clips[] = {{5, 3, 20, 15}, {0, 0, 32, 24}, {12, 0, 32, 24}, {0, 10, 32, 24}, {30, 20, 64, 64}};
  for (const Clip& c : clips) {
    clear(kBackground);
    // Written directly because set_primitive_clip takes only a width and a height and puts left
    // and top at 0.
    primitiveClipFixed = PrimitiveClip{c.left * kOne, c.top * kOne, c.right * kOne, c.bottom * kOne};
    EXPECT_EQ(fill_polygon_alpha(t, 0xFFFF, 0), 0);
    const std::vector<bool> part = covered();
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        const bool inClip = x >= c.left && x < c.right && y >= c.top && y < c.bottom;
        EXPECT_EQ(part[y * kWidth + x], whole[y * kWidth + x] && inClip) << x << "," << y << " clip " << c.left;
      }
    }
    EXPECT_TRUE(guards_intact());
  }
}

TEST_F(Triangles, HugeTrianglesFillTheScreenAndNothingBeyond) {
  // The second case spans x from -2048000000 to 2048000000 in fixed point, a difference of
  // 4096000000 that 32 bits cannot hold. The third is given in raw fixed-point units, not through
  // px.
  const FixedVertex cases[][3] = {{px(-100, -100), px(400, -100), px(-100, 400)},
                                  {px(16, -2000000), px(2000000, 2000000), px(-2000000, 12)},
                                  {{INT32_MIN / 2, INT32_MIN / 2}, {INT32_MAX / 2, 0}, {0, INT32_MAX / 2}}};
  for (const auto& t : cases) {
    clear(kBackground);
    fill_polygon_alpha(t, 0xFFFF, 0);
    EXPECT_EQ(count_covered(), kWidth * kHeight);
    EXPECT_TRUE(guards_intact());
  }
}

TEST_F(Triangles, ATargetSmallerThanTheScreenIsNeverOverrun) {
  // The clip now allows far more than the 32 x 24 target, so only the size given to
  // set_render_target can stop the fill.
  set_primitive_clip(1024, 768);
  const FixedVertex t[3] = {px(-10, -10), px(900, 0), px(0, 700)};
  fill_polygon_alpha(t, 0xFFFF, 0);
  EXPECT_EQ(count_covered(), kWidth * kHeight);
  EXPECT_TRUE(guards_intact());
}

// Map coordinates equal to the pixel coordinates: each covered pixel reads its own map cell.
TEST_F(Triangles, FogTriangleInterpolatesTheMapCoordinates) {
  std::vector<uint8_t> map(kWidth * kHeight);
  for (int y = 0; y < kHeight; ++y) {
    // The level changes by 1 from column to column and by 3 from row to row, modulo 15, so reading
    // a neighbouring cell gives another result.
    for (int x = 0; x < kWidth; ++x) map[y * kWidth + x] = static_cast<uint8_t>(((x + 3 * y) % 15) << 4);
  }
  const FixedVertex t[3] = {px(-4, 1), px(30, 4), px(6, 23)};
  // The first vertex lies at x = -4, left of the map. Cutting the triangle at the clip must
  // therefore move the map coordinates along with the edge, or every later pixel would read a
  // shifted cell.
  const FogMapCoord uv[3] = {{t[0].x, t[0].y}, {t[1].x, t[1].y}, {t[2].x, t[2].y}};

  fill_polygon_alpha(t, 0x0001, 0);
  const std::vector<bool> shape = covered();

  clear(0xFFFF);
  setup_fog_span(kWidth, map.data(), 0);
  EXPECT_EQ(fill_triangle_alpha(t, uv), 0);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      uint16_t expected = 0xFFFF;
      // The expected pixel is a one-pixel span fill at the level in the cell's high nibble, with
      // black fog over white.
      if (shape[y * kWidth + x]) get_span_fill(map[y * kWidth + x] >> 4, 565)(&expected, 1, 0);
      EXPECT_EQ(at(x, y), expected) << x << "," << y;
    }
  }
  EXPECT_TRUE(guards_intact());
}

}  // namespace
