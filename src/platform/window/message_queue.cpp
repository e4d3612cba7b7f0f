// The message queues: one per thread that receives messages, made at its first use (or at the first
// message posted to it). Posting works from any thread; peeking and getting take from the calling
// thread's own queue and, on the main thread, pump first, so platform events and requests of other
// threads become messages while the main thread waits.
#include <unordered_map>

#include "platform/sys/clock.h"
#include "platform/sys/thread.h"
#include "platform/window/input.h"
#include "platform/window/window.h"
#include "platform/window/window_internal.h"

namespace plat {
namespace {

std::mutex g_mutex;  // guards the table
std::unordered_map<uint32_t, std::shared_ptr<detail::Queue>> g_queues;

bool message_matches(const MSG& m, HWND hwnd, uint32_t lo, uint32_t hi) {
  if (hwnd && m.hwnd != hwnd) return false;
  if (lo == 0 && hi == 0) return true;
  return m.message >= lo && m.message <= hi;
}

// The longest wait in the platform's event wait: every other thread's request, frame and message
// wakes it, so this only bounds a wake that went astray.
constexpr uint32_t kPlatformWaitMs = 100;

void post(detail::Queue& q, const MSG& m) {
  {
    std::lock_guard<std::mutex> lock(q.m);
    q.msgs.push_back(m);
    detail::end_platform_wait_locked(q);
  }
  q.cv.notify_all();
}

// The main thread of a polling back end waits in the platform's own event wait, which a wake or a
// message posted meanwhile ends (the queue's lock orders both against the check before the wait);
// every other thread on the queue's condition.
void wait_on(detail::Queue& q, std::unique_lock<std::mutex>& lock, bool polls) {
  if (!polls) {
    q.cv.wait(lock);
    return;
  }
  q.platformWait = true;
  lock.unlock();
  detail::wait_platform_events(kPlatformWaitMs);
  lock.lock();
  q.platformWait = false;
  q.platformWoken = false;
}

// Pumps on the main thread; returns the queue's wake count from before the pump. A request, input
// event or frame that arrives during the pump changes the count, so the caller does not go to sleep
// on it.
uint64_t pump_counting_wakes(detail::Queue& q) {
  uint64_t seen;
  {
    std::lock_guard<std::mutex> lock(q.m);
    seen = q.wakes;
  }
  pump_events();
  return seen;
}

// Takes (or peeks) the first matching message; the quit message comes once the queue is empty.
bool take(detail::Queue& q, MSG* msg, HWND hwnd, uint32_t lo, uint32_t hi, bool remove) {
  for (auto it = q.msgs.begin(); it != q.msgs.end(); ++it) {
    if (!message_matches(*it, hwnd, lo, hi)) continue;
    if (msg) *msg = *it;
    if (remove) q.msgs.erase(it);
    return true;
  }
  if (q.quit && q.msgs.empty()) {
    if (msg) {
      *msg = MSG{};
      msg->message = WM_QUIT;
      msg->wParam = static_cast<WPARAM>(q.quitCode);
    }
    if (remove) q.quit = false;
    return true;
  }
  return false;
}

}  // namespace

namespace detail {

std::shared_ptr<Queue> queue_of(uint32_t threadId, bool create) {
  std::lock_guard<std::mutex> lock(g_mutex);
  auto it = g_queues.find(threadId);
  if (it != g_queues.end()) return it->second;
  if (!create) return nullptr;
  auto q = std::make_shared<Queue>();
  g_queues.emplace(threadId, q);
  return q;
}

void reset_queues() {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_queues.clear();
}

}  // namespace detail

bool PostMessage(HWND hwnd, uint32_t message, WPARAM wParam, LPARAM lParam) {
  Window* w = detail::find_window(hwnd);
  if (!w || !w->alive.load()) return false;
  MSG m;
  m.hwnd = w;
  m.message = message;
  m.wParam = wParam;
  m.lParam = lParam;
  m.time = GetTickCount();
  GetCursorPos(&m.pt);
  post(*detail::queue_of(w->thread, true), m);
  return true;
}

bool PostThreadMessage(uint32_t threadId, uint32_t message, WPARAM wParam, LPARAM lParam) {
  if (threadId == 0) return false;
  MSG m;
  m.message = message;
  m.wParam = wParam;
  m.lParam = lParam;
  m.time = GetTickCount();
  post(*detail::queue_of(threadId, true), m);
  return true;
}

void PostQuitMessage(int exitCode) {
  auto q = detail::queue_of(current_thread_id(), true);
  {
    std::lock_guard<std::mutex> lock(q->m);
    q->quit = true;
    q->quitCode = exitCode;
    detail::end_platform_wait_locked(*q);
  }
  q->cv.notify_all();
}

bool PeekMessage(MSG* msg, HWND hwnd, uint32_t filterMin, uint32_t filterMax, uint32_t removeFlags) {
  if (on_main_thread()) pump_events();
  auto q = detail::queue_of(current_thread_id(), true);
  std::lock_guard<std::mutex> lock(q->m);
  return take(*q, msg, hwnd, filterMin, filterMax, (removeFlags & PM_REMOVE) != 0);
}

int GetMessage(MSG* msg, HWND hwnd, uint32_t filterMin, uint32_t filterMax) {
  const bool main = on_main_thread();
  auto q = detail::queue_of(current_thread_id(), true);
  MSG local;
  for (;;) {
    const uint64_t seen = main ? pump_counting_wakes(*q) : 0;
    std::unique_lock<std::mutex> lock(q->m);
    if (take(*q, &local, hwnd, filterMin, filterMax, true)) {
      if (msg) *msg = local;
      return local.message == WM_QUIT ? 0 : 1;
    }
    if (!main || q->wakes == seen) wait_on(*q, lock, main && detail::main_thread_polls());
  }
}

void WaitMessage() {
  const bool main = on_main_thread();
  auto q = detail::queue_of(current_thread_id(), true);
  for (;;) {
    const uint64_t seen = main ? pump_counting_wakes(*q) : 0;
    std::unique_lock<std::mutex> lock(q->m);
    if (!q->msgs.empty() || q->quit) return;
    if (!main || q->wakes == seen) wait_on(*q, lock, main && detail::main_thread_polls());
  }
}

bool TranslateMessage(const MSG* msg) {
  return msg && (msg->message == WM_KEYDOWN || msg->message == WM_KEYUP || msg->message == WM_SYSKEYDOWN ||
                 msg->message == WM_SYSKEYUP);
}

LRESULT DispatchMessage(const MSG* msg) {
  if (!msg || !msg->hwnd) return 0;
  const LRESULT result = SendMessage(msg->hwnd, msg->message, msg->wParam, msg->lParam);
  detail::note_message_handled();
  return result;
}

LRESULT SendMessage(HWND hwnd, uint32_t message, WPARAM wParam, LPARAM lParam) {
  Window* w = detail::find_window(hwnd);
  if (!w || !w->alive.load()) return 0;
  WndProc proc = w->proc.load();
  return proc ? proc(w, message, wParam, lParam) : DefWindowProc(w, message, wParam, lParam);
}

}  // namespace plat
