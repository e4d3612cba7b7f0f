// Surfaces in memory, in the role DirectDraw plays for the display driver: one primary display
// driver with its modes, the primary surface with one back buffer (or a separate windowed back
// buffer), off-screen surfaces of any size (16-bit 5-6-5 or 5-5-5 as fixed by the mode, or 8-bit
// with a 256-entry palette), locks, blits with colour key and stretching, lost surfaces and flip.
//
// A surface's memory is allocated once and stays where it is for the surface's whole life, so a
// pixel pointer taken from a lock stays valid after the unlock (drawers and the software 3D
// rasteriser keep such pointers). Locks nest. Writes that reach the primary (flip, blits into it,
// an unlock of it) hand the primary's pixels to the present slot (window/present.h).
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "platform/window/window.h"

namespace plat::dd {

using HRESULT = int32_t;
constexpr HRESULT DD_OK = 0;
constexpr HRESULT DDERR_GENERIC = static_cast<HRESULT>(0x80004005u);
constexpr HRESULT DDERR_UNSUPPORTED = static_cast<HRESULT>(0x80004001u);
constexpr HRESULT DDERR_OUTOFMEMORY = static_cast<HRESULT>(0x8007000Eu);
constexpr HRESULT DDERR_INVALIDPARAMS = static_cast<HRESULT>(0x80070057u);
constexpr HRESULT DDERR_INVALIDMODE = static_cast<HRESULT>(0x88760078u);
constexpr HRESULT DDERR_INVALIDOBJECT = static_cast<HRESULT>(0x88760082u);
constexpr HRESULT DDERR_INVALIDPIXELFORMAT = static_cast<HRESULT>(0x88760091u);
constexpr HRESULT DDERR_INVALIDRECT = static_cast<HRESULT>(0x88760096u);
constexpr HRESULT DDERR_NOTFOUND = static_cast<HRESULT>(0x887600FFu);
constexpr HRESULT DDERR_SURFACELOST = static_cast<HRESULT>(0x887601C2u);
constexpr HRESULT DDERR_NOTLOCKED = static_cast<HRESULT>(0x887602CCu);
constexpr HRESULT DDERR_NOTFLIPPABLE = static_cast<HRESULT>(0x8876014Cu);
constexpr HRESULT DDERR_NOBLTHW = static_cast<HRESULT>(0x8876014Bu);
constexpr HRESULT DDERR_WASSTILLDRAWING = static_cast<HRESULT>(0x8876021Cu);

// Surface capabilities.
enum : uint32_t {
  DDSCAPS_BACKBUFFER = 0x4,
  DDSCAPS_COMPLEX = 0x8,
  DDSCAPS_FLIP = 0x10,
  DDSCAPS_OFFSCREENPLAIN = 0x40,
  DDSCAPS_PRIMARYSURFACE = 0x200,
  DDSCAPS_SYSTEMMEMORY = 0x800,
  DDSCAPS_TEXTURE = 0x1000,
  DDSCAPS_3DDEVICE = 0x2000,
  DDSCAPS_VIDEOMEMORY = 0x4000,
  DDSCAPS_ZBUFFER = 0x20000,
};
// Pixel-format flags.
enum : uint32_t { DDPF_PALETTEINDEXED8 = 0x20, DDPF_RGB = 0x40, DDPF_ZBUFFER = 0x400 };
// Cooperative levels.
enum : uint32_t { DDSCL_FULLSCREEN = 0x1, DDSCL_NORMAL = 0x8, DDSCL_EXCLUSIVE = 0x10 };
// Blit flags.
enum : uint32_t {
  DDBLT_COLORFILL = 0x400,
  DDBLT_KEYSRC = 0x8000,
  DDBLT_WAIT = 0x1000000,
  DDBLTFAST_NOCOLORKEY = 0x0,
  DDBLTFAST_SRCCOLORKEY = 0x1,
  DDBLTFAST_WAIT = 0x10,
};
enum : uint32_t { DDFLIP_WAIT = 0x1 };

enum class Format : uint8_t { Unknown, Pal8, Rgb555, Rgb565 };

struct PixelFormat {
  uint32_t flags = 0;  // DDPF_RGB, DDPF_PALETTEINDEXED8
  uint32_t bitCount = 0;
  uint32_t rMask = 0, gMask = 0, bMask = 0;
};
PixelFormat pixel_format_of(Format f);
Format format_of(const PixelFormat& pf);  // Unknown when it is none of the three

struct Rect {
  int32_t left = 0, top = 0, right = 0, bottom = 0;
};

struct PaletteEntry {
  uint8_t red = 0, green = 0, blue = 0, flags = 0;
};

class Palette {
 public:
  PaletteEntry entries[256];
};
Palette* create_palette(const PaletteEntry* entries, int count);
void release_palette(Palette* p);

// What a lock reports.
struct LockInfo {
  uint8_t* pixels = nullptr;
  int32_t pitch = 0;
  int32_t width = 0;
  int32_t height = 0;
  Format format = Format::Unknown;
};

class Surface;

// Drawing that a device has queued into a surface and not yet done (the threaded software 3D
// device). The surface has it finished, for the area about to be read or written (null: all of
// it), before a lock, a blit, a flip or a device context touches its pixels, and tells the device
// when it goes.
class PendingDraws {
 public:
  virtual void finish_pending(const Rect* area) = 0;
  virtual void surface_released(const Surface* s) = 0;

