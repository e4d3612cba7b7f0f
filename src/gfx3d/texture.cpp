/*
 * Creates software textures in a format the device offers, fills them from bitmaps and frees them
 * again. A request is first narrowed to one enumerated format; the texture is then made, given its
 * colour key and, if palettised, its palette, and filled through a lock. CTexture holders own what
 * they create until Release, while load_bitmap_surface hands the texture to its caller. A holder
 * copies 8-bit bitmaps through a lookup table in stored row order, whereas blit_bitmap_to_surface
 * turns bottom-up index rows the right way up.
 */
#include "gfx3d/texture.h"

#include <algorithm>
#include <cstring>

#include "base/error_report.h"
#include "base/fill_memory.h"

using plat::d3d::D3D_OK;
using plat::d3d::HRESULT;
using plat::d3d::PixelFormat;
using plat::d3d::Texture;
using plat::d3d::TextureLock;

CTexture textureSlots[kTextureSlots];

void reset_texture_slots() {
  for (CTexture& t : textureSlots) t.Release();
}

namespace {

constexpr uint32_t kAnyAlpha = plat::d3d::DDPF_ALPHAPIXELS | plat::d3d::DDPF_ALPHA;
constexpr uint32_t kPaletteFlags = plat::d3d::DDPF_PALETTEINDEXED4 | plat::d3d::DDPF_PALETTEINDEXED8;
constexpr HRESULT kNoDeviceContext = static_cast<HRESULT>(0x88760250u);

// Travels through the enumeration as the context pointer: request stays fixed while chosen is
// overwritten as better candidates come.
struct FormatChoice {
  uint32_t depth;
  PixelFormat request;
  PixelFormat chosen;  // bitCount 0: nothing chosen yet
};

// Within 8 bits the palette flag alone decides, so a format that also carries the RGB flag still
// counts.
bool palettised(const PixelFormat& f) { return f.bitCount <= 8 && (f.flags & kPaletteFlags) != 0; }

// Each path returns D3DENUMRET_OK, so the enumeration runs to its end and the result lives in the
// context alone.
HRESULT choose_format(PixelFormat* candidate, void* context) {
  auto& c = *static_cast<FormatChoice*>(context);
  const PixelFormat& f = *candidate;
  const bool wantAlpha = (c.request.flags & kAnyAlpha) != 0;
  const bool hasAlpha = (f.flags & kAnyAlpha) != 0;
  // A format with alpha is refused when none was asked for. The reverse is allowed, so an alpha
  // request can end with an opaque format of the same depth.
  if (hasAlpha && !wantAlpha) return plat::d3d::D3DENUMRET_OK;
  if (f.bitCount > 8 && !(f.flags & plat::d3d::DDPF_RGB)) return plat::d3d::D3DENUMRET_OK;
  if (f.bitCount < 8) return plat::d3d::D3DENUMRET_OK;
  // Here aMask serves as a marker: without alpha flags this value selects the bitmap rule, where
  // the first acceptable format wins whatever depth was passed.
  if (c.request.aMask == kBitmapFormatChoice && !wantAlpha) {
    // An 8-bit format counts as palettised without the RGB flag or with a palette flag (the
    // software device marks its palettised format with both).
    const bool eightBitPalette = f.bitCount == 8 && (!(f.flags & plat::d3d::DDPF_RGB) || palettised(f));
    if (c.chosen.bitCount == 0 && (eightBitPalette || (f.bitCount == 16 && f.rMask == 0xF800))) c.chosen = f;
    return plat::d3d::D3DENUMRET_OK;
  }
  if (f.bitCount != c.depth) return plat::d3d::D3DENUMRET_OK;
  // The first format of the right depth is a fallback that an exact alpha mask replaces. For
  // request 17 a 5-6-5 format listed first is taken, then gives way to one with alpha mask 0xF000.
  if (c.chosen.bitCount == 0 || (wantAlpha && hasAlpha && f.aMask == c.request.aMask)) c.chosen = f;
  return plat::d3d::D3DENUMRET_OK;
}

// Request 17 becomes 16 bits plus alpha flags and a mask for choose_format to match; a request of
// 16 carries no such wish and so matches only formats without alpha.
PixelFormat request_format(int32_t request) {
  PixelFormat pf;
  if (request == kTextureRequest4444) {
    pf.bitCount = 16;
    pf.flags = kAnyAlpha;
    pf.aMask = 0xF000;
  } else {
    pf.bitCount = static_cast<uint32_t>(request);
  }
  return pf;
}

// A 16-bit texel of the surface's format from 8-bit channels (opaque where there is alpha).
uint16_t pack16(const PixelFormat& f, uint8_t r, uint8_t g, uint8_t b) {
  // The red mask tells the layouts apart; what is left is packed as 5-5-5, with bit 15 set only if
  // the format has that alpha bit. Red 255, green 128, blue 0 gives 0xFC00 in 5-6-5 and 0xFF80 in
  // 4-4-4-4.
  if (f.rMask == 0xF800) return static_cast<uint16_t>(((r & 0xF8) << 8) | ((g & 0xFC) << 3) | (b >> 3));
  if (f.rMask == 0x0F00) return static_cast<uint16_t>(0xF000 | ((r & 0xF0) << 4) | (g & 0xF0) | (b >> 4));
  return static_cast<uint16_t>((f.aMask & 0x8000) | ((r & 0xF8) << 7) | ((g & 0xF8) << 2) | (b >> 3));
}

// The program's copy of an 8-bit bitmap: rows in the order the bitmap stores them.
void copy_indexed(const plat::gdi::Bitmap& bm, const plat::dd::PaletteEntry* pal, const TextureLock& lk) {
  // Bitmap and texture may differ in size, so only the part both have is copied.
  const int32_t w = std::min(bm.width(), lk.width), h = std::min(bm.height(), lk.height);
  const int32_t stride = bm.stride();
  const PixelFormat& f = lk.format;
  if (f.bitCount > 16) return;
  if (f.bitCount <= 8) {
    uint8_t table[256];
    // Working out all 256 indices first leaves one lookup per pixel. A palettised surface keeps
    // the index; otherwise the colour is packed as 3-3-2, so red 255, green 128, blue 64 gives
    // 0xE0 | 0x10 | 0x01 = 0xF1.
    for (int i = 0; i < 256; ++i)
      table[i] = palettised(f)
                     ? static_cast<uint8_t>(i)
                     : static_cast<uint8_t>((pal[i].red & 0xE0) | ((pal[i].green & 0xE0) >> 3) | (pal[i].blue >> 6));
    // With equal strides and full size the rows lie at the same offsets in both, so a single run
    // covers them, padding included.
    if (stride == lk.pitch && w == bm.width() && h == bm.height()) {
      const size_t n = static_cast<size_t>(h) * lk.pitch;
      for (size_t i = 0; i < n; ++i) lk.pixels[i] = table[bm.bits[i]];
      return;
    }
    for (int32_t y = 0; y < h; ++y)
      for (int32_t x = 0; x < w; ++x)
        lk.pixels[static_cast<size_t>(y) * lk.pitch + x] = table[bm.bits[static_cast<size_t>(y) * stride + x]];
    return;
  }
  uint16_t table[256];
  for (int i = 0; i < 256; ++i) {
    const plat::dd::PaletteEntry& e = pal[i];
    table[i] = f.rMask == 0xF800
                   ? static_cast<uint16_t>(((e.red & 0xF8) << 8) | ((e.green & 0xFC) << 3) | (e.blue >> 3))
                   : static_cast<uint16_t>(((e.red & 0xF8) << 7) | ((e.green & 0xF8) << 2) | (e.blue >> 3));
  }
  for (int32_t y = 0; y < h; ++y) {
    auto* row = reinterpret_cast<uint16_t*>(lk.pixels + static_cast<size_t>(y) * lk.pitch);
    for (int32_t x = 0; x < w; ++x) row[x] = table[bm.bits[static_cast<size_t>(y) * stride + x]];
  }
}

}  // namespace

