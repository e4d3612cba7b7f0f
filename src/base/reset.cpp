/*
 * Returns the base library to its start state through each module's own reset, which also unhooks
 * showDesktop.
 */
#include "base/reset.h"

#include "base/globals.h"
#include "base/hooks.h"
#include "base/play_area.h"
#include "base/screen_mode.h"
#include "base/shared_flags.h"

void reset_base_state() {
  reset_globals();
  reset_shared_words();
  reset_screen_mode();
  reset_base_hooks();
  reset_play_area();
}
