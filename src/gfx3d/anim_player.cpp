/*
 * Drives the loaded items from one clock. Each call of run_anim_script measures the time since the
 * last one, hands it to the items' Run and, when none has anything left to wait for, calls
 * stop_anim_script. A totalMs of 0 makes frame_ms take a new time base, which is why the clock is
 * zeroed at a script's end and whenever the item list is empty.
 */
#include "gfx3d/anim_player.h"

#include <algorithm>

#include "base/shared_flags.h"
#include "core/sound_system.h"
#include "display/frame_present.h"
#include "gfx3d/anim_item.h"
#include "platform/sys/clock.h"
#include "platform/sys/thread.h"

namespace {

struct ScriptClock {
  int64_t totalMs = 0;  // 0: the script has not started
  int64_t previous = 0;
  int64_t ticksPerMs = 0;
};
ScriptClock scriptClock;

// The milliseconds since the previous frame, at least 1.
int32_t frame_ms() {
  ScriptClock& c = scriptClock;
  if (c.ticksPerMs == 0 || c.totalMs == 0) {
    c.previous = plat::QueryPerformanceCounter();
    // At least 1, so that a counter slower than 1000 ticks per second cannot cause a division by
    // zero.
    c.ticksPerMs = std::max<int64_t>(1, plat::QueryPerformanceFrequency() / 1000);
  }
  const int64_t now = plat::QueryPerformanceCounter();
  // The distance is taken without its sign, so a counter that steps back still yields a positive
  // time.
  const int64_t ticks = now >= c.previous ? now - c.previous : c.previous - now;
  const int32_t ms = static_cast<int32_t>(std::clamp<int64_t>(ticks / c.ticksPerMs, 1, INT32_MAX));
  c.totalMs += ms;
  c.previous = now;
  return ms;
}

}  // namespace

bool run_anim_script() {
  if (animItemCount == 0) {
    scriptClock.totalMs = 0;
    return false;
  }
  const int32_t ms = frame_ms();
  int running = 0;
  for (int i = 0; i < animItemCount; ++i) {
    CAnimItem* item = animItems[i];
    if (item && item->type != AI_NONE && item->Run(ms) != 2) ++running;
  }
  const bool ended = running == 0;
  if (ended) {
    scriptClock.totalMs = 0;
    stop_anim_script();
  }
  if (plat::flags_test(runFlags, RF_3D_PASS)) end_3d_pass();
  return ended;
}

void stop_anim_script() {
  for (int i = 0; i < animItemCount; ++i)
    if (animItems[i]) animItems[i]->Reset();
  animItemCount = 0;
  if (!(soundFlags & SOUND_MUSIC_PAUSED)) plat::AIL_pause_stream(musicStream, 0);
  for (int i = 0; i < kAnimBinkSlots; ++i) {
    if (animBinks[i]) plat::BinkClose(animBinks[i]);
    // Cleared so that a second stop does not close the same video twice.
    animBinks[i] = nullptr;
  }
}

void reset_anim_player() { scriptClock = ScriptClock{}; }

int64_t anim_script_time() { return scriptClock.totalMs; }
