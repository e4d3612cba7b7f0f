#include "reference_drawer.h"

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
  uint32_t pack(Channels c) const {
    return static_cast<uint32_t>((c.r << redShift()) | (c.g << 5) | c.b);
  }
};

enum class Kind { fill, literal, longFill };

// Each channel at L sixteenths, every power-of-two share rounded down on its own.
uint32_t truncated(const Format& f, uint32_t p, int level) {
  const auto scale = [level](int v) {
    return ((level & 8) ? v >> 1 : 0) + ((level & 4) ? v >> 2 : 0) + ((level & 2) ? v >> 3 : 0) +
           ((level & 1) ? v >> 4 : 0);
  };
  const Channels c = f.split(p);
  return f.pack({scale(c.r), scale(c.g), scale(c.b)});
}

uint32_t rounded(const Format& f, uint32_t p, int level) {
  const Channels c = f.split(p);
  return f.pack({fade_level_value(c.r, level), fade_level_value(c.g, level), fade_level_value(c.b, level)});
}

uint32_t bright(const Format& f, uint32_t p, int level) {
  const Channels c = f.split(p);
  return f.pack({glow_level_value(c.r, level, 31), glow_level_value(c.g, level, f.greenMax()),
                 glow_level_value(c.b, level, 31)});
}

uint32_t half(const Format& f, uint32_t p) { return truncated(f, p, 8); }
uint32_t quarter(const Format& f, uint32_t p) { return truncated(f, p, 4); }

uint16_t colour_at(uint32_t bank, uint32_t slice, uint32_t byte) {
  const uint8_t* table = reinterpret_cast<const uint8_t*>(paletteBanks);
  const uint32_t at = bank * 8192 + slice * 256 + byte;
  const uint32_t hi = at + 1 < kPaletteBanksBytes ? table[at + 1] : 0;
  return static_cast<uint16_t>(table[at] | (hi << 8));
}

uint32_t run_pixel(const Format& f, int s, Kind kind, uint32_t p, uint32_t c) {
  if (kind == Kind::longFill && s >= 6 && s <= 8) return half(f, p) + c;
  if (kind == Kind::longFill && s >= 54 && s <= 56) return half(f, p);
  const bool roundedFill = kind != Kind::literal;
  if (s == 0) return rounded(f, p, 15) + c;
  if (s == 1 || s == 2 || s == 4) return (roundedFill ? rounded(f, p, 15 - s) : truncated(f, p, 15 - s)) + c;
  if (s <= 14) return truncated(f, p, 15 - s) + c;
  if (s == 15) return c;
  if (s <= 31 || s == 48) return rounded(f, p, 15);
  if (s == 32) return bright(f, p, 0);
  if (s <= 40) return bright(f, p, s - 32) + c;
  if (s <= 47) return bright(f, p, 8) + c;
  if (s == 49 || s == 50 || s == 52) return roundedFill ? rounded(f, p, 63 - s) : truncated(f, p, 63 - s);
  if (s <= 62) return truncated(f, p, 63 - s);
  return 0;
}

uint32_t block_pixel(const Format& f, int level, uint32_t p, uint32_t c) {
  level &= 15;
  if (level <= 1) return p;
  if (level <= 5) return quarter(f, c) + half(f, p) + quarter(f, p);
  if (level <= 9) return half(f, c) + half(f, p);
  if (level <= 13) return half(f, c) + quarter(f, c) + quarter(f, p);
  return c;
}

int read16(const uint8_t* p) { return p[0] | (p[1] << 8); }

void draw_one(const ReferenceTarget& t, const Format& f, int x, int y, const uint8_t* s) {
  const int width = read16(s), height = read16(s + 2);
  const int left = x - static_cast<int16_t>(read16(s + 4));
  const int top = y - static_cast<int16_t>(read16(s + 6));
  const uint32_t bank = s[8] & 0x7f;
  const bool cutAtSide = left < t.clipLeft || left + width > t.clipRight;
  const auto put = [&](int col, int row, auto pixelOf) {
    const int tx = left + col, ty = top + row;
    if (tx < t.clipLeft || tx >= t.clipRight || ty < t.clipTop || ty >= t.clipBottom) return;
    uint16_t& d = t.origin[ty * t.stride + tx];
    d = static_cast<uint16_t>(pixelOf(d));
  };
  const uint8_t* row = s + 16;
  for (int r = 0; r < height; ++r) {
    const uint8_t* p = row + 2;
    row = p + read16(row);
    for (int col = 0; col < width;) {
      const int count = p[0] & 0x7f;
      if (p[0] & 0x80) {
        const int sel = p[1];
        if (sel == 63) {
          for (int i = 0; i < 4; ++i) {
            const uint32_t c = colour_at(bank, 15, p[6 + i]);
            put(col + i, r, [&](uint32_t d) { return block_pixel(f, p[2 + i], d, c); });
          }
          p += 10;
        } else {
          for (int i = 0; i < count; ++i) {
            const uint32_t c = colour_at(bank, sel & 31, p[2 + i]);
            put(col + i, r, [&](uint32_t d) { return run_pixel(f, sel, Kind::literal, d, c); });
          }
          p += 2 + count;
        }
      } else {
        const int sel = p[2];
        if (sel != 0) {
          const Kind kind = (!cutAtSide && count >= 8) ? Kind::longFill : Kind::fill;
          const uint32_t slice = (kind == Kind::longFill && sel >= 6 && sel <= 8) ? 7 : (sel & 31);
          const uint32_t c = colour_at(bank, slice, p[1]);
          for (int i = 0; i < count; ++i) put(col + i, r, [&](uint32_t d) { return run_pixel(f, sel, kind, d, c); });
        }
        p += 3;
      }
      col += count;
    }
  }
}

}  // namespace

void reference_draw_default(const ReferenceTarget& t, bool is565, int x, int y, const uint8_t* sprite) {
  const Format f{is565};
  for (int link = 0; sprite != nullptr && link < 64; ++link) {
    draw_one(t, f, x, y, sprite);
    const int offset = read16(sprite + 10);
    sprite = (offset != 0 && !t.skipAppended) ? sprite + offset : nullptr;
  }
}

}  // namespace blittest
