// The order of the world lock and the event code lock: event code is run and changed only with the
// world lock taken first, so a thread never holds the event code lock while it waits for the world
// lock (the map tick takes them the other way round).
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include "base/world_lock.h"
#include "battle/control/microcode_edit.h"
#include "battle/control/microcode_run.h"
#include "battle/control/troop_orders.h"
#include "microcode_fixture.h"

using EventCodeLockOrder = MicrocodeTest;

TEST_F(EventCodeLockOrder, EventCodeWaitsForTheWorldLockWithoutHoldingItsOwn) {
  const struct {
    const char* what;
    std::function<void()> call;
  } cases[] = {
      {"a troop's script run", [] { run_microcode(5, 1); }},
      {"a troop's event code emptied", [] { clear_troop_microcode(5); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    scripted_troop(5, Asm().op(OP_GOTO, {4, 4}), 32);
    std::atomic<bool> done{false};
    worldLock.lock();
    std::thread other([&] {
      c.call();
      done = true;
    });
    // Long enough for the other thread to reach the locks.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(done.load()) << "ran without the world lock";
    const bool codeLockFree = microcodeLock.try_lock();
    if (codeLockFree) microcodeLock.unlock();
    EXPECT_TRUE(codeLockFree) << "holds the event code lock while waiting for the world lock";
    worldLock.unlock();
    other.join();
    EXPECT_TRUE(done.load());
  }
}
