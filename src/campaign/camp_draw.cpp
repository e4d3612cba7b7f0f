/*
 * Provides the drawing tools of the camp screens: sprites, lines, text and the copies kept for
 * later frames. Pixel drawing goes through the global renderTarget, which a SurfaceTarget points
 * at a surface for as long as it lives and then restores. Sprites and lines drawn without a target
 * do nothing. Text takes a separate path through a SurfaceDc, which holds a device context for its
 * lifetime.
 */
#include "campaign/camp_draw.h"

#include <algorithm>
#include <cstring>

#include "base/screen_mode.h"
#include "core/text_table.h"
#include "data/ghlib.h"
#include "data/lib_sprite.h"
#include "display/display_fonts.h"
#include "display/dxdriver.h"
#include "render/blit/sprite_draw_table.h"
#include "render/primitives/pixel_format.h"

namespace gdi = plat::gdi;

const RleSprite* menu_graphic(int n) { return menuLib ? lib_sprite(menuLib, n) : nullptr; }

void draw_menu_sprite(const RleSprite* sprite, int32_t x, int32_t y) {
  if (!sprite || !renderTarget.renderPixels) return;
  // The hot spot is added to the caller's position. Position and sprite are also stored in globals
  // before the drawer is called.
  spriteX = x + sprite_hot_x(*sprite);
  spriteY = y + sprite_hot_y(*sprite);
  spritePtr = sprite;
  sprite_drawer(SDT_ROW_DEFAULT, *sprite)(spriteX, spriteY, sprite, spriteParam);
}

void draw_menu_graphic(int n, int32_t x, int32_t y) { draw_menu_sprite(menu_graphic(n), x, y); }

SurfaceTarget::SurfaceTarget(plat::dd::Surface* surface) : saved_(renderTarget), surface_(surface) {
  // On failure the old render target stays in place and ok() is false, so callers must check it
  // before drawing.
  if (!surface || !surface->pixels()) return;
  set_render_target(surface->pixels(), surface->pitch(), surface->width(), surface->height());
  ok_ = true;
}

SurfaceTarget::SurfaceTarget() : saved_(renderTarget), back_(true) {
  plat::dd::LockInfo lock;
  // lockBack reports success with 0; the lock is then held until the destructor runs.
  if (!dxDispDev || dxDispDev->lockBack(&lock) != 0) return;
  set_render_target(lock.pixels, lock.pitch, std::min(screenWidth, lock.width), std::min(screenHeight, lock.height));
  ok_ = true;
}

SurfaceTarget::~SurfaceTarget() {
  // Unlocks only what was locked, but restores the saved target in either case. Nested targets
  // must therefore end in reverse order, as scopes do.
  if (back_ && ok_) dxDispDev->unlockBack();
  renderTarget = saved_;
}

void SurfaceTarget::clip(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  // Pixels are 16 bits wide, so a pitch of 2048 bytes gives 1024 columns. A call replaces the
  // former clip and does not intersect with it; right and bottom are held at or beyond left and
  // top, so the area can be empty but not reversed.
  const int32_t width = renderTarget.pitch / 2;
  renderTarget.clipLeft = std::clamp(left, 0, width);
  renderTarget.clipTop = std::clamp(top, 0, renderTarget.height);
  renderTarget.clipRight = std::clamp(right, renderTarget.clipLeft, width);
  renderTarget.clipBottom = std::clamp(bottom, renderTarget.clipTop, renderTarget.height);
}

void SurfaceTarget::unclip() {
  if (back_) {
    clip(0, 0, screenWidth, screenHeight);
  } else if (surface_) {
    clip(0, 0, surface_->width(), surface_->height());
  }
}

SurfaceDc::SurfaceDc(plat::dd::Surface* surface) {
  dc_ = surface ? gdi::get_surface_dc(surface) : nullptr;
  // Transparent mode leaves the picture visible between the letters.
  if (dc_) gdi::SetBkMode(dc_, gdi::TRANSPARENT);
}

SurfaceDc::~SurfaceDc() {
  if (dc_) gdi::release_dc(dc_);
}

void SurfaceDc::centred(const char* text, int32_t left, int32_t top, int32_t right, int32_t bottom, int font,
                        gdi::COLORREF colour) const {
  if (!dc_ || !text) return;
  // An index out of range or an unloaded font keeps the one already selected. Font and colour stay
  // set in the DC afterwards.
  if (font >= 0 && font < kFontCount && fonts[font]) gdi::SelectObject(dc_, fonts[font]);
  gdi::SetTextColor(dc_, colour);
  plat::RECT r{left, top, right, bottom};
  // GDI centres vertically only together with DT_SINGLELINE.
  gdi::DrawText(dc_, text, -1, &r, gdi::DT_CENTER | gdi::DT_VCENTER | gdi::DT_SINGLELINE);
}

void draw_hline(int32_t x0, int32_t x1, int32_t y, uint16_t colour) {
  if (!renderTarget.renderPixels || y < renderTarget.clipTop || y >= renderTarget.clipBottom) return;
  uint16_t* row = render_pixel(0, y);
  // x1 itself is drawn, while clipRight is not: 80 to 350 gives 271 pixels.
  for (int32_t x = std::max(x0, renderTarget.clipLeft); x <= x1 && x < renderTarget.clipRight; ++x) row[x] = colour;
}

uint16_t red_colour() { return static_cast<uint16_t>(channelMasks[CM_RED]); }
uint16_t green_colour() { return static_cast<uint16_t>(channelMasks[CM_GREEN]); }
// Full green is the key, so panel pictures must not use it for pixels meant to be seen.
uint16_t key_colour() { return green_colour(); }
uint16_t tile_mark_colour() { return static_cast<uint16_t>(key_colour() & channelMasks[CM_HALF]); }

void fill_with_key(plat::dd::Surface* surface) {
  if (!surface || !surface->pixels()) return;
  const uint16_t key = key_colour();
  for (int32_t y = 0; y < surface->height(); ++y) {
    // Rows are stepped by the pitch in bytes, which may exceed the visible width.
    auto* row = reinterpret_cast<uint16_t*>(surface->pixels() + static_cast<size_t>(y) * surface->pitch());
    std::fill(row, row + surface->width(), key);
  }
}

// Copies a back buffer area to the same place off screen, cut to what both surfaces share. Callers
// end their SurfaceTarget first, because DirectDraw does not blit from a locked surface.
void keep_in_offscreen(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  plat::dd::Surface* back = dxDispDev ? dxDispDev->getBackBuffer() : nullptr;
  plat::dd::Surface* off = dxDispDev ? dxDispDev->getOffscreen() : nullptr;
  if (!back || !off) return;
  const int32_t width = std::min(back->width(), off->width());
  const int32_t height = std::min(back->height(), off->height());
  plat::dd::Rect r{std::clamp(left, 0, width), std::clamp(top, 0, height), std::clamp(right, 0, width),
                   std::clamp(bottom, 0, height)};
  if (r.right <= r.left || r.bottom <= r.top) return;
  off->BltFast(r.left, r.top, back, &r, plat::dd::DDBLTFAST_WAIT);
}

const char* value_label(const char* key) { return lngTable1.GetText(key); }
