/*
 * Drives the world clock by ticks and checks what hangs on it: time of day, daylight, queued
 * weather, shade, precipitation, wind, referee events and network messages. A day is counted in
 * units, 256 to the hour, and Advance turns ticks into units and carries the rest over to the next
 * call. The setters act at once when their last argument is 0 and otherwise queue the change for
 * that unit. The tests share the global worldClock, and hooks recorded in log stand in for screen,
 * chat and network.
 */
#include <gtest/gtest.h>

#include "base/reset.h"
#include "base/shared_flags.h"
#include "battle/control/gh2_schiri.h"
#include "battle/control/player_table.h"
#include "battle/control/world_clock.h"
#include "control_fixture.h"
#include "core/game_clock.h"

namespace {

class WorldClock : public ControlTest {
 protected:
  gh2test::ResetState baseState{reset_base_state};
  CWorldClock& clock = worldClock;

  // Moves the clock to `t` by one time unit, so the light of `t` is computed.
  void arrive_at(int t) {
    // Light is computed when a unit passes, not by SetTime, so the clock is set one unit early.
    // For midnight the unit before is the last one of the day.
    clock.SetTime(t == 0 ? kDayUnits - 1 : t - 1);
    clock.Advance(kTicksPerUnit);
  }
};

}  // namespace

TEST_F(WorldClock, TimeMovesOneUnitPer150TicksAndWrapsAtMidnight) {
  clock.SetTime(1000);
  clock.Advance(149);
  EXPECT_EQ(clock.timeOfDay, 1000);
  EXPECT_EQ(clock.GetDaylight(), 0) << "no unit passed: the light is not computed yet";
  clock.Advance(1);
  EXPECT_EQ(clock.timeOfDay, 1001);
  // These 460 ticks give three units and leave 10 over. SetTime keeps the remainder, which is why
  // 140 ticks are enough for the next unit below.
  clock.Advance(3 * kTicksPerUnit + 10);
  EXPECT_EQ(clock.timeOfDay, 1004);

  clock.SetTime(kDayUnits - 1);
  clock.Advance(140);  // with the 10 left over, one unit
  EXPECT_EQ(clock.timeOfDay, 0);
}

TEST_F(WorldClock, DaylightAndAmbientFollowTheTimeOfDay) {
  struct Case {
    int time;
    int daylight;
    uint32_t ambient;
    bool dark;
  };
  // Full day runs from 1536 (6:00) to 5120 (20:00), both included. In the hour before it the
  // ambient byte is the time minus 1280, so 1400 gives 120 or 0x78; in the hour after it, 5376
  // minus the time, so 5300 gives 76 or 0x4c. The byte is repeated four times. The darkness flag
  // is set outside full day even where the ambient colour is still at its highest.
  const Case cases[] = {
      {1536, 5, 0xffffffffu, false},
      {5120, 5, 0xffffffffu, false},
      {1535, 4, 0xffffffffu, true},
      {1281, 1, 0x01010101u, true},
      {1400, 2, 0x78787878u, true},
      {5121, 4, 0xffffffffu, true},
      {5375, 1, 0x01010101u, true},
      {5300, 2, 0x4c4c4c4cu, true},
      {1280, 1, 0, true},
      {0, 1, 0, true},
      {5376, 1, 0, true},
  };
  for (const Case& c : cases) {
    arrive_at(c.time);
    EXPECT_EQ(clock.GetDaylight(), c.daylight) << c.time;
    EXPECT_EQ(clock.GetAmbientColour(), c.ambient) << c.time;
    EXPECT_EQ((uiFlags.load() & UF_DARKNESS) != 0, c.dark) << c.time;
  }
}

TEST_F(WorldClock, SetTimeOfDayAndTheReadings) {
  clock.SetTimeOfDay(10, 30);
  // Ten hours are 2560 units and half an hour is 128. hourStep counts groups of four units within
  // the hour, so 128 gives 32.
  EXPECT_EQ(clock.timeOfDay, 2688);
  EXPECT_EQ(clock.hourStep, 32);
  EXPECT_EQ(clock.GetHour(), 10);
  EXPECT_EQ(clock.GetMinute(), 30);
  clock.SetTimeOfDay(23, 59);
  // Minutes are rounded down to units: 59 * 256 / 60 is 251.
  EXPECT_EQ(clock.timeOfDay, 23 * 256 + 251);
}