void find_texture_format(plat::d3d::Device* device, uint32_t depth, PixelFormat* format) {
  if (!format) return;
  FormatChoice choice{depth, *format, *format};
  // A zero depth marks chosen as empty; no accepted format can look like that, since those under 8
  // bits are refused.
  choice.chosen.bitCount = 0;
  if (device) {
    device->EnumTextureFormats(choose_format, &choice);
  } else {  // no device yet: the formats every software device offers
    for (PixelFormat f : plat::d3d::texture_formats())
      if (choose_format(&f, &choice) != plat::d3d::D3DENUMRET_OK) break;
  }
  if (choice.chosen.bitCount != 0) *format = choice.chosen;
}

// The pointers are overwritten without a Release, so the holder must be empty on entry;
// CTextureCache::Init releases each entry first for that reason.
HRESULT CTexture::Create(dxsys::DirectDraw*, plat::d3d::Device* device, int32_t width, int32_t height, int32_t request,
                         int32_t key, uint32_t keyHigh) {
  PixelFormat pf = request_format(request);
  find_texture_format(device, pf.bitCount, &pf);
  Texture* t = nullptr;
  if (plat::d3d::create_texture(width, height, pf, &t) != D3D_OK) return 1;
  surface = t;
  if (key >= 0) t->SetColorKey(static_cast<uint32_t>(key), keyHigh);
  // Has to wait until the format is settled, because the key is that format's own green mask,
  // 0x07E0 in 5-6-5.
  if (key == kKeyPureGreen) t->SetColorKey(pf.gMask, pf.gMask);
  TextureLock lk;
  if (t->Lock(&lk) == D3D_OK) {
    const size_t bytes = static_cast<size_t>(lk.height) * lk.pitch;
    // The fill word holds the key colour twice, one copy for each 16-bit texel: mask 0x07E0 gives
    // 0x07E007E0. Other textures start as zeros.
    if (key == kKeyPureGreen)
      fill_memory(lk.pixels, (pf.gMask & 0xFFFF) | (pf.gMask << 16), bytes);
    else
      std::memset(lk.pixels, 0, bytes);
    t->Unlock();
  }
  texture = t;
  return 0;
}

