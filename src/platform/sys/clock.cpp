/*
 * Sends the counter, frequency, sleep and tick calls to one process-wide clock pointer, where null
 * stands for the built-in steady clock.
 */
#include "platform/sys/clock.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace plat {
namespace {

class RealClock : public Clock {
 public:
  int64_t Counter() override {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
  }
  int64_t Frequency() override { return 1000000000; }
  void Sleep(uint32_t ms) override {
    if (ms == 0) {
      std::this_thread::yield();
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
  }
};

std::atomic<Clock*> g_clock{nullptr};

}  // namespace

Clock& real_clock() {
  static RealClock clock;
  return clock;
}

Clock& clock() {
  // Read once, so a set_clock on another thread cannot make it null between the test and the use.
  Clock* c = g_clock.load();
  return c ? *c : real_clock();
}

void set_clock(Clock* c) { g_clock.store(c); }

int64_t QueryPerformanceCounter() { return clock().Counter(); }
int64_t QueryPerformanceFrequency() { return clock().Frequency(); }
void Sleep(uint32_t ms) { clock().Sleep(ms); }

uint32_t GetTickCount() {
  // Both reads go to the same clock; with f = 1000000 and n = 2500000 the result is 2 * 1000 + 500
  // = 2500, and it wraps at 2^32 ms.
  Clock& c = clock();
  const int64_t f = c.Frequency();
  const int64_t n = c.Counter();
  // Split so that the multiplication cannot overflow for large counters.
  return static_cast<uint32_t>((n / f) * 1000 + (n % f) * 1000 / f);
}

void FakeClock::Sleep(uint32_t ms) {
  AdvanceMs(ms);
  std::this_thread::yield();
}

}  // namespace plat
