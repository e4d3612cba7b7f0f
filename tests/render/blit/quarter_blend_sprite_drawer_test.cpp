/*
 * Checks the drawers of type 2 sprites, where bits 2 and 3 of a selector choose one of four blend
 * strengths and the colour slice comes from the sprite header. Fixed cases cover blend results,
 * the choice of slice and the one literal form that type 0 would read as a block run; random
 * sprites are then compared with a plain reference. Colours must be in the bank before a draw,
 * since the sprites carry only colour bytes.
 */
#include "render/blit/quarter_blend_sprite_drawer.h"

#include <gtest/gtest.h>

#include <random>

#include "blit_fixture.h"
#include "random_typed_sprites.h"
#include "reference_row_a.h"
#include "row_a_test_support.h"
#include "testdata/sprite_encoder.h"

namespace blittest {

using testdata::chain;
using testdata::SpriteBuilder;

namespace {

// Type 2 in the top two bits; tests add the colour slice with a bitwise or, so kType2 | 11 reads
// slice 11.
constexpr int kType2 = 0x80;

class QuarterBlendSpriteDrawer : public BlitTest {
 protected:
  SpriteDrawer drawer() const { return is565() ? draw_quarter_blend_sprite_565 : draw_quarter_blend_sprite_555; }
};

// White at each strength over black and over white, by fill and by literal runs alike; selectors
// differ in every bit but the blend code's.
TEST_P(QuarterBlendSpriteDrawer, WhiteAtEachBlendCode) {
  // Each term is truncated by itself. Code 0 over white in 565 is a quarter of the colour, 7, plus
  // half and quarter of the target, 15 + 7, giving 29 (0xefbd) in red. Code 2 swaps the shares and
  // reaches the same sum. Code 1 gives 15 + 15 = 30, and code 3 ignores the target.
  struct Case {
    uint8_t selector;
    uint16_t overBlack565, overWhite565, overBlack555, overWhite555;
  } cases[] = {
      {0x01, 0x39e7, 0xefbd, 0x1ce7, 0x77bd}, {0x13, 0x39e7, 0xefbd, 0x1ce7, 0x77bd},
      {0x04, 0x7bef, 0xf7de, 0x3def, 0x7bde}, {0xf5, 0x7bef, 0xf7de, 0x3def, 0x7bde},
      {0x08, 0xb5d6, 0xefbd, 0x5ad6, 0x77bd}, {0x2a, 0xb5d6, 0xefbd, 0x5ad6, 0x77bd},
      {0x0c, 0xffff, 0xffff, 0x7fff, 0x7fff}, {0x0f, 0xffff, 0xffff, 0x7fff, 0x7fff},
      {0x1c, 0xffff, 0xffff, 0x7fff, 0x7fff}, {0xfc, 0xffff, 0xffff, 0x7fff, 0x7fff},
  };
  set_colour(6, 11, 0x31, white());
  for (const Case& c : cases) {
    for (const uint16_t under : {uint16_t{0}, white()}) {
      SCOPED_TRACE(testing::Message() << "selector " << int{c.selector} << " over " << under);
      FramedTarget t(16, 1);
      t.install();
      t.fill(under);
      // The first ten columns hold a fill and a literal run of equal selector and colour, so one
      // expected value covers both; the skip behind them must leave column 10 as it was.
      draw_with(drawer(), 0, 0,
                SpriteBuilder(12, 1, 0, 0, 6, kType2 | 11)
                    .fill(5, 0x31, c.selector)
                    .literal(c.selector, {0x31, 0x31, 0x31, 0x31, 0x31})
                    .skip(2)
                    .bytes());
      const uint16_t want =
          under == 0 ? (is565() ? c.overBlack565 : c.overBlack555) : (is565() ? c.overWhite565 : c.overWhite555);
      for (int x = 0; x < 10; ++x) EXPECT_EQ(t.at(x, 0), want) << "x " << x;
      EXPECT_EQ(t.at(10, 0), under);
    }
  }
}

// Colours come from the slice of header byte 9 (odd colour bytes too), never from the selector;
// an appended sprite uses its own bank and slice.
TEST_P(QuarterBlendSpriteDrawer, ColoursFromTheSpriteSlice) {
  // The same bank and colour byte in slices 3 and 12 tell apart which slice a draw took; the entry
  // in bank 9 belongs to the appended sprite.
  set_colour(4, 3, 0x11, 0x1357);
  set_colour(4, 12, 0x11, 0x2468);
  set_colour(9, 30, 0x11, 0x0f0f);
  FramedTarget t(8, 2);
  t.install();
  t.fill(0);
  // Selector 0xec has high bits set, but its code is 3, so it is as opaque as 0x0c and must show
  // the same colour.
  draw_with(drawer(), 0, 0, SpriteBuilder(2, 1, 0, 0, 4, kType2 | 3).fill(1, 0x11, 0x0c).literal(0xec, {0x11}).bytes());
  // Bit 0x20 takes no part in the slice: 0x20 | 12 still reads slice 12.
  draw_with(drawer(), 0, 1, SpriteBuilder(1, 1, 0, 0, 4, kType2 | 0x20 | 12).fill(1, 0x11, 0x0c).bytes());
  // The hot spot is subtracted from the draw position, so -1 moves the appended sprite from column
  // 4 to column 5, next to the first one.
  draw_with(drawer(), 4, 0,
            chain({SpriteBuilder(1, 1, 0, 0, 4, kType2 | 3).fill(1, 0x11, 0x0c),
                   SpriteBuilder(1, 1, -1, 0, 9, kType2 | 30).fill(1, 0x11, 0x0c)}));
  EXPECT_EQ(t.at(0, 0), 0x1357);
  EXPECT_EQ(t.at(1, 0), 0x1357);
  EXPECT_EQ(t.at(0, 1), 0x2468);
  EXPECT_EQ(t.at(4, 0), 0x1357);
  EXPECT_EQ(t.at(5, 0), 0x0f0f);
}

// A literal run of count 4 and selector 0x3f is an ordinary opaque run of four colour bytes, cut or
// not, and the runs behind it decode as usual.
TEST_P(QuarterBlendSpriteDrawer, Selector3fLiteralIsFourColourBytes) {
  for (int i = 0; i < 6; ++i) set_colour(1, 2, 0x20 + i, static_cast<uint16_t>(0x1111 * (i + 1)));
  const std::vector<uint8_t> sprite = SpriteBuilder(7, 1, 0, 0, 1, kType2 | 2)
                                          .literal(0x3f, {0x20, 0x21, 0x22, 0x23})
                                          .fill(2, 0x24, 0x0c)
                                          .literal(0x0c, {0x25})
                                          .bytes();
  // At 2 nothing is cut, at -1 the clip edge falls inside the literal run, and at -4 that run lies
  // wholly outside and the fill starts at column 0.
  for (const int x : {2, -1, -4}) {
    SCOPED_TRACE(x);
    FramedTarget t(12, 1);
    t.install();
    t.fill(0);
    draw_with(drawer(), x, 0, sprite);
    for (int i = 0; i < 7; ++i) {
      if (x + i < 0) continue;
      // Columns 0 to 3 use their own colour bytes, 4 and 5 share the fill's 0x24, and 6 is the
      // last literal, 0x25.
      const int byte = i < 4 ? i : (i < 6 ? 4 : 5);
      // The expected colour is read back from the bank, so it is what the bank holds after all six
      // writes.
      EXPECT_EQ(t.at(x + i, 0), colour(1, 2, 0x20 + byte)) << "column " << i;
    }
  }
}

TEST_P(QuarterBlendSpriteDrawer, AgreesWithPlainReferenceOnRandomSprites) {
  // A fixed seed per format repeats the same sprites on each run, so a failing iteration can be
  // found again.
  std::mt19937 rng(GetParam() ? 2565 : 2555);
  for (int iteration = 0; iteration < 400; ++iteration) {
    SCOPED_TRACE(iteration);
    const std::vector<uint8_t> sprite = random_typed_sprite(rng, 150, 24, 3, 2);
    FramedTarget drawn(64, 40, static_cast<uint32_t>(iteration));
    FramedTarget expected(64, 40, static_cast<uint32_t>(iteration));
    const RandomDraw d = random_draw(rng, drawn);
    draw_with(drawer(), d.x, d.y, sprite);
    reference_draw_quarter_blend(d.reference(expected), is565(), d.x, d.y, sprite.data());
    ASSERT_EQ(drawn.all(), expected.all());
  }
}

INSTANTIATE_TEST_SUITE_P(Formats, QuarterBlendSpriteDrawer, ::testing::Bool(), format_name);

}  // namespace
}  // namespace blittest
