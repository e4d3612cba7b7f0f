/*
 * Plays samples out of the mapped sound archive on a shared pool of handles. A class call checks
 * its mute bit, scales the volume and goes on to play_sample, which has the archive entry checked,
 * picks a handle, loads it and starts it. Choosing, loading and starting run under sampleLock, so
 * two threads cannot take the same handle. The library gets a pointer into the archive, which must
 * therefore stay mapped while a handle plays.
 */
#include "core/sound_system.h"

#include <cstring>
#include <mutex>
#include <string>

#include "base/shared_flags.h"
#include "core/hooks.h"
#include "platform/sys/byte_order.h"

plat::HDIGDRIVER digitalDriver = nullptr;
plat::HSAMPLE sampleHandles[MAX_SAMPLE_HANDLES] = {};
int sampleCount = 0;
plat::CriticalSection sampleLock;
plat::HSTREAM musicStream = nullptr;
std::atomic<uint32_t> soundFlags{0};
std::atomic<int32_t> sfxVolume{64};
std::atomic<int32_t> backgroundVolume{64};
std::atomic<int32_t> speechVolume{64};
std::atomic<int32_t> menuVolume{64};
std::atomic<int32_t> musicVolume{64};

namespace {

bool battle_stopping() { return (controlFlags.load() & CF_STOP_BATTLE) != 0; }

int play_in_class(uint32_t muteBit, const std::atomic<int32_t>& classVolume, const uint8_t* data, int32_t sizeOrIndex,
                  int volume, int pan, int handle, int loopFlag) {
  if ((soundFlags.load() & muteBit) || battle_stopping()) return -1;
  // The product is formed before the shift: volume 100 at class volume 64 gives 6400 >> 7 = 50,
  // and class volume 127 still gives only 99.
  return play_sample(data, sizeOrIndex, volume * classVolume.load() >> 7, pan, handle, loopFlag);
}

}  // namespace

bool get_sound_archive(SoundArchiveView* out) {
  *out = SoundArchiveView{};
  if (!coreHooks.soundArchiveView(out)) return false;
  return out->data && out->keys && out->dataSize > 0 && out->entryCount > 0;
}

bool sound_entry_key(const SoundArchiveView& view, int index, int32_t* offset, int32_t* length) {
  if (index < 0 || index >= view.entryCount) return false;
  const uint8_t* key = view.keys + static_cast<size_t>(index) * 8;
  *offset = read_le32s(key);
  *length = read_le32s(key + 4);
  return true;
}

// An index is turned into a pointer first, and both kinds then pass the same range and tag tests.
// *sizeOrIndex is written only on success. A key length of 1018 gives 1000 data bytes, starting 18
// bytes into the entry.
const uint8_t* resolve_sound_entry(const uint8_t* data, int32_t* sizeOrIndex) {
  SoundArchiveView view;
  if (!get_sound_archive(&view)) return nullptr;
  int32_t size = *sizeOrIndex;
  if (!data) {
    int32_t offset = 0, length = 0;
    if (!sound_entry_key(view, *sizeOrIndex, &offset, &length)) return nullptr;
    // The whole sample must lie inside the data file.
    if (offset < 0 || length < SOUND_ENTRY_HEAD || offset > view.dataSize - length) return nullptr;
    data = view.data + offset + SOUND_ENTRY_HEAD;
    size = length - SOUND_ENTRY_HEAD;
  }
  const uintptr_t begin = reinterpret_cast<uintptr_t>(view.data);
  const uintptr_t at = reinterpret_cast<uintptr_t>(data);
  // The order keeps the unsigned arithmetic from wrapping: the address is known to lie after begin
  // before begin is subtracted, and not past the end before the remaining room is worked out.
  // Asking for SOUND_ENTRY_HEAD bytes in front also keeps the negative offsets, here and in
  // load_sample_handle, inside the archive.
  if (size < 0 || at < begin + SOUND_ENTRY_HEAD || at - begin > static_cast<uintptr_t>(view.dataSize) ||
      static_cast<uintptr_t>(size) > begin + static_cast<uintptr_t>(view.dataSize) - at) {
    return nullptr;
  }
  if (data[-SOUND_ENTRY_HEAD] != 'S') return nullptr;
  *sizeOrIndex = size;
  return data;
}

