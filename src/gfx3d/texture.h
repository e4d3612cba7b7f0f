// CTexture: the one texture holder of the 3D side (texture slots, the sprite texture cache,
// meshes, fonts, animation items). The surface and the texture interface are one software
// texture, so `surface` and `texture` point to the same object; palettised formats also own a
// palette. A holder is empty after construction, full after Create or a LoadBitmap that found its
// bitmap, and empty again after Release.
//
// Format requests: 17 asks for 16-bit 4-4-4-4 with alpha; any other value is a plain depth.
// Colour keys: >= 0 sets a source key (low, high); -2 (bitmap loaders) takes the key from the
// first byte of the filled texture; -3 (Create) keys and fills with the format's pure green; other
// negative values set no key.
#pragma once

#include <cstdint>

#include "platform/d3d/device.h"
#include "platform/ddraw/ddraw.h"
#include "platform/gdi/bitmap.h"

namespace dxsys {
class DirectDraw;
}

constexpr int32_t kTextureRequest4444 = 17;
// The alpha-mask value of a request that asks for the bitmap choice (palettised 8-bit or 5-6-5).
constexpr uint32_t kBitmapFormatChoice = 11;
constexpr int32_t kKeyFromFirstByte = -2;
constexpr int32_t kKeyPureGreen = -3;

class CTexture {
 public:
  using HRESULT = plat::d3d::HRESULT;
  CTexture() = default;
  CTexture(const CTexture&) = delete;
  CTexture& operator=(const CTexture&) = delete;

  // 0, or 1 when the texture cannot be created. Every caller creates each holder once.
  HRESULT Create(dxsys::DirectDraw* dd, plat::d3d::Device* device, int32_t width, int32_t height, int32_t request,
                 int32_t key, uint32_t keyHigh);
  // 0 on success or when no bitmap of that name exists (the holder is then unchanged), else the
  // error code of the step that failed. The name is a resource name or number, or a file name.
  HRESULT LoadBitmap(dxsys::DirectDraw* dd, plat::d3d::Device* device, const char* name, int32_t key, uint32_t keyHigh);
  // Copies the bitmap into the surface (8-bit bitmaps through the palette, others pixel by pixel);
  // always 0.
  HRESULT CopyBitmap(const plat::gdi::Bitmap* bitmap, const plat::dd::PaletteEntry* entries);
  HRESULT Commit() { return 0; }
  void Release();
  plat::d3d::Texture* GetTexture() const { return texture; }

  plat::dd::Palette* palette = nullptr;
  plat::d3d::Texture* texture = nullptr;
  plat::d3d::Texture* surface = nullptr;
};

// Picks the device's texture format for a request: `depth` and the wishes in `format` (alpha flags
// and mask, or the bitmap choice). The chosen record replaces `format`; nothing chosen leaves it.
void find_texture_format(plat::d3d::Device* device, uint32_t depth, plat::d3d::PixelFormat* format);

// The bitmap's colour table as palette entries (red, green, blue, flags 0); with a DirectDraw
// object also a new palette of them. Null when the bitmap has no colour table or dd is null.
plat::dd::Palette* palette_from_bitmap(dxsys::DirectDraw* dd, const plat::gdi::Bitmap* bitmap,
                                       plat::dd::PaletteEntry* entries);
// Copies the bitmap into the surface at 0, 0, cut to the surface; 0.
plat::d3d::HRESULT blit_bitmap_to_surface(const plat::gdi::Bitmap* bitmap, plat::d3d::Texture* surface);
// A plain texture surface of a bitmap (all callers pass 8-bit bitmaps). 0 on success or when no
// bitmap of that name exists (no surface), else the error code.
plat::d3d::HRESULT load_bitmap_surface(dxsys::DirectDraw* dd, plat::d3d::Texture** out, const char* name, int32_t key,
                                       uint32_t keyHigh);

// Sets the source colour key of a texture to its first byte (low) and keyHigh.
void key_from_first_byte(plat::d3d::Texture* surface, uint32_t keyHigh);

// The fixed texture slots of the battle view.
constexpr int kTextureSlots = 1000;
extern CTexture textureSlots[kTextureSlots];
// Releases every slot.
void reset_texture_slots();
