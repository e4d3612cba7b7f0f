// The seats' clock fence: a seat ahead waits for a slower one still counting, and goes on once that
// one catches up or ends.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "clock_fence.h"
#include "support/testsupport.h"

namespace netplay {
namespace clock_fence_test {
namespace {

// Seat 0 at battle second `second` in its own thread, seat 1 driven by the test.
struct AheadSeat {
  AheadSeat(const std::string& folder, int second)
      : fence(folder, 0, 2), thread([this, second] {
          fence.poll(second);
          done = true;
        }) {}
  ~AheadSeat() { thread.join(); }
  ClockFence fence;
  std::atomic<bool> done{false};
  std::thread thread;
};

bool becomes_true(const std::atomic<bool>& flag) {
  for (int k = 0; k < 5000 && !flag; ++k) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return flag;
}

TEST(ClockFence, ASeatAheadWaitsUntilTheSlowerOneCatchesUp) {
  gh2test::TempHome home;
  const std::string folder = (home.path() / "clocks").string();
  ClockFence slow(folder, 1, 2);
  AheadSeat ahead(folder, ClockFence::kLeadSeconds + 3);
  slow.poll(1);
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(ahead.done) << "three seconds ahead of the slower seat";
  slow.poll(3);
  EXPECT_TRUE(becomes_true(ahead.done)) << "within the lead";
}

TEST(ClockFence, ASeatThatEndedHoldsNobody) {
  gh2test::TempHome home;
  const std::string folder = (home.path() / "clocks").string();
  ClockFence slow(folder, 1, 2);
  AheadSeat ahead(folder, 40);
  slow.end();
  EXPECT_TRUE(becomes_true(ahead.done));
}

}  // namespace
}  // namespace clock_fence_test
}  // namespace netplay
