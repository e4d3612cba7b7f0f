// A synthetic sound archive in memory and the headless sound device with its 16 handles, for the
// tests of the sound, ambient and event sound code.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/reset.h"
#include "core/reset.h"
#include "core/sound_system.h"
#include "platform/sound/sound.h"
#include "platform/testing/sound_recorder.h"
#include "support/testsupport.h"

namespace soundtest {

constexpr int kRate = 22050;
constexpr uint32_t kBlock = 256;

// Entries of a sound archive: a 10-byte head, rate, block size and sample data; every other index
// has no entry (offset -1).
class SoundArchive {
 public:
  explicit SoundArchive(int entryCount);
  // An ADPCM sample (or an MP3 file when mp3 is set) of `bytes` data bytes at the index.
  void add(int index, uint32_t bytes, char tag = 'S', bool mp3 = false);
  // A raw key entry (for damaged entries).
  void set_key(int index, int32_t offset, int32_t length);
  // Makes this archive the one the sound code reads.
  void install();
  const uint8_t* data() const { return data_.data(); }
  int32_t data_size() const { return static_cast<int32_t>(data_.size()); }
  // The sample data of an index (just after its 18 head bytes).
  const uint8_t* sample(int index) const;
  // The entry whose sample has this many data bytes, or -1.
  int index_of_size(uint32_t bytes) const;

 private:
  std::vector<uint8_t> data_;
  std::vector<uint8_t> keys_;
  std::map<uint32_t, int> bySize_;
};

// Data bytes of the sample at an index: distinct for the indices the tests use.
uint32_t sample_bytes(int index);

// The headless device opened with as many of the 16 handles as it gives and the recorder on, for
// fixtures that cannot derive from SoundTest; the destructor stops every sample and shuts it down.
class HeadlessSoundDevice {
 public:
  HeadlessSoundDevice();
  ~HeadlessSoundDevice();
  HeadlessSoundDevice(const HeadlessSoundDevice&) = delete;
  HeadlessSoundDevice& operator=(const HeadlessSoundDevice&) = delete;
};

// Headless device with all handles, an archive of `entryCount` entries, and the recorder on.
class SoundTest : public gh2test::PlatformTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Moves the fake clock and lets the end handlers run.
  void advance_ms(int ms);
  // Sample starts recorded so far.
  std::vector<plat::SoundEvent> starts() const;

  gh2test::ResetState state{reset_core_state, reset_base_state};
  gh2test::FakeClockScope clock;
  SoundArchive archive{61000};

 private:
  std::optional<HeadlessSoundDevice> device_;
};

}  // namespace soundtest
