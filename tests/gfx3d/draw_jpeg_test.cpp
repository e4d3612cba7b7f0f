/*
 * Draws JPEG pictures made in memory through a device context and checks the pixels that reach the
 * DirectDraw surface behind it. The fixture fills a 160 × 160 surface of 5-6-5 pixels with a
 * marker value, then takes the context that the tests pass to draw_jpeg. Results are read straight
 * from the surface memory, so both the drawn rectangle and its surroundings can be checked.
 * Striped pictures show which source column landed where, and refused input must return 0 with
 * every marker still in place.
 */
#include "gfx3d/draw_jpeg.h"

#include "testdata/media.h"

#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "platform/ddraw/ddraw.h"
#include "platform/ddraw/reset.h"
#include "platform/gdi/reset.h"
#include "platform/window/window_backend.h"
#include "support/testsupport.h"

namespace {

using plat::dd::Surface;

// A greyscale picture: 16-pixel stripes, black where (x / 16) is even; the rows from 64 down are
// inverted. Every 8 × 8 block is one grey, so the decoder gives the exact values back.
std::vector<uint8_t> striped_jpeg(int width, int height) {
  std::vector<uint8_t> pixels(static_cast<size_t>(width * height));
  // A pixel is black when exactly both or neither of "even stripe" and "above row 64" hold. At x
  // 20, stripe 1, row 10 is white and row 70 black.
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      pixels[static_cast<size_t>(y * width + x)] = ((x / 16) % 2 == 0) == (y < 64) ? 0 : 255;
  return testdata::jpeg_bytes(width, height, 1, pixels, 100);
}

class DrawJpegTest : public ::testing::Test {
 protected:
  gh2test::ResetState state{plat::reset_gdi_state, plat::reset_ddraw_state};
  Surface* surface = nullptr;
  plat::gdi::HDC dc = nullptr;
  // Differs from 0x0000 and 0xFFFF, the only values the black and white stripes give in 5-6-5.
  static constexpr uint16_t kUntouched = 0x1234;

  void SetUp() override {
    plat::set_window_backend(plat::headless_window_backend());
    // Set before the surface is created, because px and the checks assume two bytes per pixel in
    // 5-6-5.
    plat::dd::set_mode_pixel_format(plat::dd::Format::Rgb565);
    plat::dd::SurfaceDesc d;
    d.width = 160;
    d.height = 160;
    ASSERT_EQ(plat::dd::create_surface(d, &surface), plat::dd::DD_OK);
    for (int y = 0; y < d.height; ++y)
      for (int x = 0; x < d.width; ++x) std::memcpy(surface->pixels() + y * surface->pitch() + x * 2, &kUntouched, 2);
    dc = plat::gdi::get_surface_dc(surface);
    ASSERT_NE(dc, nullptr);
  }
  void TearDown() override { plat::gdi::release_dc(dc); }
  uint16_t px(int x, int y) const {
    uint16_t v;
    std::memcpy(&v, surface->pixels() + y * surface->pitch() + x * 2, 2);
    return v;
  }
  bool untouched() const {
    for (int y = 0; y < 160; ++y)
      for (int x = 0; x < 160; ++x)
        if (px(x, y) != kUntouched) return false;
    return true;
  }
};

TEST_F(DrawJpegTest, APortrait102WideIsDecoded100WideAndStretchedIntoItsRectangle) {
  const std::vector<uint8_t> jpeg = striped_jpeg(102, 135);
  ASSERT_EQ(draw_jpeg(dc, jpeg.data(), static_cast<int32_t>(jpeg.size()), 10, 20, 100, 135), 1);
  // Corners: the first stripe is black on top and white below row 64; column 99 lies in stripe 6.
  EXPECT_EQ(px(10, 20), 0x0000);
  // Offset 99 in the rectangle is column 99 of the picture; 99 / 16 is 6, an even stripe, so
  // black.
  EXPECT_EQ(px(109, 20), 0x0000);
  EXPECT_EQ(px(10, 154), 0xFFFF);
  EXPECT_EQ(px(109, 154), 0xFFFF);
  // One destination column per decoded column: stretching 102 columns would show column 96 at 95.
  EXPECT_EQ(px(10 + 95, 20), 0xFFFF);
  EXPECT_EQ(px(10 + 96, 20), 0x0000);
  // Nothing outside the rectangle.
  EXPECT_EQ(px(9, 20), kUntouched);
  EXPECT_EQ(px(110, 20), kUntouched);
  EXPECT_EQ(px(10, 155), kUntouched);
}

TEST_F(DrawJpegTest, RefusedPicturesReturnZeroAndLeaveTheDestinationAsItWas) {
  const std::vector<uint8_t> good = striped_jpeg(32, 32);
  const std::vector<uint8_t> tooWide = striped_jpeg(5000, 8);
  // Half of a valid file: its header is intact, so the refusal has to come without leaving a
  // partly drawn picture.
  const std::vector<uint8_t> truncated(good.begin(), good.begin() + static_cast<long>(good.size() / 2));
  const std::vector<uint8_t> garbage(300, 0x5A);
  for (const std::vector<uint8_t>* bytes : {&tooWide, &truncated, &garbage}) {
    EXPECT_EQ(draw_jpeg(dc, bytes->data(), static_cast<int32_t>(bytes->size()), 0, 0, 100, 135), 0);
    EXPECT_TRUE(untouched());
  }
  EXPECT_EQ(draw_jpeg(dc, good.data(), 0, 0, 0, 100, 135), 0);
  // The length is positive here, so the null pointer alone must cause the refusal; the call before
  // it has valid data and length 0.
  EXPECT_EQ(draw_jpeg(dc, nullptr, 100, 0, 0, 100, 135), 0);
  EXPECT_TRUE(untouched());
}

}  // namespace
