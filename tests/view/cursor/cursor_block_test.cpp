/*
 * Checks the copying of the square block of pixels under the cursor: saved from the screen, put
 * back, and its centre copied into an image. Each test works on a small 16-bit screen made by the
 * fixture and compares whole buffers, so a stray write anywhere in them is caught. Save and
 * restore must be given the same position and clip for the screen to come back unchanged.
 */
#include "view/cursor_block.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "render/primitives/render_target.h"
#include "render/primitives/reset.h"
#include "support/testsupport.h"
#include "view/reset.h"

namespace {

constexpr uint16_t kUnset = 0xBEEF;
constexpr int kWidth = 200, kHeight = 120;

class CursorBlockTest : public ::testing::Test {
 protected:
  CursorBlockTest() {
    // Scatters the values so that neighbouring pixels differ and a copy shifted by a pixel or a
    // row does not match by chance.
    for (size_t i = 0; i < screen.size(); ++i) screen[i] = static_cast<uint16_t>(i * 2654435761u >> 7);
    // The third argument is the width in pixels, the second the row length in bytes, two for each
    // pixel.
    set_render_target(reinterpret_cast<uint8_t*>(screen.data()), kWidth * 2, kWidth, kHeight);
  }
  uint16_t at(int x, int y) const { return screen[static_cast<size_t>(y) * kWidth + x]; }
  bool in_clip(int x, int y) const { return in_render_clip(x, y); }

  gh2test::ResetState state{reset_view_state, reset_primitives_state};
  std::vector<uint16_t> screen = std::vector<uint16_t>(kWidth * kHeight);
  std::vector<uint16_t> block = std::vector<uint16_t>(kCursorBlockSize * kCursorBlockSize, kUnset);
};

struct Place {
  int x, y;
};

TEST_F(CursorBlockTest, BlocksAtTheCornersAreClippedAndRestoredExactly) {
  // With the full clip, {-63, -63} and {199, 119} each leave a single pixel of the block on the
  // screen. With the inner clip both lie wholly outside.
  const Place places[] = {{-10, -7}, {170, -20}, {-30, 80}, {180, 90}, {60, 30}, {-63, -63}, {199, 119}};
  for (const bool innerClip : {false, true}) {
    if (innerClip) set_render_target_clip(renderTarget.renderPixels, kWidth * 2, kHeight, 12, 9, 150, 100);
    for (const Place& p : places) {
      SCOPED_TRACE(testing::Message() << p.x << ", " << p.y << (innerClip ? " inner clip" : ""));
      // Pixels outside the clip must keep this value, which shows that saving leaves their places
      // in the block alone.
      std::fill(block.begin(), block.end(), kUnset);
      const std::vector<uint16_t> before = screen;
      save_cursor_background(p.x, p.y, block.data());
      for (int r = 0; r < kCursorBlockSize; ++r)
        for (int c = 0; c < kCursorBlockSize; ++c) {
          const uint16_t b = block[r * kCursorBlockSize + c];
          if (in_clip(p.x + c, p.y + r))
            ASSERT_EQ(b, at(p.x + c, p.y + r)) << "block pixel " << c << ", " << r;
          else
            ASSERT_EQ(b, kUnset) << "nothing read outside the clip at " << c << ", " << r;
        }
      // The cursor is drawn over the place, then the block goes back.
      for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
          if (x >= p.x && x < p.x + 64 && y >= p.y && y < p.y + 64 && in_clip(x, y)) screen[y * kWidth + x] ^= 0x5555;
      restore_cursor_background(p.x, p.y, block.data());
      EXPECT_EQ(screen, before);
    }
  }
}

TEST_F(CursorBlockTest, BlockWhollyOutsideTheClipCopiesNothing) {
  set_render_target_clip(renderTarget.renderPixels, kWidth * 2, kHeight, 10, 10, 150, 100);
  const std::vector<uint16_t> before = screen;
  const std::vector<uint16_t> blank = block;
  // A block of one solid value, so a restore that wrote even a little would show on the screen.
  std::vector<uint16_t> ink(block.size(), 0x7777);
  // The first four only touch the clip: -54 + 64 = 10 ends at its left or top edge, and 150 and
  // 100 are the first column and row past it. The last two are far out but still fit an int after
  // adding the block size.
  const Place places[] = {{-54, 40}, {40, -54}, {150, 40}, {40, 100}, {-2000000000, 0}, {0, 2000000000}};
  for (const Place& p : places) {
    SCOPED_TRACE(testing::Message() << p.x << ", " << p.y);
    save_cursor_background(p.x, p.y, block.data());
    EXPECT_EQ(block, blank);
    restore_cursor_background(p.x, p.y, ink.data());
    EXPECT_EQ(screen, before);
  }
  // One pixel further in, each copies its corner pixel.
  save_cursor_background(-53, -53, block.data());
  // From -53 the last block pixel, 63, lands on 10, the first column and row inside the clip.
  EXPECT_EQ(block[63 * 64 + 63], at(10, 10));
}

TEST_F(CursorBlockTest, BlockCentreGoesIntoTheImageClippedToIt) {
  // Each pixel holds its own index, so a value found in the image tells which block pixel it came
  // from.
  for (int i = 0; i < kCursorBlockSize * kCursorBlockSize; ++i) block[i] = static_cast<uint16_t>(i);
  std::vector<uint16_t> image(64 * 64, 0);
  copy_block_centre(40, 2, block.data(), image.data());
  EXPECT_EQ(image[2 * 64 + 40], 16 * 64 + 16);
  // The centre is 32 x 32 pixels from (16, 16). Column 63 of the image lies 23 past the start at
  // 40, and row 33 lies 31 past row 2; columns beyond 63 are cut off.
  EXPECT_EQ(image[33 * 64 + 63], (16 + 31) * 64 + 16 + 23);
  EXPECT_EQ(image[34 * 64 + 40], 0) << "32 rows only";
  EXPECT_EQ(image[3 * 64 + 0], 0) << "nothing wraps into the next row";
  copy_block_centre(-20, 50, block.data(), image.data());
  // Starting at -20 drops the first 20 columns, so image column 0 takes block column 16 + 20 = 36.
  EXPECT_EQ(image[50 * 64 + 0], 16 * 64 + 16 + 20);
  EXPECT_EQ(image[63 * 64 + 11], (16 + 13) * 64 + 16 + 31);
}

}  // namespace
