/*
 * Checks how the control thread shares out troop steps and computer player steps, and how the load
 * bar is drawn. The fixture puts recording functions into coreHooks, one map cell into mapCells
 * and troops from its own records into the global table, so a call of control_pass can be read
 * back from steppedTroops and aiSteps. A pass needs a battle, an active game and a map, which
 * SetUp provides. Further tests run the pass on a second thread to see when it holds worldLock,
 * and save and load the scan between passes.
 */
#include "core/control_thread.h"

#include <atomic>
#include <chrono>
#include <set>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "base/reset.h"
#include "base/shared_flags.h"
#include "battle/troops/map_records.h"
#include "battle/troops/map_tables.h"
#include "battle/troops/troop_tables.h"
#include "core/hooks.h"
#include "core/reset.h"
#include "platform/sys/byte_order.h"
#include "support/testsupport.h"
#include "support/world_lock_probe.h"

namespace {

std::vector<int> steppedTroops;
std::vector<int> aiSteps;
std::set<int> aiPlayers;
bool pauseOnFirstStep = false;

void record_step(int troop) {
  steppedTroops.push_back(troop);
  if (pauseOnFirstStep) plat::flags_set(controlFlags, CF_PAUSE_REQUEST);
}
// A player missing from aiPlayers answers false, as a computer player that isn't there; its call
// leaves no entry in aiSteps.
bool record_ai(int id, int) {
  if (!aiPlayers.count(id)) return false;
  aiSteps.push_back(id);
  return true;
}

class ControlPass : public ::testing::Test {
 protected:
  gh2test::ResetState state{reset_core_state, reset_base_state};
  MapCell cell{};
  // The global troops table points into this vector, so it gets its full size at once and must not
  // grow later: a reallocation would leave those pointers dangling. TearDown clears the table
  // before the vector dies with the fixture.
  std::vector<Troop> records = std::vector<Troop>(kControlTroopSlots);

