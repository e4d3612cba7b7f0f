/*
 * Checks the lookup tables that fade or glow the colour channels of a 16-bit pixel at 16 levels
 * each. Red has a table of its own, while green and blue share one indexed by both values
 * together. build_colour_level_tables fills them for one pixel format and also fills the level
 * tables, where the fade rows come first and the glow rows follow. The parameterised tests run
 * once for 5-6-5 and once for 5-5-5, with the differences in layout kept in Format.
 */
#include "render/primitives/colour_tables.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

#include "render/primitives/pixel_format.h"
#include "render/primitives/reset.h"
#include "support/testsupport.h"

namespace {

// The redStride field is the distance between the table elements of neighbouring red values: red
// 31 is element 62 in 5-6-5 and element 31 in 5-5-5.
struct Format {
  const char* name;
  int is565;
  int redShift;
  int redStride;
  int greens;
};
constexpr Format k565{"565", 1, 11, 2, 64};
constexpr Format k555{"555", 0, 10, 1, 32};

class ColourLevelTables : public ::testing::TestWithParam<Format> {
 protected:
  gh2test::ResetState state{reset_primitives_state};
  const Format& f() const { return GetParam(); }
  // The entries hold red already shifted to its place in the pixel, so the shift is undone to get
  // a plain channel value.
  int red_at(const uint16_t (&table)[kColourLevels][kRedEntries], int k, int r) const {
    return table[k][r * f().redStride] >> f().redShift;
  }
  // Looks up green with blue 0. The result is not masked, so green that ran over its field would
  // show as a value that is too large.
  int green_at(const uint16_t (&table)[kColourLevels][kGreenBlueEntries], int k, int g) const {
    return table[k][g << 5] >> 5;
  }
};

TEST_P(ColourLevelTables, TellingRows) {
  build_colour_level_tables(f().is565);
  // These agree with 31 * k / 16 rounded to the nearest whole number: level 8 gives 15.5 and
  // becomes 16, level 9 gives 17.4 and becomes 17.
  const std::array<int, 16> fadeRed31{0, 2, 4, 6, 8, 10, 12, 14, 16, 17, 19, 21, 23, 25, 27, 29};
  // Glow brightens first and darkens towards level 15. The maximum has no room to rise, so it
  // stays at 31 up to level 10, while 16 climbs to 20 before it drops to 3.
  const std::array<int, 16> glowRed31{31, 31, 31, 31, 31, 31, 31, 31, 31, 31, 31, 27, 23, 18, 13, 7};
  const std::array<int, 16> glowRed16{17, 18, 19, 20, 20, 20, 20, 20, 19, 17, 16, 14, 12, 9, 7, 3};
  for (int k = 0; k < 16; ++k) {
    EXPECT_EQ(red_at(fadeRed, k, 31), fadeRed31[k]) << "level " << k;
    EXPECT_EQ(red_at(glowRed, k, 31), glowRed31[k]) << "level " << k;
    EXPECT_EQ(red_at(glowRed, k, 16), glowRed16[k]) << "level " << k;
  }
  if (f().is565) {
    const std::array<int, 16> glowGreen63{63, 63, 63, 63, 63, 63, 63, 63, 63, 63, 63, 55, 47, 37, 26, 14};
    for (int k = 0; k < 16; ++k) EXPECT_EQ(green_at(glowGreenBlue, k, 63), glowGreen63[k]) << "level " << k;
  } else {
    // Green runs to 31 in 5-5-5 and follows the red curve of the same value.
    for (int k = 0; k < 16; ++k) {
      EXPECT_EQ(green_at(glowGreenBlue, k, 31), glowRed31[k]) << "level " << k;
      EXPECT_EQ(green_at(fadeGreenBlue, k, 31), fadeRed31[k]) << "level " << k;
    }
  }
}

TEST_P(ColourLevelTables, ChannelsStayInTheirFieldsAndBounds) {
  build_colour_level_tables(f().is565);
  const int greenMax = f().greens - 1;
  for (int k = 0; k < 16; ++k) {
    for (int c = 0; c < 32; ++c) {
      const int fade = red_at(fadeRed, k, c);
      EXPECT_LE(fade, c);
      EXPECT_LE(red_at(glowRed, k, c), 31);
      if (k == 0) {
        EXPECT_EQ(fade, 0);
      }
    }
    for (int g = 0; g < f().greens; ++g) {
      for (int b = 0; b < 32; ++b) {
        // Index and entry share one layout, green above five bits of blue.
        const int e = (g << 5) | b;
        const int fg = fadeGreenBlue[k][e] >> 5, fb = fadeGreenBlue[k][e] & 31;
        const int gg = glowGreenBlue[k][e] >> 5, gb = glowGreenBlue[k][e] & 31;
        ASSERT_LE(fg, g);
        ASSERT_LE(fb, b);
        ASSERT_LE(gg, greenMax);
        ASSERT_LE(gb, 31);
        // Blue has five bits in both formats, as red does, so the two must follow the same curve
        // exactly.
        ASSERT_EQ(fb, red_at(fadeRed, k, b)) << "blue follows the red rule";
        ASSERT_EQ(gb, red_at(glowRed, k, b));
      }
    }
  }
  // Glow level 0: a middle value brightens by 5 %, the maximum stays.
  EXPECT_EQ(red_at(glowRed, 0, 20), 21);
  EXPECT_EQ(red_at(glowRed, 0, 31), 31);
}

TEST_P(ColourLevelTables, LevelTablesHoldFadeThenGlow) {
  build_colour_level_tables(f().is565);
  for (int k = 0; k < 16; ++k) {
    EXPECT_EQ(std::memcmp(&levelRed[64 * k], fadeRed[k], sizeof fadeRed[k]), 0);
    // Glow level k is row 16 + k: glow level 3 starts at element 64 * 19 = 1216.
    EXPECT_EQ(std::memcmp(&levelRed[64 * (16 + k)], glowRed[k], sizeof glowRed[k]), 0);
    EXPECT_EQ(std::memcmp(&levelGreenBlue[2048 * k], fadeGreenBlue[k], sizeof fadeGreenBlue[k]), 0);
    EXPECT_EQ(std::memcmp(&levelGreenBlue[2048 * (16 + k)], glowGreenBlue[k], sizeof glowGreenBlue[k]), 0);
  }
}

TEST_P(ColourLevelTables, BuildFadeTablesFollowsThePixelFormatWord) {
  pixelFormat565 = f().is565;
  build_fade_tables();
  // One entry is enough to tell the formats apart, because both its index and the shift of its
  // value depend on the pixel format word.
  EXPECT_EQ(fadeRed[8][31 * f().redStride], 16 << f().redShift);
}

INSTANTIATE_TEST_SUITE_P(Formats, ColourLevelTables, ::testing::Values(k565, k555),
                         [](const auto& info) { return std::string(info.param.name); });

// A 5-5-5 build uses only red elements 0 to 31 and green-blue elements 0 to (31 << 5 | 31) = 1023
// of each row. The elements above them may keep values of the 5-6-5 build, so only the used ones
// are compared with the first build.
TEST(ColourLevelTablesRebuild, SwitchFrom565To555RewritesEveryUsedElement) {
  build_colour_level_tables(0);
  std::vector<uint16_t> fresh(std::begin(levelRed), std::end(levelRed));
  std::vector<uint16_t> freshGb(std::begin(levelGreenBlue), std::end(levelGreenBlue));

  build_colour_level_tables(1);
  build_colour_level_tables(0);
  for (int level = 0; level < 32; ++level) {
    for (int r = 0; r < 32; ++r) {
      ASSERT_EQ(levelRed[64 * level + r], fresh[64 * level + r]) << "level " << level << " red " << r;
    }
    for (int e = 0; e < 1024; ++e) {
      ASSERT_EQ(levelGreenBlue[2048 * level + e], freshGb[2048 * level + e]) << "level " << level << " element " << e;
    }
  }
  for (int k = 0; k < 16; ++k) {
    for (int r = 0; r < 32; ++r) {
      ASSERT_EQ(fadeRed[k][r], fresh[64 * k + r]);
      ASSERT_EQ(glowRed[k][r], fresh[64 * (16 + k) + r]);
    }
  }
  // There is no fixture here, so the test resets the tables itself.
  reset_colour_level_tables();
}

}  // namespace
