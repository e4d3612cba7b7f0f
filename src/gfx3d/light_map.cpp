#include "gfx3d/light_map.h"

#include <algorithm>

#include "platform/sys/byte_order.h"

namespace {

// The part of a width x height bitmap at map cell (x, y) that lies on the map.
struct Clip {
  int32_t col0, col1, row0, row1;  // map cells [col0, col1) x [row0, row1)
  int32_t srcCol, srcRow;          // the bitmap's first covered pixel
};

// False when the bitmap lies wholly off the map (the bounds test of the sprite writers).
bool clip_to_map(int32_t x, int32_t y, int32_t width, int32_t height, Clip& c) {
  if (x >= kLightMapSide || x < -width || y >= kLightMapSide || y < -height) return false;
  c.col0 = std::max(x, 0);
  c.col1 = std::min(x + width, kLightMapSide);
  c.row0 = std::max(y, 0);
  c.row1 = std::min(y + height, kLightMapSide);
  c.srcCol = c.col0 - x;
  c.srcRow = c.row0 - y;
  return true;
}

const uint8_t* sprite_at(int32_t index) { return index >= 0 && index < kLightSprites ? lightSprites[index] : nullptr; }

inline uint8_t add_sat(uint8_t a, uint8_t b) { return static_cast<uint8_t>(std::min(255, a + b)); }
inline uint8_t sub_sat(uint8_t a, uint8_t b) { return static_cast<uint8_t>(std::max(0, a - b)); }

// Each op a type of its own, so that the row loops inline it (and the compiler can vectorise them).
struct AddSat {
  uint8_t operator()(uint8_t a, uint8_t b) const { return add_sat(a, b); }
};
struct SubSat {
  uint8_t operator()(uint8_t a, uint8_t b) const { return sub_sat(a, b); }
};

template <typename Op>
void blend_sprite(const Clip& c, const uint8_t* sprite, int32_t width, Op op) {
  const int32_t n = c.col1 - c.col0;
  for (int32_t row = c.row0; row < c.row1; ++row) {
    const uint8_t* src = sprite + static_cast<size_t>(c.srcRow + row - c.row0) * width + c.srcCol;
    uint8_t* dst = lightMap + row * kLightMapSide + c.col0;
    for (int32_t i = 0; i < n; ++i) dst[i] = op(dst[i], src[i]);
  }
}

void add_at_cell(int32_t x, int32_t y, int32_t width, int32_t height, const uint8_t* sprite) {
  Clip c;
  if (!clip_to_map(x, y, width, height, c)) return;
  currentLightSprite = sprite;
  if (!lightMap || !sprite) return;
  blend_sprite(c, sprite, width, AddSat{});
}

}  // namespace

void add_light_sprite(int32_t x, int32_t y, int32_t, int32_t, int32_t width, int32_t height, int32_t index) {
  add_at_cell(x / 8 - ((width >> 1) + 4), y / 6 - ((height >> 1) - 4), width, height, sprite_at(index));
}

void add_light_sprite(int32_t x, int32_t y, int32_t, int32_t, int32_t width, int32_t height, const uint8_t* sprite) {
  if (!sprite) return;
  const int32_t hotX = static_cast<int16_t>(read_le16(sprite - 4));
  const int32_t hotY = static_cast<int16_t>(read_le16(sprite - 2));
  add_at_cell(x / 8 - (hotX + 2), y / 6 - (hotY + 12), width, height, sprite);
}

void subtract_light_sprite(int32_t x, int32_t y, int32_t, int32_t, int32_t width, int32_t height, int32_t index) {
  Clip c;
  if (!clip_to_map(x / 8 - (width >> 1) + 4, y / 6 - (height >> 1) - 4, width, height, c)) return;
  const uint8_t* sprite = sprite_at(index);
  currentLightSprite = sprite;
  if (!lightMap || !sprite) return;
  blend_sprite(c, sprite, width, SubSat{});
}

