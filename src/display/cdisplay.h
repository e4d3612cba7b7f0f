// The display object: opens a display mode through the driver (dxDispDev) and owns what must be
// rebuilt with every mode: fonts, the cursor and command-bar work surfaces, the palette of 8-bit
// surfaces, the off-screen block with the ground cache and the system-memory frame, the colour-format
// words and tables, the colour banks and the 3D models.
#pragma once

#include <atomic>
#include <cstdint>

#include "platform/ddraw/ddraw.h"
#include "platform/gdi/gdi.h"
#include "platform/window/window.h"

using HINSTANCE = void*;

class CDisplay {
 public:
  CDisplay() = default;

  // Opens the display at program start (and for a fresh display). 1 when the mode is set; 0, after
  // a report, when no display could be set up. With a null window the program shuts down and ends.
  int Create(plat::HWND window, HINSTANCE instance);
  // Opens the mode on the existing driver and rebuilds every mode resource. 1 when the mode is set,
  // 0 when the driver could not set it (nothing is rebuilt then).
  int SetMode(int32_t width, int32_t height, int32_t fullScreenFlag);
  int ChangeMode(int32_t width, int32_t height, int32_t fullScreenFlag);
  // Gives the device up (before a mode change, and when the game is minimised).
  void ReleaseDevice();
  void Shutdown();
  // Frees every mode resource except the driver's own objects and the off-screen block.
  void FreeModels();
  void LoadModels();

  plat::HWND GetMainWindow() const { return mainWindow; }
  plat::HWND GetFrontWindow() const { return frontWindow; }
  void SetForegroundWindow(plat::HWND window) { frontWindow = window; }
  HINSTANCE GetInstance() const { return instance; }

 private:
  void clearScreen();
  void allocateOffscreenBlock(int32_t width, int32_t height);
  void freeOffscreenBlock();
  void createWorkSurfaces();
  void releaseWorkSurfaces();

  plat::HWND mainWindow = nullptr;
  plat::HWND frontWindow = nullptr;
  HINSTANCE instance = nullptr;
  uint8_t* offscreenBlock = nullptr;
};

extern CDisplay display;

// 4 when the driver's Direct3D device is the hardware, MMX or RGB device, else 0.
extern int32_t d3dMode;

// The work surfaces: two 64 x 64 cursor surfaces and the 1024 x 128 command bar, in system memory.
constexpr int32_t kCursorSurfaceSize = 64;
constexpr int32_t kCommandBarWidth = 1024;
constexpr int32_t kCommandBarHeight = 128;
extern plat::dd::Surface* cursorSurfaces[2];
extern uint8_t* cursorPixels[2];
extern int32_t cursorPitch[2];
extern plat::dd::Surface* commandBarSurface;
extern uint8_t* commandBarPixels;

// The off-screen block: the ground cache in its first half, the system-memory frame in its second.
extern uint8_t* groundCache;
extern uint8_t* frameBuffer;
extern int32_t offscreenHalfBytes;    // width x height x 2
extern int32_t offscreenPitch;        // width x 2
extern int32_t offscreenBlockExists;  // 1 while the block exists
extern size_t offscreenBlockBytes;    // 2 x half + 32

// Screen coordinates of the main window's client area ((0, 0) in full screen).
extern int32_t clientOriginX;
extern int32_t clientOriginY;

// Shuts the display object down and puts every word of this file back (tests).
void reset_display();

// Presents the back buffer a video frame was drawn into; false while there is no driver.
bool present_video_frame();
