/*
 * Builds random type 1 or type 2 sprites for the drawer tests, with the same row scheme as the
 * type 0 generator but with selectors suited to the type. A row is filled run by run until its
 * width is used up, and the finished sprites are joined into one chain in which the type is the
 * same throughout.
 */
#include "random_typed_sprites.h"

#include "testdata/sprite_encoder.h"

namespace blittest {

using testdata::chain;
using testdata::SpriteBuilder;

namespace {

int typed_pick(std::mt19937& rng, int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }
uint8_t typed_byte(std::mt19937& rng) { return static_cast<uint8_t>(typed_pick(rng, 0, 255)); }

SpriteBuilder one_typed_sprite(std::mt19937& rng, int maxWidth, int maxHeight, int type) {
  const int width = typed_pick(rng, 1, maxWidth);
  const int height = typed_pick(rng, 1, maxHeight);
  // The lower six bits are random for type 1 as well, so its drawer meets them in every
  // combination.
  const int typeByte = (type << 6) | typed_pick(rng, 0, 0x3f);
  SpriteBuilder s(width, height, typed_pick(rng, -20, 20), typed_pick(rng, -20, 20), typed_pick(rng, 0, 127), typeByte);
  // Type 1 has 16 palettes, so its selectors stop at 15; type 2 gets the whole byte.
  const int maxSelector = type == 1 ? 15 : 255;
  for (int r = 0; r < height; ++r) {
    s.row();
    for (int col = 0; col < width;) {
      const int left = width - col;
      const int longest = left < 127 ? left : 127;
      int count = typed_pick(rng, 1, typed_pick(rng, 0, 1) ? (longest < 12 ? longest : 12) : longest);
      const int kind = typed_pick(rng, 0, 9);
      if (kind < 2) {
        s.skip(count);
      } else if (kind < 6) {
        s.fill(count, typed_byte(rng), static_cast<uint8_t>(typed_pick(rng, 1, maxSelector)));
      } else {
        // Type 2 literal runs of selector 63, which type 0 reads as block runs: of four pixels (a
        // block run's width) and of any count.
        uint8_t selector;
        if (type == 2 && kind == 6) {
          // Count has to change before the pixels are made and the column moves on, as both use
          // it. With fewer than four pixels left it stays as picked and still fits the row.
          if (left >= 4) count = 4;
          selector = 0x3f;
        } else if (type == 2 && kind == 7) {
          selector = 0x3f;
        } else {
          selector = static_cast<uint8_t>(typed_pick(rng, 0, maxSelector));
        }
        std::vector<uint8_t> pixels(static_cast<size_t>(count));
        for (uint8_t& p : pixels) p = typed_byte(rng);
        s.literal(selector, pixels);
      }
      col += count;
    }
  }
  return s;
}

}  // namespace

std::vector<uint8_t> random_typed_sprite(std::mt19937& rng, int maxWidth, int maxHeight, int maxChain, int type) {
  std::vector<SpriteBuilder> sprites;
  const int links = typed_pick(rng, 1, maxChain);
  // Every link draws its own size, hot spot, bank and lower type bits; only the type is shared.
  for (int i = 0; i < links; ++i) sprites.push_back(one_typed_sprite(rng, maxWidth, maxHeight, type));
  return chain(sprites);
}

}  // namespace blittest
