#include "reference_rows_cd.h"

#include "render/display/colour_tables.h"
#include "render/display/palette_banks.h"
#include "sprite_builder.h"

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
};

// Each channel at `level` sixteenths, each power-of-two share rounded down on its own.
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

uint32_t half(const Format& f, uint32_t p) { return truncated(f, p, 8); }
uint32_t quarter(const Format& f, uint32_t p) { return truncated(f, p, 4); }

uint16_t colour_at(uint32_t bank, uint32_t slice, uint32_t byte) {
  const uint8_t* table = reinterpret_cast<const uint8_t*>(paletteBanks);
  const uint32_t at = bank * 8192 + slice * 256 + byte;
  const uint32_t hi = at + 1 < kPaletteBanksBytes ? table[at + 1] : 0;
  return static_cast<uint16_t>(table[at] | (hi << 8));
}

// The block run table; level 0 or 1 leaves p as it is.
uint32_t block_pixel(const Format& f, int level, uint32_t p, uint32_t c) {
  if (level <= 1) return p;
  if (level <= 5) return quarter(f, c) + half(f, p) + quarter(f, p);
  if (level <= 9) return half(f, c) + half(f, p);
  if (level <= 13) return half(f, c) + quarter(f, c) + quarter(f, p);
  return c;
}

int read16(const uint8_t* p) { return p[0] | (p[1] << 8); }

// One pixel of a run: the target pixel and the partner pixel under it at sprite column col.
struct Pixel {
  uint16_t* dst;
  const uint16_t* partner;
};

// Walks one sprite's runs, handing each pixel inside the clip to the run handler:
// onRun(isLiteral, selector, pixelIndex, runBytes, cut, pixel) for fill and literal runs,
// onBlock(i, levelAndColourBytes, pixel) for type 0 block runs.
template <class OnRun, class OnBlock>
void walk_one(const ReferenceTarget& t, const uint16_t* partner, int x, int y, const uint8_t* s, bool blockRuns,
              OnRun onRun, OnBlock onBlock) {
  const int width = read16(s), height = read16(s + 2);
  const int left = x - static_cast<int16_t>(read16(s + 4));
  const int top = y - static_cast<int16_t>(read16(s + 6));
  const bool cut = left < t.clipLeft || left + width > t.clipRight;
  const auto at = [&](int col, int row, Pixel* out) {
    const int tx = left + col, ty = top + row;
    if (tx < t.clipLeft || tx >= t.clipRight || ty < t.clipTop || ty >= t.clipBottom) return false;
    const int index = ty * t.stride + tx;
    *out = {t.origin + index, partner != nullptr ? partner + index : t.origin + index};
    return true;
  };
  const uint8_t* row = s + 16;
  for (int r = 0; r < height; ++r) {
    const uint8_t* p = row + 2;
    row = p + read16(row);
    for (int col = 0; col < width;) {
      const int count = p[0] & 0x7f;
      Pixel px{};
      if ((p[0] & 0x80) && blockRuns && p[1] == 63) {
        for (int i = 0; i < 4; ++i)
          if (at(col + i, r, &px)) onBlock(i, p + 2, px);
        p += 10;
      } else if (p[0] & 0x80) {
        for (int i = 0; i < count; ++i)
          if (at(col + i, r, &px)) onRun(true, p[1], p[2 + i], cut, px);
        p += 2 + count;
      } else {
        if (p[2] != 0) {
          for (int i = 0; i < count; ++i)
            if (at(col + i, r, &px)) onRun(false, p[2], p[1], cut, px);
        }
        p += 3;
      }
      col += count;
    }
  }
}

template <class DrawOne>
void draw_chain(const ReferenceTarget& t, const uint8_t* sprite, DrawOne drawOne) {
  for (int link = 0; sprite != nullptr && link < 64; ++link) {
    drawOne(sprite);
    const int offset = read16(sprite + 10);
    sprite = (offset != 0 && !t.skipAppended) ? sprite + offset : nullptr;
  }
}

// The shade of a shadow selector 48..63 over p.
uint32_t shade(const Format& f, bool isLiteral, int s, uint32_t p) {
  if (s == 63) return 0;
  const int level = 63 - s;
  const bool tables = level == 15 || (!isLiteral && (level == 14 || level == 13 || level == 11));
  return tables ? rounded(f, p, level) : truncated(f, p, level);
}

}  // namespace

void reference_draw_shadow_layer(const ReferenceTarget& t, const uint16_t* ground, bool is565, int x, int y,
                                 const uint8_t* sprite) {
  const Format f{is565};
  draw_chain(t, sprite, [&](const uint8_t* s) {
    const uint32_t bank = s[8] & 0x7f;
    walk_one(
        t, ground, x, y, s, true,
        [&](bool isLiteral, int sel, int, bool cut, Pixel p) {
          if (sel < 48 || sel > 63) return;
          const uint32_t under = cut ? *p.dst : *p.partner;
          *p.dst = static_cast<uint16_t>(shade(f, isLiteral, sel, under));
        },
        [&](int i, const uint8_t* bytes, Pixel p) {
          const int level = bytes[i];
          if ((level & 0x20) == 0 || (level & 15) <= 1) return;
          *p.dst = static_cast<uint16_t>(block_pixel(f, level & 15, *p.partner, colour_at(bank, 15, bytes[4 + i])));
        });
  });
}

