/*
 * Checks the drawers of type 1 sprites, where the selector names one of 16 palettes and also sets
 * how much of the target shows through. Hand-built runs over black, white or mid grey pin down
 * colours, rounding and the treatment of long or cut fills, and random sprites are compared with a
 * plain reference. The drawer is either taken directly for the pixel format or picked by
 * sprite_drawer, and both ways must give the same picture. Colour bank, installed target and
 * renderFlags are shared between draws.
 */
#include "render/blit/palette_sprite_drawer.h"

#include <gtest/gtest.h>

#include <random>

#include "blit_fixture.h"
#include "random_typed_sprites.h"
#include "reference_row_a.h"
#include "render/primitives/pixel_format.h"
#include "row_a_test_support.h"
#include "testdata/sprite_encoder.h"

namespace blittest {

using testdata::SpriteBuilder;

namespace {

// Type 1 in the top two bits of the type byte, as random_typed_sprite encodes it too.
constexpr int kType1 = 0x40;

class PaletteSpriteDrawer : public BlitTest {
 protected:
  // The pixel format is settled here by the choice of function, not by a value passed to the draw.
  SpriteDrawer drawer() const { return is565() ? draw_palette_sprite_565 : draw_palette_sprite_555; }
  // Colour `index` of palette p of the bank.
  static uint16_t palette_colour(int bank, int p, int index) { return colour(bank, 2 * p, 2 * index); }
  static void set_palette_colour(int bank, int p, int index, uint16_t v) { set_colour(bank, 2 * p, 2 * index, v); }
  uint16_t half(uint16_t p) const { return static_cast<uint16_t>((p & (is565() ? 0xf7de : 0x7bde)) >> 1); }
  // An eighth needs the lowest three bits of each channel cleared before the shift, or they would
  // land in the channel below.
  uint16_t eighth(uint16_t p) const { return static_cast<uint16_t>((p & (is565() ? 0xc718 : 0x6318)) >> 3); }
};

// Over black every level keeps nothing of the target: the pixel is the palette colour itself.
TEST_P(PaletteSpriteDrawer, WholePixelByteIndexesPaletteOfSelector) {
  for (int s = 0; s < 16; ++s) {
    SCOPED_TRACE(s);
    FramedTarget t(8, 1);
    t.install();
    t.fill(0);
    // Index 200 is taken by a literal and by a fill, so both run kinds must find the same colour.
    // For selector 0 the fill uses 15 instead; fills here carry no selector 0.
    draw_with(drawer(), 0, 0,
              SpriteBuilder(3, 1, 0, 0, 9, kType1)
                  .literal(static_cast<uint8_t>(s), {200, 72})
                  .fill(1, 200, static_cast<uint8_t>(s == 0 ? 15 : s))
                  .bytes());
    EXPECT_EQ(t.at(0, 0), palette_colour(9, s, 200));
    EXPECT_EQ(t.at(1, 0), palette_colour(9, s, 72));
    EXPECT_EQ(t.at(2, 0), palette_colour(9, s == 0 ? 15 : s, 200));
  }
}

TEST_P(PaletteSpriteDrawer, Selector1OverWhiteRoundsInFillsOnly) {
  set_palette_colour(2, 1, 5, 0);
  FramedTarget t(8, 1);
  t.install();
  t.fill(white());
  // With a black colour only the kept 7/8 of white remains. The fill rounds it to 27, 55, 27
  // (0xdefb). The literal adds a truncated half, quarter and eighth: 15 + 7 + 3 = 25 and 31 + 15 +
  // 7 = 53, so 0xceb9.
  draw_with(drawer(), 0, 0, SpriteBuilder(2, 1, 0, 0, 2, kType1).fill(1, 5, 1).literal(1, {5}).bytes());
  EXPECT_EQ(t.at(0, 0), is565() ? 0xdefb : 0x6f7b);
  EXPECT_EQ(t.at(1, 0), is565() ? 0xceb9 : 0x6739);
}

// Fill runs of the middle levels keep half the target when long, or when cut (palette 8's colour
// from 5 visible pixels on).
TEST_P(PaletteSpriteDrawer, MiddleLevelFillsByLengthAndCut) {
  // Mid grey is 16, 32, 16 in 565, so its half (8, 16, 8) and its eighth (2, 4, 2) are exact and
  // rounding plays no part.
  const uint16_t d = is565() ? 0x8410 : 0x4210;
  set_palette_colour(3, 5, 40, 0x0021);
  set_palette_colour(3, 7, 40, 0x0042);
  set_palette_colour(3, 8, 40, 0x0063);
  // Uncut, a fill changes over at 8 pixels: selector 5 keeps five eighths at 7 and half with
  // palette 8's colour at 8. Cut, it keeps half at any length, and the visible pixels decide the
  // colour: 8 pixels at -4 show 4 and use palette 5, at -3 they show 5 and use palette 8.
  struct Case {
    const char* what;
    uint8_t selector;
    int count;
    int x;  // the clip rectangle is columns [0, 20)
    uint16_t want;
  } cases[] = {
      {"selector 7, 7 pixels", 7, 7, 2, static_cast<uint16_t>(half(d) + 0x0042)},
      {"selector 7, 8 pixels", 7, 8, 2, static_cast<uint16_t>(half(d) + 0x0063)},
      {"selector 5, 7 pixels", 5, 7, 2, static_cast<uint16_t>(half(d) + eighth(d) + 0x0021)},
      {"selector 5, 8 pixels", 5, 8, 2, static_cast<uint16_t>(half(d) + 0x0063)},
      {"selector 5, 4 visible at the left", 5, 8, -4, static_cast<uint16_t>(half(d) + 0x0021)},
      {"selector 5, 5 visible at the left", 5, 8, -3, static_cast<uint16_t>(half(d) + 0x0063)},
      {"selector 5, 4 visible at the right", 5, 7, 16, static_cast<uint16_t>(half(d) + 0x0021)},
      {"selector 5, 5 visible at the right", 5, 7, 15, static_cast<uint16_t>(half(d) + 0x0063)},
      {"selector 7, 4 visible at the left", 7, 5, -1, static_cast<uint16_t>(half(d) + 0x0042)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FramedTarget t(20, 1);
    t.install();
    t.fill(d);
    draw_with(drawer(), c.x, 0, SpriteBuilder(c.count, 1, 0, 0, 3, kType1).fill(c.count, 40, c.selector).bytes());
    // Only visible columns are compared: 7 pixels at 16 would end at 23 but stop at the clip edge,
    // 20.
    const int first = c.x < 0 ? 0 : c.x;
    const int end = c.x + c.count > 20 ? 20 : c.x + c.count;
    for (int x = first; x < end; ++x) EXPECT_EQ(t.at(x, 0), c.want) << "x " << x;
  }
}

TEST_P(PaletteSpriteDrawer, SelectorsAbove15DrawNothing) {
  FramedTarget t(8, 1);
  t.install();
  t.fill(0x1234);
  draw_with(drawer(), 0, 0,
            SpriteBuilder(6, 1, 127, 0, 127, kType1).fill(3, 255, 16).literal(255, {255, 255, 255}).bytes());
  for (int x = 0; x < 8; ++x) EXPECT_EQ(t.at(x, 0), 0x1234);
}

TEST_P(PaletteSpriteDrawer, SameThroughEveryRowAndHalf) {
  std::mt19937 rng(17);
  const std::vector<uint8_t> sprite = random_typed_sprite(rng, 40, 12, 2, 1);
  FramedTarget first(64, 40, 5);
  first.install(3, 2, 50, 30);
  const uint32_t format = is565() ? RF_565 : 0;
  renderFlags = format;
  draw_with(drawer(), 20, 10, sprite);
  for (int row : {SDT_ROW_DEFAULT, SDT_ROW_SHADOWLESS, SDT_ROW_SHADOW_LAYER, SDT_ROW_LEVEL}) {
    // This half is a flag value and hides the fixture's half() inside the loop.
    for (uint32_t half : {0u, RF_SECOND_HALF}) {
      SCOPED_TRACE(testing::Message() << "row " << row << " half " << half);
      FramedTarget t(64, 40, 5);
      t.install(3, 2, 50, 30);
      // Format and half are set before sprite_drawer picks the function, so each pick is made
      // under the flags being tested.
      renderFlags = format | half;
      // The extra 4 is passed only here; a type 1 sprite has to look the same as without it.
      draw_with(sprite_drawer(row, *as_sprite(sprite.data())), 20, 10, sprite, 4);
      EXPECT_EQ(t.all(), first.all());
    }
  }
  // The flags are global and would carry over into later tests. The loop uses EXPECT, which does
  // not return on failure, so this line is reached after a mismatch too.
  renderFlags = 0;
}

TEST_P(PaletteSpriteDrawer, AgreesWithPlainReferenceOnRandomSprites) {
  std::mt19937 rng(GetParam() ? 1565 : 1555);
  for (int iteration = 0; iteration < 400; ++iteration) {
    SCOPED_TRACE(iteration);
    const std::vector<uint8_t> sprite = random_typed_sprite(rng, 150, 24, 3, 1);
    FramedTarget drawn(64, 40, static_cast<uint32_t>(iteration));
    FramedTarget expected(64, 40, static_cast<uint32_t>(iteration));
    // One random_draw result serves both sides: it supplies the position for the drawer and,
    // through reference(), the matching setup for the plain version.
    const RandomDraw d = random_draw(rng, drawn);
    draw_with(drawer(), d.x, d.y, sprite);
    reference_draw_palette(d.reference(expected), is565(), d.x, d.y, sprite.data());
    ASSERT_EQ(drawn.all(), expected.all());
  }
}

INSTANTIATE_TEST_SUITE_P(Formats, PaletteSpriteDrawer, ::testing::Bool(), format_name);

}  // namespace
}  // namespace blittest
