/*
 * Brings the core's global state back to a starting point by calling the modules' own resets one
 * after another, with a few globals assigned directly.
 */
#include "core/reset.h"

#include "core/ambient_sounds.h"
#include "core/battle_loop.h"
#include "core/control_thread.h"
#include "core/crash_report.h"
#include "core/debug_log.h"
#include "core/deploy_loop.h"
#include "core/event_sound.h"
#include "core/game_clock.h"
#include "core/hooks.h"
#include "core/init_globals.h"
#include "core/live_clicks.h"
#include "core/message_ticker.h"
#include "core/options_dialog.h"
#include "core/shutdown.h"
#include "core/sound_system.h"
#include "core/startup_globals.h"
#include "core/timer_thread.h"
#include "core/video_playback.h"

void reset_core_state() {
  reset_ambient_sounds();
  reset_event_sounds();
  reset_sound_system();
  videoDisplay = VideoDisplay{};
  gameClock.Reset();
  messageTicker.Clear();
  reset_battle_loop();
  reset_crash_report();
  close_debug_logs();
  // Destroys the dialogs without sending them a message, so none of their procedures runs and
  // closing them here does not apply a peace choice.
  reset_options_dialog();
  reset_core_hooks();
  reset_startup_state();
  reset_shutdown_state();
  reset_init_globals();
  reset_control_thread();
  deployPressUnseen = 0;
  deployReleaseHeld = 0;
  reset_menu_input();
}
