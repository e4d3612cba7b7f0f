// The display driver: owns the DirectDraw object, the primary surface, the back buffer, the
// system-memory off-screen surface, the z-buffer and the Direct3D object, device and viewport of
// the current display mode. It lists the display drivers and their modes once, picks a driver and
// a mode, sets the mode full screen or in a window, and offers the surfaces, their locks, the
// frame presentation and the 3D clears to the rest of the game. Reached through `dxDispDev`.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "display/dxdriver_platform.h"
#include "platform/d3d/device.h"
#include "platform/ddraw/ddraw.h"
#include "platform/gdi/gdi.h"
#include "platform/window/window.h"

// One display mode of a driver.
struct DDMode {
  int32_t width = 0;
  int32_t height = 0;
  int32_t bpp = 0;     // the RGB bit count of the mode's pixel format
  uint32_t flags = 0;  // the surface description's flags word
  uint32_t caps = 0;   // the surface description's capability word
};

constexpr int DD_MAX_DEVICES = 5;
constexpr int DD_MAX_MODES = 200;

// One listed display driver.
struct DDDevice {
  std::unique_ptr<plat::d3d::GUID> guid;  // null for the primary display driver
  std::string driverName;                 // empty when the driver gave none
  std::string description;
  uint32_t hwCaps = 0;
  uint32_t helCaps = 0;
  int32_t modeanz = 0;
  DDMode modes[DD_MAX_MODES];
};

// Enumeration flags (the constructor's argument).
enum : uint32_t {
  DXENUM_HARDWARE_3D = 0x1,   // only drivers with 3D in hardware
  DXENUM_MIN_WIDTH = 0x2,     // no modes narrower than 640 pixels
  DXENUM_PALETTE_ONLY = 0x4,  // no RGB modes
  DXENUM_ANY_3D = 0x8,        // only drivers with 3D in hardware or emulation
};

// Mode flags (chooseDevice, setDirectDrawMode_id).
enum : uint32_t {
  DXMODE_D3D = 0x01,
  DXMODE_D3D_ALT = 0x08,  // the same as DXMODE_D3D
  DXMODE_OFFSCREEN = 0x10,
  DXMODE_BACKBUFFER = 0x20,
  DXMODE_ZBUFFER = 0x40,  // only together with Direct3D
};

// Report kinds of reportError.
enum : int32_t {
  DXREPORT_DIRECTX = 1,
  DXREPORT_WINDOWS = 2,
  DXREPORT_CUSTOM = 4,
  DXREPORT_WINDOWS_TEXTS = -5,  // a Windows report that carries the further texts
};

// The mode record.
struct DxScreen {
  uint8_t* vScreen = nullptr;  // the back buffer's pixels, recorded at a windowed mode set
  int32_t width = 0;
  int32_t height = 0;
  int32_t bpp = 0;
  int32_t pitch = 0;  // bytes per row of the back buffer, recorded with vScreen
};

class dx3DDriver {
 public:
  using HRESULT = plat::dd::HRESULT;
  using GUID = plat::d3d::GUID;
  using Surface = plat::dd::Surface;
  using LockInfo = plat::dd::LockInfo;

  explicit dx3DDriver(uint32_t enumFlags);
  virtual ~dx3DDriver();
  dx3DDriver(const dx3DDriver&) = delete;
  dx3DDriver& operator=(const dx3DDriver&) = delete;

  // ---- Driver list (shared by all instances) ----
  static DDDevice ddDevList[DD_MAX_DEVICES];
  static int ddDevListNum;
  static int enumDevices(uint32_t enumFlags);
  static bool deviceCallback(const GUID* guid, const char* description, const char* driverName, void* flags);
  static int enumModes(uint32_t enumFlags, const GUID* guid);
  static bool modeCallback(const plat::dd::DisplayMode& mode, void* flags);
  static int clearDevList();

  // ---- Modes ----
  // 1 when the mode is set, 0 when no listed driver offers it or the mode set failed.
  int chooseDevice(uint32_t flags, int32_t width, int32_t height, int32_t bpp, int32_t fullScreen, plat::HWND hwnd);
  int setDirectDrawMode_id(uint32_t flags, int32_t width, int32_t height, int32_t bpp, int32_t fullScreen,
                           const GUID* guid, plat::HWND hwnd);
  int releaseAll(bool alsoDirectDraw);
  uint32_t isFullScreen() const { return fullScreenFlag; }

