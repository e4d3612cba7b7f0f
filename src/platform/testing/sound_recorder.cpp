/*
 * Keeps sound events in one process-wide list; a mutex guards every access, and readers get a copy
 * that later events or clearing leave untouched.
 */
#include "platform/testing/sound_recorder.h"

#include <mutex>

namespace plat {
namespace {

std::mutex g_mutex;
std::vector<SoundEvent> g_events;

}  // namespace

void record_sound_event(const SoundEvent& event) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_events.push_back(event);
}

std::vector<SoundEvent> sound_recorded() {
  std::lock_guard<std::mutex> lock(g_mutex);
  return g_events;
}

void sound_record_clear() {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_events.clear();
}

}  // namespace plat
