/*
 * Gives painters timed access to the back buffer and the drawing helpers that go with it.
 * BackTarget points the shared renderTarget at the locked buffer and BackText holds a device
 * context, each for the object's lifetime. The sprite and outline helpers draw into whatever
 * renderTarget holds, so a BackTarget with ok() true must be alive while they paint the screen.
 * keep and restore work outside that path, copying one rectangle between the two surfaces with the
 * flags that the CDeploymentScreen constructor sets.
 */
#include "ui/battle/deployment_paint.h"

#include <strings.h>
#include <algorithm>
#include <cstring>

#include "base/screen_mode.h"
#include "battle/troops/troop_records.h"
#include "data/ghlib.h"
#include "data/lib_sprite.h"
#include "display/display_fonts.h"
#include "display/dxdriver.h"
#include "render/blit/sprite_draw_table.h"
#include "render/primitives/lines.h"
#include "render/primitives/pixel_format.h"
#include "ui/battle/deployment_screen.h"

namespace deploy_paint {

namespace gdi = plat::gdi;

// The old target is copied before the lock is tried, so a failed start leaves renderTarget as it
// was and ok_ false.
BackTarget::BackTarget() : saved_(renderTarget) {
  plat::dd::LockInfo lock;
  if (dxDispDev == nullptr || dxDispDev->getBackBuffer() == nullptr || dxDispDev->lockBack(&lock) != 0) return;
  width_ = std::min(screenWidth, lock.width);
  height_ = std::min(screenHeight, lock.height);
  set_render_target(lock.pixels, lock.pitch, width_, height_);
  ok_ = true;
}

BackTarget::~BackTarget() {
  // Unlocks only a lock taken here; the saved target comes back in both cases.
  if (ok_) dxDispDev->unlockBack();
  renderTarget = saved_;
}

void BackTarget::clip(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  if (!ok_) return;
  renderTarget.clipLeft = std::clamp(left, 0, width_);
  renderTarget.clipTop = std::clamp(top, 0, height_);
  // The right and bottom limits are clamped from the finished left and top, so a reversed
  // rectangle becomes empty: left 500 and right 300 in a 1024 wide buffer give 500 to 500.
  renderTarget.clipRight = std::clamp(right, renderTarget.clipLeft, width_);
  renderTarget.clipBottom = std::clamp(bottom, renderTarget.clipTop, height_);
}

void BackTarget::full_clip() { clip(0, 0, width_, height_); }

BackText::BackText(plat::dd::Surface* surface) {
  dc_ = surface != nullptr ? gdi::get_surface_dc(surface) : nullptr;
  if (dc_ != nullptr) gdi::SetBkMode(dc_, gdi::TRANSPARENT);
}

BackText::~BackText() {
  if (dc_ != nullptr) gdi::release_dc(dc_);
}

void BackText::use(int font, gdi::COLORREF colour) const {
  if (dc_ == nullptr) return;
  // A font index out of range or not loaded keeps the font selected before, while the colour still
  // changes.
  if (font >= 0 && font < kFontCount && fonts[font] != nullptr) gdi::SelectObject(dc_, fonts[font]);
  gdi::SetTextColor(dc_, colour);
}

void BackText::centred(const std::string& text, int32_t left, int32_t top, int32_t right, int32_t bottom) const {
  if (dc_ == nullptr) return;
  plat::RECT r{left, top, right, bottom};
  gdi::DrawText(dc_, text.c_str(), -1, &r, gdi::DT_CENTER | gdi::DT_VCENTER | gdi::DT_SINGLELINE);
}

void BackText::wrapped(const std::string& text, int32_t left, int32_t top, int32_t right, int32_t bottom) const {
  if (dc_ == nullptr) return;
  plat::RECT r{left, top, right, bottom};
  gdi::DrawText(dc_, text.c_str(), -1, &r, gdi::DT_WORDBREAK | gdi::DT_NOCLIP | gdi::DT_END_ELLIPSIS);
}

const RleSprite* art(int entry) { return artLib != nullptr ? lib_sprite(artLib, entry) : nullptr; }

void draw_art_at(int entry, int32_t x, int32_t y, int row) {
  const RleSprite* s = art(entry);
  // Without pixels in renderTarget nothing is drawn, so a failed BackTarget needs no check here by
  // the caller.
  if (s != nullptr && renderTarget.renderPixels != nullptr) sprite_drawer(row, *s)(x, y, s, spriteParam);
}

void draw_art(int entry, int32_t x, int32_t y) {
  const RleSprite* s = art(entry);
  if (s != nullptr) draw_art_at(entry, x + sprite_hot_x(*s), y + sprite_hot_y(*s));
}

// A channel's mask has its bits set, which is that colour at full strength. In a 5-6-5 format red
// 0xF800 and green 0x07E0 combine to yellow 0xFFE0.
uint16_t red() { return static_cast<uint16_t>(channelMasks[CM_RED]); }
uint16_t green() { return static_cast<uint16_t>(channelMasks[CM_GREEN]); }
uint16_t blue() { return static_cast<uint16_t>(channelMasks[CM_BLUE]); }
uint16_t yellow() { return static_cast<uint16_t>(red() | green()); }
uint16_t white() { return static_cast<uint16_t>(red() | green() | blue()); }

void draw_outline(int32_t x, int32_t y, int32_t w, int32_t h, uint16_t colour) {
  // The last column and row inside the outline: x 10 and w 5 give 14.
  const int32_t r = x + w - 1, b = y + h - 1;
  draw_line16(x, y, r, y, colour);
  draw_line16(x, b, r, b, colour);
  draw_line16(x, y, x, b, colour);
  draw_line16(r, y, r, b, colour);
}

plat::dd::Surface* back_buffer() { return dxDispDev != nullptr ? dxDispDev->getBackBuffer() : nullptr; }
plat::dd::Surface* offscreen() { return dxDispDev != nullptr ? dxDispDev->getOffscreen() : nullptr; }

namespace {

void copy_rect(plat::dd::Surface* to, plat::dd::Surface* from, int32_t left, int32_t top, int32_t right,
               int32_t bottom) {
  if (to == nullptr || from == nullptr) return;
  // One rectangle serves as source and destination, so it is cut to the smaller of both surfaces.
  const int32_t w = std::min(to->width(), from->width()), h = std::min(to->height(), from->height());
  const plat::dd::Rect r{std::clamp(left, 0, w), std::clamp(top, 0, h), std::clamp(right, 0, w),
                         std::clamp(bottom, 0, h)};
  // A rectangle left empty or reversed after clamping is skipped.
  if (r.right > r.left && r.bottom > r.top) to->BltFast(r.left, r.top, from, &r, deployCopyFlags);
}

// strnlen stops at 80, so a completely filled field without an end mark is not read past its end.
std::string field(const char (&f)[80]) { return std::string(f, strnlen(f, sizeof f)); }

}  // namespace

void keep(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  copy_rect(offscreen(), back_buffer(), left, top, right, bottom);
}

void restore(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  copy_rect(back_buffer(), offscreen(), left, top, right, bottom);
}

std::string troop_name(const Troop& t) { return field(t.name); }
std::string troop_text(const Troop& t) { return field(t.text); }

bool shows_text(const Troop& t) {
  const std::string text = troop_text(t), name = troop_name(t);
  // Equal lengths are required first, so comparing text.size() characters covers both strings
  // whole; a mere prefix such as "Orc" of "Orcs" counts as different.
  return !text.empty() && (text.size() != name.size() || strncasecmp(text.c_str(), name.c_str(), text.size()) != 0);
}

}  // namespace deploy_paint