  dxsys::DirectDraw* GetDirectDraw() const { return lpDD; }
  Surface* getFront() const { return front; }
  Surface* getBackBuffer() const { return back; }
  Surface* getOffscreen() const { return offscreen; }
  plat::d3d::Direct3D* getD3D() const { return pD3D; }
  plat::d3d::Device* getD3DDevice() const { return d3dDevice; }
  plat::d3d::Viewport* getViewport() const { return viewport; }
  plat::d3d::ZBuffer* getZBuffer() const { return zbuff; }
  GUID getD3DDeviceGuid() const { return d3dDeviceGuid; }
  int32_t getWidth() const { return width; }
  int32_t getHeight() const { return height; }
  const DxScreen& getScreen() const { return screen; }
  uint32_t getIs565() const { return is565; }
  uint32_t getDeviceMemCaps() const { return deviceMemCaps; }
  uint32_t getTextureCaps() const { return textureCaps; }
  bool getHasZBuffer() const { return hasZBuffer != 0; }
  bool getHasStencil() const { return hasStencil != 0; }
  const plat::d3d::D3DDEVICEDESC& getD3DDeviceDesc() const { return d3dDeviceDesc; }
  GUID getDDGuid() const { return ddGuid; }

  // ---- Direct3D set-up: 0 or a result code (−1: no z-buffer format, or a palette mode) ----
  HRESULT createD3D();
  HRESULT createZBuffer();
  static HRESULT zBufferFormatCallback(plat::d3d::PixelFormat* format, void* wanted);
  HRESULT createDevice();
  HRESULT createViewport();

  // ---- Surfaces: 0 when locked, else the last result code (lockSurface: −1 for no surface) ----
  HRESULT lockBack(LockInfo* desc);
  HRESULT lockFront(LockInfo* desc);
  HRESULT lockOffscreen(LockInfo* desc);
  HRESULT lockSurface(Surface* surface, LockInfo* desc);
  void unlockBack();
  void unlockFront();
  void unlockOffscreen();
  void unlockSurface(Surface* surface);
  HRESULT flip();
  int clearZBuffer();
  bool clearViewport();
  void setPixel(int32_t x, int32_t y, uint16_t colour);
  void drawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint16_t colour);
  void drawText(int32_t x, int32_t y, const char* text);
  // A surface's GDI device context in *dc: 0 when there is one; −1 and a null context for a null
  // surface; DDERR_CANTCREATEDC and a null context when the surface offers none (8 bits per pixel).
  HRESULT getSurfaceDC(Surface* surface, plat::gdi::HDC* dc);
  // Gives a context of getSurfaceDC back; nothing for a null surface or context.
  void releaseSurfaceDC(Surface* surface, plat::gdi::HDC dc);

  // ---- Reports ----
  // `further` is a null-ended list of texts (at most 5 are read), used by kind −5 only.
  void reportError(HRESULT code, int32_t kind, const char* text, const char* const* further = nullptr);
  void buildColourTables();

 private:
  HRESULT lockMember(Surface* surface, LockInfo* desc);
  int failModeSet(HRESULT code);
  bool placeWindow(int32_t fullScreen);
  HRESULT openDirectDraw(const GUID* guid);
  HRESULT createFullScreenSurfaces(bool withBack, bool withD3D);
  HRESULT createWindowedSurfaces(bool withBack, bool withD3D);
  HRESULT createOffscreen();
  HRESULT setUpDirect3DObjects(bool withZBuffer);
  void dropDirect3D();
  void readPixelFormat();
  void setDirectDraw(dxsys::DirectDraw* dd);

  plat::HWND _hwnd = nullptr;
  dxsys::DirectDraw* lpDD = nullptr;
  int32_t width = 0;
  int32_t height = 0;
  int32_t bpp = 0;
  uint32_t fullScreenFlag = 0;
  Surface* front = nullptr;
  Surface* back = nullptr;
  Surface* offscreen = nullptr;
  plat::d3d::ZBuffer* zbuff = nullptr;
  plat::d3d::Device* d3dDevice = nullptr;
  plat::d3d::Viewport* viewport = nullptr;
  plat::d3d::Direct3D* pD3D = nullptr;
  plat::d3d::D3DDEVICEDESC d3dDeviceDesc;
  uint32_t deviceMemCaps = 0;
  uint32_t textureCaps = 0;
  GUID d3dDeviceGuid;
  GUID ddGuid;
  DxScreen screen;
  uint32_t is565 = 0;
  uint8_t hasZBuffer = 0;
  uint8_t hasStencil = 0;
};

// The one driver instance (created by the display object).
extern dx3DDriver* dxDispDev;
// Shows the desktop surface before an error box: flips the DirectDraw object of the driver that
// holds one to its GDI surface; nothing while no driver holds one.
void show_desktop_for_error_box();
// Deletes the driver instance and empties the driver list (tests).
void reset_dx_driver();
