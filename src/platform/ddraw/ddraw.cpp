/*
 * Implements DirectDraw-style surfaces as blocks of ordinary memory and hands the primary's pixels
 * to the window through present_submit. Surfaces and palettes are registered in two global sets
 * when created and stay there until released or reset, guarded by one recursive mutex. A surface
 * also lists the devices whose recorded draws may not have reached its memory, so Lock, Blt and
 * Flip finish those before touching pixels. Changes to a 16-bit primary are published at the last
 * Unlock and at the end of Blt and Flip. The global display mode and pixel format decide the size
 * and format of the primary.
 */
#include "platform/ddraw/ddraw.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <set>

#include "platform/ddraw/reset.h"
#include "platform/window/present.h"

namespace plat::dd {
namespace {

// Serialises the surfaces' bookkeeping, as the multithreaded cooperative level does.
std::recursive_mutex g_mutex;
// Every surface made by create_surface, back buffers included. Membership is what release_surface
// checks before it dereferences a pointer.
std::set<Surface*> g_surfaces;
std::set<Palette*> g_palettes;
Format g_modeFormat = Format::Unknown;
DisplayMode g_mode;
HWND g_coopWindow = nullptr;
uint32_t g_coopFlags = 0;

// Settles the 16-bit format on first use and caches it, so later calls agree until
// set_mode_pixel_format or a reset puts Unknown back. Only the exact value "555" selects Rgb555;
// unset or anything else gives Rgb565. Callers hold g_mutex.
Format default_format() {
  if (g_modeFormat != Format::Unknown) return g_modeFormat;
  const char* env = std::getenv("GH2_PIXEL_FORMAT");
  g_modeFormat = env && std::strcmp(env, "555") == 0 ? Format::Rgb555 : Format::Rgb565;
  return g_modeFormat;
}

// Right and bottom are exclusive: on an 800 pixel wide surface right = 800 passes and 801 fails.
// Empty and inverted rectangles are refused too, so Blt never divides by a zero width or height.
bool rect_inside(const Rect& r, const Surface& s) {
  return r.left >= 0 && r.top >= 0 && r.left < r.right && r.top < r.bottom && r.right <= s.width() &&
         r.bottom <= s.height();
}

Rect whole(const Surface& s) { return Rect{0, 0, s.width(), s.height()}; }

int bytes_per_pixel(Format f) { return f == Format::Pal8 ? 1 : 2; }

uint32_t read_pixel(const uint8_t* row, int x, int bpp) {
  if (bpp == 1) return row[x];
  uint16_t v;
  std::memcpy(&v, row + x * 2, 2);
  return v;
}

// Keeps only the low bits that fit the pixel: 0x12345 is stored as 0x2345 at two bytes and as 0x45
// at one.
void write_pixel(uint8_t* row, int x, int bpp, uint32_t v) {
  if (bpp == 1) {
    row[x] = static_cast<uint8_t>(v);
    return;
  }
  uint16_t p = static_cast<uint16_t>(v);
  std::memcpy(row + x * 2, &p, 2);
}

}  // namespace

PixelFormat pixel_format_of(Format f) {
  PixelFormat pf;
  switch (f) {
    case Format::Pal8:
      pf.flags = DDPF_RGB | DDPF_PALETTEINDEXED8;
      pf.bitCount = 8;
      break;
    case Format::Rgb555: pf = PixelFormat{DDPF_RGB, 16, 0x7C00, 0x03E0, 0x001F}; break;
    case Format::Rgb565: pf = PixelFormat{DDPF_RGB, 16, 0xF800, 0x07E0, 0x001F}; break;
    default: break;
  }
  return pf;
}

// The inverse of pixel_format_of for the three known formats. The red mask alone tells the 16-bit
// formats apart; the green and blue masks are not looked at.
Format format_of(const PixelFormat& pf) {
  if (pf.bitCount == 8 && (pf.flags & DDPF_PALETTEINDEXED8)) return Format::Pal8;
  if (pf.bitCount == 16 && pf.rMask == 0xF800) return Format::Rgb565;
  if (pf.bitCount == 16 && pf.rMask == 0x7C00) return Format::Rgb555;
  return Format::Unknown;
}

// Takes at most 256 entries; with fewer, or with a null pointer, the rest stay as the Palette
// constructor left them.
Palette* create_palette(const PaletteEntry* entries, int count) {
  auto* p = new Palette();
  for (int i = 0; i < count && i < 256 && entries; ++i) p->entries[i] = entries[i];
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  g_palettes.insert(p);
  return p;
}

void release_palette(Palette* p) {
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  // The erase doubles as the validity check: a null, unknown or already released pointer is not in
  // the set, so it is ignored without being dereferenced.
  if (!g_palettes.erase(p)) return;
  // Surfaces hold the bare pointer, so each one using this palette drops it before the delete.
  for (Surface* s : g_surfaces)
    if (s->GetPalette() == p) s->SetPalette(nullptr);
  delete p;
}

// Adding a device twice has no effect, so one remove_pending undoes any number of adds.
// pendingCount_ mirrors the list's size and is updated under the same mutex; being atomic, it can
// be read without it.
void Surface::add_pending(PendingDraws* p) {
  std::lock_guard lock(pendingMutex_);
  if (std::find(pending_.begin(), pending_.end(), p) != pending_.end()) return;
  pending_.push_back(p);
  pendingCount_.store(static_cast<int>(pending_.size()), std::memory_order_release);
}

void Surface::remove_pending(PendingDraws* p) {
  std::lock_guard lock(pendingMutex_);
  pending_.erase(std::remove(pending_.begin(), pending_.end(), p), pending_.end());
  pendingCount_.store(static_cast<int>(pending_.size()), std::memory_order_release);
}

// Works on a copy of the list, so pendingMutex_ is not held while devices draw and a device may
// add or remove itself meanwhile without upsetting the loop.
void Surface::finish_pending_slow(const Rect* area) {
  std::vector<PendingDraws*> devices;
  {
    std::lock_guard lock(pendingMutex_);
    devices = pending_;
  }
  for (PendingDraws* p : devices) p->finish_pending(area);
}

// Cuts the ties to all devices before the surface is deleted. Draws are finished first, while the
// memory still exists; the list is emptied before the callbacks, so surface_released finds the
// surface already detached.
void Surface::let_pending_go() {
  finish_pending();
  std::vector<PendingDraws*> devices;
  {
    std::lock_guard lock(pendingMutex_);
    devices.swap(pending_);
    pendingCount_.store(0, std::memory_order_release);
  }
  for (PendingDraws* p : devices) p->surface_released(this);
}

// The area only limits which pending draws are waited for. The pointer handed out is always the
// start of the whole surface, so the caller applies the pitch and its own offsets. Locks nest by
// count.
HRESULT Surface::Lock(LockInfo* out, const Rect* area) {
  if (!out) return DDERR_INVALIDPARAMS;
  finish_pending(area);
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  if (lost_) return DDERR_SURFACELOST;
  ++locks_;
  *out = LockInfo{mem_.data(), pitch_, width_, height_, format_};
  return DD_OK;
}

HRESULT Surface::Unlock() {
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  if (locks_ == 0) return DDERR_NOTLOCKED;
  // With nested locks only the last Unlock publishes, so the window is not given a picture that
  // another holder is still writing.
  if (--locks_ == 0) publish_if_primary();
  return DD_OK;
}

// Clears the lost mark here and on the attached back buffer; the pixels are left as they are.
HRESULT Surface::Restore() {
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  lost_ = false;
  if (attached_) attached_->lost_ = false;
  return DD_OK;
}

HRESULT Surface::GetPixelFormat(PixelFormat* out) const {
  if (!out) return DDERR_INVALIDPARAMS;
  *out = pixel_format_of(format_);
  return DD_OK;
}

HRESULT Surface::SetColorKey(uint32_t low, uint32_t high) {
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  hasKey_ = true;
  keyLow_ = low;
  keyHigh_ = high;
  return DD_OK;
}

HRESULT Surface::GetColorKey(uint32_t* low, uint32_t* high) const {
  if (!hasKey_) return DDERR_NOTFOUND;
  if (low) *low = keyLow_;
  if (high) *high = keyHigh_;
  return DD_OK;
}

// Null is accepted on every format, which lets release_palette detach without checking. The
// surface does not own the palette.
HRESULT Surface::SetPalette(Palette* p) {
  if (format_ != Format::Pal8 && p) return DDERR_INVALIDPIXELFORMAT;
  palette_ = p;
  return DD_OK;
}

// Copies with nearest-pixel scaling, or fills when DDBLT_COLORFILL is set, in which case src is
// ignored. Null rectangles mean the whole surface. Nothing is clipped or converted: a rectangle
// reaching outside its surface, or a differing format, is an error and no pixel is written.
HRESULT Surface::Blt(const Rect* dstRect, Surface* src, const Rect* srcRect, uint32_t flags, uint32_t fillColor) {
  finish_pending(dstRect);
  if (src && !(flags & DDBLT_COLORFILL)) src->finish_pending(srcRect);
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  if (lost_) return DDERR_SURFACELOST;
  Rect d = dstRect ? *dstRect : whole(*this);
  if (!rect_inside(d, *this)) return DDERR_INVALIDRECT;
  const int bpp = bytes_per_pixel(format_);
  if (flags & DDBLT_COLORFILL) {
    for (int y = d.top; y < d.bottom; ++y) {
      uint8_t* row = mem_.data() + static_cast<size_t>(y) * pitch_;
      for (int x = d.left; x < d.right; ++x) write_pixel(row, x, bpp, fillColor);
    }
    publish_if_primary();
    return DD_OK;
  }
  if (!src) return DDERR_INVALIDPARAMS;
  if (src->lost_) return DDERR_SURFACELOST;
  if (src->format_ != format_) return DDERR_INVALIDPIXELFORMAT;
  Rect s = srcRect ? *srcRect : whole(*src);
  if (!rect_inside(s, *src)) return DDERR_INVALIDRECT;
  // The key belongs to the source surface. If it has none, DDBLT_KEYSRC is ignored and every pixel
  // is copied.
  const bool keyed = (flags & DDBLT_KEYSRC) && src->hasKey_;
  const int dw = d.right - d.left, dh = d.bottom - d.top;
  const int sw = s.right - s.left, sh = s.bottom - s.top;
  // Rows are gathered first, so a blit within one surface reads the source as it was.
  std::vector<uint32_t> rowBuf(static_cast<size_t>(dw));
  std::vector<uint8_t> copy;
  const uint8_t* srcMem = src->mem_.data();
  // Covers overlapping moves, such as scrolling down by one row: without the copy, row 1 would be
  // overwritten by row 0 and then read again for row 2.
  if (src == this) {
    copy = mem_;
    srcMem = copy.data();
  }
  for (int y = 0; y < dh; ++y) {
    // Maps each destination row to a source row, rounding down: 2 source rows over 4 destination
    // rows give 0, 0, 1, 1. As y stays below dh, the result stays inside the source rectangle.
    // Columns work the same way.
    int sy = s.top + static_cast<int>(static_cast<int64_t>(y) * sh / dh);
    const uint8_t* srow = srcMem + static_cast<size_t>(sy) * src->pitch_;
    uint8_t* drow = mem_.data() + static_cast<size_t>(d.top + y) * pitch_;
    for (int x = 0; x < dw; ++x) {
      int sx = s.left + static_cast<int>(static_cast<int64_t>(x) * sw / dw);
      uint32_t v = read_pixel(srow, sx, bpp);
      // Both ends of the key range are transparent, so a key of low = high skips exactly one
      // value.
      if (keyed && v >= src->keyLow_ && v <= src->keyHigh_) continue;
      write_pixel(drow, d.left + x, bpp, v);
    }
  }
  publish_if_primary();
  return DD_OK;
}

// The destination takes the source rectangle's size, so Blt runs without scaling: a 32 pixel wide
// source at x = 10 covers columns 10 to 41. Only the colour key flag is passed on.
HRESULT Surface::BltFast(int32_t x, int32_t y, Surface* src, const Rect* srcRect, uint32_t flags) {
  if (!src) return DDERR_INVALIDPARAMS;
  Rect s = srcRect ? *srcRect : whole(*src);
  Rect d{x, y, x + (s.right - s.left), y + (s.bottom - s.top)};
  return Blt(&d, src, &s, (flags & DDBLTFAST_SRCCOLORKEY) ? static_cast<uint32_t>(DDBLT_KEYSRC) : 0u);
}

// Copies the back buffer into the primary instead of exchanging them, so memory pointers stay with
// their surfaces and the back buffer keeps its picture after the flip.
HRESULT Surface::Flip(uint32_t) {
  finish_pending();
  if (attached_) attached_->finish_pending();
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  if (!primary_ || !attached_) return DDERR_NOTFLIPPABLE;
  if (lost_ || attached_->lost_) return DDERR_SURFACELOST;
  std::memcpy(mem_.data(), attached_->mem_.data(), std::min(mem_.size(), attached_->mem_.size()));
  publish_if_primary();
  return DD_OK;
}

// Callers hold g_mutex. The part sent is the client area cut to the surface: on an 800 × 600
// primary, a 640 × 480 client at (200, 150) gives 600 × 450 pixels. Palette surfaces are left out,
// so the column offset can count two bytes a pixel.
void Surface::publish_if_primary() {
  if (!primary_ || format_ == Format::Pal8) return;
  // The primary is the whole screen; the window shows its client area.
  POINT origin;
  RECT client{0, 0, width_, height_};
  HWND w = main_window();
  if (w && GetClientRect(w, &client)) ClientToScreen(w, &origin);
  int x0 = std::clamp(origin.x, 0, width_), y0 = std::clamp(origin.y, 0, height_);
  int cw = std::min(client.right, width_ - x0), ch = std::min(client.bottom, height_ - y0);
  if (cw <= 0 || ch <= 0) return;
  present_submit(mem_.data() + static_cast<size_t>(y0) * pitch_ + static_cast<size_t>(x0) * 2, cw, ch, pitch_,
                 format_ == Format::Rgb565 ? PresentFormat::Rgb565 : PresentFormat::Rgb555);
}

std::vector<DriverInfo> enumerate_drivers() {
  DriverInfo d;
  d.description = "Primary Display Driver";
  d.name = "display";
  d.hwCaps = DDCAPS_3D;
  d.helCaps = DDCAPS_3D;
  const uint32_t descFlags = 0x1006;  // caps, height, width, pitch, pixel format
  d.modes = {DisplayMode{800, 600, 16, descFlags, 0}, DisplayMode{1024, 768, 16, descFlags, 0}};
  return {d};
}

// Anything but the two 16-bit formats clears the choice, and the next default_format call decides
// afresh from the environment. Existing surfaces keep the format they were made with.
void set_mode_pixel_format(Format f) {
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  g_modeFormat = (f == Format::Rgb555 || f == Format::Rgb565) ? f : Format::Unknown;
}

HRESULT set_cooperative_level(HWND hwnd, uint32_t flags) {
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  if ((flags & DDSCL_FULLSCREEN) && !hwnd) return DDERR_INVALIDPARAMS;
  g_coopWindow = hwnd;
  g_coopFlags = flags;
  return DD_OK;
}

// Accepts only an exact match with a mode from enumerate_drivers; 640 × 480 × 16, for example,
// returns DDERR_INVALIDMODE and leaves the current mode alone.
HRESULT set_display_mode(int32_t width, int32_t height, int32_t bitCount) {
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  const auto drivers = enumerate_drivers();
  for (const auto& m : drivers[0].modes) {
    if (m.width == width && m.height == height && m.bitCount == bitCount) {
      g_mode = m;
      default_format();
      set_screen_size(width, height);
      return DD_OK;
    }
  }
  return DDERR_INVALIDMODE;
}

HRESULT restore_display_mode() {
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  g_mode = DisplayMode{};
  set_screen_size(0, 0);
  return DD_OK;
}

DisplayMode current_display_mode() {
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  DisplayMode m = g_mode;
  // A width of 0 stands for no mode set; the system's screen size is reported then, at 16 bits.
  if (m.width == 0) {
    m.width = GetSystemMetrics(SM_CXSCREEN);
    m.height = GetSystemMetrics(SM_CYSCREEN);
    m.bitCount = 16;
  }
  return m;
}

Format mode_format() {
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  return default_format();
}

// A primary ignores the requested size and format and takes those of the display mode. The result
// pointer is nulled before the checks, so a failed call does not leave an old value in it.
HRESULT create_surface(const SurfaceDesc& desc, Surface** out) {
  if (!out) return DDERR_INVALIDPARAMS;
  *out = nullptr;
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  const bool primary = (desc.caps & DDSCAPS_PRIMARYSURFACE) != 0;
  int w = desc.width, h = desc.height;
  Format f = desc.format == Format::Unknown ? default_format() : desc.format;
  if (primary) {
    DisplayMode m = current_display_mode();
    w = m.width;
    h = m.height;
    f = default_format();
  }
  // The bounds also limit the allocation: at two bytes a pixel the pitch is at most 32768 bytes,
  // and the whole surface 512 MiB.
  if (w <= 0 || h <= 0 || w > 16384 || h > 16384) return DDERR_INVALIDPARAMS;
  if (f == Format::Unknown) return DDERR_INVALIDPIXELFORMAT;
  auto make = [&](uint32_t caps) {
    auto* s = new Surface();
    s->width_ = w;
    s->height_ = h;
    s->format_ = f;
    s->caps_ = caps;
    // Rounds each row up to a multiple of 4 bytes: 5 pixels of 2 bytes take 10, stored as 12. Row
    // offsets must therefore use pitch_, not the width.
    s->pitch_ = (w * bytes_per_pixel(f) + 3) & ~3;
    s->mem_.assign(static_cast<size_t>(s->pitch_) * h, 0);
    g_surfaces.insert(s);
    return s;
  };
  Surface* s = make(desc.caps);
  s->primary_ = primary;
  // One back buffer is made whatever count was asked for, with the primary's size and format, so
  // Flip can copy the memory as one block.
  if (primary && (desc.caps & DDSCAPS_FLIP) && desc.backBufferCount > 0) {
    uint32_t backCaps = DDSCAPS_BACKBUFFER | (desc.caps & DDSCAPS_3DDEVICE);
    s->attached_ = make(backCaps);
  }
  *out = s;
  return DD_OK;
}

void release_surface(Surface* s) {
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  if (!s || !g_surfaces.count(s)) return;
  // Both surfaces let their devices go before either is deleted, because finishing draws still
  // needs their memory.
  s->let_pending_go();
  if (s->attached_) s->attached_->let_pending_go();
  g_surfaces.erase(s);
  if (s->attached_ && g_surfaces.erase(s->attached_)) delete s->attached_;
  delete s;
}

void lose_all_surfaces() {
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  for (Surface* s : g_surfaces) s->simulate_lost(true);
}

}  // namespace plat::dd

namespace plat {

void reset_ddraw_state() {
  using namespace dd;
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  // A separate pass from the deletes: a device finishing its draws for one surface may still use
  // another, so all must be alive until every device has let go.
  for (Surface* s : g_surfaces) s->let_pending_go();
  for (Surface* s : g_surfaces) delete s;
  g_surfaces.clear();
  for (Palette* p : g_palettes) delete p;
  g_palettes.clear();
  g_modeFormat = Format::Unknown;
  g_mode = DisplayMode{};
  g_coopWindow = nullptr;
  g_coopFlags = 0;
}

}  // namespace plat
