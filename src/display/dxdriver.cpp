/*
 * Lists the display drivers with their modes in a static table, then sets a mode on one of them.
 * chooseDevice looks for the wanted size and depth and passes the driver's GUID to
 * setDirectDrawMode_id, which releases the old objects, places the window, opens DirectDraw,
 * creates the surfaces and, when asked, Direct3D, and last reads the pixel format. A DirectDraw
 * step that fails ends the mode set and releases everything, while a failed Direct3D step costs
 * only Direct3D. The table is shared by all instances, and destroying one of them empties it.
 */
#include "display/dxdriver.h"

#include <cassert>

#include "platform/sys/dialog.h"
#include "render/primitives/colour_tables.h"
#include "render/primitives/pixel_format.h"

using plat::dd::DD_OK;
using plat::dd::Surface;

dx3DDriver* dxDispDev = nullptr;

DDDevice dx3DDriver::ddDevList[DD_MAX_DEVICES];
// The number of finished entries; during the listing it is also the index of the entry being
// filled.
int dx3DDriver::ddDevListNum = 0;

namespace {

constexpr uint32_t DDSCL_MULTITHREADED = 0x400;
constexpr uint32_t DDSCL_FPUSETUP = 0x800;
constexpr uint32_t kFullScreenLevel =
    uint32_t{plat::dd::DDSCL_FULLSCREEN} | plat::dd::DDSCL_EXCLUSIVE | DDSCL_MULTITHREADED | DDSCL_FPUSETUP;  // 0xC11
constexpr uint32_t kWindowedLevel = uint32_t{plat::dd::DDSCL_NORMAL} | DDSCL_MULTITHREADED | DDSCL_FPUSETUP;  // 0xC08
constexpr const char* kModeSetName = "dx3DDriver::setDirectDrawMode_id";

// The driver whose DirectDraw object the game's error reporter switches to the desktop with.
dx3DDriver* g_desktopOwner = nullptr;

// A null GUID stands for the primary driver, so two nulls match and a null does not match a real
// GUID.
bool same_driver(const plat::d3d::GUID* a, const plat::d3d::GUID* b) {
  if (!a || !b) return a == b;
  return *a == *b;
}

}  // namespace

void show_desktop_for_error_box() {
  if (g_desktopOwner && g_desktopOwner->GetDirectDraw()) g_desktopOwner->GetDirectDraw()->FlipToGDISurface();
}

// When the table already holds drivers it is reused, and enumFlags then has no effect.
dx3DDriver::dx3DDriver(uint32_t enumFlags) {
  if (ddDevListNum == 0) enumDevices(enumFlags);
}

dx3DDriver::~dx3DDriver() {
  clearDevList();
  releaseAll(true);
}

// ---- Driver list ----

int dx3DDriver::enumDevices(uint32_t enumFlags) {
  clearDevList();
  const HRESULT retval = dxsys::dx_system().EnumerateDrivers(deviceCallback, &enumFlags);
  assert(retval == DD_OK);
  (void)retval;
  return ddDevListNum;
}

// Returns false only when the table is full; a driver that is skipped returns true so that the
// listing goes on. The entry at ddDevListNum is filled first and counted last, so a skipped driver
// leaves its slot to the next one.
bool dx3DDriver::deviceCallback(const GUID* guid, const char* description, const char* driverName, void* flags) {
  if (ddDevListNum >= DD_MAX_DEVICES) return false;
  const uint32_t enumFlags = flags ? *static_cast<const uint32_t*>(flags) : 0;
  dxsys::DxSystem& sys = dxsys::dx_system();
  dxsys::DirectDraw* dd = nullptr;
  if (sys.CreateDirectDraw(guid, &dd) != DD_OK || !dd) return true;
  uint32_t hw = 0, hel = 0;
  const HRESULT res = sys.GetCaps(dd, &hw, &hel);
  sys.ReleaseDirectDraw(dd);
  assert(res == DD_OK);
  if (res != DD_OK) return true;
  if ((enumFlags & DXENUM_HARDWARE_3D) && !(hw & plat::dd::DDCAPS_3D)) return true;
  // A driver with 3D in emulation only passes this test but fails the hardware test above.
  if ((enumFlags & DXENUM_ANY_3D) && !((hw | hel) & plat::dd::DDCAPS_3D)) return true;

  DDDevice& entry = ddDevList[ddDevListNum];
  entry.hwCaps = hw;
  entry.helCaps = hel;
  // enumModes writes into the entry at ddDevListNum, so the count must not go up before this call.
  entry.modeanz = enumModes(enumFlags, guid);
  if (entry.modeanz < 1) {
    // Clears the capability words as well, so the next driver starts with an empty slot.
    entry = DDDevice{};
    return true;
  }
  // The entry keeps its own copy and does not depend on the caller's pointer; a null GUID stays
  // null.
  if (guid) entry.guid = std::make_unique<GUID>(*guid);
  entry.description = description ? description : "";
  entry.driverName = driverName ? driverName : "";
  ++ddDevListNum;
  return true;
}

