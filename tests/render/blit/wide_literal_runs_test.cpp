// Literal runs drawn 32 pixels at a time against the same runs drawn pixel by pixel: every level,
// both formats, colour offsets of every value (odd ones and 255 read across colours), run lengths
// around the steps of 32, and a target at an odd address whose pixels around the run stay.
#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "render/blit/type0_runs.h"
#include "render/blit/wide_literal_runs.h"

namespace {

constexpr int kGuard = 3;  // target pixels kept on each side of a run

struct Case {
  std::vector<uint8_t> slice;    // 257 bytes: the colour at offset 255 reads byte 256
  std::vector<uint8_t> offsets;  // 127 colour offsets
  std::vector<uint8_t> target;   // bytes of the target, the run starting at an odd byte
};

Case make_case(uint32_t seed) {
  Case c;
  uint32_t x = seed;
  auto next = [&x] {
    x = x * 1103515245u + 12345u;
    return static_cast<uint8_t>(x >> 16);
  };
  for (int i = 0; i < 257; ++i) c.slice.push_back(next());
  for (int i = 0; i < 127; ++i) c.offsets.push_back(i < 4 ? static_cast<uint8_t>(255 - i) : next());
  for (int i = 0; i < 2 * (127 + 2 * kGuard) + 1; ++i) c.target.push_back(next());
  return c;
}

// Draws runs of selector S (pixel at level 15 − S) whole and pixel by pixel, and compares.
template <bool Is565, int S>
void expect_whole_runs_match_pixel_runs(const Case& c) {
  for (const int32_t n : {1, 7, 8, 9, 31, 32, 33, 63, 64, 65, 100, 127}) {
    SCOPED_TRACE(::testing::Message() << (Is565 ? "5-6-5" : "5-5-5") << " selector " << S << " length " << n);
    std::vector<uint8_t> whole = c.target, single = c.target;
    const int32_t at = 1 + 2 * kGuard;
    type0::palette_literal_run<Is565, S>(whole.data() + at, n, c.offsets.data(), c.slice.data());
    for (int32_t i = 0; i < n; ++i)
      type0::palette_literal_run<Is565, S>(single.data() + at + 2 * i, 1, c.offsets.data() + i, c.slice.data());
    ASSERT_EQ(whole, single);
  }
}

template <bool Is565, int... S>
void expect_for_selectors(const Case& c, std::integer_sequence<int, S...>) {
  (expect_whole_runs_match_pixel_runs<Is565, S + 1>(c), ...);
}

TEST(WideLiteralRuns, GiveThePixelsOfOnePixelRunsAtEveryLevel) {
  if (type0::wideLiteralRuns.run[0][0] == nullptr) GTEST_SKIP() << "the processor has no wide byte permutes";
  for (const uint32_t seed : {1u, 77u, 4242u}) {
    const Case c = make_case(seed);
    expect_for_selectors<false>(c, std::make_integer_sequence<int, 15>{});
    expect_for_selectors<true>(c, std::make_integer_sequence<int, 15>{});
  }
}

}  // namespace
