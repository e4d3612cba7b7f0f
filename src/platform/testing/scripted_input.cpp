/*
 * Queues scripted events under a mutex; taking them swaps the whole queue out, so each added event
 * is handed over once, in the order added.
 */
#include "platform/testing/scripted_input.h"

namespace plat {

void ScriptedInput::Add(const std::vector<ScriptEvent>& events) {
  std::lock_guard<std::mutex> lock(mutex_);
  events_.insert(events_.end(), events.begin(), events.end());
}

std::vector<ScriptEvent> ScriptedInput::TakeEvents() {
  std::lock_guard<std::mutex> lock(mutex_);
  std::vector<ScriptEvent> events;
  events.swap(events_);
  return events;
}

ScriptedInput& scripted_input() {
  static ScriptedInput script;
  return script;
}

}  // namespace plat
