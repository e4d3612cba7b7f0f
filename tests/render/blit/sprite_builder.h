// Builds RleSprite bytes for tests: header fields, rows of runs (row lengths filled in), and chains
// of appended sprites.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace blittest {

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

}  // namespace blittest
