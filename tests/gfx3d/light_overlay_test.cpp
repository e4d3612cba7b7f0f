// The light map laid over the frame: the five software steps, the overlay texels, the fog switch,
// and the frame-start fill.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "display/cdisplay.h"
#include "gfx3d/hooks.h"
#include "gfx3d/light_map.h"
#include "gfx3d/light_overlay.h"
#include "gfx3d/reset.h"
#include "platform/d3d/texture.h"
#include "render/primitives/pixel_format.h"
#include "render/primitives/render_target.h"
#include "support/testsupport.h"

namespace {

// A 16 x 6 white frame: group 0 lies under cell (0, 0), group 1 under cell (1, 0).
class SoftwareOverlayTest : public ::testing::Test {
 protected:
  // Mode 0 sends draw_light_map_overlay to the frame in memory instead of Direct3D, and lightMap
  // points at lightBuffer, so what a test writes into lightBuffer is the map that the drawing
  // reads.
  SoftwareOverlayTest() : pixels(16 * 6) {
    d3dMode = 0;
    lightMap = lightBuffer;
  }
  ~SoftwareOverlayTest() override {
    reset_render_target();
    reset_colour_format_words();
  }
  // The pitch is in bytes: 16 pixels of 2 bytes make 32. The drawing darkens pixels in place, so
  // the frame must be painted white again before each step.
  void frame(uint16_t white) {
    std::fill(pixels.begin(), pixels.end(), white);
    set_render_target(reinterpret_cast<uint8_t*>(pixels.data()), 32, 16, 6);
  }
  gh2test::ResetState state{reset_gfx3d_state};
  std::vector<uint16_t> pixels;
};

TEST_F(SoftwareOverlayTest, BrightnessDarkensInFiveSteps) {
  struct Format {
    uint32_t r, g, b;
    uint16_t white, quarter, half, threeQuarters;
  };
  // The darker whites are made of truncated channels. In 565, 0xFFFF gives the half 0x7BEF and the
  // quarter 0x39E7, and three quarters is their sum, 0xB5D6.
  const Format formats[] = {{0xF800, 0x07E0, 0x001F, 0xFFFF, 0x39E7, 0x7BEF, 0xB5D6},
                            {0x7C00, 0x03E0, 0x001F, 0x7FFF, 0x1CE7, 0x3DEF, 0x5AD6}};
  for (const Format& f : formats) {
    set_colour_format_words(f.r, f.g, f.b);
    // Each pair holds the first and last brightness of one step, so a limit moved by one shows up:
    // 52 is still black, 53 is already a quarter.
    const struct {
      uint8_t brightness;
      uint16_t pixel;
    } steps[] = {{0, 0},         {52, 0},       {53, f.quarter},        {104, f.quarter},
                 {105, f.half},  {156, f.half}, {157, f.threeQuarters}, {206, f.threeQuarters},
                 {207, f.white}, {255, f.white}};
    for (const auto& s : steps) {
      SCOPED_TRACE(::testing::Message() << std::hex << f.r << " brightness " << std::dec << int(s.brightness));
      frame(f.white);
      lightBuffer[0] = s.brightness;
      lightBuffer[1] = 255;
      draw_light_map_overlay(0, 0);
      for (int y = 0; y < 6; ++y) {
        EXPECT_EQ(pixels[y * 16 + 0], s.pixel);
        EXPECT_EQ(pixels[y * 16 + 7], s.pixel);
        EXPECT_EQ(pixels[y * 16 + 8], f.white);
      }
    }
  }
}

TEST_F(SoftwareOverlayTest, FogBitZeroShowsTheFrameWithoutOverlay) {
  set_colour_format_words(0xF800, 0x07E0, 0x001F);
  // A value of 1 has bit 0 set, which turns the overlay off; a map cell of 0 would otherwise have
  // made this pixel black.
  gfx3dHooks.fogOfWar = [] { return 1u; };
  frame(0xFFFF);
  draw_light_map_overlay(0, 0);
  EXPECT_EQ(pixels[0], 0xFFFF);
}

TEST_F(SoftwareOverlayTest, AFrameLargerThanTheMapReadsOnlyTheMap) {
  set_colour_format_words(0xF800, 0x07E0, 0x001F);
  // The map covers 128 x 8 = 1024 columns and 128 x 6 = 768 rows. Pixel (1023, 767) is the last
  // one under it; the pixel to its right and the start of the next row must stay white.
  std::vector<uint16_t> big(1100 * 780, 0xFFFF);
  set_render_target(reinterpret_cast<uint8_t*>(big.data()), 2200, 1100, 780);
  draw_light_map_overlay(0, 0);  // the map is all 0
  EXPECT_EQ(big[767 * 1100 + 1023], 0);
  EXPECT_EQ(big[767 * 1100 + 1024], 0xFFFF);
  EXPECT_EQ(big[768 * 1100], 0xFFFF);
}

TEST_F(SoftwareOverlayTest, EveryBrightnessDarkensEveryPixelChannelByChannel) {
  // Pixels of every kind against the per-pixel sums of the steps, in a frame 1020 wide: 127 whole
  // groups (the last four pixels lie under no whole cell and stay), three rows of cells that hold
  // every brightness.
  constexpr int width = 1020, height = 18;
  struct Format {
    uint32_t r, g, b;
    uint16_t half, quarter;
  };
  const Format formats[] = {{0xF800, 0x07E0, 0x001F, 0xF7DE, 0xE79C}, {0x7C00, 0x03E0, 0x001F, 0x7BDE, 0x739C}};
  for (const Format& f : formats) {
    SCOPED_TRACE(::testing::Message() << std::hex << f.r);
    set_colour_format_words(f.r, f.g, f.b);
    // The sum is cut to a byte. Over the 127 whole columns row 0 holds 0 to 126, row 1 holds 127
    // to 253, and row 2 holds 254, 255 and then 0 to 124, so no brightness is missed.
    for (int i = 0; i < kLightMapBytes; ++i)
      lightBuffer[i] = static_cast<uint8_t>(i % kLightMapSide + i / kLightMapSide * 127);
    std::vector<uint16_t> before(width * height);
    for (size_t i = 0; i < before.size(); ++i) before[i] = static_cast<uint16_t>(i * 40503u + (i >> 7));
    std::vector<uint16_t> frame = before;
    set_render_target(reinterpret_cast<uint8_t*>(frame.data()), 2 * width, width, height);
    draw_light_map_overlay(0, 0);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        const uint16_t p = before[y * width + x];
        const uint8_t b = lightBuffer[(y / 6) * kLightMapSide + x / 8];
        // The masks drop the bits that a shift would push into the channel below. The sum of the
        // two truncated parts can be lower than a true three quarters: a channel of 31 gives 15 +
        // 7 = 22, not 23.
        const uint16_t half = (p & f.half) >> 1, quarter = (p & f.quarter) >> 2;
        uint16_t want = x >= 1016 || b > 206 ? p : b <= 52 ? 0 : b <= 104 ? quarter : b <= 156 ? half : half + quarter;
        ASSERT_EQ(frame[y * width + x], want) << "pixel " << x << ", " << y << " brightness " << int(b);
      }
  }
}