// Opens a DirectDraw object just for the listing and lets modeCallback append to the current
// entry. When the object cannot be created the count stays 0, and deviceCallback drops the driver.
int dx3DDriver::enumModes(uint32_t enumFlags, const GUID* guid) {
  if (ddDevListNum < 0 || ddDevListNum >= DD_MAX_DEVICES) return 0;
  DDDevice& entry = ddDevList[ddDevListNum];
  assert(entry.modeanz == 0);
  dxsys::DxSystem& sys = dxsys::dx_system();
  dxsys::DirectDraw* dd = nullptr;
  if (sys.CreateDirectDraw(guid, &dd) == DD_OK && dd) {
    sys.EnumDisplayModes(dd, modeCallback, &enumFlags);
    sys.ReleaseDirectDraw(dd);
  }
  return entry.modeanz;
}

bool dx3DDriver::modeCallback(const plat::dd::DisplayMode& mode, void* flags) {
  if (ddDevListNum < 0 || ddDevListNum >= DD_MAX_DEVICES) return false;
  const uint32_t enumFlags = flags ? *static_cast<const uint32_t*>(flags) : 0;
  DDDevice& entry = ddDevList[ddDevListNum];
  if (entry.modeanz >= DD_MAX_MODES) return false;
  // A width of 639 is skipped and 640 is kept; returning true goes on with the next mode.
  if ((enumFlags & DXENUM_MIN_WIDTH) && mode.width < 640) return true;
  // The platform's modes are RGB above 8 bits and palette modes at 8 bits or below.
  if ((enumFlags & DXENUM_PALETTE_ONLY) && mode.bitCount > 8) return true;
  entry.modes[entry.modeanz] = DDMode{mode.width, mode.height, mode.bitCount, mode.flags, mode.caps};
  ++entry.modeanz;
  return true;
}

// Resetting an entry also frees its GUID copy, so a pointer taken from an entry's guid must not be
// used after this.
int dx3DDriver::clearDevList() {
  for (int i = 0; i < ddDevListNum && i < DD_MAX_DEVICES; ++i) ddDevList[i] = DDDevice{};
  ddDevListNum = 0;
  return 1;
}

// ---- Modes ----

int dx3DDriver::chooseDevice(uint32_t flags, int32_t w, int32_t h, int32_t depth, int32_t fullScreen, plat::HWND hwnd) {
  assert(ddDevListNum != 0);
  if (ddDevListNum == 0) return 0;
  int start = 0;
  // The question comes only in full screen with more than one driver. Any answer but Yes starts
  // the search at the second entry, and the first is then not tried at all.
  if (ddDevListNum > 1 && fullScreen != 0) {
    const int answer = plat::MessageBox("Es wurden 2 Graphiksystheme gefunden.\nWollen sie das 1. benutzen?",
                                        "Treiberwahl", plat::MB_YESNO);
    if (answer != plat::IDYES) start = 1;
  }
  // Later drivers are searched too: after a Yes, the second one is still used when the first does
  // not list the mode.
  for (int i = start; i < ddDevListNum && i < DD_MAX_DEVICES; ++i) {
    const DDDevice& dev = ddDevList[i];
    for (int m = 0; m < dev.modeanz && m < DD_MAX_MODES; ++m) {
      const DDMode& mode = dev.modes[m];
      // The match is exact, in a window too: a request for 800 x 600 x 16 is not met by 800 x 600
      // x 32. The first match decides, and if setting it fails no other driver is tried.
      if (mode.width == w && mode.height == h && mode.bpp == depth)
        return setDirectDrawMode_id(flags, w, h, depth, fullScreen, dev.guid.get(), hwnd);
    }
  }
  return 0;
}

