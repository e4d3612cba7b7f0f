/*
 * Checks the platform layer's threads, events and critical section, mostly by pairing a blocked
 * worker with a gate event that the test opens later. Waits are judged by their Win32-style result
 * codes. Two tests let a time-out run out on a fake clock instead of in real time. The order in
 * each test matters: a gate must be set before an infinite wait on its thread, and may be
 * destroyed only once that thread is past it.
 */
#include "platform/sys/thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/sys/clock.h"
#include "support/testsupport.h"

namespace {

// Starting from 1, the counter becomes 2 and the exit code 2 + 40 = 42, so one number proves that
// the argument arrived and the result came back.
unsigned add_one(void* arg) {
  auto* v = static_cast<std::atomic<int>*>(arg);
  return static_cast<unsigned>(++*v + 40);
}

unsigned wait_for_event(void* arg) { return plat::event_wait(static_cast<plat::Event*>(arg), plat::INFINITE); }

TEST(Threads, RunWithArgumentAndReportExitCode) {
  std::atomic<int> value{1};
  plat::Thread* t = plat::thread_start(add_one, &value, "Worker mit langem Namen");
  ASSERT_NE(t, nullptr);
  for (int p = -3; p <= 3; ++p) plat::thread_set_priority(t, p);  // hints only, never an error
  EXPECT_EQ(plat::thread_wait(t, plat::INFINITE), plat::WAIT_OBJECT_0);
  EXPECT_FALSE(plat::thread_running(t));
  EXPECT_EQ(plat::thread_exit_code(t), 42u);
  EXPECT_EQ(value.load(), 2);
  plat::thread_close(t);
  EXPECT_GE(plat::processor_count(), 1u);
  EXPECT_NE(plat::current_thread_id(), 0u);
}

TEST(Threads, WaitTimesOutOnTheFakeClock) {
  gh2test::FakeClockScope fake;
  plat::Event* gate = plat::event_create(true, false);
  plat::Thread* t = plat::thread_start(wait_for_event, gate);
  const int64_t before = fake.clock().Counter();
  EXPECT_EQ(plat::thread_wait(t, 20), plat::WAIT_TIMEOUT);
  // Counter ticks are compared, not milliseconds: 20 ms is 20 * Frequency / 1000 ticks.
  EXPECT_GE(fake.clock().Counter() - before, 20 * fake.clock().Frequency() / 1000);
  EXPECT_TRUE(plat::thread_running(t));
  // While the thread runs its exit code reads 259, Win32's STILL_ACTIVE, so a thread function
  // should not return that number itself.
  EXPECT_EQ(plat::thread_exit_code(t), 259u);
  // The worker is blocked on this gate; without the set, the infinite wait below would never
  // return.
  plat::event_set(gate);
  EXPECT_EQ(plat::thread_wait(t, plat::INFINITE), plat::WAIT_OBJECT_0);
  plat::thread_close(t);
  plat::event_destroy(gate);
}

TEST(Threads, ClosedRunningThreadGoesOn) {
  plat::Event* gate = plat::event_create(true, false);
  std::atomic<int> value{0};
  // Lives on the test's stack, so the test must not return before the thread has made its last use
  // of it, the store of 7.
  struct Arg {
    plat::Event* gate;
    std::atomic<int>* value;
  } arg{gate, &value};
  plat::Thread* t = plat::thread_start(
      [](void* a) -> unsigned {
        auto* x = static_cast<Arg*>(a);
        plat::event_wait(x->gate, plat::INFINITE);
        x->value->store(7);
        return 0;
      },
      &arg);
  // The gate is still unset, so the thread cannot have finished when its handle is closed.
  plat::thread_close(t);
  plat::event_set(gate);
  while (value.load() != 7) std::this_thread::yield();
  // A value of 7 means the thread has come back from its wait, so the event is no longer in use.
  plat::event_destroy(gate);
}

TEST(Events, ResetModes) {
  plat::Event* manual = plat::event_create(true, true);
  plat::Event* autoEv = plat::event_create(false, true);
  // A manual-reset event stays signalled for every wait until reset.
  EXPECT_EQ(plat::event_wait(manual, 0), plat::WAIT_OBJECT_0);
  EXPECT_EQ(plat::event_wait(manual, 0), plat::WAIT_OBJECT_0);
  plat::event_reset(manual);
  EXPECT_EQ(plat::event_wait(manual, 0), plat::WAIT_TIMEOUT);
  // An auto-reset event releases one wait per set.
  EXPECT_EQ(plat::event_wait(autoEv, 0), plat::WAIT_OBJECT_0);
  EXPECT_EQ(plat::event_wait(autoEv, 0), plat::WAIT_TIMEOUT);
  plat::event_set(autoEv);
  // Sets do not add up: after two sets one wait succeeds and the next times out.
  plat::event_set(autoEv);
  EXPECT_EQ(plat::event_wait(autoEv, 0), plat::WAIT_OBJECT_0);
  EXPECT_EQ(plat::event_wait(autoEv, 0), plat::WAIT_TIMEOUT);
  plat::event_destroy(manual);
  plat::event_destroy(autoEv);
}

TEST(Events, WaitAnyTakesTheFirstSignalled) {
  plat::Event* ev[3] = {plat::event_create(false, false), plat::event_create(false, true),
                        plat::event_create(true, true)};
  EXPECT_EQ(plat::event_wait_any(ev, 3, 0), plat::WAIT_OBJECT_0 + 1);  // consumes the auto event 1
  EXPECT_EQ(plat::event_wait_any(ev, 3, 0), plat::WAIT_OBJECT_0 + 2);
  EXPECT_EQ(plat::event_wait_any(ev, 3, 0), plat::WAIT_OBJECT_0 + 2);  // manual: still set
  plat::event_reset(ev[2]);
  EXPECT_EQ(plat::event_wait_any(ev, 3, 0), plat::WAIT_TIMEOUT);
  // With 0 and 2 both set, the lowest index wins, and the wait uses up auto-reset event 0, as the
  // next check shows.
  plat::event_set(ev[0]);
  plat::event_set(ev[2]);
  EXPECT_EQ(plat::event_wait_any(ev, 3, 0), plat::WAIT_OBJECT_0);
  EXPECT_EQ(plat::event_wait(ev[0], 0), plat::WAIT_TIMEOUT);
  // An empty list or a null entry is an error at once, not a time-out.
  EXPECT_EQ(plat::event_wait_any(ev, 0, 0), plat::WAIT_FAILED);
  plat::Event* withNull[2] = {ev[0], nullptr};
  EXPECT_EQ(plat::event_wait_any(withNull, 2, 0), plat::WAIT_FAILED);
  for (plat::Event* e : ev) plat::event_destroy(e);
}

TEST(Events, SetFromAnotherThreadWakesWaitAny) {
  plat::Event* ev[2] = {plat::event_create(false, false), plat::event_create(false, false)};
  std::thread setter([&] { plat::event_set(ev[1]); });
  EXPECT_EQ(plat::event_wait_any(ev, 2, plat::INFINITE), plat::WAIT_OBJECT_0 + 1);
  setter.join();
  for (plat::Event* e : ev) plat::event_destroy(e);
}

TEST(Events, FakeClockTimeOutPassesWithoutRealWaiting) {
  gh2test::FakeClockScope fake;
  plat::Event* e = plat::event_create(false, false);
  // Another thread moves the fake clock far ahead; a ten-minute time-out then passes at once.
  std::atomic<bool> done{false};
  std::thread mover([&] {
    // Each step is one minute, so ten cover the time-out; the loop goes on because steps made
    // before the wait begins do not count towards it.
    while (!done.load()) {
      fake.clock().AdvanceMs(60000);
      std::this_thread::yield();
    }
  });
  EXPECT_EQ(plat::event_wait(e, 600000), plat::WAIT_TIMEOUT);
  done.store(true);
  mover.join();
  plat::event_destroy(e);
}

TEST(Events, SignalBeforeFakeTimeOutIsSeen) {
  gh2test::FakeClockScope fake;
  plat::Event* e = plat::event_create(false, false);
  // The set may land before or after the wait begins; either way the wait must report the signal.
  std::thread setter([&] { plat::event_set(e); });
  EXPECT_EQ(plat::event_wait(e, 1000000), plat::WAIT_OBJECT_0);
  setter.join();
  plat::event_destroy(e);
}

TEST(CriticalSectionTest, RecursiveAndExclusive) {
  plat::CriticalSection cs;
  cs.Enter();
  cs.Enter();  // the owner enters again
  bool otherGot = true;
  // Needs a second thread, since the owner's own TryEnter would succeed by recursion. The
  // immediate join makes reading otherGot race-free.
  std::thread([&] { otherGot = cs.TryEnter(); }).join();
  EXPECT_FALSE(otherGot);
  cs.Leave();
  std::thread([&] { otherGot = cs.TryEnter(); }).join();
  EXPECT_FALSE(otherGot);  // still held once
  cs.Leave();
  std::thread([&] {
    otherGot = cs.TryEnter();
    // Ownership belongs to a thread, so the one that entered must also leave.
    if (otherGot) cs.Leave();
  }).join();
  EXPECT_TRUE(otherGot);
}

}  // namespace
