/*
 * Checks which byte lengths sprite_within accepts for a sprite, first on hand-made entries whose
 * sizes can be worked out exactly, then on random ones. The helpers write the 16-bit fields and
 * row length words by hand, so a case can declare more bytes than its entry holds.
 */
#include "render/blit/sprite_bounds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "random_sprites.h"

namespace {

// A sprite of `width` columns whose rows are given as their run bytes, with an appended sprite at
// `appended` bytes from the header (0: none).
std::vector<uint8_t> sprite(uint16_t width, const std::vector<std::vector<uint8_t>>& rows, uint16_t appended = 0) {
  std::vector<uint8_t> b(kRleSpriteHeaderBytes, 0);
  store_le<uint16_t>(&b[0], width);
  store_le<uint16_t>(&b[2], static_cast<uint16_t>(rows.size()));
  store_le<uint16_t>(&b[10], appended);
  for (const auto& row : rows) {
    // The length word counts the run bytes alone, without its own two bytes, low byte first.
    b.push_back(static_cast<uint8_t>(row.size()));
    b.push_back(static_cast<uint8_t>(row.size() >> 8));
    b.insert(b.end(), row.begin(), row.end());
  }
  return b;
}

std::vector<uint8_t> joined(std::vector<uint8_t> a, const std::vector<uint8_t>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST(SpriteWithin, RowsAndAppendedSpritesMustLieInsideTheEntry) {
  const std::vector<uint8_t> fill = {4, 7, 1};
  const auto plain = sprite(4, {fill, fill});  // 16 + 2 * 5 bytes
  // The first sprite takes 16 + 2 + 3 = 21 bytes, so an appended offset of 21 names the byte right
  // behind it; the pair is 47 bytes long.
  const auto chained = joined(sprite(4, {fill}, 21), sprite(4, {fill, fill}));
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    size_t length;
    bool within;
  };
  const Case cases[] = {
      {"exact", plain, plain.size(), true},
      {"last row one byte short", plain, plain.size() - 1, false},
      {"second length word cut", plain, 16 + 5 + 1, false},
      {"header only", plain, 16, false},
      {"header cut", plain, 15, false},
      {"row length past the entry", sprite(4, {std::vector<uint8_t>(600, 0)}), 16 + 2 + 599, false},
      {"no width: rows never read", sprite(0, {fill}), 16, true},
      {"no rows", sprite(4, {}), 16, true},
      {"chain inside", chained, chained.size(), true},
      {"appended sprite cut", chained, chained.size() - 1, false},
      {"appended header past the entry", sprite(4, {fill}, 30), 40, false},
      {"appended header behind the entry", sprite(4, {fill}, 21), 21, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The zeros added behind the entry would read as an appended sprite without width, which would
    // pass if the length were ignored. That is what gives the two appended header cases their
    // force.
    std::vector<uint8_t> bytes = c.bytes;
    bytes.resize(std::max(bytes.size(), size_t{1024}), 0);  // bytes behind the entry must not count
    EXPECT_EQ(sprite_within(as_sprite(bytes.data()), c.length), c.within);
  }
  EXPECT_FALSE(sprite_within(nullptr, 100));
}

TEST(SpriteWithin, EverySpriteHeldToItsDeclaredExtentPasses) {
  // The fixed seed makes a failing index repeatable. Extending comes after mutating, since a
  // changed length field can change how many bytes the sprite declares.
  std::mt19937 rng(79);
  for (int i = 0; i < 2000; ++i) {
    std::vector<uint8_t> bytes = blittest::random_sprite(rng, 40, 30, 3);
    if (i % 2) blittest::mutate(rng, bytes);
    blittest::extend_to_declared_extent(bytes);
    ASSERT_TRUE(sprite_within(as_sprite(bytes.data()), bytes.size())) << i;
  }
}

}  // namespace
