#include "core/shutdown.h"

#include "base/shared_flags.h"
#include "battle/troops/troop_tables.h"
#include "core/hooks.h"
#include "core/init_globals.h"
#include "core/sound_system.h"
#include "data/ghlib.h"
#include "data/unit_type.h"
#include "platform/sound/sound.h"
#include "platform/sys/addrwin.h"
#include "platform/sys/clock.h"
#include "platform/sys/dialog.h"
#include "platform/window/input.h"

namespace {

bool g_done = false;

bool any_slot_running() {
  for (const auto& running : threadRunning)
    if (running.load()) return true;
  return false;
}

// Sets every stop bit and waits, clearing the pause request on the way, until no slot runs or the
// limit has passed. True when every slot stopped.
bool stop_thread_slots() {
  plat::flags_set(threadStop, 0xFFFF);
  plat::Sleep(100);
  const int64_t start = plat::QueryPerformanceCounter();
  const int64_t limit = static_cast<int64_t>(kShutdownWaitLimitMs) * plat::QueryPerformanceFrequency() / 1000;
  while (any_slot_running()) {
    if (plat::QueryPerformanceCounter() - start >= limit) return false;
    for (const auto& running : threadRunning)
      if (running.load()) plat::Sleep(100);
    plat::flags_clear(controlFlags, CF_PAUSE_REQUEST);
    plat::Sleep(100);
  }
  return true;
}

// Joins the ended threads and lets go of the ones still running.
void close_thread_handles() {
  for (auto& handle : threadHandles) {
    plat::Thread* thread = handle.exchange(nullptr);
    if (thread) plat::thread_close(thread);
  }
}

void close_sound() {
  if (musicStream) {
    plat::AIL_pause_stream(musicStream, 1);
    plat::AIL_close_stream(musicStream);
    musicStream = nullptr;
  }
  if (digitalDriver) {
    for (int i = 0; i < sampleCount; ++i) {
      plat::AIL_end_sample(sampleHandles[i]);
      plat::AIL_release_sample_handle(sampleHandles[i]);
      sampleHandles[i] = nullptr;
    }
    sampleCount = 0;
  }
  plat::AIL_shutdown();
  digitalDriver = nullptr;
}

void destroy_heaps() {
  if (generalHeap) plat::heap_destroy(generalHeap);
  generalHeap = nullptr;
  coreHooks.destroyMenuHeap();
  if (levelHeap) plat::heap_destroy(levelHeap);
  levelHeap = nullptr;
}

}  // namespace

void shutdown_game() {
  if (g_done) return;
  g_done = true;
  plat::flags_clear(controlFlags, CF_PAUSE_REQUEST);
  coreHooks.markDisplayClosing();
  plat::ReleaseCapture();
  gameMode.store(GM_NONE);

  const bool stopped = stop_thread_slots();
  close_thread_handles();
  // The menu's animation script plays on the timer thread: it is stopped once that thread has ended
  // (stopped earlier, its items and films were destroyed under the running player).
  if (stopped) coreHooks.stopAnimScript();
  coreHooks.endGamecomSession();
  // The lobby's connection and receive thread end while the socket layer still runs (the client
  // is a static object, destroyed after the layer's own).
  coreHooks.disconnectLobby();
  if (!stopped) {
    plat::OutputDebugString("shutdown_game: a thread slot did not stop; its resources are left to the process end\n");
    return;
  }
  close_sound();
  coreHooks.shutdownDisplay();
  free_unit_graphics();
  for (GHLibClass** holder : {&grfmap, &artLib, &soundLib, &menuLib, &unitLib}) close_lib(holder);
  destroy_heaps();
}

bool shutdown_done() { return g_done; }
void reset_shutdown_state() { g_done = false; }
