/*
 * Checks screen warps in two halves: building frames of small displacements, and copying a picture
 * through them. Builders fill the float grid warpField, and store_warp_frame rounds it into a
 * frame of signed bytes, with an optional shading value per cell. apply_screen_warp then picks a
 * frame by number and copies a block of source pixels for each displaced cell, leaving the
 * destination alone where a cell is still. Both halves share global frames, a frame count and a
 * shading switch, so a build has to come before an apply. The apply tests write cells directly, to
 * make the expected pixels easy to work out.
 */
#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "base/reset.h"
#include "base/screen_mode.h"
#include "gfx3d/reset.h"
#include "gfx3d/warp_apply.h"
#include "gfx3d/warp_builders.h"
#include "gfx3d/warp_fields.h"
#include "gfx3d/warp_frames.h"
#include "platform/sys/crt_rand.h"
#include "render/primitives/pixel_format.h"
#include "render/primitives/reset.h"
#include "support/testsupport.h"

namespace {

// Frames are flat, row after row, with the axis as the last index. warpField has the axis first,
// then row and column.
int8_t cell_x(int frame, int row, int col) { return warpFrames[frame][row * kWarpGrid + col][kWarpX]; }
int8_t cell_y(int frame, int row, int col) { return warpFrames[frame][row * kWarpGrid + col][kWarpY]; }
void set_cell(int frame, int row, int col, int8_t x, int8_t y) {
  warpFrames[frame][row * kWarpGrid + col][kWarpX] = x;
  warpFrames[frame][row * kWarpGrid + col][kWarpY] = y;
}
bool frame_is_still(int frame) {
  for (int c = 0; c < kWarpCells; ++c)
    if (warpFrames[frame][c][0] != 0 || warpFrames[frame][c][1] != 0) return false;
  return true;
}

class WarpBuild : public ::testing::Test {
 protected:
  gh2test::ResetState state{reset_gfx3d_state};
};

TEST_F(WarpBuild, ShockRingStaysInsideItsRadiusAndPushesOutwards) {
  build_shock_warp();
  EXPECT_EQ(warpFrameCount, 12);
  EXPECT_EQ(warpShadingOn, 0);
  // The centre has no direction to push in, so it stays at zero in all twelve frames.
  for (int f = 0; f < 12; ++f) {
    EXPECT_EQ(cell_x(f, 25, 25), 0);
    EXPECT_EQ(cell_y(f, 25, 25), 0);
    // The wave's radius grows to 35 by the last frame, but cells further than 23 from the centre
    // must stay still throughout.
    for (int row = 0; row < kWarpGrid; ++row)
      for (int col = 0; col < kWarpGrid; ++col)
        if (warp_cell_distance(row, col) > 23) {
          ASSERT_EQ(cell_x(f, row, col), 0) << f << " " << row << "," << col;
          ASSERT_EQ(cell_y(f, row, col), 0) << f << " " << row << "," << col;
        }
  }
  // Frame 0 (radius 4): one cell right of the centre, 4 sin(2.5) = 2.39 pixels outwards.
  EXPECT_EQ(cell_x(0, 25, 26), 2);
  // Frame 11 (radius 35) at distance 5: 4 sin(5 / 3.5) = 3.96 pixels, along the cell's direction.
  EXPECT_EQ(cell_x(11, 25, 30), 4);
  EXPECT_EQ(cell_y(11, 25, 30), 0);
  // Cells to the left of and above the centre get the opposite sign, so the push points away from
  // it. The phase is 10 x distance / radius, which is 50 / 35 here and 10 / 4 in frame 0.
  EXPECT_EQ(cell_x(11, 25, 20), -4);
  EXPECT_EQ(cell_y(11, 30, 25), 4);
  EXPECT_EQ(cell_y(11, 20, 25), -4);
}

TEST_F(WarpBuild, StoredDisplacementsRoundHalfAwayFromZeroAndSaturate) {
  const float inf = std::numeric_limits<float>::infinity();
  const struct {
    float value;
    // Large finite values stop at the signed byte's limits, while NaN and both infinities are
    // stored as 0.
    int8_t stored;
  } cases[] = {{2.5f, 3},  {-2.5f, -3},     {0.49f, 0},    {-0.49f, 0}, {1.5f, 2}, {126.6f, 127}, {127.4f, 127},
               {500, 127}, {-127.6f, -128}, {-1e9f, -128}, {NAN, 0},    {inf, 0},  {-inf, 0}};
  for (const auto& c : cases) {
    warpField[kWarpX][3][4] = c.value;
    store_warp_frame(2);
    EXPECT_EQ(cell_x(2, 3, 4), c.stored) << c.value;
  }
  store_warp_frame(12);  // no such frame: ignored
  store_warp_frame(-1);
}

TEST_F(WarpBuild, ShadingValuesFollowTheDirectionOfTheDisplacement) {
  // No builder runs in this test, so shading is switched on by hand before store_warp_frame is
  // called.
  warpShadingOn = 1;
  const struct {
    float x, y;
    // The expected values fit -(x + y) held between 0 and 5: (-3, -3) gives 6 and is held to 5,
    // (-10, 9) gives 1, and (3, 3) gives -6 and becomes 0.
    int value;
  } cases[] = {{-3, -3, 5}, {3, 3, 0}, {-3, 0, 3}, {0, 0, 0}, {-10, 9, 1}, {NAN, NAN, 0}};
  for (const auto& c : cases) {
    warpField[kWarpX][0][0] = c.x;
    warpField[kWarpY][0][0] = c.y;
    store_warp_frame(0);
    EXPECT_EQ(warpShading[0][0], c.value) << c.x << "," << c.y;
  }
}

TEST_F(WarpBuild, SwirlOfStrengthZeroIsStillAndHugeStrengthsSaturate) {
  build_swirl_warp(1, 0);
  EXPECT_EQ(warpFrameCount, 6);
  for (int f = 0; f < 6; ++f) EXPECT_TRUE(frame_is_still(f)) << f;

  build_swirl_warp(1, 2000000000);
  bool saturated = false;
  // Reaching either limit of a signed byte in some cell is enough. A value that wrapped round
  // would give no such guarantee.
  for (int c = 0; c < kWarpCells; ++c) saturated |= warpFrames[5][c][0] == 127 || warpFrames[5][c][0] == -128;
  EXPECT_TRUE(saturated);
  EXPECT_EQ(cell_x(5, 25, 25), 0);
}

TEST_F(WarpBuild, SwirlGrowsFromFrameToFrame) {
  build_swirl_warp(5, 12);
  // Starting from 0 means the first frame must already move something.
  int previous = 0;
  for (int f = 0; f < 6; ++f) {
    int total = 0;
    for (int c = 0; c < kWarpCells; ++c) total += std::abs(warpFrames[f][c][0]) + std::abs(warpFrames[f][c][1]);
    EXPECT_GT(total, previous) << f;
    previous = total;
  }
}

TEST_F(WarpBuild, NoiseOfAmplitudeZeroIsStill) {
  build_noise_warp(0);
  EXPECT_EQ(warpFrameCount, 6);
  for (int f = 0; f < 6; ++f) EXPECT_TRUE(frame_is_still(f)) << f;
}

TEST_F(WarpBuild, NoiseOddFramesLieHalfwayBetweenTheirNeighbours) {
  plat::srand(3);
  build_noise_warp(8);
  // Without this a build that left all frames at zero would pass the halfway test.
  EXPECT_FALSE(frame_is_still(0));
  // Works from the stored bytes and rounds half away from zero: 1 and 2 give 1.5 and so 2, -1 and
  // -2 give -2.
  const auto halfway = [](int a, int b) {
    const float v = a + (b - a) / 2.0f;
    return static_cast<int>(v >= 0 ? v + 0.5f : v - 0.5f);
  };
  // Each row is two even frames and the odd one between them. Frame 5 lies between 4 and 0, which
  // closes the loop when the animation repeats.
  const int pairs[3][3] = {{0, 2, 1}, {2, 4, 3}, {4, 0, 5}};
  for (const auto& p : pairs)
    for (int c = 0; c < kWarpCells; ++c)
      for (int axis : {0, 1})
        ASSERT_EQ(warpFrames[p[2]][c][axis], halfway(warpFrames[p[0]][c][axis], warpFrames[p[1]][c][axis]))
            << "frame " << p[2] << " cell " << c;
}

TEST_F(WarpBuild, NoiseSamplesStayWithinTheAmplitude) {
  plat::srand(11);
  noise_warp_field(3, 6);
  // Only cells at multiples of the step, 3, are samples. An amplitude of 6 spreads them over -3 to
  // 3, half to each side.
  for (int row = 0; row < kWarpGrid; row += 3)
    for (int col = 0; col < kWarpGrid; col += 3) {
      const float x = warpField[kWarpX][row][col];
      if (warp_cell_distance(row, col) > 23) {
        EXPECT_EQ(x, 0.0f);
      } else {
        EXPECT_GE(x, -3.0f);
        EXPECT_LE(x, 3.0f);
      }
    }
  noise_warp_field(3, -5);  // a negative amplitude is no jitter
  // Cell (24, 24) is a sample close to the centre, so its zero comes from the amplitude and not
  // from the radius limit.
  EXPECT_EQ(warpField[kWarpY][24][24], 0.0f);
}

TEST_F(WarpBuild, SmoothingFollowsTheQuadraticThroughTheSamples) {
  // Three samples fix a quadratic, so a fit through them must give back the curve between them.
  // With step 5 the first samples are 3, 0.5 and 3.
  const auto f = [](int c) { return 0.1f * static_cast<float>(c * c) - static_cast<float>(c) + 3.0f; };
  for (int row = 0; row < kWarpGrid; row += 5)
    for (int col = 0; col < kWarpGrid; col += 5) warpField[kWarpX][row][col] = f(col);
  smooth_warp_field(5);
  // The fills after the last two samples take samples from the start of the line; before them
  // every cell lies on the curve.
  for (int row = 0; row < 40; ++row)
    for (int col = 0; col < 40; ++col) ASSERT_NEAR(warpField[kWarpX][row][col], f(col), 1e-3f) << row << "," << col;
  // The y axis was given no samples, and smoothing must not leak values into it from x.
  EXPECT_EQ(warpField[kWarpY][7][7], 0.0f);
}

TEST_F(WarpBuild, SmoothingStepsBeyondHalfTheGridStayInsideIt) {
  for (int row = 0; row < kWarpGrid; ++row)
    for (int col = 0; col < kWarpGrid; ++col) warpField[kWarpX][row][col] = 1.0f;
  // A constant field smooths to itself, so a 1 must survive all these steps, including those as
  // large as the grid or larger.
  for (const int step : {26, 30, 49, 50, 80}) smooth_warp_field(step);
  smooth_warp_field(1);
  smooth_warp_field(0);
  smooth_warp_field(-3);
  EXPECT_NEAR(warpField[kWarpX][10][10], 1.0f, 1e-4f);
}

// A 250 × 160 screen; the source holds a different value in every pixel, the destination a value
// no source pixel has, and a guard follows the destination.
class WarpApply : public ::testing::Test {
 protected:
  // The width is no multiple of 8 (31 x 8 + 2), so a region that reaches the right edge ends in a
  // cut block.
  static constexpr int kW = 250, kH = 160, kGuard = 64;
  static constexpr uint16_t kUntouched = 0xFFFF;
  gh2test::ResetState state{reset_gfx3d_state, reset_base_state, reset_primitives_state};
  std::vector<uint16_t> source = std::vector<uint16_t>(kW * kH);
  std::vector<uint16_t> dest = std::vector<uint16_t>(kW * kH + kGuard, kUntouched);

