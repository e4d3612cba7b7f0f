// What the deployment screen's painters share: the back buffer locked as the render target, texts
// on its device context, the art archive's pictures, the pure colours of the display's pixel format,
// the copies between the back buffer and the off-screen surface and a troop's shown names.
#pragma once

#include <cstdint>
#include <string>

#include "platform/ddraw/ddraw.h"
#include "platform/gdi/gdi.h"
#include "render/blit/rle_sprite.h"
#include "render/primitives/render_target.h"

struct Troop;

namespace deploy_paint {

// The whole screen is 1024 x 768; the screen's background picture and the font indexes.
constexpr int kBackground = 10035;
constexpr int kTextFont = 0;
constexpr plat::gdi::COLORREF kBlack = 0, kRed = 0xff;

// The back buffer locked into renderTarget for as long as the object lives (the target before it
// comes back at the end). ok() is false when there is no back buffer or the lock failed.
class BackTarget {
 public:
  BackTarget();
  ~BackTarget();
  BackTarget(const BackTarget&) = delete;
  BackTarget& operator=(const BackTarget&) = delete;
  bool ok() const { return ok_; }
  // Sets the clip rectangle (right and bottom exclusive), kept inside the buffer.
  void clip(int32_t left, int32_t top, int32_t right, int32_t bottom);
  void full_clip();

 private:
  bool ok_ = false;
  int32_t width_ = 0, height_ = 0;
  RenderTarget saved_;
};

plat::dd::Surface* back_buffer();
plat::dd::Surface* offscreen();

// GDI on a surface (the back buffer unless named) with a transparent background, released at the
// end.
class BackText {
 public:
  explicit BackText(plat::dd::Surface* surface = back_buffer());
  ~BackText();
  BackText(const BackText&) = delete;
  BackText& operator=(const BackText&) = delete;
  plat::gdi::HDC dc() const { return dc_; }
  void use(int font, plat::gdi::COLORREF colour) const;
  // Centred on one line (DT_CENTER | DT_VCENTER | DT_SINGLELINE).
  void centred(const std::string& text, int32_t left, int32_t top, int32_t right, int32_t bottom) const;
  // Wrapped (DT_WORDBREAK | DT_NOCLIP | DT_END_ELLIPSIS).
  void wrapped(const std::string& text, int32_t left, int32_t top, int32_t right, int32_t bottom) const;

 private:
  plat::gdi::HDC dc_ = nullptr;
};

// A picture of the art archive, null when it is missing.
const RleSprite* art(int entry);
// Draws a picture at (x, y) plus its own offsets, or at (x, y) itself; a missing one is skipped.
void draw_art(int entry, int32_t x, int32_t y);
void draw_art_at(int entry, int32_t x, int32_t y, int row = 0);

// Pure colours of the display's pixel format.
uint16_t red();
uint16_t green();
uint16_t blue();
uint16_t yellow();
uint16_t white();
// An outline of w x h pixels from (x, y) in the render target.
void draw_outline(int32_t x, int32_t y, int32_t w, int32_t h, uint16_t colour);

// Copies a rectangle of the back buffer to the off-screen surface, or back; kept inside both.
void keep(int32_t left, int32_t top, int32_t right, int32_t bottom);
void restore(int32_t left, int32_t top, int32_t right, int32_t bottom);

// A troop's type name and individual name (each at most 80 characters, not always ended), and
// whether the individual name is set and differs from the type name without regard to case.
std::string troop_name(const Troop& t);
std::string troop_text(const Troop& t);
bool shows_text(const Troop& t);

}  // namespace deploy_paint
