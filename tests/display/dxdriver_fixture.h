// A scripted DirectDraw/Direct3D system for the display driver's tests: a driver list of its own,
// failures injected by step name, z-buffer formats on offer, and surfaces that stay lost.
#pragma once

#include <climits>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "base/reset.h"
#include "base/shared_flags.h"
#include "display/dxdriver.h"
#include "display/reset.h"
#include "platform/d3d/device.h"
#include "platform/d3d/reset.h"
#include "platform/ddraw/ddraw.h"
#include "platform/ddraw/reset.h"
#include "platform/window/reset.h"
#include "platform/window/window.h"
#include "platform/window/window_backend.h"
#include "render/primitives/colour_tables.h"
#include "render/primitives/pixel_format.h"
#include "render/primitives/reset.h"
#include "support/testsupport.h"

namespace dxtest {

using dxsys::HRESULT;
using plat::d3d::GUID;

// One entry of the scripted driver list. It is found again by its guid, so at most one entry
// should go without one. An entry with creatable false is still enumerated, but CreateDirectDraw
// refuses it.
struct FakeDriver {
  std::optional<GUID> guid;  // none: the primary display driver
  std::string description = "Primary Display Driver";
  std::string name = "display";
  uint32_t hwCaps = plat::dd::DDCAPS_3D;
  uint32_t helCaps = plat::dd::DDCAPS_3D;
  std::vector<plat::dd::DisplayMode> modes;
  bool creatable = true;
};

// Differs in data1 alone, so distinct numbers give distinct drivers: driver_guid(7) has data1
// 0xD0000007.
inline GUID driver_guid(uint32_t n) {
  GUID g;
  g.data1 = 0xD0000000u + n;
  return g;
}

// The depth defaults to the 16 bits that the tests ask of chooseDevice, so a mode listed without a
// depth can be chosen.
inline plat::dd::DisplayMode mode(int32_t w, int32_t h, int32_t bits = 16) {
  return plat::dd::DisplayMode{w, h, bits, 0x1006, 0};
}

// The platform's two modes.
inline std::vector<plat::dd::DisplayMode> game_modes() { return {mode(800, 600), mode(1024, 768)}; }

inline plat::d3d::PixelFormat z_format(uint32_t bits, uint32_t flags = plat::d3d::DDPF_ZBUFFER) {
  plat::d3d::PixelFormat pf;
  pf.flags = flags;
  pf.bitCount = bits;
  // Shifting a 32-bit value by 32 is undefined, so the full mask is written out; 24 bits give
  // 0x00FFFFFF.
  pf.gMask = bits >= 32 ? 0xFFFFFFFFu : (1u << bits) - 1;
  return pf;
}

// Stands between the driver and the platform layer. Most steps first pass through inject() and
// then go on to DxSystem, so a step that is not told to fail yields real platform objects. Driver
// lists, caps and display modes are answered from `drivers` instead, and the counters and logs let
// a test see which calls were made.
class FakeSystem : public dxsys::DxSystem {
 public:
  std::vector<FakeDriver> drivers{FakeDriver{std::nullopt, "Primary Display Driver", "display", plat::dd::DDCAPS_3D,
                                             plat::dd::DDCAPS_3D, game_modes(), true}};
  std::map<std::string, HRESULT> fail;                          // step name → the code it fails with
  std::optional<std::vector<plat::d3d::PixelFormat>> zFormats;  // none: the platform's
  std::vector<plat::d3d::PixelFormat> zCreated;                 // formats asked of CreateZBuffer
  std::vector<std::optional<GUID>> ddCreated;                   // drivers of CreateDirectDraw
  int ddReleased = 0;
  int surfacesReleased = 0;
  int gdiFlips = 0;
  int lockCalls = 0;
  int restoreCalls = 0;
  int restoreHeals = INT_MAX;  // the RestoreSurface call that really restores the surface
  std::vector<std::string> steps;

  // Logs the step before looking it up, so failed steps appear in `steps` too. An entry in `fail`
  // stays in force for later calls until the test removes it. The name has to match exactly; a key
  // that no step uses injects nothing. DD_OK is 0, which lets callers treat a non-zero result as
  // the failure.
  HRESULT inject(const std::string& step) {
    steps.push_back(step);
    auto it = fail.find(step);
    return it == fail.end() ? plat::dd::DD_OK : it->second;
  }