// Overlay texels: 128 x 128 with a pitch wider than the row, so that a run over 16384 texels from
// the start would put cells into the wrong rows.
TEST(LightOverlayTexels, SixteenBitTexelsTakeTheDarknessAsAlphaRowByRow) {
  constexpr int pitch = 300;
  std::vector<uint8_t> texels(pitch * 128, 0);
  std::vector<uint8_t> map(kLightMapBytes, 0);
  struct Case {
    int col, row;
    uint8_t brightness;
    uint16_t before, after;
  };
  // The top nibble is replaced, not merged, and the low twelve bits stay: 128 gives 15 - 8 = 7, so
  // 0x0123 becomes 0x7123.
  const Case cases[] = {
      {0, 0, 0, 0x0000, 0xF000},   {1, 0, 16, 0x0000, 0xE000},    {2, 0, 240, 0x0000, 0x0000},
      {3, 0, 255, 0xF000, 0x0000}, {0, 1, 255, 0x0123, 0x3123},   {1, 1, 200, 0x0123, 0x3123},
      {2, 1, 128, 0x0123, 0x7123}, {127, 127, 0, 0x0456, 0xF456},
  };
  for (const Case& c : cases) {
    map[c.row * 128 + c.col] = c.brightness;
    std::memcpy(texels.data() + c.row * pitch + c.col * 2, &c.before, 2);
  }
  plat::d3d::TextureLock lock;
  lock.pixels = texels.data();
  lock.pitch = pitch;
  lock.width = lock.height = 128;
  light_map_to_texels16(map.data(), lock);
  for (const Case& c : cases) {
    uint16_t t;
    std::memcpy(&t, texels.data() + c.row * pitch + c.col * 2, 2);
    EXPECT_EQ(t, c.after) << c.col << ", " << c.row;
  }
}

