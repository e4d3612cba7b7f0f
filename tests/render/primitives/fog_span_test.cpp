/*
 * Checks draw_fog_span, which blends a fog colour into a row of pixels at levels taken from a byte
 * map. setup_fog_span installs the map's width, the map and the colour. The shared fogSpan then
 * carries the start coordinates and the step per pixel, and the draw call takes the first pixel
 * and the end of the row. The format is chosen with init_alpha_primitives before the set-up.
 */
#include "render/primitives/fog_span.h"

#include <gtest/gtest.h>

#include <vector>

#include "render/primitives/alpha_primitives.h"
#include "render/primitives/primitives_init.h"
#include "render/primitives/reset.h"
#include "support/testsupport.h"

namespace {

// A 16 x 4 map and a row of 16 pixels.
class FogSpan : public ::testing::Test {
 protected:
  static constexpr int kMapWidth = 16, kMapHeight = 4;

  void SetUp() override {
    init_alpha_primitives(565);
    map_.assign(kMapWidth * kMapHeight, 0);
  }
  gh2test::ResetState state{reset_primitives_state};

  // Shades `count` pixels from map column u0, row v0 (whole cells) with the given steps.
  void shade(int count, int u0, int v0, int32_t du, int32_t dv) {
    fogSpan.u = u0 * 1024;
    fogSpan.v = v0 * 1024;
    fogSpan.du = du;
    fogSpan.dv = dv;
    // The second pointer is one past the last pixel, so a count of 1 writes pixels_[0] alone.
    draw_fog_span(pixels_.data(), pixels_.data() + count);
  }

  std::vector<uint8_t> map_;
  std::vector<uint16_t> pixels_ = std::vector<uint16_t>(16, 0);
};

TEST_F(FogSpan, MapByteHighNibbleIsTheLevel) {
  struct Case {
    uint8_t mapByte;
    uint16_t pixel, fogColour, expected;
  } cases[] = {
      {0x0F, 0x1234, 0xF800, 0xF800},                                  // level 0: the full fog colour
      {0x00, 0xFFFF, 0x001F, 0x001F}, {0xF0, 0xFFFF, 0x0000, 0xEF7D},  // level 15: the pixel keeps 15/16
      {0xF0, 0x0000, 0xFFFF, 0x0861},                                  // and takes 1/16 of the fog colour
      {0x8C, 0xFFFF, 0x0000, 0x7BEF},                                  // level 8: half and half
      {0x80, 0xFFFF, 0xFFFF, 0xF7DE},                                  // each half truncated
  };
  for (const Case& c : cases) {
    map_[0] = c.mapByte;
    setup_fog_span(kMapWidth, map_.data(), c.fogColour);
    pixels_[0] = c.pixel;
    pixels_[1] = 0x5555;
    shade(1, 0, 0, 0, 0);
    EXPECT_EQ(pixels_[0], c.expected) << "map byte " << int{c.mapByte};
    EXPECT_EQ(pixels_[1], 0x5555);
  }
}

TEST_F(FogSpan, FollowsTheFormatOfThePrimitives) {
  init_alpha_primitives(555);
  map_[0] = 0x80;
  setup_fog_span(kMapWidth, map_.data(), 0);
  pixels_[0] = 0x7FFF;
  shade(1, 0, 0, 0, 0);
  // Each 5-5-5 channel halves from 31 to 15. Split as 5-6-5, the same pixel would give 0x3BEF.
  EXPECT_EQ(pixels_[0], 0x3DEF);
  EXPECT_EQ(fogColours[16], 0);
}

TEST_F(FogSpan, SpanWithoutLengthOrMapWritesNothing) {
  // The map is all zeros, which is level 0, so any pixel written would turn from 0 to 0xFFFF.
  setup_fog_span(kMapWidth, map_.data(), 0xFFFF);
  draw_fog_span(pixels_.data() + 4, pixels_.data() + 4);
  draw_fog_span(pixels_.data() + 4, pixels_.data() + 2);
  setup_fog_span(kMapWidth, nullptr, 0xFFFF);
  shade(8, 0, 0, 1024, 0);
  EXPECT_EQ(pixels_, std::vector<uint16_t>(16, 0));
}

// Steps through the map: each pixel reads the cell under its map coordinates.
TEST_F(FogSpan, StepsThroughTheMapInFixedPoint) {
  for (int row = 0; row < kMapHeight; ++row) {
    for (int col = 0; col < kMapWidth; ++col)
      map_[row * kMapWidth + col] = static_cast<uint8_t>(((col + row * 5) & 15) << 4);
  }
  setup_fog_span(kMapWidth, map_.data(), 0);
  // The steps keep every read inside the 16 x 4 map. With du 512 and dv 256 a column lasts two
  // pixels and a row four, so pixel 15 reads column 7680 >> 10 = 7 and row 3840 >> 10 = 3.
  struct Case {
    int u0, v0;
    int32_t du, dv;
    int count;
  } cases[] = {{0, 1, 1024, 0, 16}, {3, 0, 0, 1024, 4}, {0, 0, 512, 256, 16}, {15, 3, -1024, 0, 16}};
  for (const Case& c : cases) {
    pixels_.assign(16, 0xFFFF);
    shade(c.count, c.u0, c.v0, c.du, c.dv);
    for (int i = 0; i < 16; ++i) {
      uint16_t expected = 0xFFFF;
      if (i < c.count) {
        const int col = (c.u0 * 1024 + i * c.du) >> 10;
        const int row = (c.v0 * 1024 + i * c.dv) >> 10;
        // Black fog over white makes the result depend on the level alone, so a wrong cell with
        // another level shows.
        get_span_fill(map_[row * kMapWidth + col] >> 4, 565)(&expected, 1, 0);
      }
      EXPECT_EQ(pixels_[i], expected) << "pixel " << i << " du " << c.du << " dv " << c.dv;
    }
  }
}

}  // namespace