TEST_F(WorldClock, AQueuedChangeFiresWhenItsUnitComesNotWhenTheTimeIsSetPastIt) {
  clock.SetRain(0, 800, 1, 0, 2600);
  ASSERT_EQ(clock.queueCount, 1);
  EXPECT_EQ(clock.GetWeatherFlags() & WF_RAIN, 0u);

  // A jump past 2600 does not make up for the missed change; it stays queued until the clock
  // passes through that very unit.
  clock.SetTime(2601);
  clock.Advance(kTicksPerUnit);
  EXPECT_EQ(clock.queueCount, 1);
  EXPECT_EQ(clock.GetWeatherFlags() & WF_RAIN, 0u);

  clock.SetTime(2599);
  clock.Advance(kTicksPerUnit);
  EXPECT_EQ(clock.queueCount, 0);
  EXPECT_NE(clock.GetWeatherFlags() & WF_RAIN, 0u);
  EXPECT_EQ(clock.precipTarget, 800);
  EXPECT_EQ(clock.precipBase, 800);
  EXPECT_EQ(clock.precipMode, 1);
}

TEST_F(WorldClock, QueuedChangesOfEveryKindApplyInOrder) {
  WindRecord w{};
  w.targetDirection = 200;
  w.targetSpeed = 40;
  clock.SetFog(0, 90, 2, 0, 3001);
  clock.SetWind(w, 3, 3001);
  clock.SetSnow(0, 0, 0, 0, 3002);  // snow 0 while fewer than 100 particles: all off
  clock.SetRain(0, 500, 0, 0, 3005);
  clock.precipAmount = 50;
  clock.SetTime(3000);
  // Two units pass, 3001 and 3002. The first fires both fog and wind, the second the snow entry,
  // and the rain for 3005 moves up to the front of the queue.
  clock.Advance(2 * kTicksPerUnit);
  EXPECT_EQ(clock.queueCount, 1);
  EXPECT_EQ(clock.fogDensity, 90);
  EXPECT_EQ(clock.fogMode, 2);
  EXPECT_NE(clock.GetWeatherFlags() & WF_FOG, 0u);
  EXPECT_EQ(clock.wind.targetDirection, 200);
  EXPECT_EQ(clock.wind.baseSpeed, 40);
  EXPECT_EQ(clock.windMode, 3);
  EXPECT_EQ(clock.GetWeatherFlags() & (WF_RAIN | WF_SNOW), 0u);
  EXPECT_EQ(clock.queue[0].time, 3005);
}

TEST_F(WorldClock, AnEleventhQueuedChangeIsDropped) {
  for (int i = 0; i < kClockQueueSize; ++i) clock.SetRain(0, i, 0, 0, 100 + i);
  clock.SetFog(0, 50, 0, 0, 500);
  clock.SetWind(WindRecord{}, 0, 500);
  clock.SetSnow(0, 50, 0, 0, 500);
  EXPECT_EQ(clock.queueCount, kClockQueueSize);
  // The tenth entry was queued for 100 + 9, so 109 shows that the later calls overwrote nothing.
  EXPECT_EQ(clock.queue[kClockQueueSize - 1].time, 109);
}

TEST_F(WorldClock, SettersTakeAbsoluteAmountsUpTo1499) {
  clock.SetRain(-20, 3000, 2, 1, 0);
  // The sign is dropped, so -20 becomes 20, and 3000 is cut to 1499.
  EXPECT_EQ(clock.precipAmount, 20);
  EXPECT_EQ(clock.precipTarget, 1499);
  EXPECT_EQ(clock.precipBase, 1499);
  EXPECT_EQ(clock.precipFalling, 1);
  EXPECT_EQ(clock.GetWeatherFlags() & (WF_RAIN | WF_SNOW), WF_RAIN);
  EXPECT_EQ(clock.GetPrecipitation(), 20);

  clock.SetSnow(300, 300, 0, 0, 0);
  EXPECT_EQ(clock.GetWeatherFlags() & (WF_RAIN | WF_SNOW), WF_SNOW);
  clock.SetSnow(0, 0, 0, 0, 0);
  EXPECT_EQ(clock.GetWeatherFlags() & (WF_RAIN | WF_SNOW), 0u);
  EXPECT_EQ(clock.GetPrecipitation(), 0);
}

TEST_F(WorldClock, ShadeFollowsFogOrHeavyRainByHalfTheTicks) {
  clock.SetRain(1200, 1200, 0, 0, 0);
  clock.Advance(100);
  // 100 ticks raise the shade by 50, which is 0x32 in each byte of the colour. The next 400 would
  // bring it to 250, but it stops at 143.
  EXPECT_EQ(clock.GetShade(), 50);
  EXPECT_EQ(clock.shade, 0x32323232u);
  clock.Advance(400);
  EXPECT_EQ(clock.GetShade(), 143) << "heavy rain darkens at most to 143";

  clock.SetFog(0, 0x150, 0, 0, 0);  // fog: the density's low byte, 0x50
  EXPECT_EQ(clock.GetShade(), 0);
  clock.Advance(60);
  EXPECT_EQ(clock.GetShade(), 30);
  clock.Advance(1000);
  // With fog on, the density's low byte of 80 is the limit, although the heavy rain with its limit
  // of 143 is still set.
  EXPECT_EQ(clock.GetShade(), 0x50);

  clock.SetFog(0, 0, 0, 0, 0);
  clock.SetRain(200, 200, 0, 0, 0);  // light rain: no darkness; without fog the setter clears it
  EXPECT_EQ(clock.GetShade(), 0);
  clock.Advance(100);
  EXPECT_EQ(clock.GetShade(), 0);
}