  void SetUp() override {
    // apply_screen_warp is given no picture size, so these globals have to match the two buffers.
    screenWidth = kW;
    screenHeight = kH;
    // The values run from 1 to 40000, so they fit 16 bits without repeating and never equal
    // kUntouched.
    for (int i = 0; i < kW * kH; ++i) source[i] = static_cast<uint16_t>(i + 1);
    begin_warp_build(12);
  }
  uint16_t src(int x, int y) const { return source[y * kW + x]; }
  uint16_t dst(int x, int y) const { return dest[y * kW + x]; }
  void apply(int cx, int cy, int scale, int frame) {
    apply_screen_warp(source.data(), dest.data(), cx, cy, scale, frame);
  }
  // The guard is counted as well, so a stray write behind the picture also shows up in this
  // number.
  int written() const {
    int n = 0;
    for (const uint16_t p : dest) n += p != kUntouched;
    return n;
  }
  bool guard_intact() const {
    for (int i = kW * kH; i < kW * kH + kGuard; ++i)
      if (dest[i] != kUntouched) return false;
    return true;
  }
  void shift_every_cell(int frame, int8_t x, int8_t y) {
    for (int c = 0; c < kWarpCells; ++c) set_cell(frame, c / kWarpGrid, c % kWarpGrid, x, y);
  }
};

TEST_F(WarpApply, TheCentreCellsBlockComesFromItsDisplacedPlace) {
  // Where the centre cell (25, 25) lands for each scale around the point (128, 80).
  const struct { int scale, left, top; } cases[] = {{8, 128, 80}, {6, 132, 84}, {4, 128, 80}};
  set_cell(0, 25, 25, 3, -2);
  for (const auto& c : cases) {
    std::fill(dest.begin(), dest.end(), kUntouched);
    apply(128, 80, c.scale, 0);
    // The other cells are still and write nothing, so exactly one block is changed.
    EXPECT_EQ(written(), c.scale * c.scale) << c.scale;
    for (int y = 0; y < c.scale; ++y)
      for (int x = 0; x < c.scale; ++x)
        ASSERT_EQ(dst(c.left + x, c.top + y), src(c.left + x + 3, c.top + y - 2)) << c.scale << ": " << x << "," << y;
  }
}

TEST_F(WarpApply, OtherScalesDrawNothing) {
  shift_every_cell(0, 1, 1);
  for (const int scale : {5, 0, 7, 16, -8}) apply(128, 80, scale, 0);
  EXPECT_EQ(written(), 0);
}

TEST_F(WarpApply, FramesWrapRoundTheFrameCountBothWays) {
  // Frame f shifts by f + 1 pixels, so no two frames give the same picture and a wrong choice
  // shows.
  for (int f = 0; f < 12; ++f) set_cell(f, 25, 25, static_cast<int8_t>(f + 1), 0);
  const auto picture = [&](int frame) {
    std::fill(dest.begin(), dest.end(), kUntouched);
    apply(128, 80, 8, frame);
    return dest;
  };
  EXPECT_EQ(picture(13), picture(1));
  EXPECT_NE(picture(13), picture(2));
  EXPECT_EQ(picture(-1), picture(11));
  // -25 + 3 x 12 = 11, so a negative frame is brought into range from below and not mirrored.
  EXPECT_EQ(picture(-25), picture(11));
  warpFrameCount = 6;
  EXPECT_EQ(picture(7), picture(1));
  EXPECT_EQ(picture(-6), picture(0));
  // A count of zero must be caught before the wrap, since an integer remainder by zero is
  // undefined.
  warpFrameCount = 0;  // nothing built
  EXPECT_EQ(picture(0), std::vector<uint16_t>(dest.size(), kUntouched));
}

TEST_F(WarpApply, ACentreNearTheRightEdgeWritesNothingPastIt) {
  // The region starts at x = (240 − 200) rounded down to 8 = 40 and is cut to 210 pixels: 26 whole
  // blocks and one of 2 pixels in every row.
  shift_every_cell(0, 5, 5);
  apply(kW - 10, 80, 8, 0);
  EXPECT_TRUE(guard_intact());
  // Rows follow each other in memory, so a block running over the right edge would appear at the
  // start of the next row, in these columns.
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < 40; ++x) ASSERT_EQ(dst(x, y), kUntouched) << x << "," << y;
  }
  // The last, cut run is read from inside the row as well.
  EXPECT_EQ(dst(248, 10), src(248, 15));
  // Shifted by 5, the cut run would start at x = 253. It is held at 250 - 2 = 248, so here only
  // the row shift remains.
  EXPECT_EQ(dst(249, 10), src(249, 15));
  EXPECT_EQ(dst(40, 10), src(45, 15));
  // Source rows are held inside the picture.
  EXPECT_EQ(dst(100, kH - 1), src(105, kH - 1));
}

