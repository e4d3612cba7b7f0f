/*
 * Checks the flag words that threads share: their start values, waiting for bits, the pause
 * handshake and the input event slot. The fixture installs a fake clock, so waits that run into
 * their timeout can be measured exactly with elapsed_ms. The handshake test with a real worker
 * thread relies on until_set, which runs on real time, to know how far the worker has come before
 * the next step.
 */
#include "base/shared_flags.h"

#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "base/reset.h"
#include "support/testsupport.h"

namespace {

// Waits in real time until another thread has made `bits` of controlFlags all set (bounded, so a
// broken hand-shake fails the test instead of hanging it).
bool until_set(uint32_t bits) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while ((controlFlags.load() & bits) != bits) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  return true;
}

class SharedFlagsTest : public ::testing::Test {
 protected:
  gh2test::ResetState state{reset_base_state};
  int64_t elapsed_ms() { return time.Counter() / 1000; }
  gh2test::FakeClockScope fake;
  // Refers to the clock inside fake, so it must stay declared after it: members are initialised in
  // declaration order.
  plat::FakeClock& time = fake.clock();
};

TEST_F(SharedFlagsTest, StartValues) {
  controlFlags = 0x123;
  gameMode = GM_BATTLE;
  threadRunning[3] = 1;
  // The words were given other values first, so the expectations prove the reset and not merely
  // fresh globals.
  reset_shared_words();
  EXPECT_EQ(controlFlags.load(), 0u);
  EXPECT_EQ(uiFlags.load(), 1u);
  EXPECT_EQ(gameMode.load(), GM_NONE);
  EXPECT_EQ(threadRunning[3].load(), 0);
  EXPECT_STREQ(threadSlotNames[SLOT_CONTROL], "Steuer-Thread");
}

TEST_F(SharedFlagsTest, WaitWithTimeoutZeroChecksOnce) {
  std::atomic<uint32_t> word{0};
  // With the last argument 0 the wait is for the bit to be set, with 1 for it to be clear.
  EXPECT_FALSE(wait_for_flags(word, 0x4, 0, 0));
  EXPECT_TRUE(wait_for_flags(word, 0x4, 0, 1));
  word = 0x4;
  EXPECT_TRUE(wait_for_flags(word, 0x4, 0, 0));
  EXPECT_FALSE(wait_for_flags(word, 0x4, 0, 1));
  EXPECT_EQ(elapsed_ms(), 0);
}

TEST_F(SharedFlagsTest, WaitGivesUpAfterItsTimeout) {
  std::atomic<uint32_t> word{0x6};
  // The timeout counts in units of 10 ms: 500 makes 5000 ms, and the 350 below adds 3500 for 8500
  // in total.
  EXPECT_FALSE(wait_for_flags(word, 0x2, 500, 1));  // 5 s while the bit stays set
  EXPECT_EQ(elapsed_ms(), 5000);
  EXPECT_FALSE(wait_for_flags(word, 0x8, 350, 0x100));  // mode is tested on its low byte: 0
  EXPECT_EQ(elapsed_ms(), 8500);
}

TEST_F(SharedFlagsTest, PauserGoesOnAfterThreeAndAHalfSecondsPerMissingAcknowledgement) {
  // No worker is running, so every expected acknowledgement uses up its full 3500 ms: three here,
  // two with the arguments swapped.
  EXPECT_EQ(pause_workers(false, true), 0);
  EXPECT_EQ(elapsed_ms(), 3 * 3500);
  EXPECT_TRUE(plat::flags_test(controlFlags, CF_PAUSE_REQUEST));
  resume_workers(false);

  const int64_t before = elapsed_ms();
  EXPECT_EQ(pause_workers(true, false), 0);
  EXPECT_EQ(elapsed_ms() - before, 2 * 3500);
  EXPECT_EQ(controlFlags.load(), CF_PAUSE_REQUEST | CF_PLAYER_PAUSE);
  resume_workers(true);
  EXPECT_EQ(controlFlags.load(), 0u);
}

TEST_F(SharedFlagsTest, PauseWaitsForTheWorkerAndReleasesIt) {
  // The request is set before the worker starts, so the worker parks at once.
  plat::flags_set(controlFlags, CF_PAUSE_REQUEST);
  std::thread worker([] { wait_pause_handshake(CONTROL_THREAD_ACK); });
  EXPECT_TRUE(until_set(CONTROL_THREAD_ACK));
  EXPECT_EQ(pause_workers(false, false), 1);
  // A plain writer dropping the acknowledgement: the worker sets it again.
  plat::flags_clear(controlFlags, CF_CONTROL_PAUSED2);
  // This must be seen before resume_workers, since a released worker no longer sets its bits
  // again.
  EXPECT_TRUE(until_set(CF_CONTROL_PAUSED2));
  resume_workers(false);
  worker.join();
  EXPECT_EQ(controlFlags.load(), 0u);
}

TEST_F(SharedFlagsTest, LateWorkerReturnsWithItsBitsClear) {
  plat::flags_set(controlFlags, CF_LOCK_OPTION);
  wait_pause_handshake(TIMER_SIDE_ACK);
  EXPECT_EQ(controlFlags.load(), CF_LOCK_OPTION);
}

TEST_F(SharedFlagsTest, ThreadsChangingDifferentBitsLoseNothing) {
  constexpr int kRounds = 20000;
  auto churn = [](uint32_t bit) {
    for (int i = 0; i < kRounds; ++i) {
      plat::flags_set(controlFlags, bit);
      plat::flags_toggle(controlFlags, bit);
      plat::flags_toggle(controlFlags, bit);
      plat::flags_clear(controlFlags, bit);
    }
    plat::flags_set(controlFlags, bit);
  };
  std::thread a(churn, 0x10u);
  std::thread b(churn, 0x80u);
  churn(0x4000u);
  a.join();
  b.join();
  // The last call of each churn leaves its bit set: 0x10 + 0x80 + 0x4000 = 0x4090. A write that
  // carried a stale copy of another thread's bit could leave one missing.
  EXPECT_EQ(controlFlags.load(), 0x4090u);
}

TEST_F(SharedFlagsTest, InputEventIsWrittenOnlyWhileFree) {
  EXPECT_TRUE(post_input_event(IE_MOUSE));
  // The refused event must not replace the waiting one; only IE_NONE makes the slot free again.
  EXPECT_FALSE(post_input_event(SC_SAVE));
  EXPECT_EQ(inputEvent.load(), IE_MOUSE);
  inputEvent = IE_NONE;
  EXPECT_TRUE(post_input_event(SC_SAVE));
  EXPECT_EQ(inputEvent.load(), SC_SAVE);
}

}  // namespace