// The report comes before the release, while an open DirectDraw object can still be reached by
// show_desktop_for_error_box. The release includes DirectDraw, so the next mode set opens a new
// object.
int dx3DDriver::failModeSet(HRESULT code) {
  reportError(code, DXREPORT_DIRECTX, kModeSetName);
  releaseAll(true);
  return 0;
}

// All changes of lpDD go through here to keep g_desktopOwner in step. The last instance to open an
// object becomes the owner, and an instance that closes its own clears the owner only if that is
// itself.
void dx3DDriver::setDirectDraw(dxsys::DirectDraw* dd) {
  lpDD = dd;
  if (dd) {
    g_desktopOwner = this;
  } else if (g_desktopOwner == this) {
    g_desktopOwner = nullptr;
  }
}

// Full screen: a pop-up over the whole screen. In a window: framed, centred, the mode's size.
bool dx3DDriver::placeWindow(int32_t fullScreen) {
  // Reads the width and height members, so they must already hold the new mode.
  if (!_hwnd) return false;
  plat::set_window_style(_hwnd, fullScreen != 0, width, height);
  plat::ShowWindow(_hwnd, plat::SW_SHOW);
  return true;
}

// The DirectDraw object of the mode's driver: kept from the previous mode set when it belongs to
// the same driver.
dx3DDriver::HRESULT dx3DDriver::openDirectDraw(const GUID* guid) {
  dxsys::DxSystem& sys = dxsys::dx_system();
  if (lpDD && !same_driver(lpDD->guid(), guid)) {
    sys.SetCooperativeLevel(lpDD, nullptr, plat::dd::DDSCL_NORMAL);
    sys.ReleaseDirectDraw(lpDD);
    setDirectDraw(nullptr);
  }
  if (lpDD) return DD_OK;
  dxsys::DirectDraw* dd = nullptr;
  const HRESULT r = sys.CreateDirectDraw(guid, &dd);
  if (r != DD_OK) return r;
  // Success without an object counts as a failure, because the steps that follow use lpDD
  // unchecked.
  if (!dd) return plat::dd::DDERR_GENERIC;
  setDirectDraw(dd);
  return DD_OK;
}

// The primary and its back buffer are created as one flipping chain. The back buffer is therefore
// fetched from the primary, not created, and releaseAll does not release it separately in full
// screen.
dx3DDriver::HRESULT dx3DDriver::createFullScreenSurfaces(bool withBack, bool withD3D) {
  dxsys::DxSystem& sys = dxsys::dx_system();
  const uint32_t d3dCaps = withD3D ? plat::dd::DDSCAPS_3DDEVICE : 0u;
  plat::dd::SurfaceDesc desc;
  if (withBack) {
    desc.caps = plat::dd::DDSCAPS_PRIMARYSURFACE | plat::dd::DDSCAPS_FLIP | plat::dd::DDSCAPS_COMPLEX | d3dCaps;
    desc.backBufferCount = 1;
    HRESULT r = sys.CreateSurface(lpDD, desc, &front);
    if (r != DD_OK) return r;
    return sys.GetAttachedSurface(front, plat::dd::DDSCAPS_BACKBUFFER | d3dCaps, &back);
  }
  desc.caps = plat::dd::DDSCAPS_PRIMARYSURFACE | d3dCaps;
  return sys.CreateSurface(lpDD, desc, &front);
}