  void SetUp() override {
    steppedTroops.clear();
    aiSteps.clear();
    aiPlayers.clear();
    pauseOnFirstStep = false;
    coreHooks.controlTroopStep = record_step;
    coreHooks.aiStep = record_ai;
    mapCells = &cell;
    appActive.store(1);
    gameMode.store(GM_BATTLE);
  }
  void TearDown() override {
    mapCells = nullptr;
    for (auto& t : troops) t = nullptr;
  }
  // A living troop on the map in slot `index`.
  void troop(int index, int owner, int figures = 5, int mapFlags = 0) {
    Troop& t = records[index];
    t.figureCount = static_cast<uint8_t>(figures);
    t.owner = static_cast<uint8_t>(owner);
    t.mapFlags = static_cast<uint8_t>(mapFlags);
    troops[index] = &t;
  }
};

TEST_F(ControlPass, TroopsOfOneOwnerStepTwelveAPass) {
  for (int i = 0; i < 30; ++i) troop(i, 0);
  EXPECT_EQ(control_pass(), 12);
  EXPECT_EQ(control_pass(), 12);
  std::vector<int> expected;
  for (int i = 0; i < 24; ++i) expected.push_back(i);
  EXPECT_EQ(steppedTroops, expected);
}

TEST_F(ControlPass, TheTwoClassesTakeTurnsAndEveryTroopStepsOnceASweep) {
  for (int i : {0, 1, 2}) troop(i, 0);
  for (int i : {5, 6}) troop(i, 2);
  // Gone, off the map: never stepped.
  troop(3, 0, 0);
  troop(7, 2, 5, 1);
  EXPECT_EQ(control_pass(), 12);
  // The first five steps take the owners in turn, 0, 5, 1, 6, 2, and cover the five living troops
  // once. The next five, 5, 6, 0, 1, 2, cover them again, and 5 and 6 fill the pass up to twelve.
  EXPECT_EQ(steppedTroops, (std::vector<int>{0, 5, 1, 6, 2, 5, 6, 0, 1, 2, 5, 6}));
}

TEST_F(ControlPass, NothingIsSteppedOutsideABattle) {
  troop(0, 0);
  aiPlayers = {2, 3};
  struct Case {
    const char* what;
    void (*set)();
  };
  const Case cases[] = {
      {"menus", [] { gameMode.store(GM_MENUS); }},
      {"inactive", [] { appActive.store(0); }},
      {"battle stopping", [] { plat::flags_set(controlFlags, CF_STOP_BATTLE); }},
      {"slot 5 stopped", [] { plat::flags_set(threadStop, 1u << SLOT_COM); }},
      {"no map", [] { mapCells = nullptr; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The case before may have changed the mode, the active flag or the map, so the fixture's
    // setting is made afresh. SetUp doesn't touch controlFlags and threadStop, which is why the
    // loop clears them itself at its end.
    SetUp();
    troop(0, 0);
    aiPlayers = {2, 3};
    c.set();
    EXPECT_EQ(control_pass(), 0);
    EXPECT_TRUE(steppedTroops.empty());
    EXPECT_TRUE(aiSteps.empty());
    controlFlags.store(0);
    threadStop.store(0);
  }
}

TEST_F(ControlPass, ComputerPlayersTwoAndThreeAlternate) {
  struct Case {
    std::set<int> players;
    std::vector<int> steps;  // over four passes
  };
  // With the toggle at 1 player 2 comes first. Player 3 alone gets a step in all four passes,
  // while player 2 alone gets one in only two of them. Player 4 is not asked for.
  const Case cases[] = {
      {{3}, {3, 3, 3, 3}},
      {{2}, {2, 2}},
      {{2, 3}, {2, 3, 2, 3}},
      {{4}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.players.size());
    aiToggle = 1;
    aiSteps.clear();
    aiPlayers = c.players;
    for (int pass = 0; pass < 4; ++pass) control_pass();
    EXPECT_EQ(aiSteps, c.steps);
  }
}

TEST_F(ControlPass, APauseRequestEndsTheStepsAfterTheCurrentTroop) {
  for (int i = 0; i < 30; ++i) troop(i, 0);
  pauseOnFirstStep = true;
  // The count includes the troop whose step raised the request: 1, not 0, though 29 more are
  // waiting.
  EXPECT_EQ(control_troop_steps(), 1);
  EXPECT_EQ(steppedTroops, std::vector<int>{0});
}

TEST_F(ControlPass, StepsHoldTheWorldAndTheWaitForOrdersBetweenThemLeavesItFree) {
  troop(0, 0);
  troop(1, 0);
  aiPlayers = {2};
  // Static, so that the lambdas below can reach them without captures. The two flags are plain
  // bools: they are set before the thread starts and read only after the join.
  static bool heldInStep, heldInAi;
  static std::atomic<int> steps;
  // Starts true and is combined with each step's result, so a single step without the lock turns
  // it false for good. heldInAi starts false, so a pass that never asks the computer player fails
  // as well.
  heldInStep = true;  // in every step
  heldInAi = false;
  steps = 0;
  // The first step finds orders being given: the pass waits for them after the step.
  coreHooks.controlTroopStep = [](int) {
    heldInStep = heldInStep && gh2test::world_lock_taken();
    if (steps++ == 0) plat::flags_set(controlFlags, CF_BUSY);
  };
  coreHooks.aiStep = [](int, int) {
    heldInAi = gh2test::world_lock_taken();
    return true;
  };
  std::thread pass([] { control_pass(); });
  while (steps == 0) std::this_thread::yield();
  // The thread giving the orders gets the world well before the pass would give up waiting.
  const bool ordersGotTheWorld = gh2test::take_world_lock_within(1.0);
  // An EXPECT and not an ASSERT: returning here with the thread still joinable would end the whole
  // test program in the std::thread destructor.
  EXPECT_TRUE(ordersGotTheWorld);
  // The busy flag goes before the lock is given back, so the pass finds the orders finished when
  // it gets the world again.
  plat::flags_clear(controlFlags, CF_BUSY);
  if (ordersGotTheWorld) worldLock.unlock();
  pass.join();
  // More than one step shows that the pass went on after its wait instead of ending there.
  EXPECT_GT(steps, 1);
  EXPECT_TRUE(heldInStep);
  EXPECT_TRUE(heldInAi);
}

TEST_F(ControlPass, ABattleWithoutTroopsStillEndsItsPass) { EXPECT_EQ(control_pass(), 0); }

// The thread thinks once for each pass of the battle loop (or each tick while the loop takes none),
// not over and over with the same pass's ticks: no battle loop runs here, so the passes follow the
// tick.
TEST_F(ControlPass, TheThreadWaitsForTheBattleLoopsNextPassBetweenItsPasses) {
  for (int i = 0; i < 30; ++i) troop(i, 0);
  aiPlayers = {3};
  static std::atomic<int> aiCalls;
  aiCalls = 0;
  coreHooks.aiStep = [](int, int) {
    ++aiCalls;
    return true;
  };
  const auto start = std::chrono::steady_clock::now();
  std::thread thread([] { control_thread(reinterpret_cast<void*>(static_cast<intptr_t>(SLOT_CONTROL))); });
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  plat::flags_set(threadStop, 1u << SLOT_CONTROL);
  thread.join();
  // The time is measured after the join, so a slow machine raises the limit along with the calls.
  // At 200 ms up to 200 / 10 + 2 = 22 calls are allowed.
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
  EXPECT_GE(aiCalls.load(), 1);
  EXPECT_LE(aiCalls.load(), ms.count() / 10 + 2) << "over " << ms.count() << " ms";
}

TEST_F(ControlPass, ASavedScanGoesOnWhereItStood) {
  for (int i = 0; i < 30; ++i) troop(i, i % 2 ? 2 : 0);
  aiPlayers = {2, 3};
  control_pass();
  uint8_t saved[kControlScanBytes];
  save_control_scan(saved);
  steppedTroops.clear();
  aiSteps.clear();
  control_pass();
  const std::vector<int> secondPass = steppedTroops;
  const std::vector<int> secondAi = aiSteps;

  // The second pass has moved the scan beyond the saved point. Only if the load brings back both
  // the scan and the computer players' turn do the repeated steps match.
  reset_control_thread();
  steppedTroops.clear();
  aiSteps.clear();
  ASSERT_TRUE(load_control_scan(saved));
  control_pass();
  EXPECT_EQ(steppedTroops, secondPass);
  EXPECT_EQ(aiSteps, secondAi);
}

TEST_F(ControlPass, ASavedScanWithAValueOutOfRangeIsRefusedAndTheScanStaysAsItWas) {
  struct Case {
    int field;  // scanIndex, currentClass, lastStepped[0], lastStepped[1], aiToggle
    int32_t value;
  };
  const Case cases[] = {{0, -1}, {0, kControlTroopSlots + 1}, {1, 2}, {2, -5}, {3, kControlTroopSlots + 1}, {4, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    controlScan = ControlScan{7, 1, {6, kControlTroopSlots}};
    aiToggle = 0;
    uint8_t bytes[kControlScanBytes];
    save_control_scan(bytes);
    store_le(bytes + 4 * c.field, c.value);
    // Differs from the saved scan in all its fields, so a load that copied some of them before it
    // met the bad one would show in the checks below.
    controlScan = ControlScan{3, 0, {2, 1}};
    EXPECT_FALSE(load_control_scan(bytes));
    EXPECT_EQ(controlScan.scanIndex, 3);
    EXPECT_EQ(controlScan.currentClass, 0);
    EXPECT_EQ(controlScan.lastStepped[0], 2);
    EXPECT_EQ(controlScan.lastStepped[1], 1);
    EXPECT_EQ(aiToggle, 0);
  }
}

TEST(LoadBar, WidthFollowsTheProgressUpToTheScreenEdge) {
  struct Case {
    int width, height, progress, barWidth;
  };
  // Progress 0 and 3 both leave a bar of two pixels, 100 gives 100, and 5000 is cut off at the
  // screen's 1024. A screen 800 wide ends its bar at 800.
  const Case cases[] = {
      {1024, 768, 0, 2},       {1024, 768, 3, 2},       {1024, 768, 100, 100},
      {1024, 768, 1024, 1024}, {1024, 768, 5000, 1024}, {800, 600, 1024, 800},
  };
  constexpr uint16_t kRed = 0xF800;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " progress " << c.progress);
    // The pitch is in bytes, two to a pixel: 1024 gives 2064 bytes, or 1032 pixels a row.
    const int pitch = (c.width + 8) * 2;  // rows wider than the screen: the bar stays inside it
    std::vector<uint16_t> pixels(static_cast<size_t>(pitch / 2) * c.height, 0);
    draw_load_bar(pixels.data(), pitch, c.width, c.height, c.progress, kRed);
    auto at = [&](int x, int y) { return pixels[static_cast<size_t>(y) * (pitch / 2) + x]; };
    // The bar fills the bottom twenty rows, 748 to 767 on a screen 768 high; its first and last
    // row are looked at here, the row above it after the loop.
    for (int y : {c.height - 20, c.height - 1}) {
      EXPECT_EQ(at(0, y), kRed);
      EXPECT_EQ(at(c.barWidth - 1, y), kRed);
      if (c.barWidth < c.width + 8) {
        // For a bar of full width this pixel lies in the padding to the right of the screen.
        EXPECT_EQ(at(c.barWidth, y), 0);
      }
    }
    EXPECT_EQ(at(0, c.height - 21), 0);
  }
}

}  // namespace
