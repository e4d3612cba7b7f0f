// Locks of the driver's surfaces, the presentation of a frame and the 3D clears, and the driver's
// small drawing operations.
#include <algorithm>
#include <cassert>
#include <cstdlib>
#include <cstring>

#include "base/shared_flags.h"
#include "display/dxdriver.h"
#include "platform/gdi/gdi.h"
#include "render/primitives/render_target.h"

using plat::dd::DD_OK;
using plat::dd::DDERR_SURFACELOST;

namespace {

constexpr int kLockAttempts = 10;
constexpr dx3DDriver::HRESULT kNoSurface = -1;
constexpr dx3DDriver::HRESULT kCantCreateDC = static_cast<dx3DDriver::HRESULT>(0x88760249u);  // DDERR_CANTCREATEDC

// With the "lock" run option every lock is released again at once; the surface's memory stays
// where it is, so the pixel pointer remains usable.
bool lock_option_set() { return (controlFlags.load() & CF_LOCK_OPTION) != 0; }

}  // namespace

// ---- Locks ----

dx3DDriver::HRESULT dx3DDriver::lockMember(Surface* surface, LockInfo* desc) {
  if (!surface || !desc) return kNoSurface;
  dxsys::DxSystem& sys = dxsys::dx_system();
  *desc = LockInfo{};
  HRESULT r = DDERR_SURFACELOST;
  for (int attempt = 0; attempt < kLockAttempts; ++attempt) {
    r = sys.LockSurface(surface, desc);
    if (r == DD_OK) break;
    if (r != DDERR_SURFACELOST) return r;
    sys.RestoreSurface(surface);
  }
  if (r != DD_OK) return r;
  if (lock_option_set()) sys.UnlockSurface(surface);
  return DD_OK;
}

dx3DDriver::HRESULT dx3DDriver::lockBack(LockInfo* desc) { return lockMember(back, desc); }
dx3DDriver::HRESULT dx3DDriver::lockFront(LockInfo* desc) { return lockMember(front, desc); }
dx3DDriver::HRESULT dx3DDriver::lockOffscreen(LockInfo* desc) { return lockMember(offscreen, desc); }

// Any failure is retried; a lost surface is restored first.
dx3DDriver::HRESULT dx3DDriver::lockSurface(Surface* surface, LockInfo* desc) {
  if (!surface || !desc) return kNoSurface;
  dxsys::DxSystem& sys = dxsys::dx_system();
  *desc = LockInfo{};
  HRESULT r = DD_OK;
  for (int attempt = 0; attempt < kLockAttempts; ++attempt) {
    r = sys.LockSurface(surface, desc);
    if (r == DD_OK) break;
    if (r == DDERR_SURFACELOST) sys.RestoreSurface(surface);
  }
  if (r != DD_OK) return r;
  if (lock_option_set()) sys.UnlockSurface(surface);
  return DD_OK;
}

void dx3DDriver::unlockSurface(Surface* surface) {
  if (surface) dxsys::dx_system().UnlockSurface(surface);
}
void dx3DDriver::unlockBack() { unlockSurface(back); }
void dx3DDriver::unlockFront() { unlockSurface(front); }
void dx3DDriver::unlockOffscreen() { unlockSurface(offscreen); }

// ---- Presentation ----

dx3DDriver::HRESULT dx3DDriver::flip() {
  if (!back || !front) return DD_OK;
  dxsys::DxSystem& sys = dxsys::dx_system();
  if (fullScreenFlag) {
    HRESULT r = front->Flip(plat::dd::DDFLIP_WAIT);
    if (r != DDERR_SURFACELOST) return r;
    const HRESULT restored = sys.RestoreSurface(front);
    if (restored != DD_OK) return restored;
    return front->Flip(plat::dd::DDFLIP_WAIT);
  }

  // In a window: the client area's part of the back buffer, unscaled, to where the client area
  // lies on the screen. Both rectangles are cut to their surfaces, so a client area larger than
  // the back buffer (or reaching past the screen) still shows what the back buffer holds.
  plat::RECT client;
  if (!plat::GetClientRect(_hwnd, &client)) return plat::dd::DDERR_INVALIDPARAMS;
  plat::POINT origin;
  plat::ClientToScreen(_hwnd, &origin);
  plat::dd::Rect src{0, 0, std::min(client.right, back->width()), std::min(client.bottom, back->height())};
  plat::dd::Rect dst{origin.x, origin.y, origin.x + src.right, origin.y + src.bottom};
  if (dst.left < 0) {
    src.left -= dst.left;
    dst.left = 0;
  }
  if (dst.top < 0) {
    src.top -= dst.top;
    dst.top = 0;
  }
  if (dst.right > front->width()) {
    src.right -= dst.right - front->width();
    dst.right = front->width();
  }
  if (dst.bottom > front->height()) {
    src.bottom -= dst.bottom - front->height();
    dst.bottom = front->height();
  }
  if (src.right <= src.left || src.bottom <= src.top) return DD_OK;  // nothing of the window is visible

  HRESULT r = front->Blt(&dst, back, &src, plat::dd::DDBLT_WAIT);
  if (r == DDERR_SURFACELOST) {
    sys.RestoreSurface(front);
    const HRESULT restored = sys.RestoreSurface(back);
    if (restored != DD_OK) return restored;
    r = front->Blt(&dst, back, &src, plat::dd::DDBLT_WAIT);
  }
  return r == plat::dd::DDERR_WASSTILLDRAWING ? DD_OK : r;
}

