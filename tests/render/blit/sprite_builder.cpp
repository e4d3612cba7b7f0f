/*
 * Encodes sprites as a 16-byte header followed by rows, each with its own length word. The run
 * methods all append through raw to the last row, and nothing is laid out until bytes or
 * bytes_with is called.
 */
#include "sprite_builder.h"

#include <cstddef>

namespace blittest {

namespace {

// Stores the low 16 bits, low byte first, so a negative hot spot comes out in two's complement: -5
// becomes 0xfb, 0xff.
void put16(std::vector<uint8_t>& v, std::size_t at, int value) {
  v[at] = static_cast<uint8_t>(value & 0xff);
  v[at + 1] = static_cast<uint8_t>((value >> 8) & 0xff);
}

}  // namespace

SpriteBuilder::SpriteBuilder(int width, int height, int hotX, int hotY, int bank, int type) : header_(16, 0) {
  put16(header_, 0, width);
  put16(header_, 2, height);
  put16(header_, 4, hotX);
  put16(header_, 6, hotY);
  header_[8] = static_cast<uint8_t>(bank);
  header_[9] = static_cast<uint8_t>(type);
}

SpriteBuilder& SpriteBuilder::row() {
  rows_.emplace_back();
  return *this;
}

SpriteBuilder& SpriteBuilder::skip(int count) { return raw({static_cast<uint8_t>(count), 0, 0}); }

// The count must stay below 0x80, the bit that marks a literal.
SpriteBuilder& SpriteBuilder::fill(int count, uint8_t colourByte, uint8_t selector) {
  return raw({static_cast<uint8_t>(count), colourByte, selector});
}

SpriteBuilder& SpriteBuilder::literal(uint8_t selector, const std::vector<uint8_t>& pixels) {
  std::vector<uint8_t> b{static_cast<uint8_t>(0x80 | pixels.size()), selector};
  b.insert(b.end(), pixels.begin(), pixels.end());
  return raw(b);
}

SpriteBuilder& SpriteBuilder::block(const std::array<uint8_t, 4>& levels, const std::array<uint8_t, 4>& colours) {
  std::vector<uint8_t> b{0x84, 63};
  b.insert(b.end(), levels.begin(), levels.end());
  b.insert(b.end(), colours.begin(), colours.end());
  return raw(b);
}

// Opens a first row when there is none, so one-row sprites need no call to row.
SpriteBuilder& SpriteBuilder::raw(const std::vector<uint8_t>& bytes) {
  if (rows_.empty()) rows_.emplace_back();
  rows_.back().insert(rows_.back().end(), bytes.begin(), bytes.end());
  return *this;
}

std::vector<uint8_t> SpriteBuilder::bytes() const {
  std::vector<uint8_t> out = header_;
  for (const auto& r : rows_) {
    const std::size_t at = out.size();
    out.resize(at + 2);
    put16(out, at, static_cast<int>(r.size()));
    out.insert(out.end(), r.begin(), r.end());
  }
  return out;
}

// The offset is this sprite's own size, 21 for one row with one fill.
std::vector<uint8_t> SpriteBuilder::bytes_with(const std::vector<uint8_t>& next) const {
  std::vector<uint8_t> out = bytes();
  put16(out, 10, static_cast<int>(out.size()));
  out.insert(out.end(), next.begin(), next.end());
  return out;
}

// Works from the last sprite back, as each one needs its finished tail. An empty list gives no
// bytes.
std::vector<uint8_t> chain(const std::vector<SpriteBuilder>& sprites) {
  std::vector<uint8_t> out;
  for (std::size_t i = sprites.size(); i-- > 0;) out = out.empty() ? sprites[i].bytes() : sprites[i].bytes_with(out);
  return out;
}

}  // namespace blittest
