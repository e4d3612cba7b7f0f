/*
 * Sets up and tears down the display: the driver's mode, the system-memory work surfaces, the
 * fonts and palette, and the block that holds the ground cache and frame buffer. Create builds a
 * new driver and calls SetMode; ChangeMode keeps the driver, releases its device and calls SetMode
 * again. What SetMode makes is undone by FreeModels and freeOffscreenBlock, and surfaces and fonts
 * have to go before the device or driver they came from. The globals here and videoDisplay mirror
 * the current objects, so they are refreshed or cleared whenever those change.
 */
#include "display/cdisplay.h"

#include <cstring>
#include <new>

#include "base/error_report.h"
#include "base/globals.h"
#include "base/screen_mode.h"
#include "base/shared_flags.h"
#include "core/video_playback.h"
#include "display/display_fonts.h"
#include "display/dxdriver.h"
#include "display/hooks.h"
#include "display/palette8.h"
#include "display/work_surface.h"
#include "platform/d3d/d3d_types.h"
#include "platform/sys/thread.h"
#include "render/primitives/alpha_primitives.h"
#include "render/primitives/colour_tables.h"
#include "render/primitives/palette_banks.h"
#include "render/primitives/pixel_format.h"

CDisplay display;
int32_t d3dMode = 0;

plat::dd::Surface* cursorSurfaces[2] = {};
uint8_t* cursorPixels[2] = {};
int32_t cursorPitch[2] = {};
plat::dd::Surface* commandBarSurface = nullptr;
uint8_t* commandBarPixels = nullptr;

// Both point into the one offscreen block, the frame buffer one half after the ground cache;
// neither is freed by itself.
uint8_t* groundCache = nullptr;
uint8_t* frameBuffer = nullptr;
int32_t offscreenHalfBytes = 0;
int32_t offscreenPitch = 0;
int32_t offscreenBlockExists = 0;
size_t offscreenBlockBytes = 0;

// Screen position of the client area's top left corner; (0, 0) in full screen.
int32_t clientOriginX = 0;
int32_t clientOriginY = 0;

namespace {

// Device flags of the game's mode: z-buffer, back buffer, off-screen surface, Direct3D in emulation.
constexpr uint32_t kModeFlags = DXMODE_ZBUFFER | DXMODE_BACKBUFFER | DXMODE_OFFSCREEN | DXMODE_D3D_ALT;
constexpr int kSaveWaitHundredths = 500;
constexpr uint32_t kWorkSurfaceFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH;

bool is_known_d3d_device(const plat::d3d::GUID& g) {
  return g == plat::d3d::IID_IDirect3DHALDevice || g == plat::d3d::IID_IDirect3DMMXDevice ||
         g == plat::d3d::IID_IDirect3DRGBDevice;
}

// Takes the surface pointers from the driver again, or null without one. It has to run after the
// device is set or released, or videoDisplay would keep pointers to old surfaces.
void fill_video_display() {
  videoDisplay.front = dxDispDev ? dxDispDev->getFront() : nullptr;
  videoDisplay.backBuffer = dxDispDev ? dxDispDev->getBackBuffer() : nullptr;
  videoDisplay.offscreen = dxDispDev ? dxDispDev->getOffscreen() : nullptr;
}

// Creates a work surface and takes its pixel pointer (and pitch) from a lock that is released at
// once. The pointer stays valid after the unlock because the surface layer keeps a surface's
// memory in one place for the surface's whole life; drawers rely on that.
void create_work_surface(int32_t width, int32_t height, plat::dd::Surface** surface, uint8_t** pixels, int32_t* pitch) {
  *pixels = nullptr;
  create_surface(width, height, plat::dd::DDSCAPS_SYSTEMMEMORY, kWorkSurfaceFlags, surface, nullptr);
  if (!*surface || !dxDispDev) return;
  plat::dd::LockInfo lock;
  // When the lock fails the surface stays but its pixel pointer is null, so users must test the
  // pointer.
  if (dxDispDev->lockSurface(*surface, &lock) != 0) return;
  uint8_t* const memory = lock.pixels;
  const int32_t memoryPitch = lock.pitch;
  dxDispDev->unlockSurface(*surface);
  *pixels = memory;
  if (pitch) *pitch = memoryPitch;
}

// Takes the pointer by reference and clears it, so a second call does nothing.
void release_work_surface(plat::dd::Surface*& surface) {
  if (surface) dxsys::dx_system().ReleaseSurface(surface);
  surface = nullptr;
}

}  // namespace

