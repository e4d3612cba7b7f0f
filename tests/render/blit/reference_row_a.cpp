#include "reference_row_a.h"

#include <functional>

#include "render/display/colour_tables.h"
#include "render/display/palette_banks.h"

namespace blittest {

namespace {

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
  template <class F>
  uint32_t each(uint32_t p, F f) const {
    const Channels c = split(p);
    return pack({f(c.r), f(c.g), f(c.b)});
  }
};

int read16(const uint8_t* p) { return p[0] | (p[1] << 8); }

uint16_t table_word(uint32_t at) {
  const uint8_t* table = reinterpret_cast<const uint8_t*>(paletteBanks);
  const uint32_t hi = at + 1 < kPaletteBanksBytes ? table[at + 1] : 0;
  return static_cast<uint16_t>(table[at] | (hi << 8));
}

// The placement of one sprite of a chain and the rows it draws.
struct Placement {
  const ReferenceTarget& t;
  const uint8_t* s;
  int width, height, left, top;
  uint32_t bank;
  bool cutAtSide;
  int lastRow;  // last sprite row inside the clip rectangle

  Placement(const ReferenceTarget& target, int x, int y, const uint8_t* sprite)
      : t(target), s(sprite), width(read16(sprite)), height(read16(sprite + 2)),
        left(x - static_cast<int16_t>(read16(sprite + 4))), top(y - static_cast<int16_t>(read16(sprite + 6))),
        bank(sprite[8] & 0x7fu), cutAtSide(left < t.clipLeft || left + width > t.clipRight),
        lastRow((top + height < t.clipBottom ? top + height : t.clipBottom) - top - 1) {}

