// The game's time base: turns the high-resolution counter into ticks of 10 ms, counted as seconds,
// 20-steps (0.2 s), tenths and ticks, counts drawn frames, and hands the battle loop the ticks to
// simulate, scaled by the game speed.
#pragma once

#include <atomic>
#include <cstdint>
#include <cstdio>

// The 36-byte save block written after the tag "NEUERBLOCK": nine little-endian int32.
struct GameClockSaveBlock {
  uint8_t bytes[36];
};
static_assert(sizeof(GameClockSaveBlock) == 36);

class CGameClock {
 public:
  static constexpr int PROFILE_SLOTS = 5;
  static constexpr int MAX_TAKE_TICKS = 50;

  CGameClock();
  ~CGameClock();

  void Reset();
  // Goes on from now with the counters as they stand: the time since the last Update and TakeTicks
  // is not counted (a battle run whose set-up took however long starts alike).
  void Rebase();
  // Advances the counters by the whole ticks of real time since the last call.
  void Update();
  void AddTicks(int n);
  // Ticks for one pass of the battle loop, scaled by the game speed, at most 50.
  int TakeTicks();
  // Milliseconds (rounded up) until TakeTicks has a tick to give; 0 when it has one now.
  uint32_t MsUntilTake() const;

  int GetSeconds() const { return seconds_.load(std::memory_order_relaxed); }
  int GetStepCount() const { return steps_.load(std::memory_order_relaxed); }
  int GetTenths() const { return tenths_.load(std::memory_order_relaxed); }
  int GetTicks() const { return ticks_.load(std::memory_order_relaxed); }
  int GetFrameCount() const { return frames_.load(std::memory_order_relaxed); }
  int GetFrameCount2() const { return framesSinceStart_.load(std::memory_order_relaxed); }
  // The smoothed frame rate in hundredths of a frame per second.
  int GetFrameRate() const { return frameRate_.load(std::memory_order_relaxed); }
  // The last counter value read by Update (its low 32 bits seed the menu poll's random generator).
  int64_t GetUpdateNow() const { return updateNow_; }

  void SetCounters(int seconds, int steps, int tenths, int ticks);
  void CountFrame();
  void ProfileStart(int slot);
  void ProfileStop(int slot);
  // Milliseconds from the slot's start to its stop (the counter's difference over a thousandth of
  // its frequency); 0 for a slot outside 0..4.
  int32_t ProfileTime(int slot) const;

  void SaveBlock(GameClockSaveBlock& out) const;
  void LoadBlock(const GameClockSaveBlock& in);
  // Writes the save block; 1 when all of it was written.
  int Save(std::FILE* file) const;
  // Reads the nine values back; the result of the last read (1 read, 0 failed).
  int Load(std::FILE* file);

 private:
  int64_t takeBase_ = 0;
  int64_t takeNow_ = 0;
  int64_t countsPerTick_ = 0;
  int64_t updateBase_ = 0;
  int64_t updateElapsed_ = 0;
  int32_t pendingTicks_ = 0;
  int32_t pendingSteps_ = 0;
  int32_t pendingTenths_ = 0;
  int32_t pendingSeconds_ = 0;
  std::atomic<int32_t> seconds_{0};
  std::atomic<int32_t> steps_{0};
  std::atomic<int32_t> tenths_{0};
  std::atomic<int32_t> ticks_{0};
  std::atomic<int32_t> frames_{0};
  std::atomic<int32_t> framesSinceStart_{0};
  int32_t framesThisSecond_ = 0;
  int64_t profileStart_[PROFILE_SLOTS] = {};
  int64_t profileStop_[PROFILE_SLOTS] = {};
  int64_t countsPerMs_ = 0;
  std::atomic<int32_t> frameRate_{0};
  int64_t updateNow_ = 0;
  // TakeTicks' own state: half a tick in counts (set on its first call) and the carry of the
  // half game speed.
  int64_t halfTick_ = 0;
  bool halfTickSet_ = false;
  int32_t speedCarry_ = 0;
};

extern CGameClock gameClock;

// The debug overlay's counter of 20-steps.
extern std::atomic<uint32_t> clockStepLoopCount;
