/*
 * Checks the sprite bytes that the test data encoder writes, partly through the format walker and
 * partly by reading them directly. drawn_pixels decodes a row on its own and gives its visible
 * width, which the tests compare with the shape asked for. The last test joins finished sprites
 * and follows the links between them.
 */
#include <gtest/gtest.h>

#include "format_walker.h"
#include "testdata/sprite_encoder.h"

namespace {

using testdata::SpriteShape;

// Visible pixels of row y, by adding up the fill and literal runs.
int drawn_pixels(const std::vector<uint8_t>& s, int y) {
  size_t p = 16;
  // Row data starts at byte 16. Each row opens with a 16-bit little-endian length that leaves out
  // its own two bytes, hence the extra 2 per row skipped.
  for (int i = 0; i < y; ++i) p += 2 + static_cast<size_t>(s[p] | s[p + 1] << 8);
  const size_t end = p + 2 + static_cast<size_t>(s[p] | s[p + 1] << 8);
  int pixels = 0;
  for (p += 2; p < end;) {
    if (s[p] & 0x80) {
      pixels += s[p] & 0x7f;
      p += 2 + (s[p] & 0x7f);
    } else {
      // A fill run takes three bytes, and one whose third byte is 0 covers its width without
      // drawing.
      pixels += s[p + 2] != 0 ? s[p] : 0;
      p += 3;
    }
  }
  return pixels;
}

TEST(SpriteEncoder, WholePicturesCarryTheirHeaderAndFillEveryRow) {
  SpriteShape shape{300, 5, -42, 7, 99, 2, 13, 12, false};
  for (const std::vector<uint8_t>& s : {testdata::solid_sprite(shape, 8), testdata::patterned_sprite(shape, 5)}) {
    EXPECT_EQ(walker::sprite_chain_length(s, 0, s.size()), 1);
    EXPECT_EQ(s[0] | s[1] << 8, 300);
    EXPECT_EQ(s[2] | s[3] << 8, 5);
    EXPECT_EQ(walker::s16(s, 4), -42);
    EXPECT_EQ(s[8], 99);
    EXPECT_EQ(s[9], 2 << 6 | 13);                                    // encoding type in bits 6-7, slice below
    for (int y = 0; y < 5; ++y) EXPECT_EQ(drawn_pixels(s, y), 300);  // rows longer than one run split
  }
}

TEST(SpriteEncoder, AHexagonTapersAtTopAndBottomAndPatternsFollowTheSeed) {
  SpriteShape shape{42, 46};
  shape.hexagon = true;
  const std::vector<uint8_t> s = testdata::patterned_sprite(shape, 1);
  EXPECT_LT(drawn_pixels(s, 0), drawn_pixels(s, 11));
  EXPECT_EQ(drawn_pixels(s, 23), 42);
  EXPECT_EQ(drawn_pixels(s, 0), drawn_pixels(s, 45));
  EXPECT_EQ(s, testdata::patterned_sprite(shape, 1));
  EXPECT_NE(s, testdata::patterned_sprite(shape, 2));
}

TEST(SpriteEncoder, ChainedSpritesNameEachOtherAndTheLastNamesNone) {
  const std::vector<uint8_t> a = testdata::solid_sprite({4, 2}, 2), b = testdata::solid_sprite({3, 3}, 4);
  const std::vector<uint8_t> c = testdata::chain_sprites({a, b, a});
  EXPECT_EQ(walker::sprite_chain_length(c, 0, c.size()), 3);
  EXPECT_EQ(c[10] | c[11] << 8, static_cast<int>(a.size()));
  // The link counts from the sprite's own start, so the second holds b's size, not a's plus b's.
  EXPECT_EQ(c[a.size() + 10] | c[a.size() + 11] << 8, static_cast<int>(b.size()));
  EXPECT_EQ(c[a.size() + b.size() + 10], 0);
}

}  // namespace