TEST_F(WarpApply, ACentreBeyondTheLeftEdgeSkipsTheHiddenCells) {
  // x = (−40 − 200) rounded down to 8 = −240: 30 columns of cells are hidden, the rest covers 0..159.
  for (int c = 0; c < kWarpCells; ++c) set_cell(0, c / kWarpGrid, c % kWarpGrid, static_cast<int8_t>(c % kWarpGrid), 0);
  apply(-40, 80, 8, 0);
  EXPECT_EQ(dst(0, 20), src(30, 20));  // cell column 30 shifts by 30
  EXPECT_EQ(dst(8, 20), src(8 + 31, 20));
  // Column 49 is the last one and covers x = 152 to 159, so pixel 160 lies outside the region.
  EXPECT_EQ(dst(159, 20), src(159 + 49, 20));
  EXPECT_EQ(dst(160, 20), kUntouched);
}

TEST_F(WarpApply, CentresFarOutsideThePictureDrawNothing) {
  shift_every_cell(0, 1, 1);
  for (const auto& [cx, cy] : {std::pair{kW, 80}, std::pair{-50, 80}, std::pair{100, kH}, std::pair{100, -50}})
    apply(cx, cy, 8, 0);
  EXPECT_EQ(written(), 0);
  // The limit is on the centre, not on the region: at -50 the region would still reach about 150
  // pixels into the picture, yet nothing is drawn.
  apply(-49, 80, 8, 0);
  EXPECT_GT(written(), 0);
}

