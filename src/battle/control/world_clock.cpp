#include "battle/control/world_clock.h"

#include <cstdlib>
#include <cstring>

#include "base/shared_flags.h"
#include "battle/control/gh2_schiri.h"
#include "battle/control/hooks.h"
#include "battle/control/random_draw.h"
#include "core/game_clock.h"

CWorldClock worldClock;

namespace {

constexpr int kDayStart = 1536;   // 06:00
constexpr int kDayEnd = 5120;     // 20:00
constexpr int kDawnStart = 1280;  // the ramp runs over the 255 units after it
constexpr int kDuskEnd = 5376;    // and over the 255 units before this one
constexpr int kMaxPrecip = 1499;  // the most particles a setter asks for
constexpr int kClockMessageTicks = 200;

int tickRemainder = 0;          // game ticks not yet turned into a time unit (0..149)
int lastClockMessageTicks = 0;  // game clock ticks when the host last sent the clock

uint32_t repeat_byte(uint32_t v) { return (v & 0xff) * 0x01010101u; }

int bounded_abs(int v) {
  const long a = std::labs(static_cast<long>(v));
  return a > kMaxPrecip ? kMaxPrecip : static_cast<int>(a);
}

}  // namespace

CWorldClock::CWorldClock() {
  std::memset(reserved, 0, sizeof(reserved));
  hourStep = 0;
  timeOfDay = 2560;
  daylight = 0;
  ambient = 0;
  shade = 0;
  fogDensity = fogBase = 0;
  weatherFlags = WF_ON;
  wind.direction = random_upto(359);
  wind.targetDirection = random_upto(359);
  wind.speed = random_upto(100);
  wind.targetSpeed = random_upto(100);
  wind.variability = random_between(10, 20);
  wind.baseDirection = wind.baseSpeed = 0;
  precipAmount = random_between(300, 700);
  precipTarget = precipBase = 0;
  precipFalling = 0;
  for (int i = 0; i < kPrecipParticles; ++i) {
    particleX[i] = random_upto(1024);
    particleHeight[i] = random_between(384, 768);
    particleY[i] = random_upto(768);
    particleKind[i] = 0;
  }
  windMode = precipMode = fogMode = 0;
  reservedByte = 0;
  queueCount = 0;
  std::memset(queue, 0, sizeof(queue));
}

// Per time unit: the time moves on (6144 wraps to 0), the changes queued for a unit between the
// old and the new time (both inclusive) fire, and the light follows. Then wind, precipitation and
// shade move by the ticks, the referee hears of every fourth unit while it keeps time goals, and
// in a network game the chat log ages and the host sends the clock every 200 game ticks.
void CWorldClock::Advance(int n) {
  tickRemainder += n;
  while (tickRemainder >= kTicksPerUnit) {
    tickRemainder -= kTicksPerUnit;
    const int old = timeOfDay;
    if (++timeOfDay >= kDayUnits) timeOfDay = 0;
    FireQueuedChanges(old, timeOfDay);
    UpdateLight();
  }
  UpdateWind(n);
  UpdatePrecipitation(n);
  UpdateShade(n);

  if (timeGoalsOn) {
    const int step = (timeOfDay % 256) >> 2;
    if (step != hourStep) {
      referee.HandleEvent(RE_CLOCK, -1, 0);
      hourStep = static_cast<uint16_t>(step);
    }
  }
  if (controlHooks.networkGame()) {
    controlHooks.ageChatLog(n);
    controlHooks.checkMirroredState(n);
    const int now = gameClock.GetTicks();
    if (controlHooks.networkHost() && now - lastClockMessageTicks > kClockMessageTicks) {
      ClockMessage m{};
      m.timeOfDay = timeOfDay;
      std::memcpy(m.wind, &wind, sizeof(m.wind));
      m.precipAmount = precipAmount;
      m.precipFalling = precipFalling;
      m.precipVarying = precipMode != 0;
      m.shade = shade;
      controlHooks.sendClockMessage(m);
      lastClockMessageTicks = now;
    }
  }
}

void CWorldClock::FireQueuedChanges(int from, int to) {
  for (;;) {
    int found = -1;
    for (int i = 0; i < queueCount && i < kClockQueueSize; ++i) {
      if (queue[i].time >= from && queue[i].time <= to) {
        found = i;
        break;
      }
    }
    if (found < 0) return;
    const ClockChange change = queue[found];
    for (int i = found; i + 1 < queueCount && i + 1 < kClockQueueSize; ++i) queue[i] = queue[i + 1];
    --queueCount;
    ApplyChange(change);
  }
}