bool present_video_frame() {
  if (!dxDispDev) return false;
  dxDispDev->flip();
  return true;
}

int CDisplay::Create(plat::HWND window, HINSTANCE inst) {
  mainWindow = window;
  instance = inst;
  // Stays set for the whole rebuild; both ways out of this function clear it again.
  plat::flags_set(controlFlags, CF_DISPLAY_CREATE);
  wait_for_flags(controlFlags, CF_SAVE_LOAD, kSaveWaitHundredths, 1);
  // Must come before the old driver is deleted, while the fonts and surfaces can still be given
  // back.
  Shutdown();

  // A null window means the game is ending: the level is unloaded if there is one, then the game
  // is shut down, and no driver is made.
  if (!window) {
    d3dMode = 0;
    if (gameMode.load() > GM_MENUS || displayHooks.levelHeapPresent()) displayHooks.unloadLevel();
    displayHooks.shutdownGame();
    displayHooks.exitProcess(0);
    plat::flags_clear(controlFlags, CF_DISPLAY_CREATE);
    return 0;
  }

  // A fresh display replaces the driver: the old one gives its objects back first.
  delete dxDispDev;
  dxDispDev = new dx3DDriver(0);
  const int ok = SetMode(screenWidth, screenHeight, fullScreen);
  if (!ok) report_error(0, ERROR_KIND_OWN, "CDisplay::Create: the display mode could not be set");
  plat::flags_clear(controlFlags, CF_DISPLAY_CREATE);
  return ok ? 1 : 0;
}

int CDisplay::SetMode(int32_t width, int32_t height, int32_t fullScreenFlag) {
  // Stored before the device is chosen, so the members hold the requested mode even when that
  // fails.
  screenWidth = width;
  screenHeight = height;
  fullScreen = fullScreenFlag;
  if (!dxDispDev ||
      !dxDispDev->chooseDevice(kModeFlags, width, height, screenBitsPerPixel, fullScreenFlag, mainWindow)) {
    d3dMode = 0;
    fill_video_display();
    return 0;
  }
  // 4 needs both a recognised device type and an existing Direct3D device; otherwise the mode is
  // 0.
  d3dMode = is_known_d3d_device(dxDispDev->getD3DDeviceGuid()) && dxDispDev->getD3DDevice() ? 4 : 0;
  clearScreen();

  // Made only when absent. FreeModels drops the palette, so it is built again after a mode change.
  if (!palette8) {
    plat::dd::PaletteEntry entries[256];
    build_palette8_entries(entries);
    palette8 = plat::dd::create_palette(entries, 256);
  }

  *displayHooks.groundDirty = 2;
  allocateOffscreenBlock(width, height);
  createWorkSurfaces();
  create_display_fonts(dxDispDev->getOffscreen());

  plat::dd::PixelFormat pf;
  // The colour masks come from the surface the driver really made, not from the requested bit
  // depth.
  if (dxsys::dx_system().GetPixelFormat(dxDispDev->getOffscreen(), &pf) == 0)
    set_colour_format_words(pf.rMask, pf.gMask, pf.bMask);
  build_fade_tables();
  load_palette_banks();
  set_primitive_clip(width, height);
  LoadModels();
  if (gameMode.load() == GM_BATTLE) displayHooks.createMapSurfaces();

  clientOriginX = 0;
  clientOriginY = 0;
  if (!fullScreenFlag) {
    plat::POINT origin{0, 0};
    if (plat::ClientToScreen(mainWindow, &origin)) {
      clientOriginX = origin.x;
      clientOriginY = origin.y;
    }
  }

  // Left, top, right and bottom of the minimap in the lower right corner: a 150 x 120 map on 800 x
  // 600 gives 650, 480, 800, 600.
  int32_t* rect = displayHooks.minimapRect;
  rect[0] = width - displayHooks.minimapSize[0];
  rect[1] = height - displayHooks.minimapSize[1];
  rect[2] = width;
  rect[3] = height;

  if (gameMode.load() == GM_BATTLE) displayHooks.initEffectColours();
  fill_video_display();
  return 1;
}

int CDisplay::ChangeMode(int32_t width, int32_t height, int32_t fullScreenFlag) {
  ReleaseDevice();
  return SetMode(width, height, fullScreenFlag);
}