// A window has no flipping chain, so the back buffer is a plain surface of the window's size that
// releaseAll must release itself. It takes the primary's pixel format, which is why the primary
// comes first.
dx3DDriver::HRESULT dx3DDriver::createWindowedSurfaces(bool withBack, bool withD3D) {
  dxsys::DxSystem& sys = dxsys::dx_system();
  plat::dd::SurfaceDesc desc;
  desc.caps = plat::dd::DDSCAPS_PRIMARYSURFACE;
  HRESULT r = sys.CreateSurface(lpDD, desc, &front);
  if (r != DD_OK) return r;
  if (withBack) {
    plat::dd::PixelFormat pf;
    r = sys.GetPixelFormat(front, &pf);
    if (r != DD_OK) return r;
    plat::dd::SurfaceDesc backDesc;
    backDesc.caps = plat::dd::DDSCAPS_OFFSCREENPLAIN | (withD3D ? plat::dd::DDSCAPS_3DDEVICE : 0u);
    backDesc.width = width;
    backDesc.height = height;
    backDesc.format = plat::dd::format_of(pf);
    r = sys.CreateSurface(lpDD, backDesc, &back);
    if (r != DD_OK) return r;
  }
  // The clipper ties output on the primary to the visible part of the window.
  r = sys.CreateClipper(lpDD, _hwnd, front);
  if (r != DD_OK) return r;
  if (back) {
    // This lock only reads the address and the row pitch. Both are recorded for a windowed back
    // buffer alone; in full screen vScreen stays null.
    LockInfo li;
    if (sys.LockSurface(back, &li) == DD_OK) {
      screen.vScreen = li.pixels;
      screen.pitch = li.pitch;
      sys.UnlockSurface(back);
    }
    assert(screen.vScreen != nullptr);
  }
  return DD_OK;
}

// Copies the primary's pixel format, so the primary must exist before this runs.
dx3DDriver::HRESULT dx3DDriver::createOffscreen() {
  dxsys::DxSystem& sys = dxsys::dx_system();
  plat::dd::PixelFormat pf;
  HRESULT r = sys.GetPixelFormat(front, &pf);
  if (r != DD_OK) return r;
  plat::dd::SurfaceDesc desc;
  desc.caps = plat::dd::DDSCAPS_SYSTEMMEMORY | plat::dd::DDSCAPS_OFFSCREENPLAIN;
  desc.width = width;
  desc.height = height;
  desc.format = plat::dd::format_of(pf);
  return sys.CreateSurface(lpDD, desc, &offscreen);
}

// The z-buffer (optional: a failure leaves the mode without one), the device and the viewport.
dx3DDriver::HRESULT dx3DDriver::setUpDirect3DObjects(bool withZBuffer) {
  // The z-buffer comes before the device because it has to be attached to the render target when
  // the device is created on it.
  if (withZBuffer && createZBuffer() != DD_OK) {
    zbuff = nullptr;
    hasZBuffer = 0;
    hasStencil = 0;
  }
  const HRESULT r = createDevice();
  if (r != DD_OK) return r;
  return createViewport();
}

// Gives up the Direct3D part of the mode; the surfaces stay and the callers draw in software.
void dx3DDriver::dropDirect3D() {
  // Works from any stage of a half-finished set-up, since each object is tested first. The
  // pointers are cleared, so a later releaseAll does not release them twice.
  if (viewport) viewport->Release();
  viewport = nullptr;
  if (d3dDevice) d3dDevice->Release();
  d3dDevice = nullptr;
  if (zbuff) zbuff->Release();
  zbuff = nullptr;
  if (pD3D) dxsys::dx_system().ReleaseDirect3D(pD3D);
  pD3D = nullptr;
  hasZBuffer = 0;
  hasStencil = 0;
  d3dDeviceGuid = GUID{};
}

// The pixel format of the last surface that exists of primary, off-screen surface and back buffer.
void dx3DDriver::readPixelFormat() {
  dxsys::DxSystem& sys = dxsys::dx_system();
  plat::dd::PixelFormat pf;
  for (Surface* s : {front, offscreen, back})
    if (s) sys.GetPixelFormat(s, &pf);
  is565 = is_565_red_mask(pf.rMask) ? 1 : 0;
  set_colour_format_words(pf.rMask, pf.gMask, pf.bMask);
}

// Depends on is565, so readPixelFormat must have run for the current mode.
void dx3DDriver::buildColourTables() { build_colour_level_tables(static_cast<int>(is565)); }

