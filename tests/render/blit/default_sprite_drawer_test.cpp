/*
 * Pins down how the default drawer of each format turns runs into pixels. The first tests draw
 * small hand-made sprites and compare them with fixed values, mainly where the result depends on
 * the selector, the run's length or whether the clip cuts the row. The last one draws random
 * sprites with both the drawer and a plain reference and compares the whole buffers. A change to a
 * shortcut for long runs should therefore be checked against both kinds of test.
 */
#include "render/blit/default_sprite_drawer.h"

#include <gtest/gtest.h>

#include <random>

#include "blit_fixture.h"
#include "random_sprites.h"
#include "reference_drawer.h"
#include "render/primitives/render_target.h"
#include "row_a_test_support.h"
#include "testdata/sprite_encoder.h"

namespace blittest {

using testdata::SpriteBuilder;

namespace {

using DefaultSpriteDrawer = BlitTest;

TEST_P(DefaultSpriteDrawer, ExampleRowGivesItsPixels) {
  const std::vector<uint8_t> sprite =
      SpriteBuilder(6, 1, 0, 0, 5).raw({0x01, 0x00, 0x00, 0x02, 0x10, 0x0f, 0x83, 0x0f, 0x20, 0x22, 0x24}).bytes();
  // The row holds 3 + 3 + 5 = 11 bytes, which is the 0x0b found here, low byte first. They are a
  // fill of 1 pixel with selector 0, a fill of 2 with colour byte 0x10 and selector 15, and a
  // literal run (0x80 | 3) with selector 15 and three colour bytes.
  ASSERT_EQ(sprite[16], 0x0b);
  ASSERT_EQ(sprite[17], 0x00);
  FramedTarget t(16, 4);
  t.install();
  t.fill(0x1234);
  draw(2, 1, sprite);
  // The selector 0 run covers this pixel and leaves it as it was, so the first colour appears one
  // pixel to the right of the sprite's x.
  EXPECT_EQ(t.at(2, 1), 0x1234);
  EXPECT_EQ(t.at(3, 1), colour(5, 15, 0x10));
  EXPECT_EQ(t.at(4, 1), colour(5, 15, 0x10));
  EXPECT_EQ(t.at(5, 1), colour(5, 15, 0x20));
  EXPECT_EQ(t.at(6, 1), colour(5, 15, 0x22));
  EXPECT_EQ(t.at(7, 1), colour(5, 15, 0x24));
  EXPECT_EQ(t.at(8, 1), 0x1234);
  EXPECT_EQ(t.at(1, 1), 0x1234);
}

// One run of `count` pixels of the selector over white, colour 0: the pixel it leaves.
struct SelectorCase {
  const char* what;
  // True for a run with one colour byte per pixel, false for a fill with a single byte for the
  // whole run. The same selector can round differently in the two, as 50 does.
  bool literal;
  uint8_t selector;
  uint16_t over565;
  uint16_t over555;
};

TEST_P(DefaultSpriteDrawer, SelectorsOverWhite) {
  // Rounded level 13 takes 31 * 13/16 = 25.19 to 25. The truncated one adds shifted parts, 15 + 7
  // + 1 = 23 for 31 and 31 + 15 + 3 = 49 for 63, which gives 0xbe37 in 5-6-5.
  const SelectorCase cases[] = {
      {"fill 50: rounded level 13", false, 50, 0xce79, 0x6739},
      {"literal 50: truncated level 13", true, 50, 0xbe37, 0x5ef7},
      {"fill 48: rounded level 15", false, 48, 0xef7d, 0x77bd},
      {"literal 20: rounded level 15", true, 20, 0xef7d, 0x77bd},
      {"fill 51: truncated level 12", false, 51, 0xb5d6, 0x5ad6},
      {"fill 63: black", false, 63, 0x0000, 0x0000},
      {"fill 15: the colour", false, 15, 0x0000, 0x0000},
  };
  for (const SelectorCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Black in the slice of the selector's low five bits, 18 for selector 50, so a blended pixel
    // shows just what is left of the white.
    set_colour(3, c.selector & 31, 0, 0);
    SpriteBuilder s(3, 1, 0, 0, 3);
    if (c.literal) {
      s.literal(c.selector, {0, 0, 0});
    } else {
      s.fill(3, 0, c.selector);
    }
    FramedTarget t(8, 2);
    t.install();
    t.fill(white());
    draw(1, 0, s.bytes());
    const uint16_t want = is565() ? c.over565 : c.over555;
    EXPECT_EQ(t.at(1, 0), want);
    EXPECT_EQ(t.at(3, 0), want);
    EXPECT_EQ(t.at(4, 0), white());
  }
}

// The shadow selectors 16 to 31 and 48 darken white to 15/16, rounded, in fill and literal runs
// alike, and pass their colour bytes over.
TEST_P(DefaultSpriteDrawer, ShadowLevel15SelectorsOverWhite) {
  // 31 * 15/16 = 29.06 gives 29 and 63 * 15/16 = 59.06 gives 59, which is 0xef7d in 5-6-5.
  const uint16_t want = is565() ? 0xef7d : 0x77bd;
  std::vector<int> selectors{48};
  for (int s = 16; s <= 31; ++s) selectors.push_back(s);
  for (const int s : selectors) {
    for (const bool literal : {false, true}) {
      SCOPED_TRACE(testing::Message() << (literal ? "literal " : "fill ") << s);
      FramedTarget t(8, 1);
      t.install();
      t.fill(white());
      SpriteBuilder b(5, 1, 0, 0, 3);
      if (literal) {
        b.literal(static_cast<uint8_t>(s), {0x11, 0x22, 0x33});
      } else {
        b.fill(3, 0x11, static_cast<uint8_t>(s));
      }
      // The opaque run behind the shadow run shows that the reader is still in step: if the
      // literal's three colour bytes were not skipped, they would be read as the start of the next
      // run.
      draw(1, 0, b.fill(2, 0x10, 15).bytes());
      for (int x = 1; x < 4; ++x) EXPECT_EQ(t.at(x, 0), want) << x;
      EXPECT_EQ(t.at(4, 0), colour(3, 15, 0x10));
      EXPECT_EQ(t.at(6, 0), white());
    }
  }
}

// A long opaque fill that starts on an odd target pixel sets every one of its pixels.
TEST_P(DefaultSpriteDrawer, LongOpaqueFillFromAnOddPixel) {
  set_colour(1, 15, 0x24, 0x2468);
  FramedTarget t(16, 1);
  t.install();
  t.fill(white());
  // Two pixels share a 4-byte word, so a remainder of 2 means that the fill starts in the middle
  // of one. Its 9 pixels then end on a word boundary, before pixel 12.
  ASSERT_EQ(reinterpret_cast<uintptr_t>(&t.at(3, 0)) % 4, 2u);
  draw(3, 0, SpriteBuilder(9, 1, 0, 0, 1).fill(9, 0x24, 15).bytes());
  EXPECT_EQ(t.at(2, 0), white());
  for (int x = 3; x < 12; ++x) EXPECT_EQ(t.at(x, 0), 0x2468) << x;
  EXPECT_EQ(t.at(12, 0), white());
}

// Selector 54 keeps 9/16 of the pixel, but a long fill of unclipped rows keeps half of it.
TEST_P(DefaultSpriteDrawer, Selector54ByLengthAndCut) {
  // 9/16 is made of truncated parts, 1/2 + 1/16: 31 gives 15 + 1 = 16 and 63 gives 31 + 3 = 34,
  // hence 0x8450. The short cut for long fills drops the 1/16.
  const uint16_t nineSixteenths = is565() ? 0x8450 : 0x4210;
  const uint16_t halfWhite = is565() ? 0x7bef : 0x3def;
  struct Case {
    const char* what;
    int count;
    int left;  // clip is [0, 16)
    uint16_t want;
  } cases[] = {
      {"7 pixels uncut", 7, 4, nineSixteenths},
      {"8 pixels uncut", 8, 4, halfWhite},
      {"8 pixels cut at the left", 8, -1, nineSixteenths},
      {"8 pixels cut at the right", 8, 9, nineSixteenths},
      {"7 pixels cut at the left", 7, -1, nineSixteenths},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FramedTarget t(16, 2);
    t.install();
    t.fill(white());
    draw(c.left, 0, SpriteBuilder(c.count, 1).fill(c.count, 0, 54).bytes());
    // The part of the run inside the clip: 8 pixels at -1 cover 0 to 6, and 8 pixels at 9 cover 9
    // to 15. A neighbour is checked below only where it lies inside the target.
    const int first = c.left < 0 ? 0 : c.left;
    const int end = c.left + c.count > 16 ? 16 : c.left + c.count;
    for (int x = first; x < end; ++x) EXPECT_EQ(t.at(x, 0), c.want) << "x " << x;
    if (first > 0) {
      EXPECT_EQ(t.at(first - 1, 0), white());
    }
    if (end < 16) {
      EXPECT_EQ(t.at(end, 0), white());
    }
  }
}

TEST_P(DefaultSpriteDrawer, LongFillOfSelector6TakesSlice7) {
  set_colour(2, 6, 0x40, 0x0123);
  set_colour(2, 7, 0x40, 0x0456);
  FramedTarget t(24, 2);
  t.install();
  t.fill(0);
  // The 9-pixel fill takes its colour from slice 7, while the 7-pixel fill below keeps slice 6,
  // the selector's own.
  draw(0, 0, SpriteBuilder(9, 1, 0, 0, 2).fill(9, 0x40, 6).bytes());
  draw(10, 0, SpriteBuilder(7, 1, 0, 0, 2).fill(7, 0x40, 6).bytes());
  EXPECT_EQ(t.at(0, 0), 0x0456);
  EXPECT_EQ(t.at(8, 0), 0x0456);
  EXPECT_EQ(t.at(10, 0), 0x0123);
  EXPECT_EQ(t.at(16, 0), 0x0123);
}

TEST_P(DefaultSpriteDrawer, BlockRunLevels) {
  const uint16_t c = is565() ? 0x8410 : 0x4210;
  for (int i = 0; i < 4; ++i) set_colour(1, 15, 0x10 + 2 * i, c);
  FramedTarget t(8, 1);
  t.install();
  t.fill(white());
  draw(
      0, 0,
      SpriteBuilder(5, 1, 0, 0, 1).block({0x01, 0x0e, 0x1e, 0x47}, {0x10, 0x12, 0x14, 0x16}).fill(1, 0x10, 15).bytes());
  EXPECT_EQ(t.at(0, 0), white());
  EXPECT_EQ(t.at(1, 0), c);
  EXPECT_EQ(t.at(2, 0), c);
  // Control byte 0x47 mixes half the colour with half of white. The halves can simply be added
  // because no channel overflows: 8 + 15 = 23 in red.
  EXPECT_EQ(t.at(3, 0), is565() ? 0x4208 + 0x7bef : 0x2108 + 0x3def);
  EXPECT_EQ(t.at(4, 0), c);
}

TEST_P(DefaultSpriteDrawer, AgreesWithPlainReferenceOnRandomSprites) {
  std::mt19937 rng(GetParam() ? 565 : 555);
  for (int iteration = 0; iteration < 600; ++iteration) {
    SCOPED_TRACE(iteration);
    const std::vector<uint8_t> sprite = random_sprite(rng, 150, 24, 3);
    FramedTarget drawn(64, 40, static_cast<uint32_t>(iteration));
    // Same seed as `drawn`, so both start out equal and the comparison below also catches writes
    // into the guard pixels.
    FramedTarget expected(64, 40, static_cast<uint32_t>(iteration));
    const RandomDraw d = random_draw(rng, drawn);
    // The reference takes no such parameter, so passing a random one also shows that the default
    // drawers' pixels don't depend on it.
    draw(d.x, d.y, sprite, static_cast<uint32_t>(rng()));
    reference_draw_default(d.reference(expected), is565(), d.x, d.y, sprite.data());
    ASSERT_EQ(drawn.all(), expected.all())
        << "clip " << d.left << "," << d.top << "," << d.right << "," << d.bottom << " at " << d.x << "," << d.y;
  }
}

INSTANTIATE_TEST_SUITE_P(Formats, DefaultSpriteDrawer, ::testing::Bool(), format_name);

}  // namespace
}  // namespace blittest
