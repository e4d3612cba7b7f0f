/*
 * Checks how a play request becomes a started sample: the class's mute bit and volume, the choice
 * of a handle, the lookup of the entry in the archive and the format of its data. Most checks read
 * the starts recorded by the headless device, and a refused request must return -1 and leave no
 * start. The last test opens the device anew to see the unit sound table being read.
 */
#include "core/sound_system.h"

#include <atomic>
#include <cstring>

#include <gtest/gtest.h>

#include "base/shared_flags.h"
#include "core/event_sound.h"
#include "core/hooks.h"
#include "core/sound_device.h"
#include "core/sound_fixture.h"

namespace {

using soundtest::sample_bytes;
using soundtest::SoundTest;

constexpr int kEntry = 100;

class SoundSystem : public SoundTest {
 protected:
  void SetUp() override {
    // The base SetUp has to come first, as it opens the device and installs the archive that the
    // entry is then used from.
    SoundTest::SetUp();
    archive.add(kEntry, sample_bytes(kEntry));
  }
};

using PlayFn = int (*)(const uint8_t*, int32_t, int, int, int, int);

TEST_F(SoundSystem, EachClassHasItsMuteBitAndVolume) {
  struct Case {
    PlayFn play;
    uint32_t muteBit;
    std::atomic<int32_t>* volume;
  };
  const Case cases[] = {{play_effect_sound, SOUND_MUTE_EFFECTS, &sfxVolume},
                        {play_ambient_sound, SOUND_MUTE_BACKGROUND, &backgroundVolume},
                        {play_speech, SOUND_MUTE_SPEECH, &speechVolume},
                        {play_interface_sound, SOUND_MUTE_INTERFACE, &menuVolume}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.muteBit);
    plat::AIL_end_all_samples(digitalDriver);
    plat::sound_record_clear();
    soundFlags = c.muteBit;
    plat::AIL_set_sample_volume(sampleHandles[2], 77);
    plat::AIL_start_sample(sampleHandles[2]);  // busy: a play on it would silence it
    // Cleared again so that the start made by the test itself does not count against the empty
    // record expected below.
    plat::sound_record_clear();
    EXPECT_EQ(c.play(nullptr, kEntry, 100, 64, -1, 1), -1);
    EXPECT_EQ(c.play(nullptr, kEntry, 100, 64, 2, 1), -1);
    EXPECT_TRUE(plat::sound_recorded().empty());
    // 77 still being there shows that a muted request returns before it touches the handle;
    // without the mute bit a busy handle would have been set to 0.
    EXPECT_EQ(plat::AIL_sample_volume(sampleHandles[2]), 77);
    plat::AIL_end_sample(sampleHandles[2]);

    // Now the other three classes are muted and this one is not, so a play that succeeds shows
    // that a class looks at its own bit only.
    soundFlags = SOUND_MUTE_EFFECTS | SOUND_MUTE_BACKGROUND | SOUND_MUTE_SPEECH | SOUND_MUTE_INTERFACE;
    soundFlags &= ~c.muteBit;
    *c.volume = 64;
    // The expected volumes fit volume * class volume / 128, rounded down: 100 * 64 / 128 = 50 and
    // 100 * 127 / 128 = 99. Full class volume therefore does not quite reach the requested 100.
    EXPECT_EQ(c.play(nullptr, kEntry, 100, 64, -1, 1), 0);
    *c.volume = 127;
    EXPECT_EQ(c.play(nullptr, kEntry, 100, 30, -1, 1), 1);
    ASSERT_EQ(starts().size(), 2u);
    EXPECT_EQ(starts()[0].volume, 50);
    EXPECT_EQ(starts()[1].volume, 99);
    EXPECT_EQ(starts()[1].pan, 30);
  }
}

TEST_F(SoundSystem, StoppingBattleRefusesEveryPlay) {
  controlFlags |= CF_STOP_BATTLE;
  EXPECT_EQ(play_sample(nullptr, kEntry, 100, 64, -1, 1), -1);
  EXPECT_EQ(play_effect_sound(nullptr, kEntry, 100, 64, -1, 1), -1);
  EXPECT_TRUE(starts().empty());
}

// Asking for a handle that is still playing does not start the new sample: the call sets the old
// one's volume to 0 and returns -1.
TEST_F(SoundSystem, BusyGivenHandleIsSilencedAndRefused) {
  EXPECT_EQ(play_sample(nullptr, kEntry, 100, 64, 3, 0), 3);
  EXPECT_EQ(plat::AIL_sample_status(sampleHandles[3]), plat::kSoundPlaying);
  EXPECT_EQ(play_sample(nullptr, kEntry, 100, 64, 3, 1), -1);
  EXPECT_EQ(plat::AIL_sample_volume(sampleHandles[3]), 0);
  // A paused handle may be taken.
  plat::AIL_stop_sample(sampleHandles[3]);
  EXPECT_EQ(play_sample(nullptr, kEntry, 90, 64, 3, 1), 3);
  EXPECT_EQ(plat::AIL_sample_volume(sampleHandles[3]), 90);
}

