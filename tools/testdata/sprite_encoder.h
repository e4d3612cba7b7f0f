// Encodes run-length sprites (the 16-byte header, then rows of run codes, each row led by its byte
// length) for tests and generated archives. SpriteBuilder writes any run by hand, malformed ones
// included; solid_sprite and patterned_sprite make whole well-formed pictures, and chain_sprites
// appends sprites to one another the way multi-cell tiles are stored.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace testdata {

class SpriteBuilder {
 public:
  SpriteBuilder(int width, int height, int hotX = 0, int hotY = 0, int bank = 0, int type = 0);

  // Starts the next row; the runs added until the next call belong to it.
  SpriteBuilder& row();
  SpriteBuilder& skip(int count);
  SpriteBuilder& fill(int count, uint8_t colourByte, uint8_t selector);
  SpriteBuilder& literal(uint8_t selector, const std::vector<uint8_t>& pixels);
  SpriteBuilder& block(const std::array<uint8_t, 4>& levels, const std::array<uint8_t, 4>& colours);
  // Raw bytes appended to the current row (counted in its length).
  SpriteBuilder& raw(const std::vector<uint8_t>& bytes);

  // The sprite's bytes; with `next`, that sprite's bytes follow and the header names them.
  std::vector<uint8_t> bytes() const;
  std::vector<uint8_t> bytes_with(const std::vector<uint8_t>& next) const;

 private:
  std::vector<uint8_t> header_;
  std::vector<std::vector<uint8_t>> rows_;
};

// A chain: each sprite's appended offset names the next.
std::vector<uint8_t> chain(const std::vector<SpriteBuilder>& sprites);

// The header values of a whole picture and the selector of all its runs.
struct SpriteShape {
  int width = 1;
  int height = 1;
  int hotX = 0;
  int hotY = 0;
  int bank = 0;           // 0..127
  int encoding = 0;       // 0..2: header byte 9 bits 6-7
  int slice = 0;          // header byte 9 bits 0-4 (the colour slice of encoding type 2)
  uint8_t selector = 15;  // 15 draws type 0 colours opaque; use 12 for type 2, 15 for type 1
  bool hexagon = false;   // the top and bottom quarter of the rows taper to a point, as a map cell
};

// The longest run the format holds.
constexpr int kMaxRunPixels = 127;

// Every pixel one colour byte: each row fill runs of at most 127 pixels.
std::vector<uint8_t> solid_sprite(const SpriteShape& shape, uint8_t colourByte);

// Diagonal stripes of literal runs whose colour bytes are drawn from `seed`. Colour bytes are
// even, so each names one whole colour of its slice.
std::vector<uint8_t> patterned_sprite(const SpriteShape& shape, uint32_t seed);

// Joins whole sprites into one chain: each header's appended offset (bytes 10-11) names the next,
// and the last keeps its own (normally 0). A sprite followed by another must be under 64 KB.
std::vector<uint8_t> chain_sprites(const std::vector<std::vector<uint8_t>>& sprites);

}  // namespace testdata