TEST_F(WorldClock, RisingPrecipitationPlacesItsNewParticlesOverTheTerrain) {
  make_map(40, 40);
  for (MapCell& c : cells) c.terrain = 11;  // water everywhere under the screen
  log.scrollX = 300;
  log.scrollY = 300;
  clock.SetRain(100, 1400, 1, 0, 0);
  clock.Advance(50);
  // The amount grows by one per tick. Particles 100 to 149 are the new ones and get kind 10 from
  // the water; the first 100 were set without being placed and keep kind 0.
  EXPECT_EQ(clock.precipAmount, 150);
  for (int i = 0; i < kPrecipParticles; ++i) {
    EXPECT_EQ(clock.particleKind[i], (i >= 100 && i < 150) ? 10 : 0) << i;
    EXPECT_GE(clock.particleHeight[i], 384);
    EXPECT_LE(clock.particleHeight[i], 768);
  }
  // Reaching the target turns it round; falling, it stops at the target and turns again.
  clock.precipTarget = 160;
  // From 150, 20 ticks would reach 170, so the amount is held at the target of 160. On the way
  // down 30 ticks would reach 130, and it is held at 140.
  clock.Advance(20);
  EXPECT_EQ(clock.precipAmount, 160);
  EXPECT_EQ(clock.precipFalling, 1);
  clock.precipTarget = 140;
  clock.Advance(30);
  EXPECT_EQ(clock.precipAmount, 140);
  EXPECT_EQ(clock.precipFalling, 0);
}

TEST_F(WorldClock, SteadyPrecipitationDoesNotMove) {
  clock.SetRain(100, 1400, 0, 0, 0);
  clock.Advance(50);
  EXPECT_EQ(clock.precipAmount, 100);
}

TEST_F(WorldClock, TheWindTurnsTowardItsTargetAndStaysOnTheCompass) {
  WindRecord w{};
  w.direction = 10;
  w.targetDirection = 50;
  w.speed = 5;
  w.targetSpeed = 5;
  clock.SetWind(w, 0, 0);
  clock.Advance(40);  // 40 ticks: one turn step of (40 >> 5) + 1 degrees
  EXPECT_EQ(clock.GetWindDirection(), 12);
  // The turn uses the ticks with the remainder, (32 >> 5) + 1 = 2 degrees, and not the 24 of this
  // call, which would give 1.
  clock.Advance(24);  // 8 left + 24 = 32
  EXPECT_EQ(clock.GetWindDirection(), 14);
  EXPECT_EQ(clock.GetWindStrength(), 5) << "steady wind keeps its speed";

  for (int mode = 1; mode <= 3; ++mode) {
    // Direction and speed start close to their upper ends, so that 3000 calls for each mode have a
    // chance to cross 360 degrees and a speed of 100.
    w.direction = 340;
    w.targetDirection = 355;
    w.speed = 90;
    w.targetSpeed = 98;
    clock.SetWind(w, mode, 0);
    for (int i = 0; i < 3000; ++i) {
      clock.Advance(50);
      WindRecord now{};
      clock.GetWind(&now);
      ASSERT_GE(now.direction, 0) << mode;
      ASSERT_LT(now.direction, 360) << mode;
      ASSERT_GE(now.targetDirection, 0) << mode;
      ASSERT_LT(now.targetDirection, 360) << mode;
      ASSERT_GE(now.speed, 0) << mode;
      ASSERT_LE(now.speed, 100) << mode;
      ASSERT_LE(now.variability, 100) << mode;
    }
  }
}

TEST_F(WorldClock, TheRefereeHearsOfEveryFourthUnitWhileItKeepsTimeGoals) {
  // An "enter the area" stay in progress records the clock second of each clock event.
  gh2test::ResetState base{reset_base_state};
  gameMode = GM_BATTLE;
  playerTable.AddPlayer(1, kControllerLocal);
  referee.AddGoal(0, 0, G_ENTER_AREA, 1, 30000);
  RefereeGoal& stay = referee.data.P_Ziele[0][0];
  stay.param2 = 1;
  timeGoalsOn = 0;
  gameClock.SetCounters(100, 0, 0, 0);
  clock.SetTimeOfDay(10, 0);
  for (int i = 0; i < 8; ++i) clock.Advance(kTicksPerUnit);
  EXPECT_EQ(stay.param4, 0) << "no time goals, no clock events";

  timeGoalsOn = 1;
  clock.SetTimeOfDay(10, 0);
  // Eight units hold two clock events. Going back to 10:00 first makes the count start at the full
  // hour, so hourStep ends at 2.
  for (int i = 0; i < 8; ++i) clock.Advance(kTicksPerUnit);
  EXPECT_EQ(stay.param4, 100);
  EXPECT_EQ(clock.hourStep, 2);
}

