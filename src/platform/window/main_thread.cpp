// The main thread's part: requests that other threads leave for it (run at its next pump, in order),
// the pump itself (requests, then the platform's events through the main window's back end, then
// the input source's events) and the wake-up of its wait.
#include <utility>
#include <vector>

#include "platform/window/window.h"
#include "platform/window/window_backend.h"
#include "platform/window/window_internal.h"

namespace plat {
namespace {

std::mutex g_requestMutex;
std::vector<std::function<void()>> g_requests;

}  // namespace

namespace detail {

void run_on_main(std::function<void()> fn) {
  if (on_main_thread()) {
    fn();
    return;
  }
  {
    std::lock_guard<std::mutex> lock(g_requestMutex);
    g_requests.push_back(std::move(fn));
  }
  wake_main_thread();
}

bool main_thread_polls() {
  Window* w = main_window();
  return w && w->backend->Polls(*w);
}

void wait_platform_events(uint32_t ms) {
  if (Window* w = main_window()) w->backend->WaitEvents(*w, ms);
}

void wake_platform_wait() {
  if (Window* w = main_window()) w->backend->Wake();
}

void end_platform_wait_locked(Queue& q) {
  // The main thread's own posts come while it takes in events, not in the wait.
  if (!q.platformWait || q.platformWoken || on_main_thread()) return;
  q.platformWoken = true;
  wake_platform_wait();
}

void apply_input() {
  if (Window* w = main_window(); w && on_main_thread()) w->backend->ApplyInput(*w);
}

void reset_requests() {
  std::lock_guard<std::mutex> lock(g_requestMutex);
  g_requests.clear();
}

}  // namespace detail

void run_on_main_thread(void (*fn)(void*), void* arg) {
  detail::run_on_main([fn, arg] { fn(arg); });
}

void pump_events() {
  if (!on_main_thread()) return;
  std::vector<std::function<void()>> requests;
  {
    std::lock_guard<std::mutex> lock(g_requestMutex);
    requests.swap(g_requests);
  }
  for (auto& r : requests) r();
  if (Window* w = main_window()) w->backend->Pump(*w);
  detail::input_take_source_events();
}

void wake_main_thread() {
  const uint32_t tid = detail::main_thread_id();
  if (!tid) return;
  auto q = detail::queue_of(tid, false);
  if (!q) return;
  {
    std::lock_guard<std::mutex> lock(q->m);
    ++q->wakes;
    detail::end_platform_wait_locked(*q);
  }
  q->cv.notify_all();
}

}  // namespace plat
