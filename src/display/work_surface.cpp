/*
 * Makes a surface ready for drawing in one call: creation, palette or colour key, and a first fill
 * that leaves it fully transparent for keyed copies. The driver object must exist, otherwise the
 * failure is reported and null returned.
 */
#include "display/work_surface.h"

#include <cstring>

#include "base/error_report.h"
#include "display/dxdriver.h"
#include "display/palette8.h"

uint8_t* create_surface(int32_t width, int32_t height, uint32_t caps, uint32_t flags, plat::dd::Surface** out,
                        const plat::dd::PixelFormat* format) {
  *out = nullptr;
  plat::dd::SurfaceDesc desc;
  desc.caps = caps;
  desc.width = width;
  desc.height = height;
  if ((flags & DDSD_PIXELFORMAT) && format) desc.format = plat::dd::format_of(*format);
  dxsys::DirectDraw* dd = dxDispDev ? dxDispDev->GetDirectDraw() : nullptr;
  const int32_t r = dd ? dd->CreateSurface(desc, out) : plat::dd::DDERR_INVALIDOBJECT;
  if (r != 0 || !*out) {
    *out = nullptr;
    report_error(static_cast<uint32_t>(r), ERROR_KIND_DIRECTX,
                 "(dxDispDev->GetDirectDraw())->CreateSurface(&ddsd,lpsur,NULL)");
    return nullptr;
  }
  plat::dd::Surface* s = *out;
  uint32_t key = 0;
  if (s->bits_per_pixel() == 8) {
    s->SetPalette(palette8);
  } else {
    plat::dd::PixelFormat pf;
    // With 5-6-5 pixels the key is 0x07E0, pure green. If the format cannot be read, the key stays
    // 0 and the surface is filled with zeros.
    if (dxsys::dx_system().GetPixelFormat(s, &pf) == 0) key = pf.gMask;
  }
  s->SetColorKey(key, key);

  // The pixel pointer stays valid after the unlock: the surface layer never moves a surface's memory.
  plat::dd::LockInfo lock;
  // The result is null here although *out still holds the surface, so the caller has to release it
  // all the same.
  if (dxDispDev->lockSurface(s, &lock) != 0) return nullptr;
  const size_t bytes = static_cast<size_t>(lock.pitch) * static_cast<size_t>(lock.height);
  if (key == 0) {
    std::memset(lock.pixels, 0, bytes);
  } else {
    const auto key16 = static_cast<uint16_t>(key);
    // Runs over pitch times height, so the padding at the row ends is filled as well.
    for (size_t i = 0; i + 2 <= bytes; i += 2) std::memcpy(lock.pixels + i, &key16, 2);
  }
  dxDispDev->unlockSurface(s);
  return lock.pixels;
}
