#include "platform/sys/thread.h"

#include <pthread.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <string>
#include <thread>

#include "platform/sys/clock.h"

namespace plat {
namespace {

// Waits until `ready()` holds or `ms` have passed; true when ready. Finite waits are measured on the
// injectable clock: on a fake clock the wait sleeps 1 ms of real time at most per round and then
// advances the fake clock by 1 ms, so a time-out passes without waiting for it in real time.
template <class Pred>
bool wait_on_clock(std::unique_lock<std::mutex>& lock, std::condition_variable& cv, uint32_t ms, Pred ready) {
  if (ready()) return true;
  if (ms == 0) return false;
  if (ms == INFINITE) {
    cv.wait(lock, ready);
    return true;
  }
  Clock& c = clock();
  if (&c == &real_clock()) return cv.wait_for(lock, std::chrono::milliseconds(ms), ready);
  const int64_t start = c.Counter();
  const int64_t ticks = static_cast<int64_t>(ms) * c.Frequency() / 1000;
  for (;;) {
    if (cv.wait_for(lock, std::chrono::milliseconds(1), ready)) return true;
    if (c.Counter() - start >= ticks) return false;
    lock.unlock();
    c.Sleep(1);
    lock.lock();
    if (ready()) return true;
    if (c.Counter() - start >= ticks) return false;
  }
}

struct ThreadState {
  std::mutex m;
  std::condition_variable cv;
  bool done = false;
  unsigned exitCode = 0;
  pid_t tid = 0;
};

}  // namespace

struct Thread {
  std::shared_ptr<ThreadState> state;
  std::thread thread;
};

Thread* thread_start(ThreadProc proc, void* arg, const char* name) {
  if (!proc) return nullptr;
  auto* t = new Thread;
  t->state = std::make_shared<ThreadState>();
  std::string threadName = name ? std::string(name).substr(0, 15) : std::string();
  std::shared_ptr<ThreadState> state = t->state;
  {
    // The id is known before thread_start returns, so a priority hint can be applied at once.
    std::unique_lock<std::mutex> lock(state->m);
    t->thread = std::thread([state, proc, arg, threadName] {
      if (!threadName.empty()) pthread_setname_np(pthread_self(), threadName.c_str());
      {
        std::lock_guard<std::mutex> l(state->m);
        state->tid = static_cast<pid_t>(syscall(SYS_gettid));
      }
      state->cv.notify_all();
      const unsigned code = proc(arg);
      {
        std::lock_guard<std::mutex> l(state->m);
        state->exitCode = code;
        state->done = true;
      }
      state->cv.notify_all();
    });
    state->cv.wait(lock, [&] { return state->tid != 0; });
  }
  return t;
}

uint32_t thread_wait(Thread* thread, uint32_t ms) {
  if (!thread) return WAIT_FAILED;
  ThreadState& s = *thread->state;
  std::unique_lock<std::mutex> lock(s.m);
  return wait_on_clock(lock, s.cv, ms, [&] { return s.done; }) ? WAIT_OBJECT_0 : WAIT_TIMEOUT;
}

bool thread_running(const Thread* thread) {
  if (!thread) return false;
  std::lock_guard<std::mutex> lock(thread->state->m);
  return !thread->state->done;
}

unsigned thread_exit_code(const Thread* thread) {
  if (!thread) return 259;
  std::lock_guard<std::mutex> lock(thread->state->m);
  return thread->state->done ? thread->state->exitCode : 259u;
}

void thread_close(Thread* thread) {
  if (!thread) return;
  if (thread->thread.joinable()) {
    bool done;
    {
      std::lock_guard<std::mutex> lock(thread->state->m);
      done = thread->state->done;
    }
    if (done && thread->thread.get_id() != std::this_thread::get_id())
      thread->thread.join();
    else
      thread->thread.detach();
  }
  delete thread;
}

void thread_set_priority(Thread* thread, int priority) {
  if (!thread) return;
  pid_t tid;
  {
    std::lock_guard<std::mutex> lock(thread->state->m);
    if (thread->state->done) return;
    tid = thread->state->tid;
  }
  // On Linux each thread has its own nice value. Raising priority needs privileges that a game
  // usually lacks; the refusal is ignored, as the hint is only a hint.
  if (priority < -2) priority = -2;
  if (priority > 2) priority = 2;
  setpriority(PRIO_PROCESS, static_cast<id_t>(tid), -priority * 5);
}

uint32_t current_thread_id() { return static_cast<uint32_t>(syscall(SYS_gettid)); }

unsigned processor_count() {
  const long n = sysconf(_SC_NPROCESSORS_ONLN);
  return n > 0 ? static_cast<unsigned>(n) : 1u;
}

// ---------------------------------------------------------------------------------------------
// Events. All events share one lock and one condition variable, so a thread can wait for any of
// several events at once; the lock is held only to test and change the states.

namespace {
std::mutex g_eventLock;
std::condition_variable g_eventCv;
}  // namespace

struct Event {
  bool manualReset;
  bool state;
};

Event* event_create(bool manualReset, bool initialState) { return new Event{manualReset, initialState}; }

void event_set(Event* e) {
  if (!e) return;
  {
    std::lock_guard<std::mutex> lock(g_eventLock);
    e->state = true;
  }
  g_eventCv.notify_all();
}

void event_reset(Event* e) {
  if (!e) return;
  std::lock_guard<std::mutex> lock(g_eventLock);
  e->state = false;
}

uint32_t event_wait_any(Event* const* events, uint32_t count, uint32_t ms) {
  if (!events || count == 0 || count > 64) return WAIT_FAILED;
  for (uint32_t i = 0; i < count; ++i)
    if (!events[i]) return WAIT_FAILED;
  std::unique_lock<std::mutex> lock(g_eventLock);
  uint32_t hit = 0;
  const bool ok = wait_on_clock(lock, g_eventCv, ms, [&] {
    for (uint32_t i = 0; i < count; ++i) {
      if (events[i]->state) {
        hit = i;
        return true;
      }
    }
    return false;
  });
  if (!ok) return WAIT_TIMEOUT;
  if (!events[hit]->manualReset) events[hit]->state = false;
  return WAIT_OBJECT_0 + hit;
}

uint32_t event_wait(Event* e, uint32_t ms) { return event_wait_any(&e, 1, ms); }

void event_destroy(Event* e) { delete e; }

}  // namespace plat
