// Sound samples: the digital device, the pool of up to 16 sample handles, the four sound classes
// with their mute bits and volumes, and the samples of the sound archive (IMA ADPCM or MP3) played
// straight from the mapped archive.
#pragma once

#include <atomic>
#include <cstdint>

#include "platform/sound/sound.h"
#include "platform/sys/thread.h"

constexpr int MAX_SAMPLE_HANDLES = 16;
// Bytes in front of a sample's data: the entry head, the playback rate and the ADPCM block size.
constexpr int SOUND_ENTRY_HEAD = 18;

// soundFlags bits: the mute bits of the classes and the user's music pause.
enum : uint32_t {
  SOUND_MUTE_EFFECTS = 0x1,
  SOUND_MUTE_BACKGROUND = 0x2,
  SOUND_MUTE_SPEECH = 0x4,
  SOUND_MUTE_INTERFACE = 0x8,
  SOUND_MUSIC_PAUSED = 0x10,
};

extern plat::HDIGDRIVER digitalDriver;  // null: no sound
extern plat::HSAMPLE sampleHandles[MAX_SAMPLE_HANDLES];
extern int sampleCount;
extern plat::CriticalSection sampleLock;  // choosing, setting up and starting a handle
extern plat::HSTREAM musicStream;         // the current music track, or null
extern std::atomic<uint32_t> soundFlags;
// Class volumes 0..127.
extern std::atomic<int32_t> sfxVolume;
extern std::atomic<int32_t> backgroundVolume;
extern std::atomic<int32_t> speechVolume;
extern std::atomic<int32_t> menuVolume;
extern std::atomic<int32_t> musicVolume;

// The sound archive as the sound code reads it: the data file and the key file, both mapped whole.
struct SoundArchiveView {
  const uint8_t* data = nullptr;
  int32_t dataSize = 0;
  const uint8_t* keys = nullptr;  // 8-byte key entries: int32 offset, int32 length (little-endian)
  int32_t entryCount = 0;
};
// The current view of the sound archive; false when there is none.
bool get_sound_archive(SoundArchiveView* out);
// Offset and length of key entry `index`; false for an index outside the key.
bool sound_entry_key(const SoundArchiveView& view, int index, int32_t* offset, int32_t* length);

// A sample of the sound archive. With a null pointer `sizeOrIndex` is an entry index and becomes
// the data size; with a pointer it is the data size. Returns the data, or null when the entry or
// the pointer is not a sample inside the archive.
const uint8_t* resolve_sound_entry(const uint8_t* data, int32_t* sizeOrIndex);

// Sets up a handle for a sample (ADPCM data with its rate and block size, or MP3 data), its volume
// and loop count; no start. The caller holds sampleLock.
void load_sample_handle(plat::HSAMPLE handle, const uint8_t* data, int32_t size, int volume, int pan, int loopFlag);

// Plays a sample on a free handle (handle -1) or the given one. Loop flag 0 plays endlessly, any
// other value once. Returns the handle index, or -1.
int play_sample(const uint8_t* data, int32_t sizeOrIndex, int volume, int pan, int handle, int loopFlag);
// The same for one sound class: -1 while the class is muted or the battle is being stopped, else
// the volume is scaled by the class volume (volume * class volume >> 7).
int play_effect_sound(const uint8_t* data, int32_t sizeOrIndex, int volume, int pan, int handle, int loopFlag);
int play_ambient_sound(const uint8_t* data, int32_t sizeOrIndex, int volume, int pan, int handle, int loopFlag);
int play_speech(const uint8_t* data, int32_t sizeOrIndex, int volume, int pan, int handle, int loopFlag);
int play_interface_sound(const uint8_t* data, int32_t sizeOrIndex, int volume, int pan, int handle, int loopFlag);

// The handle's index in sampleHandles, or -1.
int sample_handle_index(plat::HSAMPLE handle);
// The handle of an index, or null.
plat::HSAMPLE sample_handle(int index);

// Forgets the device, the handles, the music stream and the archive hook; class volumes back to 64
// and no mute bits (tests).
void reset_sound_system();
