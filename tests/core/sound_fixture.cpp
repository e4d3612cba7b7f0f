/*
 * Builds a sound archive in memory, hands it to the sound code through a hook, and opens a silent
 * device whose sample starts are recorded. A test adds entries, plays them through the code under
 * test, moves the fake clock and reads the recorded starts.
 */
#include "core/sound_fixture.h"

#include <cstring>

#include "core/hooks.h"
#include "core/sound_device.h"
#include "platform/sound/mixer.h"
#include "platform/sys/crt_rand.h"

namespace soundtest {
namespace {

// Not owned: the installed archive must outlive each use through the hook, whose lambda captures
// nothing and finds it here.
SoundArchive* installed = nullptr;

bool view_of_installed(SoundArchiveView* out) {
  if (!installed) return false;
  out->data = installed->data();
  out->dataSize = installed->data_size();
  return true;
}

void put32(std::vector<uint8_t>& v, size_t at, uint32_t value) { std::memcpy(&v[at], &value, 4); }

}  // namespace

// Index 60000 gives 512 bytes and 60001 gives 513; indices 10000 apart get the same size.
uint32_t sample_bytes(int index) { return 512 + static_cast<uint32_t>(index % 10000); }

// The 32 leading bytes keep real entries away from offset 0. A key is 8 bytes: offset, then
// length.
SoundArchive::SoundArchive(int entryCount) : data_(32, 0), keys_(static_cast<size_t>(entryCount) * 8, 0) {
  for (int i = 0; i < entryCount; ++i) set_key(i, -1, 0);
}

void SoundArchive::set_key(int index, int32_t offset, int32_t length) {
  put32(keys_, static_cast<size_t>(index) * 8, static_cast<uint32_t>(offset));
  put32(keys_, static_cast<size_t>(index) * 8 + 4, static_cast<uint32_t>(length));
}

void SoundArchive::add(int index, uint32_t bytes, char tag, bool mp3) {
  const size_t at = data_.size();
  data_.resize(at + SOUND_ENTRY_HEAD + bytes, 0);
  std::memcpy(&data_[at], "SND      ", 9);
  data_[at] = static_cast<uint8_t>(tag);
  // An MP3 entry leaves rate and block size at zero, which is how the player tells it from ADPCM.
  if (mp3) {
    // MPEG-1 layer III frames of 417 bytes (128 kbit/s, 44.1 kHz) with silent bodies.
    for (size_t f = at + SOUND_ENTRY_HEAD; f + 4 <= data_.size(); f += 417) {
      const uint8_t head[4] = {0xFF, 0xFB, 0x90, 0x00};
      std::memcpy(&data_[f], head, 4);
    }
  } else {
    put32(data_, at + 10, kRate);
    put32(data_, at + 14, kBlock);
  }
  set_key(index, static_cast<int32_t>(at), static_cast<int32_t>(SOUND_ENTRY_HEAD + bytes));
  // If two entries have the same size, the later one replaces the earlier here.
  bySize_[bytes] = index;
}

void SoundArchive::install() {
  installed = this;
  coreHooks.soundArchiveView = [](SoundArchiveView* out) {
    if (!view_of_installed(out)) return false;
    // Read anew on each call, so entries added after install() are seen; pointers handed out
    // before may go stale when add() grows the data.
    out->keys = installed->keys_.data();
    out->entryCount = static_cast<int32_t>(installed->keys_.size() / 8);
    return true;
  };
}

const uint8_t* SoundArchive::sample(int index) const {
  int32_t offset;
  std::memcpy(&offset, &keys_[static_cast<size_t>(index) * 8], 4);
  return data_.data() + offset + SOUND_ENTRY_HEAD;
}

int SoundArchive::index_of_size(uint32_t bytes) const {
  auto it = bySize_.find(bytes);
  return it == bySize_.end() ? -1 : it->second;
}

HeadlessSoundDevice::HeadlessSoundDevice() {
  plat::snd::set_mixer_backend(plat::snd::make_silent_mixer);
  plat::AIL_startup();
  digitalDriver = open_digital_device();
  EXPECT_NE(digitalDriver, nullptr);
  for (int i = 0; digitalDriver && i < MAX_SAMPLE_HANDLES; ++i) {
    sampleHandles[i] = plat::AIL_allocate_sample_handle(digitalDriver);
    if (!sampleHandles[i]) break;
    plat::AIL_end_sample(sampleHandles[i]);
    sampleCount = i + 1;
  }
  // Recording starts after the handles were set up, which keeps their end calls out of it.
  plat::sound_record(true);
  plat::sound_record_clear();
}

HeadlessSoundDevice::~HeadlessSoundDevice() {
  plat::sound_record(false);
  if (digitalDriver) plat::AIL_end_all_samples(digitalDriver);
  // Waits for pending sound work before the device is shut down under it.
  plat::sound_wait_idle();
  plat::AIL_shutdown();
}

void SoundTest::SetUp() {
  plat::srand(1);
  device_.emplace();
  ASSERT_EQ(sampleCount, MAX_SAMPLE_HANDLES);
  archive.install();
  plat::sound_record_clear();
}

void SoundTest::TearDown() { device_.reset(); }

void SoundTest::advance_ms(int ms) {
  // Steps of one millisecond let an end handler run close to its own time instead of after the
  // whole jump.
  for (int i = 0; i < ms; ++i) {
    clock.clock().AdvanceMs(1);
    plat::sound_wait_idle();
  }
}

std::vector<plat::SoundEvent> SoundTest::starts() const {
  std::vector<plat::SoundEvent> out;
  for (const plat::SoundEvent& e : plat::sound_recorded()) {
    if (e.kind == plat::SoundEvent::kSampleStart) out.push_back(e);
  }
  return out;
}

}  // namespace soundtest
