// The display driver of the 3D benchmarks: a headless window and the software device in
// width × height × 16 with z-buffer and 3D passes on. `ok` is false when no mode could be set.
#pragma once

#include "base/screen_mode.h"
#include "display/cdisplay.h"
#include "display/dxdriver.h"
#include "display/frame_present.h"
#include "gfx3d/reset.h"
#include "platform/window/window.h"
#include "platform/window/window_backend.h"

namespace gh2bench {

struct SoftDisplay {
  SoftDisplay(int width, int height) {
    plat::set_window_backend(plat::headless_window_backend());
    plat::WindowDesc wd;
    wd.proc = plat::DefWindowProc;
    plat::HWND hwnd = plat::create_main_window(wd);
    screenWidth = width;
    screenHeight = height;
    driver = new dx3DDriver(0);
    ok = driver->chooseDevice(0x78, width, height, 16, 1, hwnd) == 1 && driver->getD3DDevice();
    dxDispDev = driver;
    d3dMode = 4;
  }
  ~SoftDisplay() {
    end_3d_pass();
    reset_gfx3d_state();
    dxDispDev = nullptr;
    delete driver;
  }
  SoftDisplay(const SoftDisplay&) = delete;
  SoftDisplay& operator=(const SoftDisplay&) = delete;

  dx3DDriver* driver = nullptr;
  bool ok = false;
};

}  // namespace gh2bench
