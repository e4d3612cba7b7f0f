/*
 * Checks the fills that blend a colour over a run of 16-bit pixels at levels 0 to 16, in 5-6-5 and
 * 5-5-5. Level k keeps about k/16 of each channel of the pixel and adds the passed colour
 * unscaled, so the expected values come from working out the kept part per channel, packing it and
 * adding the colour. The fixture selects 5-6-5 before each of its tests, and a test that needs the
 * other format calls init_alpha_primitives again. The last test covers the clip rectangle, held
 * both in whole pixels and in fixed point.
 */
#include "render/primitives/alpha_primitives.h"

#include <gtest/gtest.h>

#include <cstring>

#include "render/primitives/lines.h"
#include "render/primitives/primitives_init.h"
#include "render/primitives/reset.h"
#include "support/testsupport.h"

namespace {

struct Channels {
  int redShift, greenMax;
};
constexpr Channels kC565{11, 63};
constexpr Channels kC555{10, 31};

// The destination part of level k of one channel value, as the blend table lists it.
int level_part(int k, int c) {
  // Each shifted term is truncated on its own, which can give less than a single division: at
  // level 3, c = 31 gives 3 + 1 = 4, while 31 * 3 / 16 gives 5.
  switch (k) {
    case 0: return 0;
    case 1: return c >> 4;
    case 2: return c >> 3;
    case 3: return (c >> 3) + (c >> 4);
    case 4: return c >> 2;
    case 5: return (c >> 2) + (c >> 4);
    case 6: return (c >> 2) + (c >> 3);
    case 8: return c >> 1;
    case 9: return (c >> 1) + (c >> 4);
    case 10: return (c >> 1) + (c >> 3);
    case 12: return (c >> 1) + (c >> 2);
    case 16: return c;
    default: return c * k / 16;  // 7, 11, 13, 14, 15
  }
}

// Nothing is masked, so a value above its channel's range would spill into the next channel: r and
// b must stay within 31 and g within greenMax.
uint16_t pack(const Channels& f, int r, int g, int b) { return static_cast<uint16_t>(r << f.redShift | g << 5 | b); }

class AlphaSpans : public ::testing::Test {
 protected:
  void SetUp() override { init_alpha_primitives(565); }
  gh2test::ResetState state{reset_primitives_state};
};

TEST_F(AlphaSpans, LevelsOverWhiteWithColourZero) {
  struct Case {
    int level;
    uint16_t expected;
  } cases[] = {{8, 0x7BEF}, {1, 0x0861}, {15, 0xEF7D}, {0, 0x0000}, {16, 0xFFFF}};
  for (const Case& c : cases) {
    uint16_t pixels[2] = {0xFFFF, 0xFFFF};
    get_span_fill(c.level, 565)(pixels, 2, 0);
    EXPECT_EQ(pixels[0], c.expected) << "level " << c.level;
    EXPECT_EQ(pixels[1], c.expected) << "level " << c.level;
  }
}

// Every level of both formats, on single pixels and on pairs, against per-channel arithmetic.
TEST_F(AlphaSpans, EveryLevelBlendsEachChannelByItsTable) {
  for (const int format : {565, 555}) {
    init_alpha_primitives(format);
    const Channels& f = format == 565 ? kC565 : kC555;
    for (int k = 0; k <= 16; ++k) {
      const SpanFill fill = get_span_fill(k, format);
      EXPECT_EQ(fill, spanFills[k]);
      for (int r = 0; r < 32; r += 3) {
        for (int g = 0; g <= f.greenMax; g += 5) {
          for (int b = 0; b < 32; b += 2) {
            const uint16_t colour = pack(f, 1, 1, 1);  // small enough not to carry out of a channel
            // Level 16 is the exception to the sum: the pixel stays as it was and the colour is
            // not added.
            const uint16_t expected =
                k == 16 ? pack(f, r, g, b)
                        : static_cast<uint16_t>(pack(f, level_part(k, r), level_part(k, g), level_part(k, b)) + colour);
            alignas(4) uint16_t pixels[4] = {pack(f, r, g, b), pack(f, r, g, b), pack(f, r, g, b), pack(f, r, g, b)};
            // If this call wrote a second pixel, pixels[2] would be blended twice and miss its
            // expected value at the levels between 0 and 16.
            fill(pixels + 1, 1, colour);  // one pixel off the 4-byte boundary
            fill(pixels + 2, 2, colour);  // one pair
            ASSERT_EQ(pixels[1], expected) << format << " level " << k << " rgb " << r << "," << g << "," << b;
            ASSERT_EQ(pixels[2], expected) << format << " level " << k;
            ASSERT_EQ(pixels[3], expected) << format << " level " << k;
            ASSERT_EQ(pixels[0], pack(f, r, g, b));
          }
        }
      }
    }
  }
}

TEST_F(AlphaSpans, WritesExactlyCountPixelsAtAnyAlignment) {
  for (int level : {0, 3, 7, 12}) {
    for (int start = 0; start < 4; ++start) {
      for (int count = 0; count <= 9; ++count) {
        alignas(4) uint16_t pixels[16];
        std::memset(pixels, 0xFF, sizeof pixels);
        // At these four levels white plus 0x1234 does not come out as 0xFFFF again (level 0 gives
        // 0x1234 itself), so a pixel still at 0xFFFF was not written. The longest run ends before
        // pixel 12, which leaves four pixels to catch an overrun.
        get_span_fill(level, 565)(pixels + start, count, 0x1234);
        for (int i = 0; i < 16; ++i) {
          const bool inside = i >= start && i < start + count;
          EXPECT_EQ(pixels[i] != 0xFFFF, inside)
              << "level " << level << " start " << start << " count " << count << " pixel " << i;
        }
      }
    }
  }
}

TEST_F(AlphaSpans, UnknownFormatNumberSelects555) {
  EXPECT_EQ(get_span_fill(8, 0), get_span_fill(8, 555));
  EXPECT_NE(get_span_fill(8, 565), get_span_fill(8, 555));
  EXPECT_EQ(get_line_loop(8, 1), get_line_loop(8, 555));
}

TEST(PrimitiveClip, FollowsEveryModeSet) {
  set_primitive_clip(1024, 768);
  // Choosing a format must leave the clip alone, so the size set before it still has to be there
  // afterwards.
  init_alpha_primitives(565);
  EXPECT_EQ(primitiveClip.right, 1024);
  EXPECT_EQ(primitiveClip.bottom, 768);
  set_primitive_clip(800, 600);
  EXPECT_EQ(primitiveClip.left, 0);
  EXPECT_EQ(primitiveClip.top, 0);
  EXPECT_EQ(primitiveClip.right, 800);
  EXPECT_EQ(primitiveClip.bottom, 600);
  EXPECT_EQ(primitiveClipFixed.right, 800 * 1024);
  EXPECT_EQ(primitiveClipFixed.bottom, 600 * 1024);
  reset_alpha_primitives();
}

}  // namespace
