// The keyed 16-bit copy: where it lands near the clip's edges, which pixels it skips and how it
// blends.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "render/primitives/pixel_format.h"
#include "render/primitives/render_target.h"
#include "ui/battle/keyed_copy.h"

namespace {

constexpr uint16_t kKey = 0x07e0;  // pure green of 5-6-5
constexpr uint16_t kBack = 0x1111;

// A 64 x 32 target of the background colour and a 16 x 4 picture whose pixel (c, r) is 100 + 16r + c,
// its column 3 the colour key.
class KeyedCopyTest : public ::testing::Test {
 protected:
  static constexpr int kW = 64, kH = 32, kPw = 16, kPh = 4;
  void SetUp() override {
    pixelFormat565 = 1;
    channelMasks[CM_GREEN] = 0x07e007e0u;
    target.assign(kW * kH, kBack);
    set_render_target(reinterpret_cast<uint8_t*>(target.data()), 2 * kW, kW, kH);
    for (int r = 0; r < kPh; ++r)
      for (int c = 0; c < kPw; ++c) picture[r * kPw + c] = c == 3 ? kKey : static_cast<uint16_t>(100 + 16 * r + c);
  }
  void TearDown() override {
    reset_render_target();
    reset_colour_format_words();
  }
  void copy(int x, int y, int alpha = 255) {
    blit_keyed_sprite16(x, y, kPw, kPh, reinterpret_cast<const uint8_t*>(picture), 2 * kPw, alpha);
  }
  uint16_t at(int x, int y) const { return target[y * kW + x]; }
  // The picture lies whole with its top-left corner at (x, y).
  void expect_whole_at(int x, int y) const {
    for (int r = 0; r < kPh; ++r)
      for (int c = 0; c < kPw; ++c) {
        SCOPED_TRACE(testing::Message() << c << "," << r);
        EXPECT_EQ(at(x + c, y + r), c == 3 ? kBack : picture[r * kPw + c]);
      }
  }

  std::vector<uint16_t> target;
  uint16_t picture[kPw * kPh];
};

TEST_F(KeyedCopyTest, PicturePastTheLeftOrRightEdgeIsMovedInsideWhole) {
  copy(-10, 5);
  expect_whole_at(0, 5);
  copy(kW - kPw + 10, 20);
  expect_whole_at(kW - kPw, 20);
}

TEST_F(KeyedCopyTest, PicturePastTheTopMovesDownAndPastTheBottomLosesRows) {
  copy(10, -2);
  expect_whole_at(10, 0);
  copy(30, kH - 2);
  EXPECT_EQ(at(30, kH - 2), picture[0]);
  EXPECT_EQ(at(30, kH - 1), picture[kPw]);
}

TEST_F(KeyedCopyTest, PictureWhollyOutsideDrawsNothing) {
  for (auto [x, y] : {std::pair{-kPw, 0}, std::pair{kW, 0}, std::pair{0, -kPh}, std::pair{0, kH}}) {
    copy(x, y);
  }
  copy(5, 5, 0);
  for (uint16_t p : target) ASSERT_EQ(p, kBack);
}

TEST_F(KeyedCopyTest, HalfAlphaMixesEachChannel) {
  picture[0] = 0xf800;  // full red over the background
  target.assign(kW * kH, 0x0000);
  copy(0, 0, 128);
  EXPECT_EQ(at(0, 0) >> 11, 31 * 128 / 255);
  EXPECT_EQ(at(0, 0) & 0x07ff, 0);
  EXPECT_EQ(at(3, 0), 0);  // key still skipped
}

}  // namespace
