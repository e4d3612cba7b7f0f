#include "core/reset.h"

#include "core/ambient_sounds.h"
#include "core/control_thread.h"
#include "core/event_sound.h"
#include "core/game_clock.h"
#include "core/hooks.h"
#include "core/init_globals.h"
#include "core/message_ticker.h"
#include "core/shutdown.h"
#include "core/sound_system.h"
#include "core/startup_globals.h"
#include "core/video_playback.h"

void reset_core_state() {
  reset_ambient_sounds();
  reset_event_sounds();
  reset_sound_system();
  videoDisplay = VideoDisplay{};
  gameClock.Reset();
  messageTicker.Clear();
  reset_core_hooks();
  reset_startup_state();
  reset_shutdown_state();
  reset_init_globals();
  reset_control_thread();
}
