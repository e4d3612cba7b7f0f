// Textures of the software device: a lockable block of texels in one of the offered formats
// (ARGB4444, RGB565, ARGB1555, RGB555, 8-bit palettised), 1 to 256 texels a side (any size, not
// only powers of two), with an optional source colour key. The rasteriser reads a 32-bit ARGB copy
// that is rebuilt lazily after every unlock, key or palette change.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/d3d/d3d_types.h"

namespace plat::d3d {

enum class TexFormat : uint8_t { Argb4444, Rgb565, Argb1555, Rgb555, Pal8 };

// The formats in the order the device offers them.
const std::vector<PixelFormat>& texture_formats();
// The format a record names; false when it is none of the offered ones.
bool tex_format_of(const PixelFormat& pf, TexFormat* out);
PixelFormat pixel_format_of(TexFormat f);

struct TextureLock {
  uint8_t* pixels = nullptr;
  int32_t pitch = 0;  // bytes
  int32_t width = 0;
  int32_t height = 0;
  PixelFormat format;
};

// For each texel row, the columns first..last of its texels with non-zero colour and of those with
// non-zero alpha (first > last where there are none): a blend that adds the colour, or weighs by
// the alpha, leaves the target as it is wherever it samples only texels outside them. And for each
// colour channel (red, green, blue) and level k = 0..8, the columns of the texels whose channel is
// at least 2^k (none at 8): a channel below 2^k that modulation and the target's precision turn
// into zero adds nothing either.
constexpr int kExtentLevels = 9;
struct RowExtents {
  int16_t colourFirst, colourLast, alphaFirst, alphaLast;
  int16_t levelFirst[3][kExtentLevels], levelLast[3][kExtentLevels];
};
// The 32-bit view the rasteriser samples.
struct TexelView {
  const uint32_t* texels = nullptr;  // ARGB, width × height, no padding
  const uint8_t* keyed = nullptr;    // 1 where the texel matches the colour key; null without key
  int32_t width = 0;
  int32_t height = 0;
  // The extents of the non-empty texels of each row (texel_row_extents); null: not known.
  const RowExtents* extents = nullptr;
  bool operator==(const TexelView&) const = default;
};

void texel_row_extents(const uint32_t* texels, int32_t width, int32_t height, std::vector<RowExtents>& out);

class Texture {
 public:
  int32_t width() const { return width_; }
  int32_t height() const { return height_; }
  int32_t pitch() const { return pitch_; }
  TexFormat format() const { return format_; }

  HRESULT Lock(TextureLock* out);  // locks nest
  HRESULT Unlock();
  bool locked() const { return locks_ > 0; }
  HRESULT GetPixelFormat(PixelFormat* out) const;
  // Source colour key over raw texel values low..high (inclusive).
  HRESULT SetColorKey(uint32_t low, uint32_t high);
  HRESULT ClearColorKey();
  bool has_color_key() const { return hasKey_; }
  HRESULT GetColorKey(uint32_t* low, uint32_t* high) const;
  // The 256 entries of a palettised texture (red, green, blue, flags).
  HRESULT SetPalette(const plat::dd::PaletteEntry* entries, int count);

  // The ARGB copy; keyed texels are transparent black in it when withKey is set.
  TexelView view(bool withKey);

 private:
  friend HRESULT create_texture(int32_t, int32_t, const PixelFormat&, Texture**);
  void rebuild();
  uint32_t raw_texel(int x, int y) const;
  int32_t width_ = 0, height_ = 0, pitch_ = 0;
  TexFormat format_ = TexFormat::Rgb565;
  std::vector<uint8_t> mem_;
  int locks_ = 0;
  bool hasKey_ = false;
  uint32_t keyLow_ = 0, keyHigh_ = 0;
  plat::dd::PaletteEntry palette_[256] = {};
  bool dirty_ = true;
  std::vector<uint32_t> argb_, argbKeyed_;
  std::vector<uint8_t> keyMask_;
  std::vector<RowExtents> extents_, extentsKeyed_;  // of argb_ and argbKeyed_
};

// Creates a texture of the given size and format; D3DERR_TEXTURE_BADSIZE outside 1..256,
// DDERR_INVALIDPIXELFORMAT for a format the device does not offer. Texels start at 0.
HRESULT create_texture(int32_t width, int32_t height, const PixelFormat& format, Texture** out);
void release_texture(Texture* t);

}  // namespace plat::d3d