// ---- Clears ----

int dx3DDriver::clearZBuffer() {
  if (!zbuff || !viewport) return 0;
  plat::RECT client;
  if (!plat::GetClientRect(_hwnd, &client)) return 0;
  const plat::d3d::D3DRECT rect{0, 0, client.right, client.bottom};
  uint32_t flags = plat::d3d::D3DCLEAR_ZBUFFER;
  if (hasStencil) flags |= plat::d3d::D3DCLEAR_STENCIL;
  return viewport->Clear(1, &rect, flags) == DD_OK ? 1 : 0;
}

bool dx3DDriver::clearViewport() {
  if (!viewport) return false;
  const plat::d3d::D3DRECT rect{0, 0, width, height};
  return viewport->Clear(1, &rect, plat::d3d::D3DCLEAR_TARGET | plat::d3d::D3DCLEAR_ZBUFFER) == DD_OK;
}

// ---- Drawing into the render target ----

void dx3DDriver::setPixel(int32_t x, int32_t y, uint16_t colour) {
  if (!dxDispDev || !renderTarget.renderPixels) return;
  if (x < 0 || x >= dxDispDev->getWidth() || y < 0 || y >= dxDispDev->getHeight()) return;
  // The render target may be smaller than the mode.
  if (y >= renderTarget.height || static_cast<int64_t>(x) * 2 + 2 > renderTarget.pitch) return;
  *render_pixel(x, y) = colour;
}

void dx3DDriver::drawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint16_t colour) {
  if (!renderTarget.renderPixels) return;
  const int64_t dx = std::llabs(static_cast<int64_t>(x2) - x1);
  const int64_t dy = std::llabs(static_cast<int64_t>(y2) - y1);
  const int64_t n = std::max(dx, dy);
  const int32_t sx = x2 >= x1 ? 1 : -1;
  const int32_t sy = y2 >= y1 ? 1 : -1;
  int64_t e = n / 2;
  int64_t x = x1, y = y1;
  const auto plot = [&] {
    if (in_render_clip(x, y)) *render_pixel(static_cast<int32_t>(x), static_cast<int32_t>(y)) = colour;
  };
  plot();
  for (int64_t i = 0; i < n; ++i) {
    if (e < dx) {
      e += dy;
      x += sx;
    }
    if (e >= dx) {
      e -= dx;
      y += sy;
    }
    plot();
  }
}

// ---- Device contexts ----

dx3DDriver::HRESULT dx3DDriver::getSurfaceDC(Surface* surface, plat::gdi::HDC* dc) {
  if (dc) *dc = nullptr;
  if (!surface || !dc) return kNoSurface;
  *dc = plat::gdi::get_surface_dc(surface);
  return *dc ? DD_OK : kCantCreateDC;
}

void dx3DDriver::releaseSurfaceDC(Surface* surface, plat::gdi::HDC dc) {
  if (surface && dc) plat::gdi::release_dc(dc);
}

void dx3DDriver::drawText(int32_t x, int32_t y, const char* text) {
  assert(back);
  if (!back || !text) return;
  plat::gdi::HDC dc = plat::gdi::get_surface_dc(back);
  if (!dc) return;
  plat::gdi::TextOut(dc, x, y, text, static_cast<int>(std::strlen(text)));
  plat::gdi::release_dc(dc);
}
