/*
 * Measures real time from two separate bases on the performance counter. Update moves updateBase_
 * and feeds AddTicks, which raises the counters; TakeTicks moves takeBase_ and returns ticks
 * scaled by the game speed, touching the counters only during movie capture. Reset or Rebase has
 * to run before the first Update, because the constructor sets takeBase_ alone. The save block
 * holds counters and pending remainders but neither base.
 */
#include "core/game_clock.h"

#include <cstring>

#include "base/globals.h"
#include "base/shared_flags.h"
#include "core/hooks.h"
#include "platform/sys/byte_order.h"
#include "platform/sys/clock.h"

CGameClock gameClock;
std::atomic<uint32_t> clockStepLoopCount{0};

CGameClock::CGameClock() {
  takeBase_ = plat::QueryPerformanceCounter();
  int64_t frequency = plat::QueryPerformanceFrequency();
  if (frequency == 0) frequency = 1000;
  countsPerTick_ = frequency / 100;
  countsPerMs_ = frequency / 1000;
}

CGameClock::~CGameClock() = default;

// Leaves takeBase_, the frame rate and framesSinceStart_ as they are.
void CGameClock::Reset() {
  updateBase_ = plat::QueryPerformanceCounter();
  pendingTicks_ = pendingSteps_ = pendingTenths_ = pendingSeconds_ = 0;
  seconds_ = 0;
  steps_ = 0;
  tenths_ = 0;
  ticks_ = 0;
  frames_ = 0;
}

void CGameClock::Rebase() { updateBase_ = takeBase_ = plat::QueryPerformanceCounter(); }

void CGameClock::Update() {
  updateNow_ = plat::QueryPerformanceCounter();
  const int64_t elapsed = updateNow_ - updateBase_;
  if (elapsed < countsPerTick_) return;
  int64_t n = 1;
  if (countsPerTick_ != 0) n = elapsed / countsPerTick_;
  // The base moves by whole ticks only, so the rest is not lost: after 25 ms two ticks are counted
  // and 5 ms stay for the next call.
  updateBase_ += n * countsPerTick_;
  updateElapsed_ = n;
  AddTicks(plat::flags_test(runFlags, RF_MOVIE_CAPTURE) ? 7 : static_cast<int>(n));
}

// Each unit keeps its own remainder. From zero, 25 ticks give one step with 5 left, two tenths
// with 5 left, and 25 ticks.
void CGameClock::AddTicks(int n) {
  pendingTicks_ += n;
  pendingSteps_ += n;
  pendingTenths_ += n;
  pendingSeconds_ += n;
  while (pendingSeconds_ > 99) {
    // The mean of the old rate and the last second's frames in hundredths: an old 5000 and 50
    // frames give 2500 + 2500 = 5000. When several seconds pass in one call, the later rounds see
    // no frames and halve the rate.
    frameRate_ = frameRate_ / 2 + framesThisSecond_ * 50;
    framesThisSecond_ = 0;
    ++seconds_;
    pendingSeconds_ -= 100;
  }
  while (pendingSteps_ > 19) {
    ++steps_;
    ++clockStepLoopCount;
    pendingSteps_ -= 20;
  }
  while (pendingTenths_ > 9) {
    ++tenths_;
    pendingTenths_ -= 10;
  }
  if (pendingTicks_ > 0) {
    ticks_ += pendingTicks_;
    pendingTicks_ = 0;
  }
  const int32_t mode = gameMode.load();
  if ((mode == GM_BATTLE || mode == GM_DEPLOYMENT) && appActive.load() != 0 &&
      !plat::flags_test(controlFlags, CF_PAUSE_REQUEST)) {
    // The world clock gets the ticks without the game speed's scaling.
    coreHooks.worldClockAdvance(n);
  }
  plat::Sleep(0);
}

