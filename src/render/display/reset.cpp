/*
 * Returns the display code to its starting state by running the reset of each display module in
 * turn, map surfaces first.
 */
#include "render/display/reset.h"

#include "render/display/cdisplay.h"
#include "render/display/dxdriver.h"
#include "render/display/frame_present.h"
#include "render/display/hooks.h"
#include "render/display/map_surfaces.h"
#include "render/display/screenshot.h"

void reset_display_state() {
  reset_map_surfaces();
  reset_display();
  reset_dx_driver();
  reset_frame_present();
  reset_screenshot();
  reset_display_hooks();
}
