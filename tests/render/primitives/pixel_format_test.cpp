/*
 * Checks the mask words and the format flag that set_colour_format_words derives from a surface's
 * red, green and blue masks. One parameterised test compares every word with a table for three
 * surface layouts, and a second uses the halving mask on real pixel pairs. The results land in
 * globals, so both tests put them back afterwards.
 */
#include "render/primitives/pixel_format.h"
#include "render/primitives/reset.h"
#include "support/testsupport.h"

#include <gtest/gtest.h>

#include <array>

namespace {

struct MaskCase {
  const char* name;
  uint32_t red, green, blue;
  int32_t is565;
  std::array<uint32_t, CM_COUNT> words;
};

class ColourFormatWords : public ::testing::TestWithParam<MaskCase> {
 protected:
  gh2test::ResetState state{reset_primitives_state};
};

TEST_P(ColourFormatWords, DerivesAllWordsFromTheSurfaceMasks) {
  const MaskCase& c = GetParam();
  // The format bit starts out opposite to the expected result, so the call has to change it in
  // every case, while the two other bits must survive.
  renderFlags.store(RF_MMX | RF_SECOND_HALF | (c.is565 ? 0 : RF_565));
  set_colour_format_words(c.red, c.green, c.blue);
  EXPECT_EQ(pixelFormat565, c.is565);
  EXPECT_EQ((renderFlags.load() & RF_565) != 0, c.is565 == 1);
  EXPECT_EQ(renderFlags.load() & (RF_MMX | RF_SECOND_HALF), RF_MMX | RF_SECOND_HALF) << "other bits kept";
  for (int i = 0; i < CM_COUNT; ++i) {
    EXPECT_EQ(channelMasks[i], c.words[i]) << "word " << i;
  }
}

// Each word repeats a 16-bit mask for two pixels. The first four drop the lowest one, two, three
// and four bits of each channel; then come red, green, blue, and green together with blue.
INSTANTIATE_TEST_SUITE_P(
    Formats, ColourFormatWords,
    ::testing::Values(
        MaskCase{"rgb565",
                 0xF800,
                 0x07E0,
                 0x001F,
                 1,
                 {0xF7DEF7DE, 0xE79CE79C, 0xC718C718, 0x86108610, 0xF800F800, 0x07E007E0, 0x001F001F, 0x07FF07FF}},
        MaskCase{"rgb555",
                 0x7C00,
                 0x03E0,
                 0x001F,
                 0,
                 {0x7BDE7BDE, 0x739C739C, 0x63186318, 0x42104210, 0x7C007C00, 0x03E003E0, 0x001F001F, 0x03FF03FF}},
        // Any red mask other than 0xF800 counts as 5-5-5; the channel masks are still the surface's.
        MaskCase{"bgr565",
                 0x001F,
                 0x07E0,
                 0xF800,
                 0,
                 {0x7BDE7BDE, 0x739C739C, 0x63186318, 0x42104210, 0x001F001F, 0x07E007E0, 0xF800F800, 0xFFE0FFE0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ColourFormatWordsHalfMask, HalvesEveryChannelOfTwoPixelsWithoutCarry) {
  for (const bool is565 : {true, false}) {
    if (is565) {
      set_colour_format_words(0xF800, 0x07E0, 0x001F);
    } else {
      set_colour_format_words(0x7C00, 0x03E0, 0x001F);
    }
    const int redShift = is565 ? 11 : 10;
    const int greenMax = is565 ? 63 : 31;
    const auto pixel = [&](int r, int g, int b) { return static_cast<uint32_t>(r << redShift | g << 5 | b); };
    for (int r = 0; r < 32; r += 3) {
      for (int g = 0; g <= greenMax; g += 5) {
        for (int b = 0; b < 32; b += 7) {
          const uint32_t lo = pixel(r, g, b);
          const uint32_t hi = pixel(31 - r, greenMax - g, 31 - b);
          // Clearing the lowest bit of each channel first keeps the shift from pushing it into the
          // channel or pixel below. In 5-6-5, (3, 5, 7) is 0x18A7, masked 0x1086, shifted 0x0843,
          // which is (1, 2, 3).
          const uint32_t halved = ((hi << 16 | lo) & channelMasks[CM_HALF]) >> 1;
          EXPECT_EQ(halved & 0xFFFF, pixel(r / 2, g / 2, b / 2));
          EXPECT_EQ(halved >> 16, pixel((31 - r) / 2, (greenMax - g) / 2, (31 - b) / 2));
        }
      }
    }
  }
  reset_colour_format_words();
}

}  // namespace