TEST_F(SoundSystem, AllHandlesBusyOrNoDeviceDropsTheRequest) {
  // With handle -1 the lowest free one is taken, so the results count up from 0; loop flag 0 keeps
  // each of them busy for the request that must fail.
  for (int i = 0; i < MAX_SAMPLE_HANDLES; ++i) EXPECT_EQ(play_sample(nullptr, kEntry, 100, 64, -1, 0), i);
  EXPECT_EQ(play_sample(nullptr, kEntry, 100, 64, -1, 0), -1);
  plat::AIL_end_all_samples(digitalDriver);
  sampleCount = 0;  // as without a device: no handles
  EXPECT_EQ(play_sample(nullptr, kEntry, 100, 64, -1, 1), -1);
}

TEST_F(SoundSystem, LoopFlagZeroPlaysEndlessly) {
  play_sample(nullptr, kEntry, 100, 64, -1, 0);
  play_sample(nullptr, kEntry, 100, 64, -1, 1);
  ASSERT_EQ(starts().size(), 2u);
  EXPECT_EQ(starts()[0].loops, 0);
  EXPECT_EQ(starts()[1].loops, 1);
  // The 612 data bytes are over well within 200 ms, so only the endless sample is still playing.
  advance_ms(200);
  EXPECT_EQ(plat::AIL_sample_status(sampleHandles[0]), plat::kSoundPlaying);
  EXPECT_EQ(plat::AIL_sample_status(sampleHandles[1]), plat::kSoundDone);
}

TEST_F(SoundSystem, RateAndBlockSizeZeroMeanMp3) {
  // Three whole frames of 417 bytes, 1251 in all, with the rate and block size fields left at
  // zero.
  archive.add(200, 417 * 3, 'S', true);
  EXPECT_EQ(play_sample(nullptr, kEntry, 100, 64, -1, 1), 0);
  EXPECT_EQ(play_sample(nullptr, 200, 100, 64, -1, 1), 1);
  ASSERT_EQ(starts().size(), 2u);
  EXPECT_EQ(starts()[0].rate, soundtest::kRate);
  EXPECT_EQ(starts()[0].bytes, sample_bytes(kEntry));
  EXPECT_EQ(starts()[0].name, "");
  EXPECT_EQ(starts()[1].name, "x.mp3");
  EXPECT_EQ(starts()[1].bytes, 417u * 3);
}

TEST_F(SoundSystem, OnlySampleEntriesInsideTheArchivePlay) {
  archive.add(101, 600, 'G');                            // a picture, not a sample
  archive.set_key(102, 40, 17);                          // too short for a sample head
  archive.set_key(103, archive.data_size() - 100, 200);  // runs past the data file
  archive.set_key(104, -5, 100);
  const int count = 61000;
  // 105 has no entry, while -1, 61000 and 61007 lie outside the key table of 61000 entries; the
  // others are the damaged entries from above.
  for (int index : {101, 102, 103, 104, 105, -1, count, count + 7}) {
    SCOPED_TRACE(index);
    // The size works both ways: with a null pointer it carries the entry index in, with a real
    // pointer the number of bytes.
    int32_t size = index;
    EXPECT_EQ(resolve_sound_entry(nullptr, &size), nullptr);
    EXPECT_EQ(play_sample(nullptr, index, 100, 64, -1, 1), -1);
  }
  // Pointers must lie in the archive behind a sample head.
  int32_t size = 100;
  const uint8_t outside[64] = {};
  EXPECT_EQ(resolve_sound_entry(outside + 20, &size), nullptr);
  size = 100;
  // This pointer is inside the archive, but only 4 bytes in, which leaves no room for the 18 head
  // bytes in front of it.
  EXPECT_EQ(resolve_sound_entry(archive.data() + 4, &size), nullptr);
  // The start is valid here, but a length of the whole archive counted from the middle runs past
  // its end.
  size = archive.data_size();
  EXPECT_EQ(resolve_sound_entry(archive.sample(kEntry), &size), nullptr);
  size = 64;
  EXPECT_EQ(resolve_sound_entry(archive.sample(kEntry), &size), archive.sample(kEntry));
  EXPECT_EQ(size, 64);
  EXPECT_TRUE(starts().empty());
}

TEST_F(SoundSystem, DeviceOpenReadsTheUnitSoundTable) {
  // The fixture has already opened a device, so it is shut down and the state reset before the
  // hook is set and the device opened again.
  plat::AIL_shutdown();
  reset_sound_system();
  static uint8_t fakeUnitFile[UNIT_SOUND_TABLE_BYTES + 100];
  std::memset(fakeUnitFile, 0, sizeof fakeUnitFile);
  fakeUnitFile[5 * UNIT_SOUND_SET_BYTES] = 0x34;
  fakeUnitFile[UNIT_SOUND_TABLE_BYTES] = 0x77;  // past the table
  coreHooks.unitArchiveRead = [](uint64_t offset, void* dst, uint64_t length) -> int64_t {
    std::memcpy(dst, fakeUnitFile + offset, length);
    return static_cast<int64_t>(length);
  };
  plat::AIL_startup();
  digitalDriver = open_digital_device();
  ASSERT_NE(digitalDriver, nullptr);
  EXPECT_EQ(unitSoundTable[5 * UNIT_SOUND_SET_BYTES], 0x34);
  EXPECT_EQ(plat::AIL_device_format(digitalDriver).rate, 22050);
  sampleCount = 0;
}

}  // namespace