int CGameClock::TakeTicks() {
  if (!halfTickSet_) {
    halfTick_ = countsPerTick_ / 2;
    halfTickSet_ = true;
  }
  takeNow_ = plat::QueryPerformanceCounter();
  int64_t n;
  int64_t amount;
  if (countsPerTick_ == 0) {
    amount = 5;
    n = 5;
  } else {
    const int64_t elapsed = takeNow_ - takeBase_;
    n = elapsed / countsPerTick_;
    amount = n * countsPerTick_;
    // Rounds to the nearest tick. After 16 ms two ticks are given and the base moves 20 ms, 4 ms
    // ahead of now, which the next call makes up for.
    if (elapsed - amount >= halfTick_) {
      amount += countsPerTick_;
      ++n;
    }
  }
  if (plat::flags_test(runFlags, RF_MOVIE_CAPTURE)) {
    amount = 7;
    AddTicks(7);
    n = 7;
  }
  const int64_t realTicks = n;
  switch (settingsFlags2.load() & 0xFF) {
    case 0: break;
    case 1: n *= 2; break;
    case 2: n *= 3; break;
    case 4: n *= 5; break;
    default: {
      // Half speed: a tick left over is carried to the next call.
      const int64_t t = n + speedCarry_;
      // Three ticks without a carry give 1 and carry 1; the next three then give 2.
      n = t / 2;
      speedCarry_ = static_cast<int32_t>(t % 2);
      break;
    }
  }
  if (realTicks == 0) return 0;
  // The base moves by real time, not by the scaled count. Whatever the limit below cuts off is
  // therefore dropped: 30 ticks at double speed give 50, not 60.
  takeBase_ += amount;
  if (n > MAX_TAKE_TICKS) return MAX_TAKE_TICKS;
  if (n < 0) return 1;
  return static_cast<int>(n);
}

uint32_t CGameClock::MsUntilTake() const {
  if (countsPerTick_ == 0 || countsPerMs_ == 0) return 0;
  const int64_t half = halfTickSet_ ? halfTick_ : countsPerTick_ / 2;
  // Half a tick past the base is the moment at which TakeTicks rounds up to its first tick.
  const int64_t left = takeBase_ + half - plat::QueryPerformanceCounter();
  if (left <= 0) return 0;
  return static_cast<uint32_t>((left + countsPerMs_ - 1) / countsPerMs_);
}

// The pending remainders are kept, so the next step or second may come early.
void CGameClock::SetCounters(int seconds, int steps, int tenths, int ticks) {
  seconds_ = seconds;
  steps_ = steps;
  tenths_ = tenths;
  ticks_ = ticks;
}

// Reset clears frames_, AddTicks clears framesThisSecond_ each second, and framesSinceStart_ runs
// on.
void CGameClock::CountFrame() {
  ++frames_;
  ++framesSinceStart_;
  ++framesThisSecond_;
}

void CGameClock::ProfileStart(int slot) {
  if (slot < 0 || slot >= PROFILE_SLOTS) return;
  profileStart_[slot] = plat::QueryPerformanceCounter();
}

void CGameClock::ProfileStop(int slot) {
  if (slot < 0 || slot >= PROFILE_SLOTS) return;
  profileStop_[slot] = plat::QueryPerformanceCounter();
}

int32_t CGameClock::ProfileTime(int slot) const {
  if (slot < 0 || slot >= PROFILE_SLOTS) return 0;
  const int64_t perMs = plat::QueryPerformanceFrequency() / 1000;
  if (perMs <= 0) return 0;
  return static_cast<int32_t>((profileStop_[slot] - profileStart_[slot]) / perMs);
}

void CGameClock::SaveBlock(GameClockSaveBlock& out) const {
  // This order is the file format; LoadBlock must read the same one.
  const int32_t values[9] = {pendingTicks_, pendingSteps_,  pendingTenths_, pendingSeconds_, seconds_.load(),
                             steps_.load(), tenths_.load(), ticks_.load(),  frames_.load()};
  for (int i = 0; i < 9; ++i) store_le(out.bytes + 4 * i, values[i]);
}

void CGameClock::LoadBlock(const GameClockSaveBlock& in) {
  pendingTicks_ = read_le32s(in.bytes + 0);
  pendingSteps_ = read_le32s(in.bytes + 4);
  pendingTenths_ = read_le32s(in.bytes + 8);
  pendingSeconds_ = read_le32s(in.bytes + 12);
  seconds_ = read_le32s(in.bytes + 16);
  steps_ = read_le32s(in.bytes + 20);
  tenths_ = read_le32s(in.bytes + 24);
  ticks_ = read_le32s(in.bytes + 28);
  frames_ = read_le32s(in.bytes + 32);
}

int CGameClock::Save(std::FILE* file) const {
  GameClockSaveBlock block;
  SaveBlock(block);
  int result = 1;
  for (int i = 0; i < 9; ++i) {
    if (std::fwrite(block.bytes + 4 * i, 4, 1, file) != 1) result = 0;
  }
  return result;
}

int CGameClock::Load(std::FILE* file) {
  // Each value is taken as it is read, so a short file changes only the values it holds.
  GameClockSaveBlock block;
  // LoadBlock sets all nine values, so the block starts out with the current ones.
  SaveBlock(block);
  int result = 0;
  for (int i = 0; i < 9; ++i) {
    uint8_t value[4];
    result = std::fread(value, 4, 1, file) == 1 ? 1 : 0;
    if (result == 0) break;
    std::memcpy(block.bytes + 4 * i, value, 4);
  }
  LoadBlock(block);
  return result;
}