TEST_F(WorldClock, TheHostSendsTheClockEvery200GameTicks) {
  clock.Advance(10);
  EXPECT_TRUE(log.chatAges.empty()) << "no network game";

  log.network = true;
  clock.Advance(10);
  EXPECT_EQ(log.chatAges, std::vector<int>{10});
  EXPECT_TRUE(log.clockMessages.empty()) << "a joiner sends nothing";

  log.host = true;
  clock.SetTime(3000);
  clock.SetRain(400, 900, 2, 1, 0);
  // The gap has to be greater than 200: the count starts at 0, so 200 sends nothing and 201 does.
  // The next message is then due after 401, which is why 400 is silent and 402 sends.
  gameClock.SetCounters(0, 0, 0, 200);
  clock.Advance(10);
  EXPECT_TRUE(log.clockMessages.empty());
  gameClock.SetCounters(0, 0, 0, 201);
  clock.Advance(10);
  ASSERT_EQ(log.clockMessages.size(), 1u);
  const ClockMessage& m = log.clockMessages[0];
  EXPECT_EQ(m.timeOfDay, 3000);
  EXPECT_EQ(m.precipAmount, clock.precipAmount);
  EXPECT_EQ(m.precipFalling, clock.precipFalling);
  EXPECT_EQ(m.precipVarying, 1);
  EXPECT_EQ(m.wind[0], clock.wind.direction);
  gameClock.SetCounters(0, 0, 0, 400);
  clock.Advance(10);
  EXPECT_EQ(log.clockMessages.size(), 1u);
  gameClock.SetCounters(0, 0, 0, 402);
  clock.Advance(10);
  EXPECT_EQ(log.clockMessages.size(), 2u);
}

TEST_F(WorldClock, AJoinerTakesTheClockMessageWithinBounds) {
  ClockMessage m{};
  m.timeOfDay = 4000;
  m.wind[0] = 123;
  m.wind[3] = 44;
  m.precipAmount = 900;
  m.precipFalling = 1;
  m.precipVarying = 1;
  m.shade = 0x20202020u;
  clock.ApplyClockMessage(m);
  EXPECT_EQ(clock.timeOfDay, 4000);
  EXPECT_EQ(clock.GetWindDirection(), 123);
  EXPECT_EQ(clock.GetWindStrength(), 44);
  EXPECT_EQ(clock.precipAmount, 900);
  EXPECT_EQ(clock.GetShade(), 0x20);

  m.timeOfDay = -1;
  m.precipAmount = 99999;
  clock.ApplyClockMessage(m);
  // Values outside the range are brought back into it: the time to the last unit of the day, the
  // amount to 1500, one more than the setters allow.
  EXPECT_EQ(clock.timeOfDay, kDayUnits - 1);
  EXPECT_EQ(clock.precipAmount, kPrecipParticles);
}

TEST_F(WorldClock, ScreenPixelsFindTheTerrainClassOfTheirCell) {
  make_map(10, 10);
  cells[0 * 10 + 2].terrain = 11;  // water
  cells[1 * 10 + 3].terrain = 23;  // no splash
  cells[1 * 10 + 4].terrain = 16;
  struct Case {
    int scrollX, x, y;
    uint8_t kind;
  };
  // A cell is 42 pixels wide, and row 1 lies 34 pixels higher on the screen than row 0. Cell (3,
  // 1) is found at x = 386 + 42 - 21 = 407, as odd rows sit half a cell to the left. Water gives
  // 10, terrain 23 gives 255, and other terrain or a point off the map gives 0.
  const Case cases[] = {
      {0, 386, 529, 10},   // cell (2, 0): an even row
      {42, 344, 529, 10},  // the same cell scrolled one cell width
      {0, 407, 495, 255},  // cell (3, 1): an odd row, half a cell left
      {0, 449, 495, 0},    // cell (4, 1): other terrain
      {0, 386, 800, 0},    // below the map's first row
      {0, 10, 529, 0},     // left of the map
  };
  for (const Case& c : cases) {
    log.scrollX = c.scrollX;
    EXPECT_EQ(screen_to_hex_terrain(c.x, c.y), c.kind) << c.x << "," << c.y;
  }
}