void CTexture::Release() {
  if (surface) plat::d3d::release_texture(surface);
  // Both pointers normally name one object, and the comparison keeps it from being released twice.
  if (texture && texture != surface) plat::d3d::release_texture(texture);
  if (palette) plat::dd::release_palette(palette);
  // Clearing the pointers makes a repeated Release do nothing.
  surface = texture = nullptr;
  palette = nullptr;
}

// Must run after the pixels are in. For a bottom-up 8-bit bitmap the first byte comes from the
// bottom row after copy_indexed, but from the top row after blit_bitmap_to_surface.
void key_from_first_byte(Texture* surface, uint32_t keyHigh) {
  TextureLock lk;
  if (surface->Lock(&lk) != D3D_OK) return;
  const uint8_t low = lk.pixels[0];
  surface->Unlock();
  surface->SetColorKey(low, keyHigh);
}

HRESULT CTexture::LoadBitmap(dxsys::DirectDraw* dd, plat::d3d::Device* device, const char* name, int32_t key,
                             uint32_t keyHigh) {
  plat::gdi::Bitmap* bm = plat::gdi::load_bitmap(name ? name : "");
  if (!bm) return 0;
  // Waits until the bitmap is known to exist; an earlier release would lose the old texture when
  // the name is not found.
  Release();
  PixelFormat pf;
  pf.aMask = kBitmapFormatChoice;
  pf.bitCount = static_cast<uint32_t>(bm->bits_per_pixel());
  find_texture_format(device, pf.bitCount, &pf);
  Texture* t = nullptr;
  const HRESULT hr = plat::d3d::create_texture(bm->width(), bm->height(), pf, &t);
  if (hr != D3D_OK) {
    plat::gdi::delete_bitmap(bm);
    Release();
    return hr;
  }
  surface = t;
  if (key >= 0) t->SetColorKey(static_cast<uint32_t>(key), static_cast<uint32_t>(key));
  plat::dd::PaletteEntry entries[256];
  PixelFormat chosen;
  t->GetPixelFormat(&chosen);
  // The texture is asked for its format because an 8-bit bitmap may have been given a 5-6-5
  // texture, which needs no palette object.
  if (palettised(chosen)) {
    palette = palette_from_bitmap(dd, bm, entries);
    t->SetPalette(entries, 256);
  } else if (bm->bits_per_pixel() == 8) {
    // A null first argument fills the entries without creating a palette; CopyBitmap needs them to
    // turn indices into colours.
    palette_from_bitmap(nullptr, bm, entries);
  }
  CopyBitmap(bm, entries);
  if (key == kKeyFromFirstByte) key_from_first_byte(t, keyHigh);
  plat::gdi::delete_bitmap(bm);
  // Set last, so GetTexture returns null until the pixels and key are in place.
  texture = t;
  return 0;
}

plat::dd::Palette* palette_from_bitmap(dxsys::DirectDraw* dd, const plat::gdi::Bitmap* bitmap,
                                       plat::dd::PaletteEntry* entries) {
  const auto& colours = bitmap->colours();
  // The cap matches the 256-entry arrays that both loaders pass in.
  const int count = static_cast<int>(std::min<size_t>(colours.size(), 256));
  if (count == 0) return nullptr;
  for (int i = 0; i < count; ++i) entries[i] = {colours[i].rgbRed, colours[i].rgbGreen, colours[i].rgbBlue, 0};
  return dd ? plat::dd::create_palette(entries, count) : nullptr;
}