void CWorldClock::ApplyChange(const ClockChange& c) {
  switch (c.kind) {
    case CHANGE_RAIN:
    case CHANGE_SNOW:
      precipMode = static_cast<uint8_t>(c.mode);
      precipTarget = precipBase = c.value;
      if (precipTarget == 0 && precipAmount < 100) {
        weatherFlags &= ~(WF_RAIN | WF_SNOW);
      } else {
        weatherFlags &= ~(WF_RAIN | WF_SNOW);
        weatherFlags |= c.kind == CHANGE_RAIN ? WF_RAIN : WF_SNOW;
      }
      break;
    case CHANGE_FOG:
      fogMode = static_cast<uint8_t>(c.mode);
      fogDensity = fogBase = c.value;
      weatherFlags = fogDensity != 0 ? (weatherFlags | WF_FOG) : (weatherFlags & ~WF_FOG);
      break;
    case CHANGE_WIND:
      windMode = static_cast<uint8_t>(c.mode);
      wind.targetDirection = wind.baseDirection = c.value;
      wind.targetSpeed = wind.baseSpeed = c.value2;
      break;
    default: break;
  }
}

// Day from 06:00 to 20:00; a ramp of 255 units at dawn and at dusk; night otherwise. The
// darkness bit of uiFlags is set outside the day.
void CWorldClock::UpdateLight() {
  const int t = timeOfDay;
  if (t >= kDayStart && t <= kDayEnd) {
    uiFlags.fetch_and(~UF_DARKNESS);
    ambient = 0xffffffffu;
    daylight = 5;
    return;
  }
  uiFlags.fetch_or(UF_DARKNESS);
  int v = 0;
  if (t > kDayEnd && t < kDuskEnd) v = kDuskEnd - t;
  if (t > kDawnStart && t < kDayStart) v = t - kDawnStart;
  if (v > 0) {
    ambient = repeat_byte(static_cast<uint32_t>(v));
    daylight = (v >> 6) + 1;
  } else {
    ambient = 0;
    daylight = 1;
  }
}

bool CWorldClock::QueueChange(const ClockChange& change) {
  if (queueCount < 0 || queueCount >= kClockQueueSize) return false;
  queue[queueCount++] = change;
  return true;
}

void CWorldClock::SetPrecipitation(bool snow, int amount, int target, int mode, int falling, int start) {
  if (start != 0) {
    QueueChange({static_cast<uint16_t>(snow ? CHANGE_SNOW : CHANGE_RAIN), static_cast<int16_t>(start),
                 static_cast<int16_t>(static_cast<uint8_t>(mode)), static_cast<int16_t>(target), 0});
    return;
  }
  precipFalling = falling;
  precipMode = static_cast<uint8_t>(mode);
  precipAmount = bounded_abs(amount);
  precipTarget = bounded_abs(target);
  weatherFlags &= ~(WF_RAIN | WF_SNOW);
  if (precipAmount != 0 || precipTarget != 0) weatherFlags |= snow ? WF_SNOW : WF_RAIN;
  precipBase = precipTarget;
  if (!(weatherFlags & WF_FOG)) shade = 0;
}

void CWorldClock::SetRain(int amount, int target, int mode, int falling, int start) {
  SetPrecipitation(false, amount, target, mode, falling, start);
}

void CWorldClock::SetSnow(int amount, int target, int mode, int falling, int start) {
  SetPrecipitation(true, amount, target, mode, falling, start);
}

void CWorldClock::SetFog(int shadeValue, int density, int mode, int, int start) {
  if (start != 0) {
    QueueChange({CHANGE_FOG, static_cast<int16_t>(start), static_cast<int16_t>(static_cast<uint8_t>(mode)),
                 static_cast<int16_t>(density), 0});
    return;
  }
  shade = repeat_byte(static_cast<uint32_t>(shadeValue));
  fogDensity = fogBase = density;
  fogMode = static_cast<uint8_t>(mode);
  weatherFlags = density != 0 ? (weatherFlags | WF_FOG) : (weatherFlags & ~WF_FOG);
}

void CWorldClock::SetWind(const WindRecord& record, int mode, int start) {
  if (start != 0) {
    QueueChange({CHANGE_WIND, static_cast<int16_t>(start), static_cast<int16_t>(static_cast<uint8_t>(mode)),
                 static_cast<int16_t>(record.targetDirection), static_cast<int16_t>(record.targetSpeed)});
    return;
  }
  wind = record;
  wind.baseDirection = wind.targetDirection;
  wind.baseSpeed = wind.targetSpeed;
  windMode = static_cast<uint8_t>(mode);
}

void CWorldClock::SetTimeOfDay(int hours, int minutes) {
  timeOfDay = hours * 256 + (minutes * 256) / 60;
  hourStep = static_cast<uint16_t>((timeOfDay % 256) >> 2);
}

// The message comes from another machine: the time is taken into the day and the particle
// amount into 0..1500 before anything reads them.
void CWorldClock::ApplyClockMessage(const ClockMessage& m) {
  SetTime(((m.timeOfDay % kDayUnits) + kDayUnits) % kDayUnits);
  std::memcpy(&wind, m.wind, sizeof(wind));
  precipAmount = m.precipAmount < 0 ? 0 : (m.precipAmount > kPrecipParticles ? kPrecipParticles : m.precipAmount);
  precipFalling = m.precipFalling;
  precipMode = static_cast<uint8_t>(m.precipVarying);
  shade = m.shade;
}

void reset_world_clock() {
  tickRemainder = 0;
  lastClockMessageTicks = 0;
  reset_weather_accumulators();
  worldClock = CWorldClock();
}
