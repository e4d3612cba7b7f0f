// The injectable clock: the high-resolution counter, its frequency, Sleep and the millisecond tick
// count all come from one clock, so tests can run on a fake one and never wait for real time-outs.
#pragma once

#include <atomic>
#include <cstdint>

namespace plat {

class Clock {
 public:
  virtual ~Clock() = default;
  virtual int64_t Counter() = 0;    // QueryPerformanceCounter
  virtual int64_t Frequency() = 0;  // QueryPerformanceFrequency
  virtual void Sleep(uint32_t ms) = 0;
};

// The real clock (monotonic, nanosecond counter).
Clock& real_clock();
// The clock in use; tests install a fake one and put back the real one (null).
Clock& clock();
void set_clock(Clock* c);

int64_t QueryPerformanceCounter();
int64_t QueryPerformanceFrequency();
void Sleep(uint32_t ms);
uint32_t GetTickCount();  // milliseconds from the clock's counter

// A clock that moves only when told: Sleep advances it by the time asked (and yields the thread),
// Advance moves it by hand. Safe to use from several threads.
class FakeClock : public Clock {
 public:
  explicit FakeClock(int64_t frequency = 1000000) : freq_(frequency) {}
  int64_t Counter() override { return now_.load(); }
  int64_t Frequency() override { return freq_; }
  void Sleep(uint32_t ms) override;
  void Advance(int64_t ticks) { now_.fetch_add(ticks); }
  void AdvanceMs(uint32_t ms) { now_.fetch_add(static_cast<int64_t>(ms) * freq_ / 1000); }
  void Set(int64_t ticks) { now_.store(ticks); }

 private:
  int64_t freq_;
  std::atomic<int64_t> now_{0};
};

}  // namespace plat