TEST_F(WarpApply, StillFramesChangeNothing) {
  build_noise_warp(0);
  for (int f = 0; f < 6; ++f)
    for (const int scale : {8, 6, 4}) apply(128, 80, scale, f);
  EXPECT_EQ(written(), 0);
}

TEST_F(WarpApply, ShadingMixesSourceAndDestinationByTheCellsValue) {
  set_colour_format_words(0xF800, 0x07E0, 0x001F);
  warpShadingOn = 1;
  // The cell needs some displacement, because a still cell is skipped before any mixing. The
  // source is one flat colour, so the shift itself doesn't affect the result.
  set_cell(0, 25, 25, 1, 0);
  const uint16_t white = 0xFFFF;
  // White over black, then black over white: each row is (scale, value, result, result).
  const struct {
    int scale, value;
    uint16_t whiteOverBlack, blackOverWhite;
  } cases[] = {{8, 0, white, 0},       {8, 1, white, 0},       {8, 2, 0x39E7, 0xB5D6}, {8, 3, 0x39E7, 0xB5D6},
               {8, 4, 0x7BEF, 0x7BEF}, {8, 5, 0xB5D6, 0x39E7}, {8, 6, 0, white},       {4, 1, white, 0},
               {4, 2, 0x0861, 0xBE37}, {4, 4, 0x39E7, 0xB5D6}, {4, 5, 0x7BEF, 0x7BEF}, {6, 0, 0, white}};
  for (const auto& c : cases) {
    warpShading[0][25 * kWarpGrid + 25] = static_cast<uint8_t>(c.value);
    for (const bool whiteSource : {true, false}) {
      std::fill(source.begin(), source.end(), whiteSource ? white : 0);
      std::fill(dest.begin(), dest.end(), whiteSource ? 0 : white);
      apply(128, 80, c.scale, 0);
      const int at = c.scale == 6 ? 132 : 128;
      EXPECT_EQ(dst(at, 80 + 1), whiteSource ? c.whiteOverBlack : c.blackOverWhite)
          << "scale " << c.scale << " value " << c.value << (whiteSource ? " white" : " black");
    }
  }
}

}  // namespace
