/*
 * Combines the status window's own reset calls and holds no state itself.
 */
#include "updater/reset.h"

#include "updater/status_window.h"

void reset_updater_state() {
  status_window_destroy();
  status_window_draw_headless(false);
  reset_status_log();
}