// The top three bits of the brightness are spread over 0 to 255: 100 >> 5 is 3, and 3 * 255 / 7 is
// 109.
TEST(LightOverlayTexels, ByteTexelsTakeEightGreyLevels) {
  std::vector<uint8_t> texels(128 * 128, 0xAA);
  std::vector<uint8_t> map(kLightMapBytes, 0);
  map[0] = 31;
  map[1] = 32;
  map[2] = 255;
  map[16383] = 100;
  plat::d3d::TextureLock lock;
  lock.pixels = texels.data();
  lock.pitch = 128;
  lock.width = lock.height = 128;
  light_map_to_texels8(map.data(), lock);
  EXPECT_EQ(texels[0], 0);
  EXPECT_EQ(texels[1], 36);
  EXPECT_EQ(texels[2], 255);
  EXPECT_EQ(texels[16383], 109);
}

TEST(LightFrameStart, TheBufferTakesTheAmbientBytesAndBecomesTheMap) {
  gh2test::ResetState state{reset_gfx3d_state};
  fill_light_buffer(0x80808080u);
  EXPECT_EQ(lightMap, lightBuffer);
  EXPECT_EQ(lightBuffer[0], 0x80);
  EXPECT_EQ(lightBuffer[kLightMapBytes - 1], 0x80);
}

TEST(LightFrameStart, TheTextureTakesTheRoundedAmbientNibblesAsAlpha) {
  gh2test::ResetState state{reset_gfx3d_state};
  plat::d3d::Texture* t = nullptr;
  ASSERT_EQ(plat::d3d::create_texture(128, 128, plat::d3d::pixel_format_of(plat::d3d::TexFormat::Argb4444), &t), 0);
  lightSurface = t;
  struct Case {
    uint32_t ambient;
    uint16_t even, odd;
  };
  // Even texels take bits 8 to 15 and odd texels bits 24 to 31, rounded to the nearest nibble:
  // 0x4F gives 5 and 0x30 gives 3. 0xF8 would round up to 16 and stays at 15.
  const Case cases[] = {{0x80808080u, 0x8000, 0x8000},
                        {0x78FF7800u, 0x8000, 0x8000},
                        {0xF8F8F8F8u, 0xF000, 0xF000},
                        {0x30004FFFu, 0x5000, 0x3000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << std::hex << c.ambient);
    fill_light_texture(c.ambient);
    plat::d3d::TextureLock lock;
    ASSERT_EQ(t->Lock(&lock), 0);
    uint16_t texel[2];
    // Byte 124 of the last row is texel 62, so the four bytes are an even texel and the odd one
    // after it.
    std::memcpy(texel, lock.pixels + 127 * lock.pitch + 124, 4);
    t->Unlock();
    EXPECT_EQ(texel[0], c.even);
    EXPECT_EQ(texel[1], c.odd);
  }
  plat::d3d::release_texture(t);
  // Cleared so that no pointer to the released texture outlives the test.
  lightSurface = nullptr;
}

}  // namespace
