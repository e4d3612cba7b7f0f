// The display object on the scripted DirectDraw system: hooks, words and the display put back
// around every test.
#pragma once

#include "base/globals.h"
#include "base/screen_mode.h"
#include "base/shared_flags.h"
#include "core/video_playback.h"
#include "display/cdisplay.h"
#include "display/display_fonts.h"
#include "display/frame_present.h"
#include "display/hooks.h"
#include "display/palette8.h"
#include "display/reset.h"
#include "display/screenshot.h"
#include "display/work_surface.h"
#include "dxdriver_fixture.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/reset.h"
#include "render/primitives/alpha_primitives.h"
#include "render/primitives/palette_banks.h"
#include "render/primitives/render_target.h"

namespace dxtest {

class DisplayTest : public DriverTest {
 protected:
  // The display object goes before its fonts and before the driver fixture takes the window and
  // the surfaces away; the driver fixture resets the colour tables and the shared words.
  void TearDown() override {
    reset_display_state();
    plat::reset_gdi_state();
    DriverTest::TearDown();
  }
  // Creates the display at the given size (fullScreen 1 or 0).
  int create(int32_t width, int32_t height, int32_t full) {
    screenWidth = width;
    screenHeight = height;
    fullScreen = full;
    return display.Create(hwnd, nullptr);
  }
};

}  // namespace dxtest