  // A null guid stands for the primary driver and matches the entry without one. The result points
  // into `drivers` and is valid until that vector changes.
  const FakeDriver* find(const GUID* guid) const {
    for (const FakeDriver& d : drivers)
      if (guid ? d.guid && *d.guid == *guid : !d.guid) return &d;
    return nullptr;
  }

  // The guid and the strings handed to the callback belong to `drivers`, so a receiver that wants
  // to keep them has to copy them. A callback result of 0 ends the list early, which still counts
  // as success.
  HRESULT EnumerateDrivers(dxsys::DriverCallback cb, void* ctx) override {
    for (const FakeDriver& d : drivers)
      if (!cb(d.guid ? &*d.guid : nullptr, d.description.c_str(), d.name.c_str(), ctx)) break;
    return plat::dd::DD_OK;
  }
  HRESULT CreateDirectDraw(const GUID* guid, dxsys::DirectDraw** out) override {
    *out = nullptr;
    if (HRESULT r = inject("CreateDirectDraw")) return r;
    const FakeDriver* d = find(guid);
    if (!d || !d->creatable) return plat::dd::DDERR_GENERIC;
    // Logged after both refusals, so the list holds successful creations. Listing the drivers
    // creates objects as well, which is why tests clear this log after make().
    ddCreated.push_back(guid ? std::optional<GUID>(*guid) : std::nullopt);
    *out = make_directdraw(guid);
    return plat::dd::DD_OK;
  }
  void ReleaseDirectDraw(dxsys::DirectDraw* dd) override {
    ++ddReleased;
    DxSystem::ReleaseDirectDraw(dd);
  }
  HRESULT GetCaps(dxsys::DirectDraw* dd, uint32_t* hw, uint32_t* hel) override {
    // The object's guid leads back to the scripted entry, so the caps are the test's and not the
    // platform's.
    const FakeDriver* d = find(dd->guid());
    if (!d) return plat::dd::DDERR_GENERIC;
    *hw = d->hwCaps;
    *hel = d->helCaps;
    return plat::dd::DD_OK;
  }
  HRESULT EnumDisplayModes(dxsys::DirectDraw* dd, dxsys::ModeCallback cb, void* ctx) override {
    const FakeDriver* d = find(dd->guid());
    if (!d) return plat::dd::DDERR_GENERIC;
    // As with the drivers, a callback result of 0 stops the listing, which lets the receiver set a
    // limit.
    for (const auto& m : d->modes)
      if (!cb(m, ctx)) break;
    return plat::dd::DD_OK;
  }
  HRESULT SetCooperativeLevel(dxsys::DirectDraw* dd, plat::HWND hwnd, uint32_t flags) override {
    // Going back to the normal level is not a step that can fail, so the clean-up after an
    // injected failure still works.
    if (flags != plat::dd::DDSCL_NORMAL)
      if (HRESULT r = inject("SetCooperativeLevel")) return r;
    return DxSystem::SetCooperativeLevel(dd, hwnd, flags);
  }
  HRESULT SetDisplayMode(dxsys::DirectDraw* dd, int32_t w, int32_t h, int32_t bpp) override {
    if (HRESULT r = inject("SetDisplayMode")) return r;
    return DxSystem::SetDisplayMode(dd, w, h, bpp);
  }
  HRESULT CreateSurface(dxsys::DirectDraw* dd, const plat::dd::SurfaceDesc& desc, plat::dd::Surface** out) override {
    // The primary flag is tested first, so it decides the name whatever other caps are set. Then
    // system memory means the off-screen surface, and what remains is the separate back buffer of
    // a window; full screen gets its back buffer from GetAttachedSurface.
    const char* kind = (desc.caps & plat::dd::DDSCAPS_PRIMARYSURFACE) ? "CreateSurface:primary"
                       : (desc.caps & plat::dd::DDSCAPS_SYSTEMMEMORY) ? "CreateSurface:offscreen"
                                                                      : "CreateSurface:back";
    if (HRESULT r = inject(kind)) return r;
    return DxSystem::CreateSurface(dd, desc, out);
  }
  HRESULT GetAttachedSurface(plat::dd::Surface* s, uint32_t caps, plat::dd::Surface** out) override {
    if (HRESULT r = inject("GetAttachedSurface")) return r;
    return DxSystem::GetAttachedSurface(s, caps, out);
  }
  HRESULT GetPixelFormat(plat::dd::Surface* s, plat::dd::PixelFormat* out) override {
    if (HRESULT r = inject("GetPixelFormat")) return r;
    return DxSystem::GetPixelFormat(s, out);
  }
  HRESULT CreateClipper(dxsys::DirectDraw* dd, plat::HWND hwnd, plat::dd::Surface* primary) override {
    if (HRESULT r = inject("CreateClipper")) return r;
    return DxSystem::CreateClipper(dd, hwnd, primary);
  }
  HRESULT FlipToGDISurface(dxsys::DirectDraw* dd) override {
    ++gdiFlips;
    return DxSystem::FlipToGDISurface(dd);
  }
  void ReleaseSurface(plat::dd::Surface* s) override {
    // Counts calls and not surfaces: a full-screen primary takes its attached back buffer along in
    // one call.
    ++surfacesReleased;
    DxSystem::ReleaseSurface(s);
  }
  HRESULT LockSurface(plat::dd::Surface* s, plat::dd::LockInfo* out) override {
    // Counted before the injection, so refused attempts are included.
    ++lockCalls;
    if (HRESULT r = inject("LockSurface")) return r;
    return DxSystem::LockSurface(s, out);
  }
  HRESULT RestoreSurface(plat::dd::Surface* s) override {
    // With restoreHeals at 3 the first two calls report success and leave the surface lost, and
    // the third restores it. The default INT_MAX keeps it lost for any realistic number of calls.
    if (++restoreCalls < restoreHeals) return plat::dd::DD_OK;  // claims success, stays lost
    return DxSystem::RestoreSurface(s);
  }
  HRESULT CreateDirect3D(dxsys::DirectDraw* dd, plat::d3d::Direct3D** out) override {
    if (HRESULT r = inject("CreateDirect3D")) return r;
    return DxSystem::CreateDirect3D(dd, out);
  }
  HRESULT FindDevice(plat::d3d::Direct3D* d3d, const plat::d3d::D3DFINDDEVICESEARCH* s,
                     plat::d3d::D3DFINDDEVICERESULT* res) override {
    if (HRESULT r = inject("FindDevice")) return r;
    return DxSystem::FindDevice(d3d, s, res);
  }
  HRESULT EnumZBufferFormats(plat::d3d::Direct3D* d3d, const GUID& device, plat::d3d::ZBufferFormatCallback cb,
                             void* ctx) override {
    // An empty list is not the same as none: it offers no format at all, while no value asks the
    // platform. The loop copies each format, so a callback that writes to it leaves the test's
    // list alone.
    if (!zFormats) return DxSystem::EnumZBufferFormats(d3d, device, cb, ctx);
    for (plat::d3d::PixelFormat pf : *zFormats)
      if (cb(&pf, ctx) == plat::d3d::D3DENUMRET_CANCEL) break;
    return plat::dd::DD_OK;
  }
  HRESULT CreateZBuffer(plat::d3d::Direct3D* d3d, int32_t w, int32_t h, const plat::d3d::PixelFormat& f,
                        plat::d3d::ZBuffer** out) override {
    // Recorded before the injection and with the caller's format, so a test sees the driver's
    // choice even if creation fails.
    zCreated.push_back(f);
    if (HRESULT r = inject("CreateZBuffer")) return r;
    // The software device keeps 16-bit depth whatever format was chosen.
    plat::d3d::PixelFormat soft = z_format(16);
    return DxSystem::CreateZBuffer(d3d, w, h, soft, out);
  }
  HRESULT AttachZBuffer(plat::d3d::ZBuffer* z, plat::dd::Surface* target) override {
    if (HRESULT r = inject("AttachZBuffer")) return r;
    return DxSystem::AttachZBuffer(z, target);
  }
  HRESULT CreateDevice(plat::d3d::Direct3D* d3d, const GUID& device, plat::dd::Surface* target,
                       plat::d3d::Device** out) override {
    if (HRESULT r = inject("CreateDevice")) return r;
    return DxSystem::CreateDevice(d3d, device, target, out);
  }
  HRESULT GetDeviceCaps(plat::d3d::Device* dev, plat::d3d::D3DDEVICEDESC* hw, plat::d3d::D3DDEVICEDESC* sw) override {
    if (HRESULT r = inject("GetDeviceCaps")) return r;
    return DxSystem::GetDeviceCaps(dev, hw, sw);
  }
  HRESULT SetRenderTarget(plat::d3d::Device* dev, plat::dd::Surface* target) override {
    if (HRESULT r = inject("SetRenderTarget")) return r;
    return DxSystem::SetRenderTarget(dev, target);
  }
  HRESULT CreateViewport(plat::d3d::Direct3D* d3d, plat::d3d::Viewport** out) override {
    if (HRESULT r = inject("CreateViewport")) return r;
    return DxSystem::CreateViewport(d3d, out);
  }
  HRESULT AddViewport(plat::d3d::Device* dev, plat::d3d::Viewport* vp) override {
    if (HRESULT r = inject("AddViewport")) return r;
    return DxSystem::AddViewport(dev, vp);
  }
  HRESULT SetViewportData(plat::d3d::Viewport* vp, const plat::d3d::D3DVIEWPORT2* data) override {
    if (HRESULT r = inject("SetViewportData")) return r;
    return DxSystem::SetViewportData(vp, data);
  }
  HRESULT SetCurrentViewport(plat::d3d::Device* dev, plat::d3d::Viewport* vp) override {
    if (HRESULT r = inject("SetCurrentViewport")) return r;
    return DxSystem::SetCurrentViewport(dev, vp);
  }
};

constexpr uint32_t kGameModeFlags = 0x78;  // Direct3D, off-screen surface, back buffer, z-buffer

// Gives each test a headless window and the scripted system. Tests change `fake` first and then
// call make() or open(), because the driver reads the driver list in its constructor.
class DriverTest : public gh2test::PlatformTest {
 protected:
  void SetUp() override {
    plat::set_window_backend(plat::headless_window_backend());
    plat::reset_window_state();
    plat::reset_ddraw_state();
    plat::reset_d3d_state();
    plat::WindowDesc wd;
    wd.proc = plat::DefWindowProc;
    hwnd = plat::create_main_window(wd);
    ASSERT_NE(hwnd, nullptr);
    dxsys::set_dx_system(&fake);
  }
  void TearDown() override {
    // The driver and the display release their objects through the installed system, so both have
    // to go while `fake` is still in place. The platform resets follow once nothing holds a
    // surface or the window.
    driver.reset();
    reset_display_state();
    dxsys::set_dx_system(nullptr);
    plat::dd::set_mode_pixel_format(plat::dd::Format::Unknown);
    plat::reset_window_state();
    plat::reset_ddraw_state();
    plat::reset_d3d_state();
  }
  dx3DDriver& make(uint32_t enumFlags = 0) {
    // The new driver is built before the assignment destroys the old one, and destroying a driver
    // empties the shared device list. A test that wants a second driver with a fresh list
    // therefore resets `driver` first.
    driver = std::make_unique<dx3DDriver>(enumFlags);
    return *driver;
  }
  // A driver with the game's mode set (800 x 600) full screen or in a window.
  dx3DDriver& open(int32_t fullScreen, uint32_t flags = kGameModeFlags) {
    dx3DDriver& d = make();
    // EXPECT and not ASSERT, since a fatal assertion cannot be used in a function that returns a
    // value.
    EXPECT_EQ(d.chooseDevice(flags, 800, 600, 16, fullScreen, hwnd), 1);
    return d;
  }
  // Stricter than "no mode set": after releaseAll(false) the DirectDraw object is still held and
  // the driver does not count as idle.
  static bool idle(const dx3DDriver& d) {
    return !d.getFront() && !d.getBackBuffer() && !d.getOffscreen() && !d.getD3D() && !d.getD3DDevice() &&
           !d.getViewport() && !d.getZBuffer() && !d.GetDirectDraw();
  }

  // Members are destroyed in reverse order, so a driver still alive would go before the system it
  // was made with, and this state goes last.
  gh2test::ResetState state{reset_primitives_state, reset_base_state};
  FakeSystem fake;
  plat::HWND hwnd = nullptr;
  std::unique_ptr<dx3DDriver> driver;
};

}  // namespace dxtest