HRESULT blit_bitmap_to_surface(const plat::gdi::Bitmap* bitmap, Texture* surface) {
  TextureLock lk;
  if (!bitmap || !surface || surface->Lock(&lk) != D3D_OK) return 0;
  const int32_t w = std::min(bitmap->width(), lk.width), h = std::min(bitmap->height(), lk.height);
  if (lk.format.bitCount == 16) {
    for (int32_t y = 0; y < h; ++y) {
      auto* row = reinterpret_cast<uint16_t*>(lk.pixels + static_cast<size_t>(y) * lk.pitch);
      for (int32_t x = 0; x < w; ++x) {
        uint8_t r = 0, g = 0, b = 0;
        bitmap->pixel_rgb(x, y, r, g, b);
        row[x] = pack16(lk.format, r, g, b);
      }
    }
  } else if (palettised(lk.format) && bitmap->bits_per_pixel() == 8) {
    // Index bytes keep their palette; rows as the picture shows them.
    const int32_t stride = bitmap->stride();
    for (int32_t y = 0; y < h; ++y) {
      // A bottom-up bitmap stores its last row first: at height 64, picture row 0 comes from
      // stored row 63.
      const int32_t src = bitmap->top_down() ? y : bitmap->height() - 1 - y;
      std::memcpy(lk.pixels + static_cast<size_t>(y) * lk.pitch,
                  bitmap->bits.data() + static_cast<size_t>(src) * stride, static_cast<size_t>(w));
    }
  }
  surface->Unlock();
  return 0;
}

HRESULT CTexture::CopyBitmap(const plat::gdi::Bitmap* bitmap, const plat::dd::PaletteEntry* entries) {
  if (!bitmap || !surface) return 0;
  // Only this branch reads entries; the other takes each colour from the bitmap itself.
  if (bitmap->info.bmiHeader.biPlanes == 1 && bitmap->bits_per_pixel() == 8) {
    TextureLock lk;
    if (surface->Lock(&lk) != D3D_OK) return 0;
    copy_indexed(*bitmap, entries, lk);
    surface->Unlock();
    return Commit();
  }
  PixelFormat f;
  surface->GetPixelFormat(&f);
  if (f.bitCount != 16) {  // only 16-bit surfaces give a device context
    report_error(static_cast<uint32_t>(kNoDeviceContext), ERROR_KIND_DIRECTX, "Surface->GetDC(&SurfaceDC)");
    return 0;
  }
  blit_bitmap_to_surface(bitmap, surface);
  return Commit();
}

// Takes no device, so the format follows from the bitmap's depth without an enumeration. The
// caller owns the texture. When no bitmap is found *out is not written, so it must be set
// beforehand to tell that case from success.
HRESULT load_bitmap_surface(dxsys::DirectDraw* dd, Texture** out, const char* name, int32_t key, uint32_t keyHigh) {
  if (!out) return plat::d3d::DDERR_INVALIDPARAMS;
  plat::gdi::Bitmap* bm = plat::gdi::load_bitmap(name ? name : "");
  if (!bm) return 0;
  PixelFormat pf;  // 8-bit bitmaps: palettised; others: the 5-6-5 format the device always offers
  if (bm->bits_per_pixel() == 8)
    pf = plat::d3d::pixel_format_of(plat::d3d::TexFormat::Pal8);
  else
    pf = plat::d3d::pixel_format_of(plat::d3d::TexFormat::Rgb565);
  const HRESULT hr = plat::d3d::create_texture(bm->width(), bm->height(), pf, out);
  if (hr != D3D_OK) {
    plat::gdi::delete_bitmap(bm);
    return hr;
  }
  Texture* t = *out;
  if (key >= 0) t->SetColorKey(static_cast<uint32_t>(key), static_cast<uint32_t>(key));
  if (bm->bits_per_pixel() == 8) {
    plat::dd::PaletteEntry entries[256];
    // Only the entries are wanted: the texture gets its colours through SetPalette, so the palette
    // object is released at once.
    if (plat::dd::Palette* p = palette_from_bitmap(dd, bm, entries)) plat::dd::release_palette(p);
    t->SetPalette(entries, 256);
  }
  blit_bitmap_to_surface(bm, t);
  if (key == kKeyFromFirstByte) key_from_first_byte(t, keyHigh);
  plat::gdi::delete_bitmap(bm);
  return 0;
}
