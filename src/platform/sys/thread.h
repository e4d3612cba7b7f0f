// Threads, locks, events and shared flag words.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>

namespace plat {

constexpr uint32_t INFINITE = 0xFFFFFFFFu;
constexpr uint32_t WAIT_OBJECT_0 = 0;
constexpr uint32_t WAIT_TIMEOUT = 258;
constexpr uint32_t WAIT_FAILED = 0xFFFFFFFFu;  // a null handle or a bad list of events

// A thread started with one argument (_beginthreadex). Its function's return value is its exit code.
using ThreadProc = unsigned (*)(void* arg);
struct Thread;
Thread* thread_start(ThreadProc proc, void* arg, const char* name = nullptr);
// Waits for the thread's end; WAIT_OBJECT_0 or WAIT_TIMEOUT. Time-outs go through the clock.
uint32_t thread_wait(Thread* thread, uint32_t ms);
bool thread_running(const Thread* thread);
// GetExitCodeThread: the function's return value once it has ended, 259 (STILL_ACTIVE) before.
unsigned thread_exit_code(const Thread* thread);
// Releases the handle; a thread still running is detached and goes on.
void thread_close(Thread* thread);
// Priority hints: -2 (lowest) .. 2 (highest). Accepted and otherwise ignored where the host refuses.
void thread_set_priority(Thread* thread, int priority);
uint32_t current_thread_id();
unsigned processor_count();

// A critical section: recursive, as on Windows.
class CriticalSection {
 public:
  void Enter() { m_.lock(); }
  bool TryEnter() { return m_.try_lock(); }
  void Leave() { m_.unlock(); }
  void lock() { m_.lock(); }
  void unlock() { m_.unlock(); }

 private:
  std::recursive_mutex m_;
};

// An event with auto or manual reset.
struct Event;
Event* event_create(bool manualReset, bool initialState);
void event_set(Event* e);
void event_reset(Event* e);
// WAIT_OBJECT_0 or WAIT_TIMEOUT. A time-out is measured on the injectable clock.
uint32_t event_wait(Event* e, uint32_t ms);
// WAIT_OBJECT_0 + index of the first signalled event, or WAIT_TIMEOUT; only that event is taken
// (reset when it is an auto-reset event). WAIT_FAILED for no events, more than 64 or a null one.
uint32_t event_wait_any(Event* const* events, uint32_t count, uint32_t ms);
void event_destroy(Event* e);

// Shared words change only by single atomic bit operations. Each returns the word's old value.
inline uint32_t flags_set(std::atomic<uint32_t>& w, uint32_t bits) { return w.fetch_or(bits); }
inline uint32_t flags_clear(std::atomic<uint32_t>& w, uint32_t bits) { return w.fetch_and(~bits); }
inline uint32_t flags_toggle(std::atomic<uint32_t>& w, uint32_t bits) { return w.fetch_xor(bits); }
inline bool flags_test(const std::atomic<uint32_t>& w, uint32_t bits) { return (w.load() & bits) != 0; }

}  // namespace plat
