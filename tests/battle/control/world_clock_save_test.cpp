/*
 * Pins down the byte layout of the saved world clock and the way loading treats foreign or damaged
 * data. fill_clock gives the global worldClock recognisable values, Save writes them to a
 * BlockFile, and the tests read the bytes at fixed offsets or change them before Load. A refused
 * load must put the file position back and leave the clock as it was, so that the caller can go on
 * from the same place.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "battle/control/world_clock.h"
#include "control_fixture.h"

namespace {

// The parts add up to this size: a 9-byte tag, 44 bytes of single values, three arrays of 6000,
// 1500 particle kinds, 28 bytes of wind, 6 bytes with modes and queue count, ten queue entries of
// 12, 2 more bytes and 600 reserved ones.
constexpr size_t kBlockSize = 20309;

class HexGlobsBlock : public ControlTest {
 protected:
  // A clock whose every saved field holds a value of its own.
  void fill_clock() {
    CWorldClock& c = worldClock;
    for (size_t i = 0; i < sizeof(c.reserved); ++i) c.reserved[i] = static_cast<uint8_t>(i * 7);
    c.timeOfDay = 0x1234;
    c.daylight = 3;
    c.ambient = 0x40404040u;
    c.shade = 0x11111111u;
    c.fogDensity = -5;
    c.fogBase = 77;
    c.weatherFlags = WF_ON | WF_RAIN;
    c.precipAmount = 1500;
    c.precipTarget = 1400;
    c.precipBase = 1300;
    c.precipFalling = 1;
    for (int i = 0; i < kPrecipParticles; ++i) {
      c.particleX[i] = i;
      c.particleHeight[i] = 384 + i % 300;
      c.particleY[i] = -i;
      c.particleKind[i] = static_cast<uint8_t>(i % 3 == 0 ? 10 : 0);
    }
    c.wind = {101, 102, 103, 104, 105, 106, 107};
    c.windMode = 1;
    c.precipMode = 2;
    c.fogMode = 3;
    // The last argument is a time other than 0, so this and the wind below go into the queue and
    // leave the current rain and wind values alone.
    c.SetRain(0, 600, 2, 0, 4000);
    WindRecord w{};
    w.targetDirection = 270;
    w.targetSpeed = 33;
    c.SetWind(w, 1, 4100);
  }
};

int32_t i32_at(const std::vector<uint8_t>& b, size_t at) { return load_le<int32_t>(b.data() + at); }
int16_t i16_at(const std::vector<uint8_t>& b, size_t at) { return load_le<int16_t>(b.data() + at); }

}  // namespace

TEST_F(HexGlobsBlock, Is20309BytesAtTheStatedOffsets) {
  fill_clock();
  BlockFile f;
  ASSERT_TRUE(worldClock.Save(f.get()));
  const std::vector<uint8_t> b = f.bytes();
  ASSERT_EQ(b.size(), kBlockSize);
  EXPECT_EQ(std::memcmp(b.data(), "HexGlobs\0", 9), 0);
  EXPECT_EQ(i32_at(b, 9), 0x1234);
  EXPECT_EQ(i32_at(b, 13), 3);
  EXPECT_EQ(i32_at(b, 17), 0x40404040);
  EXPECT_EQ(i32_at(b, 21), 0x11111111);
  EXPECT_EQ(i32_at(b, 25), -5);
  EXPECT_EQ(i32_at(b, 29), 77);
  EXPECT_EQ(i32_at(b, 33), 3);
  EXPECT_EQ(i32_at(b, 37), 1500);
  EXPECT_EQ(i32_at(b, 41), 1400);
  EXPECT_EQ(i32_at(b, 45), 1300);
  EXPECT_EQ(i32_at(b, 49), 1);
  // An array element's offset is the array's start plus 4 bytes per index. Checking the last X
  // value, just before the heights begin at 6053, also proves the length of 1500.
  EXPECT_EQ(i32_at(b, 53 + 4 * 1499), 1499);
  EXPECT_EQ(i32_at(b, 6053 + 4 * 2), 386);
  EXPECT_EQ(i32_at(b, 12053 + 4 * 7), -7);
  EXPECT_EQ(b[18053 + 3], 10);
  EXPECT_EQ(b[18053 + 4], 0);
  for (int i = 0; i < 7; ++i) EXPECT_EQ(i32_at(b, 19553 + 4 * static_cast<size_t>(i)), 101 + i);
  EXPECT_EQ(b[19581], 1);
  EXPECT_EQ(b[19582], 2);
  EXPECT_EQ(b[19583], 3);
  EXPECT_EQ(i16_at(b, 19585), 2);
  // Queue entries: kind, time, mode, value, second value, two reserved bytes.
  const int16_t rain[] = {0, 4000, 2, 600, 0};
  const int16_t wind[] = {3, 4100, 1, 270, 33};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(i16_at(b, 19587 + 2 * static_cast<size_t>(i)), rain[i]);
    EXPECT_EQ(i16_at(b, 19599 + 2 * static_cast<size_t>(i)), wind[i]);
  }
  EXPECT_EQ(b[19709 + 1], 7);
  // The last reserved byte is 599 * 7 = 4193, which is 97 in a single byte.
  EXPECT_EQ(b[kBlockSize - 1], static_cast<uint8_t>(599 * 7));
}

TEST_F(HexGlobsBlock, RoundTripsAndAcceptsTheTagInCapitals) {
  fill_clock();
  BlockFile f;
  ASSERT_TRUE(worldClock.Save(f.get()));
  std::vector<uint8_t> block = f.bytes();
  std::memcpy(block.data(), "HEXGLOBS", 8);
  // One byte past the block shows that Load reads no further than its own data: the position must
  // end at kBlockSize, with this byte unread.
  block.push_back(0x5a);

  // Without the reset the values from fill_clock would still be there, and the second save would
  // match even if Load had done nothing.
  reset_world_clock();
  BlockFile in;
  in.assign(block);
  ASSERT_TRUE(worldClock.Load(in.get()));
  EXPECT_EQ(std::ftell(in.get()), static_cast<long>(kBlockSize));
  EXPECT_EQ(worldClock.queueCount, 2);
  EXPECT_EQ(worldClock.GetWindDirection(), 101);

  BlockFile again;
  ASSERT_TRUE(worldClock.Save(again.get()));
  block.pop_back();
  std::memcpy(block.data(), "HexGlobs", 8);
  EXPECT_EQ(again.bytes(), block);
}

TEST_F(HexGlobsBlock, AnotherTagMovesBackNineBytesAndChangesNothing) {
  fill_clock();
  BlockFile f;
  // Eight letters and a zero are as long as the clock's own tag, so the nine bytes are read in
  // full and only the comparison fails.
  f.assign(std::vector<uint8_t>{'K', 'a', 'm', 'p', 'a', 'g', 'n', 'e', 0, 1, 2});
  EXPECT_FALSE(worldClock.Load(f.get()));
  EXPECT_EQ(std::ftell(f.get()), 0);
  EXPECT_EQ(worldClock.timeOfDay, 0x1234);
}

TEST_F(HexGlobsBlock, DamagedBlocksAreRefusedAndChangeNothing) {
  fill_clock();
  BlockFile f;
  ASSERT_TRUE(worldClock.Save(f.get()));
  const std::vector<uint8_t> good = f.bytes();
  struct Case {
    const char* what;
    size_t offset;
    int32_t value;
    int width;
    size_t cut;
  };
  // A queue count must lie within 0 to 10 and a particle amount within 0 to 1500. The short block
  // has nothing to overwrite: its offset 9 merely tells the loop below to skip the store, and the
  // cut to 5000 bytes does the damage.
  const Case cases[] = {
      {"queue count 11", 19585, 11, 2, 0},      {"queue count -1", 19585, -1, 2, 0},
      {"particle amount 1501", 37, 1501, 4, 0}, {"particle amount -3", 37, -3, 4, 0},
      {"short block", 9, 0, 4, 5000},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> block = good;
    store_le<int32_t>(block.data() + 9, 42);  // a time the clock does not have
    if (c.width == 2) store_le<int16_t>(block.data() + c.offset, static_cast<int16_t>(c.value));
    if (c.width == 4 && c.offset != 9) store_le<int32_t>(block.data() + c.offset, c.value);
    if (c.cut) block.resize(c.cut);
    BlockFile in;
    in.assign(block);
    EXPECT_FALSE(worldClock.Load(in.get())) << c.what;
    EXPECT_EQ(std::ftell(in.get()), 0) << c.what;
    // Had Load filled in the time before it met the damage, 42 would show up here.
    EXPECT_EQ(worldClock.timeOfDay, 0x1234) << c.what;
  }
}
