// The "HexGlobs" block (20309 bytes, little-endian): the tag with its terminating zero, 19700
// bytes of state from the time of day on, then the object's first 600 (reserved) bytes. The hour
// step is not stored.
#include <cstddef>
#include <cstring>
#include <memory>

#include "battle/control/block_io.h"
#include "battle/control/world_clock.h"
#include "platform/sys/byte_order.h"

namespace {

constexpr char kTag[] = "HexGlobs";
// Eight letters and the terminating zero put the first field at offset 9, so nothing behind the
// tag can count on natural alignment.
constexpr size_t kTagLength = 9;

// One queue slot in the file: ten bytes of fields and two more that fill it to 12, so ten slots
// take 120 bytes, from 19587 to 19707. Save writes the two extra bytes as zero and Load ignores
// them.
struct StoredChange {
  le16 kind;
  les16 time;
  les16 mode;
  les16 value;
  les16 value2;
  uint8_t reserved[2];
};
static_assert(sizeof(StoredChange) == 12 && alignof(StoredChange) == 1);

// An exact image of the block, written and read in one piece. The members are byte-aligned, so the
// compiler adds no padding and each offset is simply the sum of the sizes before it. Moving or
// resizing a member changes the file format and makes existing saves unreadable.
struct HexGlobsBlock {
  char tag[kTagLength];                    // +0
  les32 timeOfDay;                         // +9
  les32 daylight;                          // +13
  le32 ambient;                            // +17
  le32 shade;                              // +21
  les32 fogDensity;                        // +25
  les32 fogBase;                           // +29
  le32 weatherFlags;                       // +33
  les32 precipAmount;                      // +37
  les32 precipTarget;                      // +41
  les32 precipBase;                        // +45
  les32 precipFalling;                     // +49
  les32 particleX[kPrecipParticles];       // +53
  les32 particleHeight[kPrecipParticles];  // +6053
  les32 particleY[kPrecipParticles];       // +12053
  uint8_t particleKind[kPrecipParticles];  // +18053
  // The seven values of WindRecord in its member order: 7 * 4 = 28 bytes, ending at 19581.
  les32 wind[7];                           // +19553
  uint8_t windMode;                        // +19581
  uint8_t precipMode;                      // +19582
  uint8_t fogMode;                         // +19583
  uint8_t reservedByte;                    // +19584
  les16 queueCount;                        // +19585
  StoredChange queue[kClockQueueSize];     // +19587
  // Fills the state up to 9 + 19700 = 19709, where the reserved bytes of the object start.
  uint8_t reserved2[2];                    // +19707
  uint8_t reserved[600];                   // +19709
};
static_assert(sizeof(HexGlobsBlock) == 20309 && alignof(HexGlobsBlock) == 1);
static_assert(offsetof(HexGlobsBlock, timeOfDay) == 9 && offsetof(HexGlobsBlock, daylight) == 13);
static_assert(offsetof(HexGlobsBlock, ambient) == 17 && offsetof(HexGlobsBlock, shade) == 21);
static_assert(offsetof(HexGlobsBlock, fogDensity) == 25 && offsetof(HexGlobsBlock, fogBase) == 29);
static_assert(offsetof(HexGlobsBlock, weatherFlags) == 33 && offsetof(HexGlobsBlock, precipAmount) == 37);
static_assert(offsetof(HexGlobsBlock, precipTarget) == 41 && offsetof(HexGlobsBlock, precipBase) == 45);
static_assert(offsetof(HexGlobsBlock, precipFalling) == 49 && offsetof(HexGlobsBlock, particleX) == 53);
static_assert(offsetof(HexGlobsBlock, particleHeight) == 6053 && offsetof(HexGlobsBlock, particleY) == 12053);
static_assert(offsetof(HexGlobsBlock, particleKind) == 18053 && offsetof(HexGlobsBlock, wind) == 19553);
static_assert(offsetof(HexGlobsBlock, windMode) == 19581 && offsetof(HexGlobsBlock, precipMode) == 19582);
static_assert(offsetof(HexGlobsBlock, fogMode) == 19583 && offsetof(HexGlobsBlock, queueCount) == 19585);
static_assert(offsetof(HexGlobsBlock, queue) == 19587 && offsetof(HexGlobsBlock, reserved2) == 19707);
static_assert(offsetof(HexGlobsBlock, reserved) == 19709);

// The order here must match wind_from_block, which assigns by position.
void wind_to_block(const WindRecord& w, les32* out) {
  const int32_t v[7] = {w.direction,   w.targetDirection, w.variability, w.speed,
                        w.targetSpeed, w.baseDirection,   w.baseSpeed};
  for (int i = 0; i < 7; ++i) out[i] = v[i];
}

// Fills WindRecord by member position, so reordering that struct would mix up loaded winds,
// although wind_to_block, which names its members, would go on writing the same order.
WindRecord wind_from_block(const les32* in) {
  return {in[0].get(), in[1].get(), in[2].get(), in[3].get(), in[4].get(), in[5].get(), in[6].get()};
}

}  // namespace

