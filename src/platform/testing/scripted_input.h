// Scripted input for tests: events that the main thread's next pump feeds, in order, to the window
// layer's input entry points, as if the platform had sent them (the window layer's input source).
#pragma once

#include <mutex>
#include <vector>

#include "platform/window/input.h"
#include "platform/window/window.h"

namespace plat {

class ScriptedInput final : public InputSource {
 public:
  void Add(const std::vector<ScriptEvent>& events);
  std::vector<ScriptEvent> TakeEvents() override;

 private:
  std::mutex mutex_;
  std::vector<ScriptEvent> events_;
};

// The script the tests use.
ScriptedInput& scripted_input();

// Installs the script as the input source, adds the events and wakes the main thread. (Inline, so
// the test that scripts links the window layer, not this library.)
inline void input_script(const std::vector<ScriptEvent>& events) {
  set_input_source(&scripted_input());
  scripted_input().Add(events);
  wake_main_thread();
}

}  // namespace plat