void load_sample_handle(plat::HSAMPLE handle, const uint8_t* data, int32_t size, int volume, int pan, int loopFlag) {
  plat::AIL_init_sample(handle);
  const uint32_t rate = read_le32(data - 8);
  const uint32_t blockSize = read_le32(data - 4);
  // Rate and block size both zero mean MP3 data; the file name only tells the library the format
  // by its suffix.
  if (rate != 0 || blockSize != 0) {
    plat::AIL_set_sample_address(handle, data, static_cast<uint32_t>(size));
    plat::AIL_set_sample_type(handle, plat::kSampleAdpcmMono16);
    plat::AIL_set_sample_playback_rate(handle, static_cast<int>(rate));
    plat::AIL_set_sample_adpcm_block_size(handle, blockSize);
  } else {
    plat::AIL_set_named_sample_file(handle, "x.mp3", data, static_cast<uint32_t>(size));
  }
  // Zero means endless to the library; any other flag leaves the count that AIL_init_sample has
  // set.
  if (loopFlag == 0) plat::AIL_set_sample_loop_count(handle, 0);
  plat::AIL_set_sample_volume(handle, volume);
  plat::AIL_set_sample_pan(handle, pan);
}

int play_sample(const uint8_t* data, int32_t sizeOrIndex, int volume, int pan, int handle, int loopFlag) {
  if (battle_stopping()) return -1;
  int32_t size = sizeOrIndex;
  data = resolve_sound_entry(data, &size);
  if (!data) return -1;
  std::lock_guard<plat::CriticalSection> lock(sampleLock);
  int chosen = -1;
  if (handle == -1) {
    for (int i = 0; i < sampleCount; ++i) {
      // Only a finished handle counts as free. A stopped one is passed over, because
      // pause_sample_handles may have paused it and may resume it later.
      if (sampleHandles[i] && plat::AIL_sample_status(sampleHandles[i]) == plat::kSoundDone) {
        chosen = i;
        break;
      }
    }
  } else if (handle >= 0 && handle < sampleCount && sampleHandles[handle]) {
    const int status = plat::AIL_sample_status(sampleHandles[handle]);
    // A handle named by the caller may also be reused when stopped. One that is still playing is
    // turned down to volume 0 and refused, so its sample stays loaded and the caller gets -1.
    if (status != plat::kSoundDone && status != plat::kSoundStopped) {
      plat::AIL_set_sample_volume(sampleHandles[handle], 0);
      return -1;
    }
    chosen = handle;
  }
  if (chosen < 0) return -1;
  load_sample_handle(sampleHandles[chosen], data, size, volume, pan, loopFlag);
  plat::AIL_start_sample(sampleHandles[chosen]);
  return chosen;
}

int play_effect_sound(const uint8_t* data, int32_t sizeOrIndex, int volume, int pan, int handle, int loopFlag) {
  return play_in_class(SOUND_MUTE_EFFECTS, sfxVolume, data, sizeOrIndex, volume, pan, handle, loopFlag);
}

int play_ambient_sound(const uint8_t* data, int32_t sizeOrIndex, int volume, int pan, int handle, int loopFlag) {
  return play_in_class(SOUND_MUTE_BACKGROUND, backgroundVolume, data, sizeOrIndex, volume, pan, handle, loopFlag);
}

int play_speech(const uint8_t* data, int32_t sizeOrIndex, int volume, int pan, int handle, int loopFlag) {
  return play_in_class(SOUND_MUTE_SPEECH, speechVolume, data, sizeOrIndex, volume, pan, handle, loopFlag);
}

int play_interface_sound(const uint8_t* data, int32_t sizeOrIndex, int volume, int pan, int handle, int loopFlag) {
  return play_in_class(SOUND_MUTE_INTERFACE, menuVolume, data, sizeOrIndex, volume, pan, handle, loopFlag);
}

int sample_handle_index(plat::HSAMPLE handle) {
  if (!handle) return -1;
  for (int i = 0; i < sampleCount; ++i) {
    if (sampleHandles[i] == handle) return i;
  }
  return -1;
}

plat::HSAMPLE sample_handle(int index) { return index >= 0 && index < sampleCount ? sampleHandles[index] : nullptr; }

// Only overwrites the words: no sample is stopped and no driver closed here, so any release must
// come first.
void reset_sound_system() {
  std::lock_guard<plat::CriticalSection> lock(sampleLock);
  digitalDriver = nullptr;
  for (plat::HSAMPLE& h : sampleHandles) h = nullptr;
  sampleCount = 0;
  musicStream = nullptr;
  soundFlags = 0;
  sfxVolume = 64;
  backgroundVolume = 64;
  speechVolume = 64;
  menuVolume = 64;
  musicVolume = 64;
}