bool CWorldClock::Save(std::FILE* file) const {
  auto b = std::make_unique_for_overwrite<HexGlobsBlock>();
  // The allocation leaves the memory uninitialised. Clearing it gives the filler bytes, which no
  // assignment below reaches, a fixed value in the file.
  std::memset(b.get(), 0, sizeof(HexGlobsBlock));
  std::memcpy(b->tag, kTag, kTagLength);
  b->timeOfDay = timeOfDay;
  b->daylight = daylight;
  b->ambient = ambient;
  b->shade = shade;
  b->fogDensity = fogDensity;
  b->fogBase = fogBase;
  b->weatherFlags = weatherFlags;
  b->precipAmount = precipAmount;
  b->precipTarget = precipTarget;
  b->precipBase = precipBase;
  b->precipFalling = precipFalling;
  // All 1500 particles are stored, not just the precipAmount in use, because the block has a fixed
  // size.
  for (int i = 0; i < kPrecipParticles; ++i) {
    b->particleX[i] = particleX[i];
    b->particleHeight[i] = particleHeight[i];
    b->particleY[i] = particleY[i];
  }
  std::memcpy(b->particleKind, particleKind, sizeof(particleKind));
  wind_to_block(wind, b->wind);
  b->windMode = windMode;
  b->precipMode = precipMode;
  b->fogMode = fogMode;
  b->reservedByte = reservedByte;
  b->queueCount = queueCount;
  // All ten slots go out whatever queueCount says; the count alone tells which of them are valid.
  for (int i = 0; i < kClockQueueSize; ++i) {
    b->queue[i].kind = queue[i].kind;
    b->queue[i].time = queue[i].time;
    b->queue[i].mode = queue[i].mode;
    b->queue[i].value = queue[i].value;
    b->queue[i].value2 = queue[i].value2;
  }
  std::memcpy(b->reserved, reserved, sizeof(reserved));
  return write_bytes(file, b.get(), sizeof(HexGlobsBlock));
}

// A block whose queue count lies outside 0..10 or whose particle amount lies outside 0..1500 is
// refused like a short one: both bound loops over the fixed arrays.
bool CWorldClock::Load(std::FILE* file, bool* refused, bool apply) {
  // Cleared before the tag is read, so a caller can tell a missing tag (false, not refused) from a
  // damaged block (false and refused).
  if (refused) *refused = false;
  // Taken before the tag is consumed, so that a refusal can go back to the tag and not just behind
  // it.
  const long start = std::ftell(file);
  if (!read_block_tag(file, kTag, kTagLength)) return false;
  auto b = std::make_unique_for_overwrite<HexGlobsBlock>();
  // The tag is already read, so the remaining 20300 bytes go in behind its place. The tag bytes of
  // this buffer stay unset and are not used.
  const bool read = read_bytes(file, reinterpret_cast<char*>(b.get()) + kTagLength, sizeof(HexGlobsBlock) - kTagLength);
  // The read result is tested first, so the counts of a partly filled buffer are never looked at.
  // The limits themselves pass: 10 queued changes and 1500 particles are full arrays.
  if (!read || b->queueCount.get() < 0 || b->queueCount.get() > kClockQueueSize || b->precipAmount.get() < 0 ||
      b->precipAmount.get() > kPrecipParticles) {
    rewind_to(file, start);
    if (refused) *refused = true;
    return false;
  }
  if (!apply) return true;
  // The object is changed only from here on, after every check, so a refused block cannot leave it
  // half loaded. The weather accumulators live outside the object and keep their values.
  timeOfDay = b->timeOfDay;
  daylight = b->daylight;
  ambient = b->ambient;
  shade = b->shade;
  fogDensity = b->fogDensity;
  fogBase = b->fogBase;
  weatherFlags = b->weatherFlags;
  precipAmount = b->precipAmount;
  precipTarget = b->precipTarget;
  precipBase = b->precipBase;
  precipFalling = b->precipFalling;
  for (int i = 0; i < kPrecipParticles; ++i) {
    particleX[i] = b->particleX[i];
    particleHeight[i] = b->particleHeight[i];
    particleY[i] = b->particleY[i];
  }
  std::memcpy(particleKind, b->particleKind, sizeof(particleKind));
  wind = wind_from_block(b->wind);
  windMode = b->windMode;
  precipMode = b->precipMode;
  fogMode = b->fogMode;
  reservedByte = b->reservedByte;
  queueCount = b->queueCount;
  for (int i = 0; i < kClockQueueSize; ++i) {
    // Filled by position, so the order must stay that of the members of ClockChange.
    queue[i] = {b->queue[i].kind, b->queue[i].time, b->queue[i].mode, b->queue[i].value, b->queue[i].value2};
  }
  std::memcpy(reserved, b->reserved, sizeof(reserved));
  return true;
}
