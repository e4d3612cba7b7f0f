/*
 * Drives the request ring alone, then the worker pass that empties it. A worker test places
 * troops, pushes requests into the shared pathRequests, calls run_path_worker() for one pass and
 * reads what changed: the figures' motion records, the troop's path and retry count, and the
 * requests left. SetUp replaces the hooks the worker calls with lambdas that return set values or
 * write to the running test's Calls.
 */
#include <gtest/gtest.h>

#include <thread>
#include <utility>
#include <vector>

#include "base/shared_flags.h"
#include "battle/troops/hooks.h"
#include "battle/troops/path_queue.h"
#include "battle/troops/path_worker.h"
#include "hex_map_fixture.h"

namespace {

// What the worker asked of the later libraries.
struct Calls {
  std::vector<std::pair<int, int>> microcode;
  std::vector<int> forced;
  bool network = false;
};
// The hook lambdas capture nothing, so they reach the running test's record through this pointer;
// it is null between tests.
Calls* calls = nullptr;

class PathWorkerTest : public HexMapTest {
 protected:
  void SetUp() override {
    HexMapTest::SetUp();
    calls = &calls_;
    troopsHooks.runMicrocode = [](int owner, int argument) { calls->microcode.push_back({owner, argument}); };
    troopsHooks.passTicks = [] { return 7; };
    troopsHooks.multiplayerOn = [] { return calls->network ? 1 : 0; };
    troopsHooks.sendForceUnitTo = [](int troop) { calls->forced.push_back(troop); };
  }
  void TearDown() override {
    calls = nullptr;
    HexMapTest::TearDown();
  }
  gh2test::FakeClockScope fakeClock;
  Calls calls_;
};

}  // namespace

// Capacities of 5 and 2000 give the same limit as 100: 99 requests fit, numbered 0 to 98, and the
// hundredth is refused.
TEST(PathRequestQueue, HoldsOneRequestLessThanItsCapacity) {
  for (int capacity : {100, 5, 2000}) {
    SCOPED_TRACE(capacity);
    CPathRequestQueue ring(capacity);
    for (int i = 0; i < 99; ++i) ASSERT_TRUE(ring.Push(1, 2, 3, 4, i, 0)) << i;
    EXPECT_EQ(ring.Count(), 99);
    EXPECT_FALSE(ring.Push(1, 2, 3, 4, 99, 0));
    EXPECT_FALSE(ring.IsPending(99)) << "the refused request is dropped";
  }
}

TEST(PathRequestQueue, KeepsOrderAcrossTheWrap) {
  CPathRequestQueue ring(10);
  PathRequest r{};
  // Runs on over the rounds, so the order is checked over all 5 x 7 = 35 requests: round 2 must
  // give troops 14 to 20.
  int next = 0;
  for (int round = 0; round < 5; ++round) {
    for (int i = 0; i < 7; ++i) ASSERT_TRUE(ring.Push(i, i + 1, i + 2, i + 3, round * 7 + i, -1));
    EXPECT_EQ(ring.Count(), 7);
    for (int i = 0; i < 7; ++i) {
      ASSERT_TRUE(ring.Pop(&r));
      EXPECT_EQ(r.troop, next++);
      EXPECT_EQ(r.kind, 1);
      EXPECT_EQ(r.member, -1);
      EXPECT_EQ(r.fromCol, i);
      EXPECT_EQ(r.toRow, i + 3);
    }
  }
  EXPECT_FALSE(ring.Pop(&r));
  EXPECT_EQ(ring.Count(), 0);
}

TEST(PathRequestQueue, FindsAPendingTroopAnywhereInTheRing) {
  CPathRequestQueue ring(10);
  PathRequest r{};
  for (int i = 0; i < 8; ++i) ring.Push(0, 0, 1, 1, 100 + i, 0);
  for (int i = 0; i < 6; ++i) ring.Pop(&r);
  for (int i = 0; i < 5; ++i) ring.Push(0, 0, 1, 1, 200 + i, 0);  // the tail wraps
  // Of 100 to 107 the first six are gone, so 107 still waits and 105 does not; the count is 8 - 6
  // + 5 = 7.
  EXPECT_TRUE(ring.IsPending(107));
  EXPECT_TRUE(ring.IsPending(203));
  EXPECT_FALSE(ring.IsPending(105));
  EXPECT_EQ(ring.Count(), 7);
}

