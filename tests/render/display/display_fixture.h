// The display object on the scripted DirectDraw system: hooks, words and the display put back
// around every test.
#pragma once

#include "core/globals.h"
#include "core/screen_mode.h"
#include "core/shared_flags.h"
#include "core/video_playback.h"
#include "dxdriver_fixture.h"
#include "platform/gdi/gdi.h"
#include "render/display/alpha_primitives.h"
#include "render/display/cdisplay.h"
#include "render/display/display_hooks.h"
#include "render/display/frame_present.h"
#include "render/display/palette_banks.h"
#include "render/display/render_target.h"
#include "render/display/screenshot.h"

namespace dxtest {

class DisplayTest : public DriverTest {
 protected:
  void SetUp() override {
    DriverTest::SetUp();
    reset_words();
  }
  void TearDown() override {
    reset_display();
    reset_words();
    plat::reset_gdi_state();
    DriverTest::TearDown();
  }
  static void reset_words() {
    reset_display_hooks();
    reset_frame_present();
    reset_screenshot_state();
    reset_shared_words();
    reset_screen_mode();
    reset_core_globals();
    reset_render_target();
    reset_archive_data_access();
    reset_alpha_primitives();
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
