// Helpers of the camp screens' drawing files: menu graphics, render targets on surfaces, lines
// and texts. Internal to the campaign library.
#pragma once

#include <cstdint>

#include "platform/ddraw/ddraw.h"
#include "platform/gdi/gdi.h"
#include "render/blit/rle_sprite.h"
#include "render/primitives/render_target.h"

// Entry n of the menu archive as a picture, or null.
const RleSprite* menu_graphic(int n);
// Draws menu graphic n as the menus draw their pictures: at (x, y) plus its own offsets.
void draw_menu_graphic(int n, int32_t x, int32_t y);
void draw_menu_sprite(const RleSprite* sprite, int32_t x, int32_t y);

// The render target on a surface (or on the back buffer, locked) for a scope; the previous target
// comes back at its end. `ok` is false when there is no surface or the lock failed.
class SurfaceTarget {
 public:
  explicit SurfaceTarget(plat::dd::Surface* surface);
  // The back buffer, locked for the scope.
  SurfaceTarget();
  ~SurfaceTarget();
  SurfaceTarget(const SurfaceTarget&) = delete;
  SurfaceTarget& operator=(const SurfaceTarget&) = delete;
  bool ok() const { return ok_; }
  // The clip rectangle (right and bottom exclusive), within the surface.
  void clip(int32_t left, int32_t top, int32_t right, int32_t bottom);
  void unclip();

 private:
  RenderTarget saved_;
  plat::dd::Surface* surface_ = nullptr;
  bool back_ = false;
  bool ok_ = false;
};

// A surface's device context for a scope (null when it has none), transparent text.
class SurfaceDc {
 public:
  explicit SurfaceDc(plat::dd::Surface* surface);
  ~SurfaceDc();
  SurfaceDc(const SurfaceDc&) = delete;
  SurfaceDc& operator=(const SurfaceDc&) = delete;
  plat::gdi::HDC get() const { return dc_; }
  explicit operator bool() const { return dc_ != nullptr; }
  // A text centred on one line in the rectangle, in the font and colour.
  void centred(const char* text, int32_t left, int32_t top, int32_t right, int32_t bottom, int font,
               plat::gdi::COLORREF colour) const;

 private:
  plat::gdi::HDC dc_ = nullptr;
};

// A horizontal line of `colour` from x0 to x1 (inclusive) at y, into the render target.
void draw_hline(int32_t x0, int32_t x1, int32_t y, uint16_t colour);
// The colours of the pixel format: the red, green and red+green channel masks, and the colour key.
uint16_t red_colour();
uint16_t green_colour();
uint16_t key_colour();
// The marks on the roster tiles: the colour key masked by the half-colour mask.
uint16_t tile_mark_colour();
// Fills a surface with its colour key.
void fill_with_key(plat::dd::Surface* surface);
// Copies a rectangle of the back buffer into the display's off-screen surface at the same place.
void keep_in_offscreen(int32_t left, int32_t top, int32_t right, int32_t bottom);
// The language text of `key` in lngTable1 (labels of the values).
const char* value_label(const char* key);
// Releases and creates the roster surface again when it is narrower than the roster's columns.
struct CampScreen;
void fit_roster_surface(CampScreen& s);