void select_light_sprite(int32_t index) { currentLightSprite = sprite_at(index); }

void add_light_block(int32_t col, int32_t row, int32_t srcCol, int32_t srcRow, int32_t width, int32_t rows) {
  if (!lightMap || !currentLightSprite) return;
  for (int32_t r = 0; r < rows; ++r) {
    const uint8_t* src = currentLightSprite + (srcRow + r) * 64 + srcCol;
    uint8_t* dst = lightMap + (row + r) * kLightMapSide + col;
    for (int32_t i = 0; i < width; ++i) dst[i] = add_sat(dst[i], src[i]);
  }
}

void add_light_bitmap(int32_t width, int32_t height, const uint8_t* bitmap, int32_t scale, int32_t x, int32_t y) {
  const int64_t w = static_cast<int64_t>(width) * scale / 256, h = static_cast<int64_t>(height) * scale / 256;
  if (w <= 0 || h <= 0) return;
  const int64_t left = x / 8 - w / 2, right = left + w, top = y / 6 - h / 2;
  if (right <= 0 || top + h <= 0 || left > kLightMapSide - 1 || top >= kLightMapSide) return;
  if (!lightMap || !bitmap) return;
  if (scale == 256) {
    // One to one: every pixel lands on its own cell, as the stepping below would place it.
    Clip c;
    if (clip_to_map(static_cast<int32_t>(left), static_cast<int32_t>(top), width, height, c))
      blend_sprite(c, bitmap, width, AddSat{});
    return;
  }
  // Wholly on the map: the first pixel and row always emit and no cell needs a test (at most
  // w + 1 columns and h + 1 rows are emitted, which the strict right and bottom tests leave room for).
  const bool inside = left >= 0 && top >= 0 && right < kLightMapSide && top + h < kLightMapSide;
  const int32_t start = inside ? 256 : scale;
  int64_t row = top;
  int32_t rowAcc = start;
  for (int32_t sy = 0; sy < height; ++sy, rowAcc += scale) {
    const uint8_t* src = bitmap + static_cast<size_t>(sy) * width;
    for (; rowAcc >= 256; rowAcc -= 256, ++row) {
      const bool rowOn = row >= 0 && row < kLightMapSide;
      if (!inside && !rowOn) continue;
      uint8_t* dst = lightMap + row * kLightMapSide;
      int64_t col = left;
      int32_t colAcc = start;
      for (int32_t sx = 0; sx < width; ++sx, colAcc += scale)
        for (; colAcc >= 256; colAcc -= 256, ++col)
          if (inside || (col >= 0 && col < kLightMapSide)) dst[col] = add_sat(dst[col], src[sx]);
    }
  }
}

void write_light_sprite_texels(int32_t x, int32_t y, int32_t, int32_t, int32_t width, int32_t height, int32_t index,
                               uint8_t* texels, int32_t pitch, uint16_t keepMask, int32_t channel) {
  Clip c;
  if (!clip_to_map(x / 8 - (width >> 1) + 4, y / 6 - (height >> 1) - 4, width, height, c)) return;
  const uint8_t* sprite = sprite_at(index);
  currentLightSprite = sprite;
  if (!texels || !sprite) return;
  for (int32_t row = c.row0; row < c.row1; ++row) {
    const uint8_t* src = sprite + static_cast<size_t>(c.srcRow + row - c.row0) * width + c.srcCol;
    uint8_t* line = texels + static_cast<size_t>(row) * pitch;
    for (int32_t col = c.col0; col < c.col1; ++col) {
      const uint32_t s = *src++;
      const uint32_t v = channel == 1 ? (s / 16) << 4 : channel == 2 ? (s / 16) << 8 : s >> 4;
      const uint16_t t = read_le16(line + col * 2);
      write_le16(line + col * 2, static_cast<uint16_t>((t & keepMask) | v));
    }
  }
}