 protected:
  ~PendingDraws() = default;
};

struct SurfaceDesc {
  uint32_t caps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
  int32_t width = 0;  // ignored for the primary (the mode's size)
  int32_t height = 0;
  Format format = Format::Unknown;  // Unknown: the mode's 16-bit format
  int32_t backBufferCount = 0;      // primary with DDSCAPS_FLIP: 1
};

class Surface {
 public:
  int32_t width() const { return width_; }
  int32_t height() const { return height_; }
  int32_t pitch() const { return pitch_; }
  Format format() const { return format_; }
  int32_t bits_per_pixel() const { return format_ == Format::Pal8 ? 8 : 16; }
  uint32_t caps() const { return caps_; }
  // The raw pixel memory (stable for the surface's life); drawing through it bypasses the lock
  // count and the lost state, as the "lock" run option does.
  uint8_t* pixels() { return mem_.data(); }
  const uint8_t* pixels() const { return mem_.data(); }

  // The whole surface; `area` (null: all of it) is the part the caller reads or writes, which is
  // all that queued drawing must have finished. Nested locks count.
  HRESULT Lock(LockInfo* out, const Rect* area = nullptr);
  HRESULT Unlock();
  int lock_count() const { return locks_; }
  HRESULT IsLost() const { return lost_ ? DDERR_SURFACELOST : DD_OK; }
  HRESULT Restore();
  HRESULT GetPixelFormat(PixelFormat* out) const;
  HRESULT SetColorKey(uint32_t low, uint32_t high);  // source blit key
  HRESULT GetColorKey(uint32_t* low, uint32_t* high) const;
  bool has_color_key() const { return hasKey_; }
  HRESULT SetPalette(Palette* p);
  Palette* GetPalette() const { return palette_; }
  // The back buffer of a flipping primary.
  Surface* GetAttachedSurface() const { return attached_; }

  // Blt: dst rectangle (null: whole surface) from src rectangle (null: whole), stretched when the
  // sizes differ (nearest pixel). DDBLT_KEYSRC skips the source's key pixels; DDBLT_COLORFILL fills
  // dst with fillColor (src unused). Rectangles must lie inside their surfaces.
  HRESULT Blt(const Rect* dst, Surface* src, const Rect* srcRect, uint32_t flags, uint32_t fillColor = 0);
  // BltFast: an unscaled copy of srcRect to (x, y); DDBLTFAST_SRCCOLORKEY skips key pixels.
  HRESULT BltFast(int32_t x, int32_t y, Surface* src, const Rect* srcRect, uint32_t flags);
  // Flip a primary's chain: the back buffer's pixels become the primary's (both keep their memory).
  HRESULT Flip(uint32_t flags = DDFLIP_WAIT);

  // Tests: a lost surface refuses locks, blits and flips until restored.
  void simulate_lost(bool lost) { lost_ = lost; }

  // The devices that queue drawing into the surface, and the end of their drawing for an area
  // (null: all of it).
  void add_pending(PendingDraws* p);
  void remove_pending(PendingDraws* p);
  void finish_pending(const Rect* area = nullptr) {
    if (pendingCount_.load(std::memory_order_acquire) > 0) finish_pending_slow(area);
  }
  // The surface is about to go: its devices finish and forget it.
  void let_pending_go();

 private:
  friend HRESULT create_surface(const SurfaceDesc&, Surface**);
  friend void release_surface(Surface*);
  void publish_if_primary();
  int32_t width_ = 0, height_ = 0, pitch_ = 0;
  Format format_ = Format::Unknown;
  uint32_t caps_ = 0;
  std::vector<uint8_t> mem_;
  int locks_ = 0;
  bool lost_ = false;
  bool hasKey_ = false;
  uint32_t keyLow_ = 0, keyHigh_ = 0;
  Palette* palette_ = nullptr;
  Surface* attached_ = nullptr;
  bool primary_ = false;
  void finish_pending_slow(const Rect* area);
  std::mutex pendingMutex_;
  std::vector<PendingDraws*> pending_;
  std::atomic<int> pendingCount_{0};
};

// ---- The display driver ----
struct DisplayMode {
  int32_t width = 0, height = 0, bitCount = 0;
  uint32_t flags = 0, caps = 0;
};
struct DriverInfo {
  std::string description;  // "Primary Display Driver"
  std::string name;         // "display"
  bool hasGuid = false;     // the primary driver has none
  uint32_t hwCaps = 0, helCaps = 0;
  std::vector<DisplayMode> modes;
};
enum : uint32_t { DDCAPS_3D = 0x1 };
// The drivers (one) and their modes: 800 x 600 x 16 and 1024 x 768 x 16.
std::vector<DriverInfo> enumerate_drivers();

// The 16-bit format of the modes to come (5-6-5 unless set; GH2_PIXEL_FORMAT=555 also picks 5-5-5).
void set_mode_pixel_format(Format f);
// Sets the display mode (full screen) for the window; DDERR_INVALIDMODE for a mode not listed.
HRESULT set_cooperative_level(HWND hwnd, uint32_t flags);
HRESULT set_display_mode(int32_t width, int32_t height, int32_t bitCount);
HRESULT restore_display_mode();
// The current mode: its size and 16-bit format (Format::Unknown before any mode).
DisplayMode current_display_mode();
Format mode_format();

HRESULT create_surface(const SurfaceDesc& desc, Surface** out);
void release_surface(Surface* s);  // a primary's back buffer goes with it
// Marks every live surface lost (as a mode switch away from the game would).
void lose_all_surfaces();

}  // namespace plat::dd