TEST(PathRequestQueue, PostersOnSeveralThreadsLoseNoRequest) {
  CPathRequestQueue ring(1000);
  constexpr int kPerThread = 2000;
  std::vector<int> taken(4 * kPerThread, 0);
  std::vector<std::thread> posters;
  for (int t = 0; t < 4; ++t)
    posters.emplace_back([&ring, t] {
      for (int i = 0; i < kPerThread;)
        if (ring.Push(0, 0, 1, 1, t * kPerThread + i, 0)) ++i;
    });
  PathRequest r{};
  // The posters send 8000 requests, far more than the ring holds, and repeat a refused one until
  // it is taken. This thread must empty the ring while they run; joining first would leave them
  // pushing at a full ring for ever.
  for (int got = 0; got < 4 * kPerThread;)
    if (ring.Pop(&r)) {
      ++taken[static_cast<size_t>(r.troop)];
      ++got;
    }
  for (std::thread& t : posters) t.join();
  // Exactly 1 rules out both a lost request and one handed out twice.
  for (size_t i = 0; i < taken.size(); ++i) ASSERT_EQ(taken[i], 1) << i;
  EXPECT_EQ(ring.Count(), 0);
}

TEST_F(PathWorkerTest, ServesTenRequestsAPassAndLeavesTheRest) {
  open_map(12, 8);
  place_troop(1, {{1, 1}, {1, 2}}, 10);
  for (int i = 0; i < 11; ++i) ASSERT_TRUE(pathRequests.Push(1, 1, 2 + (i % 8), 5, 1, 0));
  run_path_worker();
  EXPECT_EQ(pathRequests.Count(), 1);
  // The tenth request, i = 9, was the last one served and aims at column 3; the eleventh aims at
  // column 4, so the column tells them apart.
  EXPECT_EQ(motion(10).targetCol, 2 + (9 % 8));
  EXPECT_NE(motion(10).pathStatus, kPathSearching);
  run_path_worker();
  EXPECT_EQ(pathRequests.Count(), 0);
  EXPECT_EQ(motion(10).targetCol, 2 + (10 % 8));
}

TEST_F(PathWorkerTest, WritesABlockTroopsPathOrGivesItUp) {
  load_map({
      "..........",
      "..........",
      "..........",
      "......#...",
      "..........",
      "..........",
  });
  Troop* t = place_troop(1, {{2, 2}, {1, 1}, {2, 1}, {3, 2}, {2, 3}, {1, 3}, {1, 2}}, 10);
  t->moveFlags = 1;
  troopPaths[1]->last = kPathRequested;
  pathRequests.Push(2, 2, 7, 2, 1, 0);
  run_path_worker();
  EXPECT_LT(troopPaths[1]->last, kTroopPathDirs);
  // The column is in the upper half and the row in the lower: 7 * 65536 + 2 = 458754.
  EXPECT_EQ(t->moveTarget, 7 << 16 | 2);
  pathRequests.Push(2, 2, 6, 3, 1, 0);  // nobody can stand on the obstacle
  run_path_worker();
  EXPECT_EQ(troopPaths[1]->last, kPathNone);
}

TEST_F(PathWorkerTest, RetriesAFailingTraceTwelveTimesThenGivesUp) {
  load_map({"..ZZ...."});
  Troop* t = place_troop(1, {{1, 0}, {7, 0}}, 10);
  pathRequests.Push(1, 0, 3, 0, 1, 0);
  // Each of the first twelve passes puts the failed request back and raises the troop's count; the
  // thirteenth drops it, marks the figure as having no path and sets the count back to 0.
  for (int pass = 1; pass <= 12; ++pass) {
    run_path_worker();
    ASSERT_EQ(pathRequests.Count(), 1) << pass;
    EXPECT_EQ(t->pathRetries, pass);
    EXPECT_EQ(motion(10).pathStatus, kPathSearching);
  }
  run_path_worker();
  EXPECT_EQ(pathRequests.Count(), 0);
  EXPECT_EQ(motion(10).pathStatus, kPathNone);
  EXPECT_EQ(t->pathRetries, 0);
}

