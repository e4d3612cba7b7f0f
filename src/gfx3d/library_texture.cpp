// load_library_texture: an archive graphic drawn into a texture through the sprite drawers.
#include <algorithm>
#include <cstring>

#include "data/ghlib.h"
#include "data/lib_sprite.h"
#include "display/cdisplay.h"
#include "display/dxdriver.h"
#include "gfx3d/texture_load.h"
#include "platform/sys/byte_order.h"
#include "render/blit/sprite_bounds.h"
#include "render/blit/sprite_draw_table.h"
#include "render/primitives/pixel_format.h"
#include "render/primitives/render_target.h"

namespace {

// The raw entry `index` copied into the ground cache, which serves as scratch; null when the entry
// is missing, is no whole sprite or does not fit the scratch.
const RleSprite* raw_entry_in_scratch(GHLibClass* lib, int index) {
  int32_t length = 0;
  const uint8_t* entry = lib->get_entry(index, nullptr, &length);
  if (!entry || length < 0 || !groundCache || offscreenHalfBytes <= 0 || length > offscreenHalfBytes) return nullptr;
  if (!sprite_within(reinterpret_cast<const RleSprite*>(entry), static_cast<size_t>(length))) return nullptr;
  std::memcpy(groundCache, entry, static_cast<size_t>(length));
  return reinterpret_cast<const RleSprite*>(groundCache);
}

// Texels drawn in the screen's 16-bit layout, turned into the texture's where the two differ;
// the other layout's pure green (the key) stays.
void fix_pixel_layout(const plat::d3d::TextureLock& lk) {
  auto* t = reinterpret_cast<uint16_t*>(lk.pixels);
  const size_t n = static_cast<size_t>(lk.height) * lk.pitch / 2;
  const bool screen565 = (renderFlags.load() & RF_565) != 0;
  const bool surface565 = (lk.format.rMask & 0x8000) != 0;
  if (screen565 && !surface565) {
    for (size_t i = 0; i < n; ++i)
      if (t[i] != 0x03E0) t[i] = static_cast<uint16_t>(((t[i] >> 1) & 0x7FE0) | (t[i] & 0x1F));
  } else if (!screen565 && surface565) {
    for (size_t i = 0; i < n; ++i)
      if (t[i] != 0x07E0) t[i] = static_cast<uint16_t>(((t[i] << 1) & 0xFFC0) | (t[i] & 0x1F));
  }
}

}  // namespace

bool load_library_texture(CTexture& holder, GHLibClass* lib, int32_t id) {
  if (!lib) return false;
  const RleSprite* sprite = id >= 0 ? lib_sprite(lib, id) : raw_entry_in_scratch(lib, -id);
  if (!sprite) return false;
  const int32_t w = read_le16(sprite->width), h = read_le16(sprite->height);
  const int32_t s = texture_side(w, h);
  if (!holder.surface) {
    plat::d3d::Device* device = dxDispDev ? dxDispDev->getD3DDevice() : nullptr;
    if (holder.Create(dxDispDev ? dxDispDev->GetDirectDraw() : nullptr, device, s, s, kTextureRequest4444,
                      kKeyPureGreen, 0) != 0)
      return true;
  }
  plat::d3d::TextureLock lk;
  if (holder.surface->Lock(&lk) != plat::d3d::D3D_OK) return true;
  if (lk.format.bitCount == 16) {
    // The target is the texture itself, cut to its own size.
    set_render_target_clip(lk.pixels, lk.pitch, lk.height, 0, 0, std::min(s, lk.width), std::min(s, lk.height));
    const int32_t x = (s - w) / 2 + read_le16s(sprite->hotX);
    const int32_t y = (s - h) / 2 + read_le16s(sprite->hotY);
    sprite_drawer(SDT_ROW_SHADOWLESS, *sprite)(x, y, sprite, 0);
    fix_pixel_layout(lk);
  }
  holder.surface->Unlock();
  holder.Commit();
  return true;
}