void reference_draw_level(const ReferenceTarget& t, bool is565, int x, int y, const uint8_t* sprite, int n) {
  const Format f{is565};
  const auto lowered = [n](int v) { return v < n ? -1 : v - n; };  // -1: left out
  draw_chain(t, sprite, [&](const uint8_t* s) {
    const uint32_t bank = s[8] & 0x7f;
    walk_one(
        t, nullptr, x, y, s, true,
        [&](bool isLiteral, int sel, int byte, bool cut, Pixel p) {
          if (sel > 63) return;
          int k;
          if (isLiteral) {
            k = sel < 16 ? lowered(sel) : (sel < 48 ? 0 : -1);
          } else {
            k = (sel & 31) < 16 ? lowered(sel & 31) : 0;
          }
          if (k < 0) return;
          const uint32_t c = colour_at(bank, static_cast<uint32_t>(k), static_cast<uint32_t>(byte));
          const int level = 15 - k;
          bool tables;
          if (!isLiteral) {
            tables = level == 15 || level == 14 || level == 13 || level == 11;
          } else if (!cut) {
            tables = level == 15 || level == 14 || level == 13 || level == 12 || level == 11 || level == 7;
          } else {
            tables = level == 15;
          }
          const uint32_t kept = k == 15 ? 0 : (tables ? rounded(f, *p.dst, level) : truncated(f, *p.dst, level));
          *p.dst = static_cast<uint16_t>(kept + c);
        },
        [&](int i, const uint8_t* bytes, Pixel p) {
          const int level = lowered(bytes[i] & 15);
          *p.dst = static_cast<uint16_t>(
              block_pixel(f, level < 0 ? 0 : level, *p.dst, colour_at(bank, 15, bytes[4 + i])));
        });
  });
}

void reference_draw_quarter_blend(const ReferenceTarget& t, const uint16_t* partner, bool is565, int x, int y,
                                  const uint8_t* sprite, const BlendCodeOf& codeOf) {
  const Format f{is565};
  draw_chain(t, sprite, [&](const uint8_t* s) {
    const uint32_t bank = s[8] & 0x7f;
    const uint32_t slice = s[9] & 0x1f;
    walk_one(
        t, partner, x, y, s, false,
        [&](bool, int sel, int byte, bool, Pixel p) {
          const int code = codeOf(static_cast<uint8_t>(sel));
          if (code < 0) return;
          const uint32_t c = colour_at(bank, slice, static_cast<uint32_t>(byte));
          const uint32_t d = *p.partner;
          uint32_t v;
          switch (code) {
            case 0:
              v = quarter(f, c) + half(f, d) + quarter(f, d);
              break;
            case 1:
              v = half(f, c) + half(f, d);
              break;
            case 2:
              v = half(f, c) + quarter(f, c) + quarter(f, d);
              break;
            default:
              v = c;
          }
          *p.dst = static_cast<uint16_t>(v);
        },
        [](int, const uint8_t*, Pixel) {});
  });
}

std::vector<uint8_t> random_type2_sprite(std::mt19937& rng, int maxWidth, int maxHeight, int maxChain) {
  const auto pick = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  const auto byte = [&pick] { return static_cast<uint8_t>(pick(0, 255)); };
  std::vector<SpriteBuilder> sprites;
  const int links = pick(1, maxChain);
  for (int link = 0; link < links; ++link) {
    const int width = pick(1, maxWidth);
    const int height = pick(1, maxHeight);
    SpriteBuilder s(width, height, pick(-20, 20), pick(-20, 20), pick(0, 127), 0x80 | pick(0, 0x3f));
    for (int r = 0; r < height; ++r) {
      s.row();
      for (int col = 0; col < width;) {
        const int left = width - col;
        const int longest = left < 127 ? left : 127;
        int count = pick(1, pick(0, 1) ? (longest < 12 ? longest : 12) : longest);
        const int kind = pick(0, 9);
        if (kind <= 1) {
          s.skip(count);
        } else if (kind <= 5) {
          s.fill(count, byte(), static_cast<uint8_t>(pick(1, 255)));
        } else {
          uint8_t selector = byte();
          if (kind == 6 && left >= 4) {
            count = 4;
            selector = 0x3f;
          }
          std::vector<uint8_t> pixels(static_cast<size_t>(count));
          for (uint8_t& p : pixels) p = byte();
          s.literal(selector, pixels);
        }
        col += count;
      }
    }
    sprites.push_back(std::move(s));
  }
  return chain(sprites);
}

}  // namespace blittest
