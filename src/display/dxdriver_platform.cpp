/*
 * Carries the driver's DirectDraw and Direct3D calls to the platform layer, turning a null object
 * into an error code where a result is returned. A DirectDraw object holds little: an optional
 * identifier, an exclusive flag and an index into the platform's driver list, which is fetched
 * anew whenever driver data is needed. EnumerateDrivers hands out identifiers made from list
 * positions, and CreateDirectDraw finds a driver by the same numbering, so both depend on the list
 * keeping its order. Calls made on a DirectDraw object go back through dx_system(), so a
 * replacement system receives them too.
 */
#include "display/dxdriver_platform.h"

#include <vector>

namespace dxsys {
namespace {

using plat::dd::DD_OK;
constexpr HRESULT DDERR_INVALIDDIRECTDRAWGUID = static_cast<HRESULT>(0x88760231u);

DxSystem g_platformSystem;
// Never null: it starts at the platform's system and set_dx_system puts that one back when given
// null, so dx_system() can dereference it unchecked.
DxSystem* g_system = &g_platformSystem;

// A driver of the platform that reports an identifier gets a fixed one made from its position.
GUID driver_guid(int index) {
  GUID g;
  // Position 0 gives 0x6D6F6400 and position 2 gives 0x6D6F6402, so data1 alone tells two drivers
  // apart.
  g.data1 = 0x6D6F6400u + static_cast<uint32_t>(index);
  g.data2 = 0x4444;
  g.data3 = 0x0001;
  return g;
}

// The result points into the caller's vector, so that vector must stay alive and unchanged while
// the pointer is used. An index of -1 or one equal to the size gives null.
const plat::dd::DriverInfo* platform_driver(const std::vector<plat::dd::DriverInfo>& drivers, int index) {
  if (index < 0 || index >= static_cast<int>(drivers.size())) return nullptr;
  return &drivers[static_cast<size_t>(index)];
}

}  // namespace

DxSystem& dx_system() { return *g_system; }
void set_dx_system(DxSystem* system) { g_system = system ? system : &g_platformSystem; }

HRESULT DirectDraw::CreateSurface(const plat::dd::SurfaceDesc& desc, plat::dd::Surface** out) {
  return dx_system().CreateSurface(this, desc, out);
}
HRESULT DirectDraw::FlipToGDISurface() { return dx_system().FlipToGDISurface(this); }
HRESULT DirectDraw::GetDisplayMode(plat::dd::DisplayMode* out) { return dx_system().GetDisplayMode(this, out); }

// DirectDraw's fields are private and friendship is not inherited, so derived systems need this
// helper to fill them. The identifier is copied, so the caller's GUID may go away afterwards. The
// object comes from new and is meant to end in ReleaseDirectDraw.
DirectDraw* DxSystem::make_directdraw(const GUID* guid, int driverIndex) {
  auto* dd = new DirectDraw;
  if (guid) {
    dd->guid_ = *guid;
    dd->hasGuid_ = true;
  }
  dd->driverIndex_ = driverIndex;
  return dd;
}

// ---- DirectDraw ----
HRESULT DxSystem::EnumerateDrivers(DriverCallback callback, void* context) {
  if (!callback) return plat::dd::DDERR_INVALIDPARAMS;
  const auto drivers = plat::dd::enumerate_drivers();
  for (size_t i = 0; i < drivers.size(); ++i) {
    // Lives for one round of the loop, and the strings passed below go with the local list, so a
    // callback that wants to keep them must copy them.
    const GUID g = driver_guid(static_cast<int>(i));
    // A callback that returns false ends the loop early, and the result is still DD_OK.
    if (!callback(drivers[i].hasGuid ? &g : nullptr, drivers[i].description.c_str(), drivers[i].name.c_str(), context))
      break;
  }
  return DD_OK;
}

HRESULT DxSystem::CreateDirectDraw(const GUID* guid, DirectDraw** out) {
  if (!out) return plat::dd::DDERR_INVALIDPARAMS;
  *out = nullptr;
  const auto drivers = plat::dd::enumerate_drivers();
  for (size_t i = 0; i < drivers.size(); ++i) {
    const GUID g = driver_guid(static_cast<int>(i));
    // A null guid picks the first driver without an identifier; otherwise the driver must report
    // one and it must be equal. With a list of one plain driver and one with an identifier, null
    // selects index 0 and data1 0x6D6F6401 selects index 1.
    const bool match = guid ? drivers[i].hasGuid && g == *guid : !drivers[i].hasGuid;
    if (match) {
      *out = make_directdraw(guid, static_cast<int>(i));
      return DD_OK;
    }
  }
  return DDERR_INVALIDDIRECTDRAWGUID;
}

void DxSystem::ReleaseDirectDraw(DirectDraw* dd) { delete dd; }

HRESULT DxSystem::GetCaps(DirectDraw* dd, uint32_t* hwCaps, uint32_t* helCaps) {
  if (!dd) return plat::dd::DDERR_INVALIDOBJECT;
  const auto drivers = plat::dd::enumerate_drivers();
  const plat::dd::DriverInfo* d = platform_driver(drivers, dd->driverIndex_);
  // Reached when the stored index no longer falls inside the freshly fetched list.
  if (!d) return plat::dd::DDERR_INVALIDOBJECT;
  // Either output may be null when the caller wants just the other.
  if (hwCaps) *hwCaps = d->hwCaps;
  if (helCaps) *helCaps = d->helCaps;
  return DD_OK;
}

HRESULT DxSystem::EnumDisplayModes(DirectDraw* dd, ModeCallback callback, void* context) {
  if (!dd || !callback) return plat::dd::DDERR_INVALIDPARAMS;
  const auto drivers = plat::dd::enumerate_drivers();
  const plat::dd::DriverInfo* d = platform_driver(drivers, dd->driverIndex_);
  if (!d) return plat::dd::DDERR_INVALIDOBJECT;
  for (const plat::dd::DisplayMode& m : d->modes)
    if (!callback(m, context)) break;
  return DD_OK;
}

HRESULT DxSystem::SetCooperativeLevel(DirectDraw* dd, plat::HWND hwnd, uint32_t flags) {
  if (!dd) return plat::dd::DDERR_INVALIDOBJECT;
  const HRESULT r = plat::dd::set_cooperative_level(hwnd, flags);
  // A refused level leaves exclusive_ as it was, so the flag keeps matching the last level that
  // was accepted.
  if (r != DD_OK) return r;
  const bool exclusive = (flags & plat::dd::DDSCL_EXCLUSIVE) != 0;
  // Needs the old flag, so it must run before the assignment below. The mode is restored only on
  // the step from exclusive to not exclusive; repeating a normal level leaves the screen alone.
  if (dd->exclusive_ && !exclusive) plat::dd::restore_display_mode();
  dd->exclusive_ = exclusive;
  return DD_OK;
}

HRESULT DxSystem::SetDisplayMode(DirectDraw* dd, int32_t width, int32_t height, int32_t bpp) {
  if (!dd) return plat::dd::DDERR_INVALIDOBJECT;
  // The mode belongs to the platform as a whole; dd is checked but takes no part in the change.
  return plat::dd::set_display_mode(width, height, bpp);
}

HRESULT DxSystem::GetDisplayMode(DirectDraw* dd, plat::dd::DisplayMode* out) {
  if (!dd || !out) return plat::dd::DDERR_INVALIDPARAMS;
  *out = plat::dd::current_display_mode();
  return DD_OK;
}

HRESULT DxSystem::CreateSurface(DirectDraw* dd, const plat::dd::SurfaceDesc& desc, plat::dd::Surface** out) {
  if (!dd) return plat::dd::DDERR_INVALIDOBJECT;
  return plat::dd::create_surface(desc, out);
}

HRESULT DxSystem::GetAttachedSurface(plat::dd::Surface* surface, uint32_t caps, plat::dd::Surface** out) {
  if (!surface || !out) return plat::dd::DDERR_INVALIDPARAMS;
  *out = nullptr;
  plat::dd::Surface* a = surface->GetAttachedSurface();
  // All requested bits must be present: asking for 0x6 from a surface with 0x4 gives 0x4, which
  // differs from 0x6, so nothing is found. A caps of 0 accepts whichever surface is attached.
  if (!a || (a->caps() & caps) != caps) return plat::dd::DDERR_NOTFOUND;
  *out = a;
  return DD_OK;
}

HRESULT DxSystem::GetPixelFormat(plat::dd::Surface* surface, plat::dd::PixelFormat* out) {
  if (!surface) return plat::dd::DDERR_INVALIDOBJECT;
  return surface->GetPixelFormat(out);
}

HRESULT DxSystem::CreateClipper(DirectDraw* dd, plat::HWND, plat::dd::Surface* primary) {
  if (!dd || !primary) return plat::dd::DDERR_INVALIDPARAMS;
  return DD_OK;
}

// The platform keeps no separate desktop surface: message boxes show above the game's window.
HRESULT DxSystem::FlipToGDISurface(DirectDraw* dd) { return dd ? DD_OK : plat::dd::DDERR_INVALIDOBJECT; }

// Unlike the calls around it, this one passes a null surface on to the platform.
void DxSystem::ReleaseSurface(plat::dd::Surface* surface) { plat::dd::release_surface(surface); }

HRESULT DxSystem::LockSurface(plat::dd::Surface* surface, plat::dd::LockInfo* out) {
  if (!surface) return plat::dd::DDERR_INVALIDOBJECT;
  return surface->Lock(out);
}

HRESULT DxSystem::UnlockSurface(plat::dd::Surface* surface) {
  if (!surface) return plat::dd::DDERR_INVALIDOBJECT;
  return surface->Unlock();
}

HRESULT DxSystem::RestoreSurface(plat::dd::Surface* surface) {
  if (!surface) return plat::dd::DDERR_INVALIDOBJECT;
  return surface->Restore();
}

// ---- Direct3D ----
HRESULT DxSystem::CreateDirect3D(DirectDraw* dd, plat::d3d::Direct3D** out) {
  if (!dd) return plat::dd::DDERR_INVALIDOBJECT;
  return plat::d3d::create_direct3d(out);
}

void DxSystem::ReleaseDirect3D(plat::d3d::Direct3D* d3d) {
  if (d3d) d3d->Release();
}

// From here to the end, only the object that receives the call is checked for null; the other
// pointers are handed to it as they came.
HRESULT DxSystem::FindDevice(plat::d3d::Direct3D* d3d, const plat::d3d::D3DFINDDEVICESEARCH* search,
                             plat::d3d::D3DFINDDEVICERESULT* result) {
  if (!d3d) return plat::dd::DDERR_INVALIDOBJECT;
  return d3d->FindDevice(search, result);
}

HRESULT DxSystem::EnumZBufferFormats(plat::d3d::Direct3D* d3d, const GUID& device,
                                     plat::d3d::ZBufferFormatCallback callback, void* context) {
  if (!d3d) return plat::dd::DDERR_INVALIDOBJECT;
  return d3d->EnumZBufferFormats(device, callback, context);
}

HRESULT DxSystem::CreateZBuffer(plat::d3d::Direct3D* d3d, int32_t width, int32_t height,
                                const plat::d3d::PixelFormat& format, plat::d3d::ZBuffer** out) {
  if (!d3d) return plat::dd::DDERR_INVALIDOBJECT;
  return d3d->CreateZBuffer(width, height, format, out);
}

// The call is made on the Z buffer, with the surface as its argument, so the Z buffer is the one
// checked.
HRESULT DxSystem::AttachZBuffer(plat::d3d::ZBuffer* zbuffer, plat::dd::Surface* target) {
  if (!zbuffer) return plat::dd::DDERR_INVALIDOBJECT;
  return zbuffer->AttachTo(target);
}

HRESULT DxSystem::CreateDevice(plat::d3d::Direct3D* d3d, const GUID& device, plat::dd::Surface* target,
                               plat::d3d::Device** out) {
  if (!d3d) return plat::dd::DDERR_INVALIDOBJECT;
  return d3d->CreateDevice(device, target, out);
}

HRESULT DxSystem::GetDeviceCaps(plat::d3d::Device* device, plat::d3d::D3DDEVICEDESC* hardware,
                                plat::d3d::D3DDEVICEDESC* software) {
  if (!device) return plat::dd::DDERR_INVALIDOBJECT;
  return device->GetCaps(hardware, software);
}

HRESULT DxSystem::SetRenderTarget(plat::d3d::Device* device, plat::dd::Surface* target) {
  if (!device) return plat::dd::DDERR_INVALIDOBJECT;
  return device->SetRenderTarget(target);
}

HRESULT DxSystem::CreateViewport(plat::d3d::Direct3D* d3d, plat::d3d::Viewport** out) {
  if (!d3d) return plat::dd::DDERR_INVALIDOBJECT;
  return d3d->CreateViewport(out);
}

HRESULT DxSystem::AddViewport(plat::d3d::Device* device, plat::d3d::Viewport* viewport) {
  if (!device) return plat::dd::DDERR_INVALIDOBJECT;
  return device->AddViewport(viewport);
}

// Stores the rectangle and depth range in the viewport only; selecting it for a device is the
// separate SetCurrentViewport call.
HRESULT DxSystem::SetViewportData(plat::d3d::Viewport* viewport, const plat::d3d::D3DVIEWPORT2* data) {
  if (!viewport) return plat::dd::DDERR_INVALIDOBJECT;
  return viewport->SetViewport2(data);
}

HRESULT DxSystem::SetCurrentViewport(plat::d3d::Device* device, plat::d3d::Viewport* viewport) {
  if (!device) return plat::dd::DDERR_INVALIDOBJECT;
  return device->SetCurrentViewport(viewport);
}

}  // namespace dxsys