TEST_F(PathWorkerTest, PutsBackAtMostFiveFailuresAPass) {
  load_map({"..ZZ...."});
  Troop* t = place_troop(1, {{1, 0}, {7, 0}}, 10);
  for (int i = 0; i < 7; ++i) pathRequests.Push(1, 0, 3, 0, 1, 0);
  run_path_worker();
  // The pass ends when the retry list is full: two requests wait untouched before the five.
  EXPECT_EQ(pathRequests.Count(), 7);
  // The count belongs to the troop, not to a request, so single failures of five requests add up
  // here.
  EXPECT_EQ(t->pathRetries, 5);
}

TEST_F(PathWorkerTest, DropsRequestsThatCannotBeServed) {
  open_map(12, 8);
  Troop* t = place_troop(1, {{1, 1}, {1, 2}}, 10);
  // Both figures are marked first, so an unchanged mark shows that no dropped request touched
  // their motion.
  motion(10).pathStatus = kPathRequested;
  motion(11).pathStatus = kPathRequested;
  pathRequests.Push(1, 1, 0, 0, 1, 0);    // target (0, 0)
  pathRequests.Push(1, 1, 5, 5, 1, 2);    // a member that died meanwhile
  pathRequests.Push(1, 1, 5, 5, 3, 0);    // an empty troop slot
  pathRequests.Push(1, 1, 5, 5, 900, 0);  // no troop slot at all
  pathRequests.Push(-1, -1, -1, -1, 1, -1);
  run_path_worker();
  EXPECT_EQ(pathRequests.Count(), 0);
  EXPECT_EQ(motion(10).pathStatus, kPathRequested);
  EXPECT_EQ(motion(11).pathStatus, kPathRequested);
  EXPECT_TRUE(calls_.microcode.empty()) << "the troop has no event code";
  EXPECT_EQ(t->pathRetries, 0);
}

TEST_F(PathWorkerTest, AnEventCodeRequestRunsTheTroopsEventCode) {
  open_map(12, 8);
  Troop* t = place_troop(1, {{1, 1}, {1, 2}}, 10);
  t->hasEventCode = 1;
  pathRequests.Push(-1, -1, -1, -1, 1, -1);
  run_path_worker();
  ASSERT_EQ(calls_.microcode.size(), 1u);
  EXPECT_EQ(calls_.microcode[0], std::make_pair(1, 7));
  EXPECT_EQ(motion(10).pathStatus, kPathNone) << "nothing is planned";
  t->figureCount = 0;
  pathRequests.Push(-1, -1, -1, -1, 1, -1);
  run_path_worker();
  EXPECT_EQ(calls_.microcode.size(), 1u) << "not for a troop without figures";
}

TEST_F(PathWorkerTest, WaitsForAMoveOrderAtMostOneAndAHalfSeconds) {
  open_map(12, 8);
  place_troop(1, {{1, 1}, {1, 2}}, 10);
  // Nothing in the test clears the flag, so the worker waits out its limit, clears the flag itself
  // and still serves the request.
  plat::flags_set(controlFlags, CF_BUSY);
  const int64_t before = fakeClock.clock().Counter();
  pathRequests.Push(1, 1, 5, 5, 1, 0);
  run_path_worker();
  // 1500 ms in counter units: a frequency of 1000 would give 1500.
  EXPECT_EQ(fakeClock.clock().Counter() - before, 1500 * fakeClock.clock().Frequency() / 1000);
  EXPECT_FALSE(plat::flags_test(controlFlags, CF_BUSY));
  EXPECT_EQ(motion(10).targetCol, 5);
}

TEST_F(PathWorkerTest, SendsLocalAndComputerTroopsToPeersInANetworkGame) {
  open_map(12, 8);
  // The three troops differ in place_troop's last argument, 1, 3 and 5; only the first two are
  // sent to the peers.
  place_troop(1, {{1, 1}, {1, 2}}, 10, 1);
  place_troop(2, {{5, 1}, {5, 2}}, 20, 3);
  place_troop(3, {{8, 1}, {8, 2}}, 30, 5);
  pathRequests.Push(1, 1, 3, 5, 1, 0);
  run_path_worker();
  EXPECT_TRUE(calls_.forced.empty()) << "single player";
  calls_.network = true;
  pathRequests.Push(1, 1, 3, 6, 1, 0);
  pathRequests.Push(5, 1, 5, 6, 2, 0);
  pathRequests.Push(8, 1, 8, 6, 3, 0);
  pathRequests.Push(1, 1, 0, 0, 1, 0);  // dropped: nothing to send
  run_path_worker();
  EXPECT_EQ(calls_.forced, (std::vector<int>{1, 2}));
}
