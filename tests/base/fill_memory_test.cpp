/*
 * Checks that fill_memory writes the pattern over exactly the bytes asked for, whatever the start
 * alignment and length. Lengths are in bytes, not pixels, and bytes around the range are compared
 * too, so a write too far shows up.
 */
#include "base/fill_memory.h"

#include <cstring>

#include <gtest/gtest.h>

namespace {

constexpr uint32_t kGreen = 0x07E007E0;  // two green 5-6-5 pixels

// Fills `length` bytes at `offset` past an 8-byte boundary and checks every byte of the buffer:
// whole pixels green, a last odd byte the green's low byte, everything around untouched.
void check_fill(size_t offset, size_t length) {
  // The largest case ends at 7 + 130 = 137, which leaves 23 guard bytes behind it.
  alignas(8) uint8_t buffer[160];
  std::memset(buffer, 0x55, sizeof buffer);
  fill_memory(buffer + offset, kGreen, length);
  for (size_t i = 0; i < sizeof buffer; ++i) {
    uint8_t expected = 0x55;
    if (i >= offset && i < offset + length) {
      const size_t k = i - offset;
      // Little-endian order puts the low byte of 0x07E0 first, counted from the start of the fill
      // and not from the buffer's.
      expected = (k % 2 == 0) ? 0xE0 : 0x07;
    }
    ASSERT_EQ(buffer[i], expected) << "offset " << offset << " length " << length << " byte " << i;
  }
}

TEST(FillMemoryTest, PaintsWholePixelsAndALastOddByteAtAnyAlignment) {
  for (size_t offset = 0; offset < 8; ++offset) {
    for (size_t length : {0, 1, 2, 7, 23, 24, 25, 31, 100, 101, 130}) {
      check_fill(offset, length);
    }
  }
}

TEST(FillMemoryTest, HundredBytesTwoPastAnEightByteBoundaryGiveFiftyPixels) {
  alignas(8) uint16_t pixels[64] = {};
  fill_memory(pixels + 1, kGreen, 100);
  EXPECT_EQ(pixels[0], 0);
  for (int i = 1; i <= 50; ++i) EXPECT_EQ(pixels[i], 0x07E0) << i;
  EXPECT_EQ(pixels[51], 0);
}

TEST(FillMemoryTest, SevenBytesGiveThreePixelsAndOneByte) {
  alignas(8) uint8_t bytes[10];
  std::memset(bytes, 0, sizeof bytes);
  fill_memory(bytes + 2, kGreen, 7);
  const uint8_t expected[10] = {0, 0, 0xE0, 0x07, 0xE0, 0x07, 0xE0, 0x07, 0xE0, 0};
  EXPECT_EQ(std::memcmp(bytes, expected, sizeof bytes), 0);
}

// With all bytes of the pattern equal, the result is a plain byte fill of the 64 bytes.
TEST(FillMemoryTest, ClearsWithZeroAndMinusOne) {
  alignas(8) uint32_t words[16];
  fill_memory(words, 0xFFFFFFFFu, sizeof words);
  for (uint32_t w : words) EXPECT_EQ(w, 0xFFFFFFFFu);
  fill_memory(words, 0, sizeof words);
  for (uint32_t w : words) EXPECT_EQ(w, 0u);
}

}  // namespace