void CDisplay::ReleaseDevice() {
  if (!dxDispDev || !dxDispDev->GetDirectDraw() || !dxDispDev->getFront()) return;
  // The models, fonts and work surfaces go first, while the device they belong to still exists.
  FreeModels();
  dxDispDev->releaseAll(false);
  fill_video_display();
  // A framed window at (0, 0) of the mode's size, left behind the others.
  if (mainWindow) plat::set_window_style(mainWindow, false, screenWidth, screenHeight);
}

// Frees more than models: also the texture cache, fonts, work surfaces and palette. The offscreen
// block is left to Shutdown or the next SetMode.
void CDisplay::FreeModels() {
  displayHooks.releaseTextureCache();
  displayHooks.freeModels();
  delete_display_fonts();
  releaseWorkSurfaces();
  if (palette8) plat::dd::release_palette(palette8);
  palette8 = nullptr;
  remove_game_font();
}

void CDisplay::LoadModels() { displayHooks.loadModels(); }

void CDisplay::Shutdown() {
  FreeModels();
  freeOffscreenBlock();
}

// Full screen clears the front surface directly; a window clears the back buffer and flips it into
// view. Pitch times height also covers padding at the row ends. Needs a driver, which SetMode has
// checked.
void CDisplay::clearScreen() {
  plat::dd::LockInfo lock;
  if (fullScreen) {
    if (dxDispDev->lockFront(&lock) != 0) return;
    std::memset(lock.pixels, 0, static_cast<size_t>(lock.pitch) * static_cast<size_t>(lock.height));
    dxDispDev->unlockFront();
    return;
  }
  if (dxDispDev->lockBack(&lock) != 0) return;
  std::memset(lock.pixels, 0, static_cast<size_t>(lock.pitch) * static_cast<size_t>(lock.height));
  dxDispDev->unlockBack();
  dxDispDev->flip();
}

void CDisplay::allocateOffscreenBlock(int32_t width, int32_t height) {
  offscreenBlockExists = 0;
  freeOffscreenBlock();
  const int64_t half = static_cast<int64_t>(width) * height * 2;
  // The limit keeps both halves together within an int32. A refused size leaves the block pointers
  // null and offscreenBlockExists at 0.
  if (width <= 0 || height <= 0 || half > INT32_MAX / 2) return;
  offscreenHalfBytes = static_cast<int32_t>(half);
  // At 800 x 600 each half is 960000 bytes and the block 1920032. The 32 spare bytes make room for
  // moving the start, which takes at most 32 steps: an address ending in 48 of 64 moves on by 16.
  offscreenBlockBytes = 2 * static_cast<size_t>(half) + 32;
  offscreenBlock = new (std::nothrow) uint8_t[offscreenBlockBytes];
  if (!offscreenBlock) return;
  offscreenBlockExists = 1;
  // The ground cache starts at the first address of the block whose bit 5 is clear.
  groundCache = offscreenBlock;
  while (reinterpret_cast<uintptr_t>(groundCache) & 32u) ++groundCache;
  frameBuffer = groundCache + half;
  offscreenPitch = width * 2;
}

void CDisplay::freeOffscreenBlock() {
  // Deletes through the pointer that new returned, since groundCache may have been moved forward.
  delete[] offscreenBlock;
  offscreenBlock = nullptr;
  groundCache = nullptr;
  frameBuffer = nullptr;
}

void CDisplay::createWorkSurfaces() {
  // Lets SetMode run repeatedly without losing the surfaces of the previous call.
  releaseWorkSurfaces();
  for (int i = 0; i < 2; ++i)
    create_work_surface(kCursorSurfaceSize, kCursorSurfaceSize, &cursorSurfaces[i], &cursorPixels[i], &cursorPitch[i]);
  create_work_surface(kCommandBarWidth, kCommandBarHeight, &commandBarSurface, &commandBarPixels, nullptr);
}

void CDisplay::releaseWorkSurfaces() {
  for (int i = 0; i < 2; ++i) {
    release_work_surface(cursorSurfaces[i]);
    // The pixel addresses belong to the surface just released, so they are cleared along with it.
    cursorPixels[i] = nullptr;
    cursorPitch[i] = 0;
  }
  release_work_surface(commandBarSurface);
  commandBarPixels = nullptr;
}

void reset_display() {
  // Comes before the assignment, which overwrites the state the clean-up works from. The driver
  // itself is not deleted here.
  display.Shutdown();
  display = CDisplay();
  d3dMode = 0;
  offscreenHalfBytes = 0;
  offscreenPitch = 0;
  offscreenBlockExists = 0;
  offscreenBlockBytes = 0;
  clientOriginX = 0;
  clientOriginY = 0;
  videoDisplay = VideoDisplay{};
}
