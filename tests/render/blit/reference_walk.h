// What the plain per-pixel reference drawers share: channel-by-channel pixel maths of both formats,
// colours read straight from paletteBanks, and a walk over the runs of a well-formed sprite chain.
#pragma once

#include <cstdint>
#include <functional>

#include "reference_drawer.h"

namespace blittest {

struct Channels {
  int r, g, b;
};

struct Format {
  bool is565;
  int redShift() const { return is565 ? 11 : 10; }
  int greenMax() const { return is565 ? 63 : 31; }
  Channels split(uint32_t p) const {
    return {static_cast<int>((p >> redShift()) & 31), static_cast<int>((p >> 5) & greenMax()),
            static_cast<int>(p & 31)};
  }
  uint32_t pack(Channels c) const { return static_cast<uint32_t>((c.r << redShift()) | (c.g << 5) | c.b); }
  // f(v) on each channel.
  template <class F>
  uint32_t each(uint32_t p, F f) const {
    const Channels c = split(p);
    return pack({f(c.r), f(c.g), f(c.b)});
  }
  // f(v, channel maximum) on each channel.
  template <class F>
  uint32_t map(uint32_t p, F f) const {
    const Channels c = split(p);
    return pack({f(c.r, 31), f(c.g, greenMax()), f(c.b, 31)});
  }
};

// Each channel at `level` sixteenths, every power-of-two share rounded down on its own.
uint32_t truncated(const Format& f, uint32_t p, int level);
// Each channel at `level` sixteenths by the fade tables (rounded).
uint32_t rounded(const Format& f, uint32_t p, int level);
// Each channel brightened by the glow tables at `level`.
uint32_t bright(const Format& f, uint32_t p, int level);
inline uint32_t half(const Format& f, uint32_t p) { return truncated(f, p, 8); }
inline uint32_t quarter(const Format& f, uint32_t p) { return truncated(f, p, 4); }

// A block run pixel of level byte `level` (bits 0-3) over p with colour c: p at levels 0 and 1, c
// from 14, and quarter, half and three-quarter shares of c between.
uint32_t block_pixel(const Format& f, int level, uint32_t p, uint32_t c);
// Blend code 0..3 of encoding type 2: c at a quarter, half, three quarters or whole over d.
uint32_t quarter_blend_pixel(const Format& f, int code, uint32_t d, uint32_t c);

int read16(const uint8_t* p);
// The little-endian word at byte `at` of paletteBanks (a zero upper byte past its end).
uint16_t table_word(uint32_t at);
// The colour at byte `byte` of slice `slice` of bank `bank`.
uint16_t colour_at(uint32_t bank, uint32_t slice, uint32_t byte);

// The placement of one sprite of a chain and the rows it draws.
struct Placement {
  const ReferenceTarget& t;
  const uint8_t* s;
  int width, height, left, top;
  uint32_t bank;
  bool cutAtSide;  // the sprite crosses the clip rectangle's left or right edge
  int lastRow;     // last sprite row inside the clip rectangle

  Placement(const ReferenceTarget& target, int x, int y, const uint8_t* sprite);

  uint32_t sprite_slice() const { return s[9] & 31u; }
  bool inside(int col, int row) const {
    const int tx = left + col, ty = top + row;
    return tx >= t.clipLeft && tx < t.clipRight && ty >= t.clipTop && ty < t.clipBottom;
  }
  // Index of sprite pixel (col, row) in the target's pixels.
  int index(int col, int row) const { return (top + row) * t.stride + left + col; }
  // Visible pixels of columns [from, from + count) of a row.
  int visible(int from, int count, int row) const {
    int n = 0;
    for (int i = 0; i < count; ++i) n += inside(from + i, row) ? 1 : 0;
    return n;
  }
  // The target pixel at (col, row) replaced by pixelOf(it), when inside the clip.
  template <class F>
  void put(int col, int row, F pixelOf) const {
    if (!inside(col, row)) return;
    uint16_t& d = t.origin[index(col, row)];
    d = static_cast<uint16_t>(pixelOf(d));
  }
};

// A run as the reference walk hands it over.
struct Run {
  enum Kind { skip, fill, literal, block } kind;
  int column, count;
  uint8_t selector;
  const uint8_t* bytes;  // fill: the colour byte; literal: the pixel bytes; block: 4 levels, 4 colours
};

// Walks every run of a well-formed sprite chain (the appended sprites unless t.skipAppended);
// with blockRuns, a literal run of selector 63 is a block run.
void walk_runs(const ReferenceTarget& t, int x, int y, const uint8_t* sprite, bool blockRuns,
               const std::function<void(const Placement&, int row, const Run&)>& onRun);

}  // namespace blittest
