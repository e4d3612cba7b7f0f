/*
 * Checks that shutdown stops running threads before it releases what they use, and that it gives
 * up on a thread that does not end. Hooks count the display shutdown and the script stop in
 * file-scope counters, which SetUp clears; an opened unit library shows by its pointer whether the
 * release took place.
 */
#include "core/shutdown.h"

#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "base/reset.h"
#include "base/shared_flags.h"
#include "core/control_thread.h"
#include "core/hooks.h"
#include "core/reset.h"
#include "core/timer_thread.h"
#include "data/ghlib.h"
#include "data/reset.h"
#include "platform/sys/clock.h"
#include "platform/sys/thread.h"
#include "platform/testing/dialog_recorder.h"
#include "support/testsupport.h"

namespace {

int displayShutdowns = 0;
int animStops = 0;
// Stays -1 until the hook runs; then it holds the timer slot's running value at that moment, and 0
// proves the order.
int timerRunningAtAnimStop = -1;

class Shutdown : public gh2test::PlatformTest {
 protected:
  gh2test::ResetState state{reset_core_state, reset_data_state, reset_base_state};
  void SetUp() override {
    displayShutdowns = 0;
    coreHooks.shutdownDisplay = [] { ++displayShutdowns; };
    animStops = 0;
    timerRunningAtAnimStop = -1;
    coreHooks.stopAnimScript = [] {
      ++animStops;
      timerRunningAtAnimStop = threadRunning[SLOT_TIMER].load();
    };
    open_lib(&unitLib, "new_unit.dat", "new_unit.key", 0);
    ASSERT_NE(unitLib, nullptr);
  }
  // No thread stands behind the 1 that the second test stores in this slot, so it is cleared by
  // hand.
  void TearDown() override { threadRunning[SLOT_AI].store(0); }
  static void start(int slot, plat::ThreadProc body) {
    threadHandles[slot].store(plat::thread_start(body, reinterpret_cast<void*>(static_cast<intptr_t>(slot))));
  }
};

TEST_F(Shutdown, StopsTheRunningThreadsAndReleasesEverything) {
  start(SLOT_CONTROL, control_thread);
  start(SLOT_TIMER, timer_thread);
  while (!threadRunning[SLOT_CONTROL].load() || !threadRunning[SLOT_TIMER].load()) plat::Sleep(1);
  // Both bodies have reported themselves running by now, so the zeros below are the work of this
  // call and not of threads that had yet to start.
  shutdown_game();
  EXPECT_EQ(threadRunning[SLOT_CONTROL].load(), 0);
  EXPECT_EQ(threadRunning[SLOT_TIMER].load(), 0);
  EXPECT_EQ(threadHandles[SLOT_CONTROL].load(), nullptr);
  EXPECT_EQ(unitLib, nullptr);
  EXPECT_EQ(displayShutdowns, 1);
  // The animation script plays on the timer thread: it is stopped only after that thread ended.
  EXPECT_EQ(animStops, 1);
  EXPECT_EQ(timerRunningAtAnimStop, 0);
  EXPECT_EQ(gameMode.load(), GM_NONE);
  // Once only: the window's destruction and the end of WinMain both ask for it.
  shutdown_game();
  EXPECT_EQ(displayShutdowns, 1);
}

TEST_F(Shutdown, ASlotThatNeverStopsEndsTheWaitAndKeepsWhatItMayUse) {
  // With the fake clock the wait limit passes without real waiting.
  gh2test::FakeClockScope clock;
  threadRunning[SLOT_AI].store(1);  // a slot whose body never looks at its stop bit
  shutdown_game();
  // Milliseconds times frequency / 1000 gives clock ticks; the wait must last at least the limit
  // but less than twice that.
  EXPECT_GE(clock.clock().Counter(), static_cast<int64_t>(kShutdownWaitLimitMs) * clock.clock().Frequency() / 1000);
  EXPECT_LT(clock.clock().Counter(), 2 * static_cast<int64_t>(kShutdownWaitLimitMs) * clock.clock().Frequency() / 1000);
  EXPECT_EQ(threadStop.load() & 0xFFFF, 0xFFFFu);
  EXPECT_NE(unitLib, nullptr);
  EXPECT_EQ(displayShutdowns, 0);
  EXPECT_EQ(animStops, 0);
  const auto lines = plat::dialog_debug_output();
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                          [](const std::string& l) { return l.find("did not stop") != std::string::npos; }));
}

}  // namespace
