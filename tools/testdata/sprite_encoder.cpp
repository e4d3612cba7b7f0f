/*
 * Turns run-by-run descriptions of a picture into sprite bytes. The builder keeps a 16-byte header
 * and one byte list per row, and bytes() joins them, so row lengths are worked out only at the
 * end. The two picture functions share one header setup and one hexagon outline, and cut long rows
 * into runs of at most 127 pixels. Sprites are linked through header bytes 10-11, either from
 * builders or from finished byte vectors.
 */
#include "testdata/sprite_encoder.h"

#include <algorithm>
#include <cstddef>

namespace testdata {

namespace {

void put16(std::vector<uint8_t>& v, std::size_t at, int value) {
  v[at] = static_cast<uint8_t>(value & 0xff);
  v[at + 1] = static_cast<uint8_t>((value >> 8) & 0xff);
}

// Pixels hidden at each side of row y: none, or for a hexagon the slant of its top and bottom.
int row_indent(const SpriteShape& s, int y) {
  // The indent shrinks evenly from the outer rows inwards and stays below half the width, so a
  // pixel is left in each row. For a 16 x 8 hexagon slant is 2: row 0 hides 2 * 8 / 3 = 5 pixels a
  // side, row 1 hides 2 and row 2 none.
  if (!s.hexagon) return 0;
  const int slant = std::max(1, s.height / 4);
  const int fromEdge = std::min(y, s.height - 1 - y);
  if (fromEdge >= slant) return 0;
  return (slant - fromEdge) * (s.width / 2) / (slant + 1);
}

SpriteBuilder start(const SpriteShape& s) {
  // Encoding 2 with slice 5 gives 0x85; bit 5 stays clear.
  return SpriteBuilder(s.width, s.height, s.hotX, s.hotY, s.bank, (s.encoding & 3) << 6 | (s.slice & 31));
}

// A count of 300 becomes skips of 127, 127 and 46; zero adds no run.
void skip_pixels(SpriteBuilder& b, int count) {
  for (; count > 0; count -= kMaxRunPixels) b.skip(std::min(count, kMaxRunPixels));
}

// Spreads the seed over all bits, so that neighbouring seeds give unlike patterns. Zero maps to
// zero.
uint32_t mix(uint32_t v) {
  v ^= v >> 16;
  v *= 0x7feb352dU;
  v ^= v >> 15;
  v *= 0x846ca68bU;
  return v ^ (v >> 16);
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

// A skip has the three-byte form of a fill, with colour and selector zero. The count is not
// checked: from 128 on it would set the bit that marks a literal run.
SpriteBuilder& SpriteBuilder::skip(int count) { return raw({static_cast<uint8_t>(count), 0, 0}); }

SpriteBuilder& SpriteBuilder::fill(int count, uint8_t colourByte, uint8_t selector) {
  return raw({static_cast<uint8_t>(count), colourByte, selector});
}

SpriteBuilder& SpriteBuilder::literal(uint8_t selector, const std::vector<uint8_t>& pixels) {
  // The high bit marks a literal and the low seven hold the count, so 5 pixels give 0x85. Above
  // 127 pixels the count no longer matches the bytes that follow.
  std::vector<uint8_t> b{static_cast<uint8_t>(0x80 | pixels.size()), selector};
  b.insert(b.end(), pixels.begin(), pixels.end());
  return raw(b);
}

SpriteBuilder& SpriteBuilder::block(const std::array<uint8_t, 4>& levels, const std::array<uint8_t, 4>& colours) {
  // The lead byte counts four, yet eight bytes follow the selector: four levels, then four
  // colours.
  std::vector<uint8_t> b{0x84, 63};
  b.insert(b.end(), levels.begin(), levels.end());
  b.insert(b.end(), colours.begin(), colours.end());
  return raw(b);
}

SpriteBuilder& SpriteBuilder::raw(const std::vector<uint8_t>& bytes) {
  // Runs added before any row() call open the first row themselves.
  if (rows_.empty()) rows_.emplace_back();
  rows_.back().insert(rows_.back().end(), bytes.begin(), bytes.end());
  return *this;
}

std::vector<uint8_t> SpriteBuilder::bytes() const {
  std::vector<uint8_t> out = header_;
  for (const auto& r : rows_) {
    const std::size_t at = out.size();
    out.resize(at + 2);
    // The length counts the row's code bytes, neither its pixels nor these two bytes. A row
    // without runs is stored as a bare zero length.
    put16(out, at, static_cast<int>(r.size()));
    out.insert(out.end(), r.begin(), r.end());
  }
  return out;
}

std::vector<uint8_t> SpriteBuilder::bytes_with(const std::vector<uint8_t>& next) const {
  std::vector<uint8_t> out = bytes();
  // The offset is this sprite's own size, measured from its own header, so it stays valid wherever
  // the chain is placed.
  put16(out, 10, static_cast<int>(out.size()));
  out.insert(out.end(), next.begin(), next.end());
  return out;
}

std::vector<uint8_t> chain(const std::vector<SpriteBuilder>& sprites) {
  std::vector<uint8_t> out;
  // Works from the back, because each sprite needs the finished bytes of all that follow it. A
  // built sprite has at least its header, so `out` is empty only for the last one.
  for (std::size_t i = sprites.size(); i-- > 0;) out = out.empty() ? sprites[i].bytes() : sprites[i].bytes_with(out);
  return out;
}

std::vector<uint8_t> solid_sprite(const SpriteShape& shape, uint8_t colourByte) {
  SpriteBuilder b = start(shape);
  for (int y = 0; y < shape.height; ++y) {
    b.row();
    const int indent = row_indent(shape, y);
    skip_pixels(b, indent);
    for (int left = shape.width - 2 * indent; left > 0; left -= kMaxRunPixels)
      b.fill(std::min(left, kMaxRunPixels), colourByte, shape.selector);
  }
  return b.bytes();
}

std::vector<uint8_t> patterned_sprite(const SpriteShape& shape, uint32_t seed) {
  // Seed 0 gives base 0, step 1 and stripe 2, so row 0 starts 0, 0, 2, 2, 4, 4. Using x + y shifts
  // the stripes by one pixel a row, which makes them diagonal.
  const uint32_t h = mix(seed);
  const uint32_t base = h & 0x7f;
  const uint32_t step = 1 + (h >> 8) % 13;
  const int stripe = 2 + static_cast<int>((h >> 16) % 5);
  SpriteBuilder b = start(shape);
  for (int y = 0; y < shape.height; ++y) {
    b.row();
    const int indent = row_indent(shape, y);
    skip_pixels(b, indent);
    std::vector<uint8_t> pixels;
    for (int x = indent; x < shape.width - indent; ++x)
      pixels.push_back(static_cast<uint8_t>(2 * ((base + static_cast<uint32_t>((x + y) / stripe) * step) & 0x7f)));
    for (size_t at = 0; at < pixels.size(); at += kMaxRunPixels) {
      const size_t n = std::min(pixels.size() - at, static_cast<size_t>(kMaxRunPixels));
      b.literal(shape.selector, std::vector<uint8_t>(pixels.begin() + static_cast<std::ptrdiff_t>(at),
                                                     pixels.begin() + static_cast<std::ptrdiff_t>(at + n)));
    }
  }
  return b.bytes();
}

std::vector<uint8_t> chain_sprites(const std::vector<std::vector<uint8_t>>& sprites) {
  std::vector<uint8_t> out;
  for (size_t i = 0; i < sprites.size(); ++i) {
    const size_t at = out.size();
    out.insert(out.end(), sprites[i].begin(), sprites[i].end());
    // `at` is where this sprite's header landed in the output; the input vectors stay unchanged.
    // Each sprite but the last needs at least 12 bytes.
    if (i + 1 < sprites.size()) put16(out, at + 10, static_cast<int>(sprites[i].size()));
  }
  return out;
}

}  // namespace testdata
