/*
 * Checks the drawers that take a colour in their parameter: two that recolour a sprite and one
 * that tints it at a given level. Each test encodes a one-row sprite, draws it over a plain black
 * or white target and compares pixels with constants worked out for both formats. The plain
 * background makes rounding visible, and pixels next to the sprite show where drawing stops.
 */
#include <gtest/gtest.h>

#include "blit_fixture.h"
#include "render/blit/recoloured_sprite_drawer.h"
#include "render/blit/tinted_sprite_drawer.h"
#include "testdata/sprite_encoder.h"

namespace blittest {

using testdata::SpriteBuilder;

namespace {

using ColourSpriteDrawers = BlitTest;

uint16_t pure_red(bool is565) { return is565 ? 0xf800 : 0x7c00; }
uint16_t half_red(bool is565) { return is565 ? 0x8000 : 0x4000; }  // red 31 at 8/16, rounded up to 16

TEST_P(ColourSpriteDrawers, RecolouredFillOfSelector7IsHalfTheColourOverBlack) {
  for (auto draw : {draw_sprite_recoloured, draw_sprite_recoloured2}) {
    FramedTarget t(12, 2);
    t.install();
    t.fill(0);
    const std::vector<uint8_t> sprite = SpriteBuilder(9, 1).fill(9, 0x52, 7).bytes();
    const ExactBytes exact(sprite);
    draw(1, 0, exact.sprite(), pure_red(is565()));
    // 31 * 8/16 is 15.5 and rounds up to 16, which is 0x8000 in 5-6-5 and 0x4000 in 5-5-5. The
    // palette colour at 0x52 plays no part.
    for (int x = 1; x < 10; ++x) EXPECT_EQ(t.at(x, 0), half_red(is565())) << x;
    EXPECT_EQ(t.at(0, 0), 0);
    EXPECT_EQ(t.at(10, 0), 0);
  }
}

// Only draw_sprite_recoloured draws opaque runs; both blend block pixels with their own colours, and
// both take one shade for a whole literal run, whatever its pixel bytes.
TEST_P(ColourSpriteDrawers, RecolouredAndOverlayDifferOnlyInOpaqueRuns) {
  set_colour(0, 15, 0x30, 0x0155);
  set_colour(0, 15, 0x40, white());
  // The runs add up to the width: 2 opaque, 4 block, 3 literal and 1 literal pixels make 10. The
  // bytes 0x02, 0x7e and 0x31 differ so that a shade taken per pixel would show up.
  const std::vector<uint8_t> sprite = SpriteBuilder(10, 1)
                                          .fill(2, 0x30, 15)
                                          .block({0x00, 0x04, 0x08, 0x0f}, {0x40, 0x40, 0x40, 0x40})
                                          .literal(3, {0x02, 0x7e, 0x31})
                                          .literal(20, {0x02})
                                          .bytes();
  const uint16_t black = 0;
  // White at 4/16, truncated per channel: 31 / 4 gives 7 and 63 / 4 gives 15, hence 0x39e7 in
  // 5-6-5.
  const uint16_t quarterWhite = is565() ? 0x39e7 : 0x1ce7;
  const uint16_t halfWhite = is565() ? 0x7bef : 0x3def;
  const uint16_t colour = is565() ? 0x07e0 : 0x03e0;  // pure green
  // Selector 3 stands for 4/16: green 63 * 4/16 = 15.75 rounds to 16 in 5-6-5, and 31 * 4/16 =
  // 7.75 rounds to 8 in 5-5-5.
  const uint16_t shade3 = is565() ? 0x0200 : 0x0100;  // green at 4/16, rounded
  for (bool overlay : {false, true}) {
    SCOPED_TRACE(overlay ? "overlay" : "recoloured");
    FramedTarget t(12, 1);
    t.install();
    t.fill(black);
    const ExactBytes exact(sprite);
    (overlay ? draw_sprite_recoloured2 : draw_sprite_recoloured)(0, 0, exact.sprite(), colour);
    const uint16_t want[10] = {overlay ? black : uint16_t{0x0155},
                               overlay ? black : uint16_t{0x0155},
                               black,
                               quarterWhite,
                               halfWhite,
                               white(),
                               shade3,
                               shade3,
                               shade3,
                               black};
    for (int x = 0; x < 10; ++x) EXPECT_EQ(t.at(x, 0), want[x]) << x;
  }
}

TEST_P(ColourSpriteDrawers, TintedLevels) {
  set_colour(0, 15, 0x10, 0x1111);
  const std::vector<uint8_t> sprite = SpriteBuilder(9, 1)
                                          .fill(2, 0x10, 16)
                                          .literal(0, {0x10})
                                          .block({0x00, 0x01, 0x20, 0x0f}, {0x10, 0x10, 0x10, 0x10})
                                          .fill(1, 0x10, 17)
                                          .literal(62, {0x10})
                                          .bytes();
  // Selectors 16 and 0 take the tint, and so do all four block pixels, even the one with control
  // byte 0x00. The pixels of selectors 17 and 62 stay black.
  const bool tinted[9] = {true, true, true, true, true, true, true, false, false};
  struct Case {
    uint32_t level;
    uint16_t want565, want555;
  } cases[] = {
      {8, 0x8000, 0x4000}, {16, 0xf800, 0x7c00}, {0, 0, 0}, {31, 0xf800, 0x7c00},  // past the range: as 16
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    FramedTarget t(10, 1);
    t.install();
    t.fill(0);
    const ExactBytes exact(sprite);
    // The level sits in bits 16 to 20, above the 16-bit colour. Bits 21 to 31 are set here to show
    // that they don't change the level.
    draw_sprite_tinted(0, 0, exact.sprite(), (c.level << 16) | pure_red(is565()) | 0xffe00000u);
    for (int x = 0; x < 9; ++x) EXPECT_EQ(t.at(x, 0), tinted[x] ? (is565() ? c.want565 : c.want555) : 0) << x;
  }
}

TEST_P(ColourSpriteDrawers, TintedKeepsTheRestOfTheTarget) {
  FramedTarget t(4, 1);
  t.install();
  t.fill(white());
  const std::vector<uint8_t> sprite = SpriteBuilder(2, 1).literal(9, {0x10, 0x20}).bytes();
  const ExactBytes exact(sprite);
  // Level 4 of black: 12/16 of white, rounded per channel.
  draw_sprite_tinted(0, 0, exact.sprite(), 4u << 16);
  // 31 * 12/16 = 23.25 gives 23 and 63 * 12/16 = 47.25 gives 47, so 5-6-5 white becomes (23, 47,
  // 23), which is 0xbdf7.
  const uint16_t want = is565() ? 0xbdf7 : 0x5ef7;
  EXPECT_EQ(t.at(0, 0), want);
  EXPECT_EQ(t.at(1, 0), want);
  EXPECT_EQ(t.at(2, 0), white());
}

// Bool() runs every TEST_P above once with false (5-5-5) and once with true (5-6-5); without this
// line none of them would run.
INSTANTIATE_TEST_SUITE_P(Formats, ColourSpriteDrawers, ::testing::Bool(), format_name);

}  // namespace
}  // namespace blittest
