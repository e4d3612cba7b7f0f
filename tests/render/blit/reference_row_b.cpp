#include "reference_row_b.h"

#include <algorithm>
#include <functional>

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
  template <class F>
  uint32_t map(uint32_t p, F f) const {
    const Channels c = split(p);
    return pack({f(c.r, 31), f(c.g, greenMax()), f(c.b, 31)});
  }
  // Every power-of-two share of the level rounded down on its own.
  uint32_t truncated(uint32_t p, int level) const {
    return map(p, [level](int v, int) {
      return ((level & 8) ? v >> 1 : 0) + ((level & 4) ? v >> 2 : 0) + ((level & 2) ? v >> 3 : 0) +
             ((level & 1) ? v >> 4 : 0);
    });
  }
  uint32_t rounded(uint32_t p, int level) const {
    return map(p, [level](int v, int) { return fade_level_value(v, level); });
  }
  uint32_t bright(uint32_t p, int level) const {
    return map(p, [level](int v, int max) { return glow_level_value(v, level, max); });
  }
};

uint16_t colour_at(uint32_t bank, uint32_t slice, uint32_t byte) {
  const uint8_t* table = reinterpret_cast<const uint8_t*>(paletteBanks);
  const uint32_t at = bank * 8192 + slice * 256 + byte;
  const uint32_t hi = at + 1 < kPaletteBanksBytes ? table[at + 1] : 0;
  return static_cast<uint16_t>(table[at] | (hi << 8));
}

enum class Kind { fill, literal, block };

// One pixel of a run as the reference walk hands it over.
struct RunPixel {
  Kind kind;
  int selector;
  uint32_t bank;
  uint32_t spriteSlice;  // header byte 9 bits 0-4
  bool cutAtSide;        // the sprite crosses the clip rectangle's left or right edge
  uint8_t colourByte;    // fill: the run's; literal: the pixel's; block: the pixel's colour byte
  uint8_t level;         // block: the pixel's level byte
};

using PixelRule = std::function<uint32_t(const RunPixel&, uint32_t d)>;

int read16(const uint8_t* p) { return p[0] | (p[1] << 8); }

void walk(const ReferenceTarget& t, int x, int y, const uint8_t* sprite, bool blockRuns, const PixelRule& rule) {
  for (int link = 0; sprite != nullptr && link < 64; ++link) {
    const uint8_t* s = sprite;
    const int width = read16(s), height = read16(s + 2);
    const int left = x - static_cast<int16_t>(read16(s + 4));
    const int top = y - static_cast<int16_t>(read16(s + 6));
    RunPixel px{};
    px.bank = s[8] & 0x7fu;
    px.spriteSlice = s[9] & 0x1fu;
    px.cutAtSide = left < t.clipLeft || left + width > t.clipRight;
    const auto put = [&](int col, int row) {
      const int tx = left + col, ty = top + row;
      if (tx < t.clipLeft || tx >= t.clipRight || ty < t.clipTop || ty >= t.clipBottom) return;
      uint16_t& d = t.origin[ty * t.stride + tx];
      d = static_cast<uint16_t>(rule(px, d));
    };
    const uint8_t* row = s + 16;
    for (int r = 0; r < height; ++r) {
      const uint8_t* p = row + 2;
      row = p + read16(row);
      for (int col = 0; col < width;) {
        const int count = p[0] & 0x7f;
        if (p[0] & 0x80) {
          px.selector = p[1];
          if (blockRuns && px.selector == 63) {
            px.kind = Kind::block;
            for (int i = 0; i < 4; ++i) {
              px.level = p[2 + i];
              px.colourByte = p[6 + i];
              put(col + i, r);
            }
            p += 10;
          } else {
            px.kind = Kind::literal;
            for (int i = 0; i < count; ++i) {
              px.colourByte = p[2 + i];
              put(col + i, r);
            }
            p += 2 + count;
          }
        } else {
          if (p[2] != 0) {
            px.kind = Kind::fill;
            px.selector = p[2];
            px.colourByte = p[1];
            for (int i = 0; i < count; ++i) put(col + i, r);
          }
          p += 3;
        }
        col += count;
      }
    }
    const int offset = read16(sprite + 10);
    sprite = (offset != 0 && !t.skipAppended) ? sprite + offset : nullptr;
  }
}

uint32_t own_colour(const RunPixel& r) {
  return colour_at(r.bank, r.kind == Kind::block ? 15 : static_cast<uint32_t>(r.selector & 31), r.colourByte);
}

// The default drawer's translucent share of the target for selector 0..14 (fills of 1, 2 and 4 and
// literals of 0 are rounded; all others truncated).
uint32_t kept_share(const Format& f, Kind kind, int s, uint32_t d) {
  const bool rounded = kind == Kind::fill ? (s == 1 || s == 2 || s == 4) : s == 0;
  return rounded ? f.rounded(d, 15 - s) : f.truncated(d, 15 - s);
}

uint32_t bright_run(const Format& f, int s, uint32_t d, uint32_t c) {
  if (s == 32) return f.bright(d, 0);
  return f.bright(d, std::min(s - 32, 8)) + c;
}