  bool inside(int col, int row) const {
    const int tx = left + col, ty = top + row;
    return tx >= t.clipLeft && tx < t.clipRight && ty >= t.clipTop && ty < t.clipBottom;
  }
  // Visible pixels of columns [from, from + count) of a row.
  int visible(int from, int count, int row) const {
    int n = 0;
    for (int i = 0; i < count; ++i) n += inside(from + i, row) ? 1 : 0;
    return n;
  }
  template <class F>
  void put(int col, int row, F pixelOf) const {
    if (!inside(col, row)) return;
    uint16_t& d = t.origin[(top + row) * t.stride + left + col];
    d = static_cast<uint16_t>(pixelOf(d));
  }
};

// A run as the reference walks it: fill (colour byte), literal (pixel bytes) or skip.
struct Run {
  enum Kind { skip, fill, literal, block } kind;
  int column, count;
  uint8_t selector;
  const uint8_t* bytes;  // fill: the colour byte; literal: the pixel bytes; block: the level bytes
};

// Walks every run of a well-formed sprite chain.
void walk(const ReferenceTarget& t, int x, int y, const uint8_t* sprite, bool blockRuns,
          const std::function<void(const Placement&, int row, const Run&)>& onRun) {
  for (int link = 0; sprite != nullptr && link < 64; ++link) {
    const Placement pl(t, x, y, sprite);
    const uint8_t* row = sprite + 16;
    for (int r = 0; r < pl.height; ++r) {
      const uint8_t* p = row + 2;
      row = p + read16(row);
      for (int col = 0; col < pl.width;) {
        const int count = p[0] & 0x7f;
        if ((p[0] & 0x80) != 0) {
          if (blockRuns && p[1] == 63) {
            onRun(pl, r, {Run::block, col, 4, 63, p + 2});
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
    const int offset = read16(sprite + 10);
    sprite = (offset != 0 && !t.skipAppended) ? sprite + offset : nullptr;
  }
}

// Each channel at `level` sixteenths: every power-of-two share rounded down, or the whole rounded
// half up.
uint32_t truncated(const Format& f, uint32_t p, int level) {
  return f.each(p, [level](int v) {
    return ((level & 8) ? v >> 1 : 0) + ((level & 4) ? v >> 2 : 0) + ((level & 2) ? v >> 3 : 0) +
           ((level & 1) ? v >> 4 : 0);
  });
}
uint32_t rounded(const Format& f, uint32_t p, int level) {
  return f.each(p, [level](int v) { return fade_level_value(v, level); });
}

// Palette sprite: the kept share of the target by selector, fill runs rounding at 14, 13 and 11.
uint32_t palette_kept(const Format& f, int s, bool fill, uint32_t d) {
  const int level = 15 - s;
  const bool round = level == 15 || (fill && (level == 14 || level == 13 || level == 11));
  return round ? rounded(f, d, level) : truncated(f, d, level);
}

// Quarter blend: the colour's and the target's shares in quarters by blend code.
uint32_t quarter_blend(const Format& f, int code, uint32_t d, uint32_t c) {
  switch (code) {
    case 0:
      return f.each(c, [](int v) { return v >> 2; }) + f.each(d, [](int v) { return (v >> 1) + (v >> 2); });
    case 1:
      return f.each(c, [](int v) { return v >> 1; }) + f.each(d, [](int v) { return v >> 1; });
    case 2:
      return f.each(c, [](int v) { return (v >> 1) + (v >> 2); }) + f.each(d, [](int v) { return v >> 2; });
    default:
      return c;
  }
}

// Whether target pixel (tx, ty) of the drawn target lies on the raster of row number `row`.
bool on_raster(const ReferenceTarget& t, const uint16_t* drawn, int tx, int ty, int row) {
  const uintptr_t address = reinterpret_cast<uintptr_t>(drawn + ty * t.stride + tx);
  return (((address / 2) + static_cast<uintptr_t>(row)) % 2) == 1;
}

}  // namespace

void reference_draw_palette(const ReferenceTarget& t, bool is565, int x, int y, const uint8_t* sprite) {
  const Format f{is565};
  walk(t, x, y, sprite, false, [&](const Placement& pl, int r, const Run& run) {
    if (run.kind == Run::skip || run.selector > 15) return;
    const int s = run.selector;
    const auto colour = [&](int palette, uint8_t index) {
      return table_word(pl.bank * 8192 + static_cast<uint32_t>(palette) * 512 + 2u * index);
    };
    for (int i = 0; i < run.count; ++i) {
      if (run.kind == Run::literal) {
        const uint32_t c = colour(s, run.bytes[i]);
        pl.put(run.column + i, r, [&](uint32_t d) { return s == 15 ? c : palette_kept(f, s, false, d) + c; });
        continue;
      }
      const bool middle = s >= 4 && s <= 10;
      const int shown = pl.visible(run.column, run.count, r);
      if (middle && !pl.cutAtSide && run.count >= 8) {
        pl.put(run.column + i, r, [&](uint32_t d) { return truncated(f, d, 8) + colour(8, run.bytes[0]); });
      } else if (middle && pl.cutAtSide) {
        const uint32_t c = colour(shown < 5 ? s : 8, run.bytes[0]);
        pl.put(run.column + i, r, [&](uint32_t d) { return truncated(f, d, 8) + c; });
      } else {
        const uint32_t c = colour(s, run.bytes[0]);
        pl.put(run.column + i, r, [&](uint32_t d) { return s == 15 ? c : palette_kept(f, s, true, d) + c; });
      }
    }
  });
}

void reference_draw_quarter_blend(const ReferenceTarget& t, bool is565, int x, int y, const uint8_t* sprite) {
  const Format f{is565};
  walk(t, x, y, sprite, false, [&](const Placement& pl, int r, const Run& run) {
    if (run.kind == Run::skip) return;
    const uint32_t slice = pl.s[9] & 31u;
    const int code = (run.selector >> 2) & 3;
    for (int i = 0; i < run.count; ++i) {
      const uint8_t byte = run.kind == Run::fill ? run.bytes[0] : run.bytes[i];
      const uint32_t c = table_word(pl.bank * 8192 + slice * 256 + byte);
      pl.put(run.column + i, r, [&](uint32_t d) { return quarter_blend(f, code, d, c); });
    }
  });
}

void reference_draw_raster(const ReferenceTarget& t, bool is565, int x, int y, const uint8_t* sprite,
                           const uint16_t* drawn) {
  const Format f{is565};
  walk(t, x, y, sprite, true, [&](const Placement& pl, int r, const Run& run) {
    if (run.kind == Run::skip || run.selector > 63) return;
    const int ty = pl.top + r;
    if (run.kind == Run::block) {
      const int rowsLeft = pl.lastRow - r + 1;
      for (int i = 0; i < 4; ++i) {
        const int level = run.bytes[i] & 15;
        const uint32_t c = table_word(pl.bank * 8192 + 15 * 256 + run.bytes[4 + i]);
        const bool dot = on_raster(t, drawn, pl.left + run.column + i, ty, rowsLeft);
        if (level >= 14) pl.put(run.column + i, r, [&](uint32_t) { return c; });
        if (level >= 2 && level <= 13 && dot) pl.put(run.column + i, r, [&](uint32_t) { return truncated(f, c, 8); });
      }
      return;
    }
    const int s = run.selector;
    const int low = s & 15;
    // 0 skip, 1 raster, 2 solid
    int cls = low <= 1 ? 0 : (low <= 13 ? 1 : 2);
    if (pl.cutAtSide && s == 61) cls = 2;
    if (!pl.cutAtSide && run.kind == Run::literal && (s == 48 || s == 49 || run.count >= 8)) cls = 2;
    if (cls == 0) return;
    for (int i = 0; i < run.count; ++i) {
      const uint8_t byte = run.kind == Run::fill ? run.bytes[0] : run.bytes[i];
      const uint32_t c = table_word(pl.bank * 8192 + static_cast<uint32_t>(s & 31) * 256 + byte);
      if (cls == 2 || on_raster(t, drawn, pl.left + run.column + i, ty, ty)) {
        pl.put(run.column + i, r, [&](uint32_t) { return c; });
      }
    }
  });
}

void reference_draw_raster_quarter_blend(const ReferenceTarget& t, int x, int y, const uint8_t* sprite,
                                         const uint16_t* drawn) {
  walk(t, x, y, sprite, false, [&](const Placement& pl, int r, const Run& run) {
    if (run.kind == Run::skip) return;
    const int ty = pl.top + r;
    const bool solid = ((run.selector >> 2) & 3) == 3;
    const uint32_t slice = pl.s[9] & 31u;
    for (int i = 0; i < run.count; ++i) {
      const uint8_t byte = run.kind == Run::fill ? run.bytes[0] : run.bytes[i];
      const uint32_t c = table_word(pl.bank * 8192 + slice * 256 + byte);
      const bool dot = on_raster(t, drawn, pl.left + run.column + i, ty, ty) != pl.cutAtSide;
      if (solid || dot) pl.put(run.column + i, r, [&](uint32_t) { return c; });
    }
  });
}

}  // namespace blittest