int dx3DDriver::setDirectDrawMode_id(uint32_t flags, int32_t w, int32_t h, int32_t depth, int32_t fullScreen,
                                     const GUID* guid, plat::HWND hwnd) {
  assert(ddDevListNum != 0);
  assert(hwnd != nullptr);
  // Must come before the members change: releaseAll decides by the old fullScreenFlag whether the
  // back buffer is released separately. DirectDraw is kept so that openDirectDraw can use it
  // again.
  releaseAll(false);

  _hwnd = hwnd;
  fullScreenFlag = static_cast<uint32_t>(fullScreen);
  width = w;
  height = h;
  bpp = depth;
  // The previous back buffer is gone: its pixel pointer must not outlive it.
  screen = DxScreen{nullptr, w, h, depth, 0};
  hasZBuffer = 0;
  hasStencil = 0;

  bool withD3D = (flags & (DXMODE_D3D | DXMODE_D3D_ALT)) != 0;
  const bool withBack = (flags & DXMODE_BACKBUFFER) != 0;
  dxsys::DxSystem& sys = dxsys::dx_system();

  placeWindow(fullScreen);
  HRESULT r = openDirectDraw(guid);
  if (r != DD_OK) return failModeSet(r);
  r = sys.SetCooperativeLevel(lpDD, hwnd, fullScreen ? kFullScreenLevel : kWindowedLevel);
  if (r != DD_OK) return failModeSet(r);
  // In a window the desktop's mode stays, so the depth is only recorded; the colour format in use
  // is read from the surfaces at the end.
  if (fullScreen) {
    r = sys.SetDisplayMode(lpDD, w, h, depth);
    if (r != DD_OK) return failModeSet(r);
  }
  // A Direct3D step that fails is reported once; the mode then goes on without Direct3D, and the
  // callers, finding no device, draw in software.
  if (withD3D) {
    r = createD3D();
    if (r != DD_OK) {
      reportError(r, DXREPORT_DIRECTX, kModeSetName);
      dropDirect3D();
      // The surfaces are then created without the 3D capability, and the device step below is
      // skipped.
      withD3D = false;
    }
  }
  r = fullScreen ? createFullScreenSurfaces(withBack, withD3D) : createWindowedSurfaces(withBack, withD3D);
  if (r != DD_OK) return failModeSet(r);
  if (flags & DXMODE_OFFSCREEN) {
    r = createOffscreen();
    if (r != DD_OK) return failModeSet(r);
  }
  if (withD3D) {
    r = setUpDirect3DObjects((flags & DXMODE_ZBUFFER) != 0);
    if (r != DD_OK) {
      reportError(r, DXREPORT_DIRECTX, kModeSetName);
      dropDirect3D();
    }
  }
  readPixelFormat();
  buildColourTables();
  if (guid) ddGuid = *guid;
  return 1;
}

// Releases users before what they use: viewport and device, then the surfaces, then Direct3D and
// last DirectDraw. Every pointer is cleared, so a second call finds nothing left to release but a
// DirectDraw object that was kept.
int dx3DDriver::releaseAll(bool alsoDirectDraw) {
  dxsys::DxSystem& sys = dxsys::dx_system();
  if (viewport) viewport->Release();
  viewport = nullptr;
  if (d3dDevice) d3dDevice->Release();
  d3dDevice = nullptr;
  // In full screen the back buffer belongs to the primary's flipping chain and goes with it.
  if (back && !fullScreenFlag) sys.ReleaseSurface(back);
  back = nullptr;
  if (zbuff) zbuff->Release();
  zbuff = nullptr;
  if (front) sys.ReleaseSurface(front);
  front = nullptr;
  if (offscreen) sys.ReleaseSurface(offscreen);
  offscreen = nullptr;
  if (pD3D) sys.ReleaseDirect3D(pD3D);
  pD3D = nullptr;
  // With the device gone its identifier no longer names a device the callers could use.
  d3dDeviceGuid = GUID{};
  hasZBuffer = 0;
  hasStencil = 0;
  screen.vScreen = nullptr;
  if (lpDD) {
    // The exclusive level is given up even when the DirectDraw object itself is kept.
    sys.SetCooperativeLevel(lpDD, nullptr, plat::dd::DDSCL_NORMAL);
    if (alsoDirectDraw) {
      sys.ReleaseDirectDraw(lpDD);
      setDirectDraw(nullptr);
    }
  }
  return 1;
}

void reset_dx_driver() {
  delete dxDispDev;
  dxDispDev = nullptr;
  // Deleting a driver has already emptied the list; this covers the case where there was no
  // driver.
  dx3DDriver::clearDevList();
}
