// The DirectDraw and Direct3D calls of the display driver, gathered behind one interface. The
// platform layer offers the surfaces, the display modes and the software 3D device as free
// functions and plain objects; this interface adds what the driver needs on top (a DirectDraw
// object per display driver, the driver list with identifiers, the clipper and the GDI switch) and
// lets tests put a scripted system in place of the platform's.
#pragma once

#include <cstdint>

#include "platform/d3d/device.h"
#include "platform/ddraw/ddraw.h"
#include "platform/window/window.h"

namespace dxsys {

using HRESULT = plat::dd::HRESULT;
using GUID = plat::d3d::GUID;

// The DirectDraw object of one display driver.
class DirectDraw {
 public:
  const GUID* guid() const { return hasGuid_ ? &guid_ : nullptr; }
  bool exclusive() const { return exclusive_; }

  // The calls that users of the driver make on it (they go through the current system).
  HRESULT CreateSurface(const plat::dd::SurfaceDesc& desc, plat::dd::Surface** out);
  HRESULT FlipToGDISurface();
  HRESULT GetDisplayMode(plat::dd::DisplayMode* out);

 private:
  friend class DxSystem;
  GUID guid_;
  bool hasGuid_ = false;
  bool exclusive_ = false;
  int driverIndex_ = 0;  // position in the platform's driver list
};

// Returns true to go on with the enumeration.
using DriverCallback = bool (*)(const GUID* guid, const char* description, const char* name, void* context);
using ModeCallback = bool (*)(const plat::dd::DisplayMode& mode, void* context);

class DxSystem {
 public:
  virtual ~DxSystem() = default;

  // ---- DirectDraw ----
  // Every display driver: its identifier (null for the primary driver), description and name.
  virtual HRESULT EnumerateDrivers(DriverCallback callback, void* context);
  virtual HRESULT CreateDirectDraw(const GUID* guid, DirectDraw** out);
  virtual void ReleaseDirectDraw(DirectDraw* dd);
  virtual HRESULT GetCaps(DirectDraw* dd, uint32_t* hwCaps, uint32_t* helCaps);
  virtual HRESULT EnumDisplayModes(DirectDraw* dd, ModeCallback callback, void* context);
  // Leaving the exclusive level returns the screen to the desktop's mode.
  virtual HRESULT SetCooperativeLevel(DirectDraw* dd, plat::HWND hwnd, uint32_t flags);
  virtual HRESULT SetDisplayMode(DirectDraw* dd, int32_t width, int32_t height, int32_t bpp);
  virtual HRESULT GetDisplayMode(DirectDraw* dd, plat::dd::DisplayMode* out);
  virtual HRESULT CreateSurface(DirectDraw* dd, const plat::dd::SurfaceDesc& desc, plat::dd::Surface** out);
  virtual HRESULT GetAttachedSurface(plat::dd::Surface* surface, uint32_t caps, plat::dd::Surface** out);
  virtual HRESULT GetPixelFormat(plat::dd::Surface* surface, plat::dd::PixelFormat* out);
  // A clipper for the window on the primary. The platform's primary already presents only the
  // window's client area, so there is nothing to keep.
  virtual HRESULT CreateClipper(DirectDraw* dd, plat::HWND hwnd, plat::dd::Surface* primary);
  virtual HRESULT FlipToGDISurface(DirectDraw* dd);
  virtual void ReleaseSurface(plat::dd::Surface* surface);
  virtual HRESULT LockSurface(plat::dd::Surface* surface, plat::dd::LockInfo* out);
  virtual HRESULT UnlockSurface(plat::dd::Surface* surface);
  virtual HRESULT RestoreSurface(plat::dd::Surface* surface);

  // ---- Direct3D ----
  virtual HRESULT CreateDirect3D(DirectDraw* dd, plat::d3d::Direct3D** out);
  virtual void ReleaseDirect3D(plat::d3d::Direct3D* d3d);
  virtual HRESULT FindDevice(plat::d3d::Direct3D* d3d, const plat::d3d::D3DFINDDEVICESEARCH* search,
                             plat::d3d::D3DFINDDEVICERESULT* result);
  virtual HRESULT EnumZBufferFormats(plat::d3d::Direct3D* d3d, const GUID& device,
                                     plat::d3d::ZBufferFormatCallback callback, void* context);
  virtual HRESULT CreateZBuffer(plat::d3d::Direct3D* d3d, int32_t width, int32_t height,
                                const plat::d3d::PixelFormat& format, plat::d3d::ZBuffer** out);
  virtual HRESULT AttachZBuffer(plat::d3d::ZBuffer* zbuffer, plat::dd::Surface* target);
  virtual HRESULT CreateDevice(plat::d3d::Direct3D* d3d, const GUID& device, plat::dd::Surface* target,
                               plat::d3d::Device** out);
  virtual HRESULT GetDeviceCaps(plat::d3d::Device* device, plat::d3d::D3DDEVICEDESC* hardware,
                                plat::d3d::D3DDEVICEDESC* software);
  virtual HRESULT SetRenderTarget(plat::d3d::Device* device, plat::dd::Surface* target);
  virtual HRESULT CreateViewport(plat::d3d::Direct3D* d3d, plat::d3d::Viewport** out);
  virtual HRESULT AddViewport(plat::d3d::Device* device, plat::d3d::Viewport* viewport);
  virtual HRESULT SetViewportData(plat::d3d::Viewport* viewport, const plat::d3d::D3DVIEWPORT2* data);
  virtual HRESULT SetCurrentViewport(plat::d3d::Device* device, plat::d3d::Viewport* viewport);

 protected:
  // For systems that make DirectDraw objects of their own.
  static DirectDraw* make_directdraw(const GUID* guid, int driverIndex = 0);
};

// The system the driver calls: the platform's unless a test has put another one in place.
DxSystem& dx_system();
// Puts a system in place (null: the platform's again). The caller keeps ownership.
void set_dx_system(DxSystem* system);

}  // namespace dxsys
