/*
 * Supplies the pixel sums, palette reads and run walk that the reference drawers are built from.
 * walk_runs decodes a sprite chain link by link, makes a Placement for each and reports its runs
 * without clipping them; callers clip through Placement::inside. The blends add shares that are
 * truncated separately, so mixing a colour with itself can darken it.
 */
#include "reference_walk.h"

#include "render/primitives/colour_tables.h"
#include "render/primitives/palette_banks.h"

namespace blittest {

uint32_t truncated(const Format& f, uint32_t p, int level) {
  // Shares are cut before they are added: 31 at level 15 gives 15 + 7 + 3 + 1 = 26.
  return f.each(p, [level](int v) {
    return ((level & 8) ? v >> 1 : 0) + ((level & 4) ? v >> 2 : 0) + ((level & 2) ? v >> 3 : 0) +
           ((level & 1) ? v >> 4 : 0);
  });
}

uint32_t rounded(const Format& f, uint32_t p, int level) {
  return f.each(p, [level](int v) { return fade_level_value(v, level); });
}

uint32_t bright(const Format& f, uint32_t p, int level) {
  return f.map(p, [level](int v, int max) { return glow_level_value(v, level, max); });
}

uint32_t block_pixel(const Format& f, int level, uint32_t p, uint32_t c) {
  level &= 15;
  if (level <= 1) return p;
  // White over white gives 7 + 15 + 7 = 29 in a five-bit channel, not 31.
  if (level <= 5) return quarter(f, c) + half(f, p) + quarter(f, p);
  if (level <= 9) return half(f, c) + half(f, p);
  if (level <= 13) return half(f, c) + quarter(f, c) + quarter(f, p);
  return c;
}

uint32_t quarter_blend_pixel(const Format& f, int code, uint32_t d, uint32_t c) {
  switch (code) {
    case 0: return quarter(f, c) + half(f, d) + quarter(f, d);
    case 1: return half(f, c) + half(f, d);
    case 2: return half(f, c) + quarter(f, c) + quarter(f, d);
    default: return c;
  }
}

int read16(const uint8_t* p) { return p[0] | (p[1] << 8); }

uint16_t table_word(uint32_t at) {
  const uint8_t* table = reinterpret_cast<const uint8_t*>(paletteBanks);
  const uint32_t hi = at + 1 < kPaletteBanksBytes ? table[at + 1] : 0;
  return static_cast<uint16_t>(table[at] | (hi << 8));
}

uint16_t colour_at(uint32_t bank, uint32_t slice, uint32_t byte) {
  // A bank is 32 slices of 256 bytes. `byte` is a byte offset, so an odd value reads a word
  // straddling two colours.
  return table_word(bank * 8192 + slice * 256 + byte);
}

// left and top are declared before cutAtSide and lastRow, which are computed from them.
Placement::Placement(const ReferenceTarget& target, int x, int y, const uint8_t* sprite)
    : t(target), s(sprite), width(read16(sprite)), height(read16(sprite + 2)),
      left(x - static_cast<int16_t>(read16(sprite + 4))), top(y - static_cast<int16_t>(read16(sprite + 6))),
      bank(sprite[8] & 0x7fu), cutAtSide(left < t.clipLeft || left + width > t.clipRight),
      lastRow((top + height < t.clipBottom ? top + height : t.clipBottom) - top - 1) {}

void walk_runs(const ReferenceTarget& t, int x, int y, const uint8_t* sprite, bool blockRuns,
               const std::function<void(const Placement&, int row, const Run&)>& onRun) {
  // The cap of 64 links bounds the walk.
  for (int link = 0; sprite != nullptr && link < 64; ++link) {
    const Placement pl(t, x, y, sprite);
    const uint8_t* row = sprite + 16;
    for (int r = 0; r < pl.height; ++r) {
      const uint8_t* p = row + 2;
      // The row's size word does not count its own two bytes.
      row = p + read16(row);
      for (int col = 0; col < pl.width;) {
        const int count = p[0] & 0x7f;
        if ((p[0] & 0x80) != 0) {
          if (blockRuns && p[1] == 63) {
            onRun(pl, r, {Run::block, col, 4, 63, p + 2});
            // Count, selector, four levels and four colours make 10 bytes.
            p += 10;
          } else {
            onRun(pl, r, {Run::literal, col, count, p[1], p + 2});
            p += 2 + count;
          }
        } else {
          onRun(pl, r, {p[2] != 0 ? Run::fill : Run::skip, col, count, p[2], p + 1});
          p += 3;
        }
        col += count;
      }
    }
    // The offset counts from the current sprite, not from the head of the chain.
    const int offset = read16(sprite + 10);
    sprite = (offset != 0 && !t.skipAppended) ? sprite + offset : nullptr;
  }
}

}  // namespace blittest