uint32_t block_blend(const Format& f, int level, uint32_t d, uint32_t c) {
  level &= 15;
  if (level <= 1) return d;
  if (level <= 5) return f.truncated(c, 4) + f.truncated(d, 12);
  if (level <= 9) return f.truncated(c, 8) + f.truncated(d, 8);
  if (level <= 13) return f.truncated(c, 12) + f.truncated(d, 4);
  return c;
}

}  // namespace

void reference_draw_shadowless(const ReferenceTarget& t, bool is565, int x, int y, const uint8_t* sprite) {
  const Format f{is565};
  walk(t, x, y, sprite, true, [&f](const RunPixel& r, uint32_t d) -> uint32_t {
    const int s = r.selector;
    if (r.kind == Kind::block) {
      if ((r.level & 0x20) || (!r.cutAtSide && (r.level & 0x10))) return d;
      return (r.level & 15) >= 14 ? own_colour(r) : d;
    }
    if (s == 7 && (r.kind == Kind::fill || r.cutAtSide)) return d;
    if (s <= 14) return kept_share(f, r.kind, s, d) + own_colour(r);
    if (s == 15) return own_colour(r);
    if (s >= 32 && s <= 47) return bright_run(f, s, d, own_colour(r));
    return d;
  });
}

void reference_draw_shadowless_quarter_blend(const ReferenceTarget& t, int x, int y, const uint8_t* sprite) {
  walk(t, x, y, sprite, false, [](const RunPixel& r, uint32_t d) -> uint32_t {
    return ((r.selector >> 2) & 3) == 3 ? colour_at(r.bank, r.spriteSlice, r.colourByte) : d;
  });
}

void reference_draw_raster_solid(const ReferenceTarget& t, int x, int y, const uint8_t* sprite) {
  walk(t, x, y, sprite, true, [](const RunPixel& r, uint32_t d) -> uint32_t {
    switch (r.kind) {
      case Kind::fill:
        return r.selector == 15 || r.selector == 16 ? own_colour(r) : d;
      case Kind::literal:
        return r.selector < 48 ? own_colour(r) : d;
      case Kind::block:
        return (r.level & 15) >= 14 ? own_colour(r) : d;
    }
    return d;
  });
}

void reference_draw_recoloured(const ReferenceTarget& t, bool is565, bool overlay, int x, int y, const uint8_t* sprite,
                               uint32_t colour) {
  const Format f{is565};
  const uint32_t c = colour & 0xffff;
  walk(t, x, y, sprite, true, [&](const RunPixel& r, uint32_t d) -> uint32_t {
    const int s = r.selector;
    if (r.kind == Kind::block) return block_blend(f, r.level, d, own_colour(r));
    const bool shaded = r.kind == Kind::fill ? (s >= 1 && s <= 13) : s <= 14;
    if (shaded) return kept_share(f, r.kind, s, d) + f.rounded(c, s + 1);
    if (s == 14) return f.truncated(d, 1) + own_colour(r);
    if (s == 15) return overlay ? d : own_colour(r);
    if (s >= 32 && s <= 47) return bright_run(f, s, d, own_colour(r));
    return d;
  });
}

void reference_draw_tinted(const ReferenceTarget& t, bool is565, int x, int y, const uint8_t* sprite, uint32_t tint) {
  const Format f{is565};
  const uint32_t c = tint & 0xffff;
  const int level = std::min(16, static_cast<int>((tint >> 16) & 31));
  walk(t, x, y, sprite, true, [&](const RunPixel& r, uint32_t d) -> uint32_t {
    if (r.kind != Kind::block && r.selector > 16) return d;
    if (level == 16) return c;
    if (level == 0) return d;
    return f.rounded(d, 16 - level) + f.rounded(c, level);
  });
}

std::vector<uint8_t> random_quarter_blend_sprite(std::mt19937& rng, int maxWidth, int maxHeight, int maxChain) {
  const auto pick = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  const auto byte = [&pick]() { return static_cast<uint8_t>(pick(0, 255)); };
  std::vector<SpriteBuilder> sprites;
  const int links = pick(1, maxChain);
  for (int link = 0; link < links; ++link) {
    const int width = pick(1, maxWidth);
    const int height = pick(1, maxHeight);
    SpriteBuilder s(width, height, pick(-20, 20), pick(-20, 20), pick(0, 127), 0x80 | pick(0, 0x3f));
    for (int r = 0; r < height; ++r) {
      s.row();
      for (int col = 0; col < width;) {
        const int longest = std::min(width - col, 127);
        const int count = pick(1, pick(0, 1) ? std::min(longest, 12) : longest);
        switch (pick(0, 4)) {
          case 0:
            s.skip(count);
            break;
          case 1:
          case 2:
            s.fill(count, byte(), static_cast<uint8_t>(pick(1, 255)));
            break;
          default: {
            std::vector<uint8_t> pixels(static_cast<size_t>(count));
            for (uint8_t& p : pixels) p = byte();
            s.literal(pick(0, 3) == 0 ? 0x3f : byte(), pixels);
          }
        }
        col += count;
      }
    }
    sprites.push_back(s);
  }
  return chain(sprites);
}

}  // namespace blittest
