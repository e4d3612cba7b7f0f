/*
 * Checks that decay_view_map lowers each non-zero byte by one, leaves zeros alone and stays within
 * the given length, with the same results with and without the RF_MMX flag.
 */
#include "render/primitives/view_map_decay.h"

#include <gtest/gtest.h>

#include <vector>

#include "render/primitives/pixel_format.h"

namespace {

TEST(ViewMapDecay, LowersEveryNonZeroByteByOneAtAnyLength) {
  // Includes 0, which must not wrap to 0xFF, and 0x80 and 0xFF, which would be negative as signed
  // bytes.
  const uint8_t pattern[] = {5, 0, 1, 0x65, 0xFF, 2, 0, 0x80};
  for (const uint32_t flags : {0u, RF_MMX}) {
    // The lengths lie on and around multiples of 8 and 16, so leftover bytes after whole blocks
    // are covered.
    for (const uint32_t length : {0u, 1u, 3u, 7u, 8u, 15u, 16u, 17u, 33u}) {
      std::vector<uint8_t> map(length + 4, 0x77);  // bytes past the length stay untouched
      for (uint32_t i = 0; i < length; ++i) map[i] = pattern[i % 8];
      decay_view_map(map.data(), length, flags);
      for (uint32_t i = 0; i < length; ++i) {
        const uint8_t was = pattern[i % 8];
        EXPECT_EQ(map[i], was == 0 ? 0 : was - 1) << "byte " << i << " of " << length;
      }
      for (uint32_t i = length; i < map.size(); ++i) EXPECT_EQ(map[i], 0x77);
    }
  }
}

TEST(ViewMapDecay, SixteenFivesBecomeFours) {
  std::vector<uint8_t> map(16, 5);
  decay_view_map(map.data(), 16, 0);
  EXPECT_EQ(map, std::vector<uint8_t>(16, 4));
  decay_view_map(nullptr, 16, 0);  // no map: nothing to do
}

}  // namespace
