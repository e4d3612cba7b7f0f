/*
 * Runs the display modules' resets in sequence, with the hook table last so that earlier resets
 * still find the wired hooks.
 */
#include "display/reset.h"

#include "display/cdisplay.h"
#include "display/dxdriver.h"
#include "display/frame_present.h"
#include "display/hooks.h"
#include "display/map_surfaces.h"
#include "display/screenshot.h"

void reset_display_state() {
  reset_map_surfaces();
  reset_display();
  reset_dx_driver();
  reset_frame_present();
  reset_screenshot();
  reset_display_hooks();
}
