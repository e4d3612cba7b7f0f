/*
 * Builds random type 0 sprites row by row and joins them into chains, and can then damage the
 * bytes and pad them again. Damaged sprites need both steps in that order: mutate may enlarge
 * heights, row lengths or the offset of the next sprite, and extend_to_declared_extent then adds
 * the bytes these fields now call for.
 */
#include "random_sprites.h"

#include "testdata/sprite_encoder.h"

namespace blittest {

using testdata::chain;
using testdata::SpriteBuilder;

namespace {

// Both bounds are included, and lo must not exceed hi.
int pick(std::mt19937& rng, int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }
uint8_t byte(std::mt19937& rng) { return static_cast<uint8_t>(pick(rng, 0, 255)); }
int read16(const std::vector<uint8_t>& b, size_t at) { return b[at] | (b[at + 1] << 8); }

SpriteBuilder one_sprite(std::mt19937& rng, int maxWidth, int maxHeight) {
  const int width = pick(rng, 1, maxWidth);
  const int height = pick(rng, 1, maxHeight);
  // The last argument stays below 0x40, which leaves the two type bits at 0.
  SpriteBuilder s(width, height, pick(rng, -20, 20), pick(rng, -20, 20), pick(rng, 0, 127), pick(rng, 0, 0x3f));
  for (int r = 0; r < height; ++r) {
    s.row();
    for (int col = 0; col < width;) {
      const int left = width - col;
      const int longest = left < 127 ? left : 127;
      // Half of the runs are held to 12 pixels, so that wide rows still get many short runs. A
      // count never exceeds what is left of the row, so each row fills its width exactly.
      const int count = pick(rng, 1, pick(rng, 0, 1) ? (longest < 12 ? longest : 12) : longest);
      switch (pick(rng, 0, 9)) {
        case 0:
        case 1: s.skip(count); break;
        case 2:
        case 3:
        case 4:
        case 5: s.fill(count, byte(rng), static_cast<uint8_t>(pick(rng, 1, 63))); break;
        case 6:
          if (left >= 4) {
            s.block({byte(rng), byte(rng), byte(rng), byte(rng)}, {byte(rng), byte(rng), byte(rng), byte(rng)});
            col += 4;
            // A block is always four pixels wide, so the column moves on by 4 and must not also
            // move by count.
            continue;
          }
          [[fallthrough]];
        default: {
          std::vector<uint8_t> pixels(static_cast<size_t>(count));
          for (uint8_t& p : pixels) p = byte(rng);
          // Selector 63 is left out because in a type 0 literal it marks a block run.
          s.literal(static_cast<uint8_t>(pick(rng, 0, 62)), pixels);
        }
      }
      col += count;
    }
  }
  return s;
}

}  // namespace

std::vector<uint8_t> random_sprite(std::mt19937& rng, int maxWidth, int maxHeight, int maxChain) {
  std::vector<SpriteBuilder> sprites;
  const int links = pick(rng, 1, maxChain);
  for (int i = 0; i < links; ++i) sprites.push_back(one_sprite(rng, maxWidth, maxHeight));
  return chain(sprites);
}

void mutate(std::mt19937& rng, std::vector<uint8_t>& bytes) {
  const int changes = pick(rng, 1, 6);
  for (int i = 0; i < changes; ++i) {
    // Needs at least one byte; for an empty vector the upper bound would be -1.
    const size_t at = static_cast<size_t>(pick(rng, 0, static_cast<int>(bytes.size()) - 1));
    bytes[at] = pick(rng, 0, 3) == 0 ? static_cast<uint8_t>(pick(rng, 0, 3)) : byte(rng);
  }
}

void extend_to_declared_extent(std::vector<uint8_t>& bytes) {
  const auto ensure = [&bytes](size_t n) {
    if (bytes.size() < n) bytes.resize(n, 0);
  };
  size_t pos = 0;
  // Offsets are never negative, so the position only grows, and the limit keeps a damaged chain
  // from growing the buffer without end.
  for (int link = 0; link < 64; ++link) {
    ensure(pos + 16);
    const int height = read16(bytes, pos + 2);
    size_t row = pos + 16;
    for (int r = 0; r < height; ++r) {
      ensure(row + 2);
      // The length does not count its own two bytes. Added rows are zero and so take just those
      // two: height 3 with empty rows ends at 16 + 6 = 22.
      row += 2 + static_cast<size_t>(read16(bytes, row));
    }
    // Covers the data of the last row, since the loop makes room only for the length fields.
    ensure(row);
    const int offset = read16(bytes, pos + 10);
    if (offset == 0) break;
    pos += static_cast<size_t>(offset);
  }
}

}  // namespace blittest
