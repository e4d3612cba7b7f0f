// The battle's time of day with its light, and the weather: rain or snow with their precipitation
// particles, fog with the shade it casts, wind, and up to ten changes queued for a later time.
// One global object, `worldClock`. Time runs in units of 1/256 hour (0..6143, a day), one unit
// per 150 game ticks. The game clock advances it in battle and deployment; the mission program
// sets it; the host of a network game sends its state to the joiners; the save game keeps it as
// the "HexGlobs" block.
#pragma once

#include <cstdint>
#include <cstdio>

struct ClockMessage;

constexpr int kPrecipParticles = 1500;
constexpr int kDayUnits = 24 * 256;
constexpr int kTicksPerUnit = 150;
constexpr int kClockQueueSize = 10;

enum : uint32_t {
  WF_ON = 0x1,  // set at construction
  WF_RAIN = 0x2,
  WF_FOG = 0x4,
  WF_SNOW = 0x8,
};

enum ClockChangeKind : uint16_t { CHANGE_RAIN = 0, CHANGE_SNOW = 1, CHANGE_FOG = 2, CHANGE_WIND = 3 };

struct WindRecord {
  int32_t direction;  // degrees 0..359
  int32_t targetDirection;
  int32_t variability;  // 0..100
  int32_t speed;        // 0..100
  int32_t targetSpeed;
  int32_t baseDirection;
  int32_t baseSpeed;
};
static_assert(sizeof(WindRecord) == 28);

struct ClockChange {
  uint16_t kind;  // ClockChangeKind
  int16_t time;   // a time-of-day unit
  int16_t mode;
  int16_t value;   // target intensity, fog density or target wind direction
  int16_t value2;  // target wind speed
};

class CWorldClock {
 public:
  CWorldClock();
  ~CWorldClock() {}

  // Advances by n game ticks (see the source for the order of its parts).
  void Advance(int ticks);

  // Setters: with a start time (not 0) the change is queued for that time unit instead.
  void SetRain(int amount, int target, int mode, int falling, int start);
  void SetSnow(int amount, int target, int mode, int falling, int start);
  void SetFog(int shade, int density, int mode, int ignored, int start);
  void SetWind(const WindRecord& record, int mode, int start);
  void SetTimeOfDay(int hours, int minutes);
  void SetTime(int t) { timeOfDay = t; }
  // A joiner applies the host's clock message.
  void ApplyClockMessage(const ClockMessage& message);

  int GetHour() const { return timeOfDay >> 8; }
  int GetMinute() const { return ((timeOfDay % 256) * 128) / 546; }
  int GetDaylight() const { return daylight; }
  uint32_t GetAmbientColour() const { return ambient; }
  int GetShade() const { return static_cast<int>(shade & 0xff); }
  uint32_t GetWeatherFlags() const { return weatherFlags; }
  int GetPrecipitation() const { return (weatherFlags & (WF_RAIN | WF_SNOW)) ? precipAmount : 0; }
  int GetWindDirection() const { return wind.direction; }
  int GetWindStrength() const { return wind.speed; }
  void GetWind(WindRecord* out) const { *out = wind; }
  const int32_t* GetParticleX() const { return particleX; }
  const int32_t* GetParticleHeight() const { return particleHeight; }
  const int32_t* GetParticleY() const { return particleY; }
  const uint8_t* GetParticleKinds() const { return particleKind; }

  // The "HexGlobs" block. Save: true when all of it was written. Load: true when read; a missing
  // tag changes nothing (position back by 9); a damaged block (short, or a count outside its array)
  // changes nothing, puts the position back to the block's start and sets `*refused`. With `apply`
  // false a sound block is only read and checked: the position ends behind it, the clock stays.
  bool Save(std::FILE* file) const;
  bool Load(std::FILE* file, bool* refused = nullptr, bool apply = true);

  // Fields in the order of the original object; the save block stores them from `timeOfDay` on.
  uint8_t reserved[600];
  uint16_t hourStep;  // ((time of day mod 256) >> 2) at the last referee notification
  int32_t timeOfDay;
  int32_t daylight;  // 1 night .. 5 day
  uint32_t ambient;  // light colour byte in all four bytes
  uint32_t shade;    // weather darkness 0..143 in all four bytes
  int32_t fogDensity, fogBase;
  uint32_t weatherFlags;
  int32_t precipAmount;  // particles in use
  int32_t precipTarget, precipBase;
  int32_t precipFalling;                     // 0 rising, 1 falling
  int32_t particleX[kPrecipParticles];       // screen x 0..1024
  int32_t particleHeight[kPrecipParticles];  // 384..768 above the ground
  int32_t particleY[kPrecipParticles];       // screen y 0..768
  uint8_t particleKind[kPrecipParticles];    // terrain class under the particle
  WindRecord wind;
  uint8_t windMode, precipMode, fogMode;  // 0 steady, 1 and 2 varying around the base, 3+ random
  uint8_t reservedByte;
  int16_t queueCount;
  ClockChange queue[kClockQueueSize];

 private:
  void ApplyChange(const ClockChange& change);
  void FireQueuedChanges(int from, int to);
  void UpdateLight();
  void SetPrecipitation(bool snow, int amount, int target, int mode, int falling, int start);
  bool QueueChange(const ClockChange& change);
  void NewParticle(int i);
  void UpdateWind(int n);
  void UpdatePrecipitation(int n);
  void UpdateShade(int n);
};

extern CWorldClock worldClock;

// The terrain class under a screen pixel: 10 water, 255 no splash, 0 other (0 off the map).
uint8_t screen_to_hex_terrain(int x, int y);

// The weather's working state outside the object (accumulators of wind, precipitation and fog,
// the ticks until their next change) back to its start: empty, 1000 ticks to every change.
void reset_weather_accumulators();

// The clock's state outside the object (tick remainder, weather accumulators, change intervals,
// the time of the last clock message) back to its start values, and a freshly built object.
void reset_world_clock();
