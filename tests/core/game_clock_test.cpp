/*
 * Checks the game clock against a counter that moves only when a test moves it, so the expected
 * tick counts are exact. Update counts whole 10 ms ticks and keeps the remainder, while TakeTicks
 * rounds to the nearest tick, scales by the game speed and hands the result to the caller. The
 * counters are read through getters and, with their pending remainders, through the save block.
 * Tests that skip Reset rely on a new clock taking its base from the counter at construction.
 */
#include "core/game_clock.h"

#include <cstdio>
#include <vector>

#include <gtest/gtest.h>

#include "base/globals.h"
#include "base/reset.h"
#include "base/shared_flags.h"
#include "core/hooks.h"
#include "core/reset.h"
#include "support/testsupport.h"

namespace {

// A clock built on the fake counter (1 MHz: a tick is 10000 counts, a millisecond 1000).
class GameClockTest : public ::testing::Test {
 protected:
  gh2test::FakeClockScope fake;
  gh2test::ResetState state{reset_core_state, reset_base_state};
  plat::FakeClock& time = fake.clock();
};

// Decodes the save block into its nine little-endian values. The top byte is shifted as unsigned
// because 0x80 or more shifted by 24 does not fit a signed int.
std::vector<int32_t> block_values(const CGameClock& clock) {
  GameClockSaveBlock block;
  clock.SaveBlock(block);
  std::vector<int32_t> v;
  for (int i = 0; i < 9; ++i) {
    const uint8_t* p = block.bytes + 4 * i;
    v.push_back(static_cast<int32_t>(p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24));
  }
  return v;
}

TEST_F(GameClockTest, UpdateCountsWholeTicksAndKeepsTheRemainder) {
  CGameClock clock;
  clock.Reset();
  time.AdvanceMs(4);
  clock.Update();
  time.AdvanceMs(4);
  clock.Update();
  EXPECT_EQ(clock.GetTicks(), 0);
  time.AdvanceMs(4);  // 12 ms after the base: one tick, 2 ms kept
  clock.Update();
  EXPECT_EQ(clock.GetTicks(), 1);
  time.AdvanceMs(8);  // 20 ms: the kept 2 ms complete the second tick
  clock.Update();
  EXPECT_EQ(clock.GetTicks(), 2);
  EXPECT_EQ(clock.GetUpdateNow(), 20000);
}

TEST_F(GameClockTest, UpdateInMovieCaptureStepsSevenTicks) {
  CGameClock clock;
  clock.Reset();
  plat::flags_set(runFlags, RF_MOVIE_CAPTURE);
  time.AdvanceMs(30);
  clock.Update();
  EXPECT_EQ(clock.GetTicks(), 7);
}

// Rounding up moves the base past the counter, and the early tick is paid back by a longer wait:
// after 2 ticks at 15 ms, the third comes only at 25 ms.
TEST_F(GameClockTest, TakeTicksRoundsToTheNearestTickAndRunsAhead) {
  CGameClock clock;
  time.AdvanceMs(15);
  EXPECT_EQ(clock.TakeTicks(), 2);  // base now 20 ms, 5 ms ahead of the counter
  EXPECT_EQ(clock.TakeTicks(), 0);
  time.AdvanceMs(4);
  EXPECT_EQ(clock.TakeTicks(), 0);
  time.AdvanceMs(6);  // 25 ms: half a tick past the base
  EXPECT_EQ(clock.TakeTicks(), 1);
  time.AdvanceMs(4);  // 29 ms, base 30 ms
  EXPECT_EQ(clock.TakeTicks(), 0);
}

// The battle loop sleeps this long after a pass without a tick: exactly until TakeTicks gives one.
TEST_F(GameClockTest, MsUntilTakeIsTheWaitForTheNextTickToTake) {
  struct Case {
    int64_t atUs;  // the counter after a take at 15 ms (base 20 ms: the next tick is there at 25 ms)
    uint32_t expectedMs;
  };
  for (const Case& c :
       {Case{15000, 10}, Case{20000, 5}, Case{24001, 1}, Case{24999, 1}, Case{25000, 0}, Case{40000, 0}}) {
    time.Set(0);
    CGameClock clock;
    time.AdvanceMs(15);
    ASSERT_EQ(clock.TakeTicks(), 2);
    time.Set(c.atUs);
    // The wait is rounded up to whole milliseconds: at 24001 us, 999 us remain and the answer is
    // 1. Rounding down would give 0 and send the caller back too early.
    EXPECT_EQ(clock.MsUntilTake(), c.expectedMs) << c.atUs << " us";
    if (c.expectedMs == 0) continue;
    EXPECT_EQ(clock.TakeTicks(), 0) << c.atUs << " us";
    time.AdvanceMs(c.expectedMs);
    EXPECT_EQ(clock.TakeTicks(), 1) << c.atUs << " us, after the wait";
  }
}

TEST_F(GameClockTest, TakeTicksScalesByTheGameSpeed) {
  struct Case {
    uint32_t speedByte;
    int expected;
  };
  // For these values the factor is the low byte plus one: 30 ms is 3 ticks, so byte 4 gives 15,
  // and 0x104 gives the same because higher bits are ignored.
  for (const Case& c : {Case{0, 3}, Case{1, 6}, Case{2, 9}, Case{4, 15}, Case{0x104, 15}}) {
    settingsFlags2 = c.speedByte;
    CGameClock clock;
    time.AdvanceMs(30);
    EXPECT_EQ(clock.TakeTicks(), c.expected) << "speed byte " << c.speedByte;
    // 9 ms rounds to one tick before scaling, hence expected / 3. A base moved by the scaled 150
    // ms of byte 4 would give 0 here.
    time.AdvanceMs(9);  // the base advanced the full 30 ms of real time
    EXPECT_EQ(clock.TakeTicks(), (c.expected / 3)) << "speed byte " << c.speedByte;
  }
}

TEST_F(GameClockTest, HalfSpeedCarriesTheOddTick) {
  // These bytes halve the speed. At 10 ms per take the odd tick has to be carried over, since
  // halving each take on its own would give 0 every time.
  for (uint32_t speed : {3u, 5u, 255u}) {
    settingsFlags2 = speed;
    CGameClock clock;
    std::vector<int> got;
    for (int i = 0; i < 4; ++i) {
      time.AdvanceMs(10);
      got.push_back(clock.TakeTicks());
    }
    EXPECT_EQ(got, (std::vector<int>{0, 1, 0, 1})) << "speed byte " << speed;
    got.clear();
    for (int i = 0; i < 3; ++i) {
      time.AdvanceMs(20);
      got.push_back(clock.TakeTicks());
    }
    EXPECT_EQ(got, (std::vector<int>{1, 1, 1})) << "speed byte " << speed;
  }
}

// Two seconds are 200 ticks, but the take hands out 50 and drops the other 150. Because the base
// jumps to the present, the next 10 ms give just 1.
TEST_F(GameClockTest, TakeTicksAfterAStallGivesFiftyAndStartsAgainFromNow) {
  CGameClock clock;
  time.AdvanceMs(2000);
  EXPECT_EQ(clock.TakeTicks(), 50);
  time.AdvanceMs(10);
  EXPECT_EQ(clock.TakeTicks(), 1);
}

TEST_F(GameClockTest, TakeTicksInMovieCaptureHandsOutSevenTicks) {
  CGameClock clock;
  clock.Reset();
  plat::flags_set(runFlags, RF_MOVIE_CAPTURE);
  time.AdvanceMs(1);
  // One millisecond would otherwise round to no tick. The total reads 7 as well, so this take
  // counts its ticks without a separate AddTicks.
  EXPECT_EQ(clock.TakeTicks(), 7);
  EXPECT_EQ(clock.GetTicks(), 7);
}

TEST_F(GameClockTest, AddTicksFoldsIntoEveryCounter) {
  CGameClock clock;
  clock.Reset();
  for (int i = 0; i < 30; ++i) clock.CountFrame();
  // 250 ticks are 2 seconds with 50 left, 12 steps of 20 with 10 left, and 25 tenths with nothing
  // left; the remainders fill the front of the block.
  clock.AddTicks(250);
  EXPECT_EQ(clock.GetSeconds(), 2);
  EXPECT_EQ(clock.GetStepCount(), 12);
  EXPECT_EQ(clock.GetTenths(), 25);
  EXPECT_EQ(clock.GetTicks(), 250);
  // pending ticks, 20-steps, tenths, seconds, then the counters and the frames
  EXPECT_EQ(block_values(clock), (std::vector<int32_t>{0, 10, 0, 50, 2, 12, 25, 250, 30}));
  // The first second saw 30 frames, the second none: 30 * 50 / 2.
  EXPECT_EQ(clock.GetFrameRate(), 750);
}

TEST_F(GameClockTest, AddTicksAdvancesTheWorldClockOnlyInARunningBattle) {
  static int advanced;
  coreHooks.worldClockAdvance = [](int n) { advanced += n; };
  struct Case {
    int32_t mode;
    int32_t active;
    bool paused;
    int expected;
  };
  const Case cases[] = {{GM_BATTLE, 1, false, 5},
                        {GM_DEPLOYMENT, 1, false, 5},
                        {GM_MENUS, 1, false, 0},
                        {GM_BATTLE, 0, false, 0},
                        {GM_BATTLE, 1, true, 0}};
  for (const Case& c : cases) {
    advanced = 0;
    gameMode = c.mode;
    appActive = c.active;
    controlFlags = c.paused ? CF_PAUSE_REQUEST : 0u;
    CGameClock clock;
    clock.AddTicks(5);
    EXPECT_EQ(advanced, c.expected) << "mode " << c.mode << " active " << c.active;
  }
}

TEST_F(GameClockTest, ResetKeepsFramesSinceStart) {
  CGameClock clock;
  clock.Reset();
  clock.AddTicks(123);
  clock.CountFrame();
  clock.Reset();
  EXPECT_EQ(clock.GetTicks(), 0);
  EXPECT_EQ(clock.GetFrameCount(), 0);
  EXPECT_EQ(clock.GetFrameCount2(), 1);
}

TEST_F(GameClockTest, ProfileTimeIsTheMillisecondsFromStartToStopOfItsSlot) {
  CGameClock clock;
  // The slots overlap: slot 1 runs from 0 to 12 ms and slot 0 from 7 to 12 ms, so a shared start
  // time would show.
  clock.ProfileStart(1);
  time.AdvanceMs(7);
  clock.ProfileStart(0);
  time.AdvanceMs(5);
  clock.ProfileStop(1);
  clock.ProfileStop(0);
  EXPECT_EQ(clock.ProfileTime(1), 12);
  EXPECT_EQ(clock.ProfileTime(0), 5);
  EXPECT_EQ(clock.ProfileTime(2), 0);  // never started
  for (int slot : {-1, CGameClock::PROFILE_SLOTS}) EXPECT_EQ(clock.ProfileTime(slot), 0) << slot;
}

TEST_F(GameClockTest, SaveBlockRoundTripsByteForByte) {
  CGameClock clock;
  clock.Reset();
  // Leaves remainders of 5, 5 and 45 for the 20-steps, tenths and seconds, which SetCounters below
  // does not replace, so they are compared too.
  clock.AddTicks(12345);
  clock.CountFrame();
  clock.CountFrame();
  clock.SetCounters(-7, 0x12345678, 3, 99);

  std::FILE* file = std::tmpfile();
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(clock.Save(file), 1);
  ASSERT_EQ(std::ftell(file), 36);
  std::rewind(file);
  uint8_t written[36];
  ASSERT_EQ(std::fread(written, 1, 36, file), 36u);
  // seconds at offset 16, little-endian
  EXPECT_EQ(written[16], 0xF9);
  EXPECT_EQ(written[19], 0xFF);
  EXPECT_EQ(written[20], 0x78);
  EXPECT_EQ(written[23], 0x12);

  std::rewind(file);
  CGameClock copy;
  EXPECT_EQ(copy.Load(file), 1);
  std::fclose(file);
  GameClockSaveBlock again;
  copy.SaveBlock(again);
  EXPECT_EQ(std::vector<uint8_t>(again.bytes, again.bytes + 36), std::vector<uint8_t>(written, written + 36));
  EXPECT_EQ(copy.GetSeconds(), -7);
  EXPECT_EQ(copy.GetFrameCount(), 2);
}

TEST_F(GameClockTest, LoadFromAShortFileFailsAndKeepsTheUnreadValues) {
  std::FILE* file = std::tmpfile();
  ASSERT_NE(file, nullptr);
  const uint8_t part[6] = {1, 0, 0, 0, 9, 9};  // one whole value and half of the next
  std::fwrite(part, 1, sizeof part, file);
  std::rewind(file);
  CGameClock clock;
  clock.Reset();
  clock.SetCounters(4, 5, 6, 7);
  EXPECT_EQ(clock.Load(file), 0);
  std::fclose(file);
  // Only the first value was read whole. The two stray bytes must not reach the second, which
  // would then read 0x0909.
  EXPECT_EQ(block_values(clock), (std::vector<int32_t>{1, 0, 0, 0, 4, 5, 6, 7, 0}));
}

}  // namespace
