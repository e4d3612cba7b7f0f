/*
 * Stores texels in their raw format and derives from them the 32-bit copies the rasteriser
 * samples. Unlocking, changing the colour key and setting the palette only mark those copies
 * stale; the next view() rebuilds them, with a keyed variant while a key is set, and then measures
 * which columns of each row hold anything. Draws may still be queued against the copies, so both a
 * rebuild and a release first finish the draws reading the texture.
 */
#include "platform/d3d/texture.h"

#include <algorithm>
#include <cstring>

#include "platform/d3d/queued_reads.h"

namespace plat::d3d {
namespace {

PixelFormat rgb16(uint32_t flags, uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
  PixelFormat pf;
  pf.flags = flags;
  pf.bitCount = 16;
  pf.rMask = r;
  pf.gMask = g;
  pf.bMask = b;
  pf.aMask = a;
  return pf;
}

int bytes_per_texel(TexFormat f) { return f == TexFormat::Pal8 ? 1 : 2; }

// Repeating the top bits in the low ones maps the full range exactly: 31 gives 248 | 7 = 255, and
// 0 stays 0. The input must already be cut to five bits.
uint32_t expand5(uint32_t v) { return (v << 3) | (v >> 2); }
uint32_t expand6(uint32_t v) { return (v << 2) | (v >> 4); }

}  // namespace

// Leaves out empty for sizes it does not handle, which view() passes on as null extents.
void texel_row_extents(const uint32_t* texels, int32_t width, int32_t height, std::vector<RowExtents>& out) {
  out.clear();
  if (width < 1 || height < 1 || width > 256) return;
  out.resize(static_cast<size_t>(height));
  // An empty row keeps first = width and last = -1, so first > last, and min and max need no
  // special case.
  const auto none = static_cast<int16_t>(width);
  for (int32_t y = 0; y < height; ++y) {
    RowExtents e{none, -1, none, -1, {}, {}};
    // The columns of the texels whose channel has exactly k + 1 bits; levels gather them below.
    int16_t first[3][kExtentLevels], last[3][kExtentLevels];
    for (int c = 0; c < 3; ++c)
      for (int k = 0; k < kExtentLevels; ++k) first[c][k] = none, last[c][k] = -1;
    for (int32_t x = 0; x < width; ++x) {
      const uint32_t t = texels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
      const auto at = static_cast<int16_t>(x);
      if ((t & 0xFFFFFF) != 0) {
        e.colourFirst = std::min(e.colourFirst, at);
        // Columns are visited in rising order, so the latest hit is the last one.
        e.colourLast = at;
      }
      if ((t >> 24) != 0) {
        e.alphaFirst = std::min(e.alphaFirst, at);
        e.alphaLast = at;
      }
      for (int c = 0; c < 3; ++c) {
        const uint32_t v = (t >> (16 - 8 * c)) & 255;
        // Zero reaches no level, and __builtin_clz(0) is undefined.
        if (v == 0) continue;
        // For example, v = 5 has 3 bits and is noted only at index 2, although it also reaches
        // levels 0 and 1.
        const int bits = 32 - __builtin_clz(v);  // v ≥ 2^k for every k < bits
        first[c][bits - 1] = std::min(first[c][bits - 1], at);
        last[c][bits - 1] = at;
      }
    }
    for (int c = 0; c < 3; ++c) {
      e.levelFirst[c][kExtentLevels - 1] = none;
      e.levelLast[c][kExtentLevels - 1] = -1;
      // Going down from the top level, each level takes in the one above, so the texel with v = 5
      // noted at 2 spreads to 1 and 0. Level 8 would need 256, which no 8-bit channel reaches.
      for (int k = kExtentLevels - 2; k >= 0; --k) {
        e.levelFirst[c][k] = std::min(e.levelFirst[c][k + 1], first[c][k]);
        e.levelLast[c][k] = std::max(e.levelLast[c][k + 1], last[c][k]);
      }
    }
    out[static_cast<size_t>(y)] = e;
  }
}

PixelFormat pixel_format_of(TexFormat f) {
  switch (f) {
    case TexFormat::Argb4444: return rgb16(DDPF_RGB | DDPF_ALPHAPIXELS, 0x0F00, 0x00F0, 0x000F, 0xF000);
    case TexFormat::Rgb565: return rgb16(DDPF_RGB, 0xF800, 0x07E0, 0x001F, 0);
    case TexFormat::Argb1555: return rgb16(DDPF_RGB | DDPF_ALPHAPIXELS, 0x7C00, 0x03E0, 0x001F, 0x8000);
    case TexFormat::Rgb555: return rgb16(DDPF_RGB, 0x7C00, 0x03E0, 0x001F, 0);
    case TexFormat::Pal8: {
      PixelFormat pf;
      pf.flags = DDPF_RGB | DDPF_PALETTEINDEXED8;
      pf.bitCount = 8;
      return pf;
    }
  }
  return PixelFormat{};
}

const std::vector<PixelFormat>& texture_formats() {
  static const std::vector<PixelFormat> formats = {
      pixel_format_of(TexFormat::Argb4444), pixel_format_of(TexFormat::Rgb565), pixel_format_of(TexFormat::Argb1555),
      pixel_format_of(TexFormat::Rgb555), pixel_format_of(TexFormat::Pal8)};
  return formats;
}

// Alpha separates ARGB1555 from RGB555, whose colour masks are equal; the record's alpha mask
// counts only when its alpha flag is set. On failure *out is left untouched.
bool tex_format_of(const PixelFormat& pf, TexFormat* out) {
  if (pf.bitCount == 8 && (pf.flags & DDPF_PALETTEINDEXED8)) {
    *out = TexFormat::Pal8;
    return true;
  }
  for (TexFormat f : {TexFormat::Argb4444, TexFormat::Rgb565, TexFormat::Argb1555, TexFormat::Rgb555}) {
    PixelFormat o = pixel_format_of(f);
    bool alpha = (pf.flags & DDPF_ALPHAPIXELS) != 0;
    if (pf.bitCount == 16 && pf.rMask == o.rMask && pf.gMask == o.gMask && pf.bMask == o.bMask &&
        (alpha ? pf.aMask : 0u) == o.aMask) {
      *out = f;
      return true;
    }
  }
  return false;
}

// On success the caller owns the texture and ends it with release_texture; on failure *out is
// null, provided out itself was given.
HRESULT create_texture(int32_t width, int32_t height, const PixelFormat& format, Texture** out) {
  if (!out) return DDERR_INVALIDPARAMS;
  *out = nullptr;
  if (width < 1 || height < 1 || width > 256 || height > 256) return D3DERR_TEXTURE_BADSIZE;
  TexFormat f;
  if (!tex_format_of(format, &f)) return DDERR_INVALIDPIXELFORMAT;
  auto* t = new Texture;
  t->width_ = width;
  t->height_ = height;
  t->format_ = f;
  // Rows are rounded up to a multiple of 4 bytes: 3 texels of 2 bytes take 6, giving a pitch of 8.
  t->pitch_ = (width * bytes_per_texel(f) + 3) & ~3;
  t->mem_.assign(static_cast<size_t>(t->pitch_) * height, 0);
  *out = t;
  return D3D_OK;
}

void release_texture(Texture* t) {
  if (t) finish_draws_reading(t);
  delete t;
}

// The pointer leads straight into the raw texels, whose block keeps its size from creation on.
HRESULT Texture::Lock(TextureLock* out) {
  if (!out) return DDERR_INVALIDPARAMS;
  ++locks_;
  out->pixels = mem_.data();
  out->pitch = pitch_;
  out->width = width_;
  out->height = height_;
  out->format = pixel_format_of(format_);
  return D3D_OK;
}

HRESULT Texture::Unlock() {
  if (locks_ == 0) return D3DERR_TEXTURE_NOT_LOCKED;
  --locks_;
  // Inner unlocks of nested locks mark the copies stale too, not just the last one.
  dirty_ = true;
  return D3D_OK;
}

HRESULT Texture::GetPixelFormat(PixelFormat* out) const {
  if (!out) return DDERR_INVALIDPARAMS;
  *out = pixel_format_of(format_);
  return D3D_OK;
}

HRESULT Texture::SetColorKey(uint32_t low, uint32_t high) {
  hasKey_ = true;
  keyLow_ = low;
  // A reversed range shrinks to the single value low.
  keyHigh_ = high < low ? low : high;
  dirty_ = true;
  return D3D_OK;
}

HRESULT Texture::ClearColorKey() {
  hasKey_ = false;
  dirty_ = true;
  return D3D_OK;
}

// Either pointer may be null when only one bound is wanted.
HRESULT Texture::GetColorKey(uint32_t* low, uint32_t* high) const {
  if (!hasKey_) return plat::dd::DDERR_NOTFOUND;
  if (low) *low = keyLow_;
  if (high) *high = keyHigh_;
  return D3D_OK;
}

HRESULT Texture::SetPalette(const plat::dd::PaletteEntry* entries, int count) {
  if (!entries || count < 0 || count > 256) return DDERR_INVALIDPARAMS;
  // Entries from count upwards keep their earlier values.
  std::memcpy(palette_, entries, sizeof(plat::dd::PaletteEntry) * count);
  dirty_ = true;
  return D3D_OK;
}

uint32_t Texture::raw_texel(int x, int y) const {
  const uint8_t* row = mem_.data() + static_cast<size_t>(y) * pitch_;
  if (format_ == TexFormat::Pal8) return row[x];
  // The low byte comes first: bytes 0x34, 0x12 give 0x1234.
  return static_cast<uint32_t>(row[2 * x]) | (static_cast<uint32_t>(row[2 * x + 1]) << 8);
}

void Texture::rebuild() {
  finish_draws_reading(this);  // queued draws read the copy that is rebuilt here
  const size_t n = static_cast<size_t>(width_) * height_;
  argb_.resize(n);
  if (hasKey_) {
    argbKeyed_.resize(n);
    keyMask_.resize(n);
  } else {
    argbKeyed_.clear();
    keyMask_.clear();
  }
  size_t i = 0;
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x, ++i) {
      uint32_t p = raw_texel(x, y);
      uint32_t a = 255, r, g, b;
      switch (format_) {
        case TexFormat::Argb4444:
          // Times 17 repeats the four bits: 10 becomes 170 (0xAA) and 15 becomes 255.
          a = ((p >> 12) & 15) * 17;
          r = ((p >> 8) & 15) * 17;
          g = ((p >> 4) & 15) * 17;
          b = (p & 15) * 17;
          break;
        case TexFormat::Rgb565:
          // No mask is needed, as a 16-bit texel shifted by 11 leaves five bits.
          r = expand5(p >> 11);
          g = expand6((p >> 5) & 63);
          b = expand5(p & 31);
          break;
        case TexFormat::Argb1555: a = (p & 0x8000) ? 255 : 0; [[fallthrough]];
        case TexFormat::Rgb555:
          r = expand5((p >> 10) & 31);
          g = expand5((p >> 5) & 31);
          b = expand5(p & 31);
          break;
        case TexFormat::Pal8:
        default:
          // An 8-bit index cannot pass the 256 entries. The entry's flags are not read, so alpha
          // stays 255.
          r = palette_[p].red;
          g = palette_[p].green;
          b = palette_[p].blue;
          break;
      }
      uint32_t argb = (a << 24) | (r << 16) | (g << 8) | b;
      argb_[i] = argb;
      if (hasKey_) {
        // The key is compared with the raw texel, before expansion, so its bounds are in the
        // texture's own format, or palette indices for Pal8.
        bool k = p >= keyLow_ && p <= keyHigh_;
        keyMask_[i] = k ? 1 : 0;
        argbKeyed_[i] = k ? 0u : argb;
      }
    }
  }
  texel_row_extents(argb_.data(), width_, height_, extents_);
  // Keyed texels became zero in this copy, so its extents can be narrower than the plain ones.
  if (hasKey_)
    texel_row_extents(argbKeyed_.data(), width_, height_, extentsKeyed_);
  else
    extentsKeyed_.clear();
  dirty_ = false;
}

// The returned pointers refer to the texture's own buffers and hold until the next rebuild or the
// release.
TexelView Texture::view(bool withKey) {
  if (dirty_) rebuild();
  TexelView v;
  v.width = width_;
  v.height = height_;
  // Without a key set, a request for the keyed copy gets the plain one, and v.keyed stays null.
  if (withKey && hasKey_) {
    v.texels = argbKeyed_.data();
    v.keyed = keyMask_.data();
    v.extents = extentsKeyed_.empty() ? nullptr : extentsKeyed_.data();
  } else {
    v.texels = argb_.data();
    v.extents = extents_.empty() ? nullptr : extents_.data();
  }
  return v;
}

}  // namespace plat::d3d
