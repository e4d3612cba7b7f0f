// The mixer back ends behind the sound library: the real one on SDL2_mixer and the silent one, which
// keeps each channel's time on the injectable clock. The silent one is in use until platform_init
// picks; the choice holds from the next AIL_waveOutOpen.
// Channels 0..15 are the sample voices, 16 the video sound track, 17..24 the streams.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/sound/sound.h"

namespace plat::snd {

constexpr int kVideoChannel = kMaxSampleVoices;
constexpr int kFirstStreamChannel = kMaxSampleVoices + 1;
constexpr int kChannelCount = kFirstStreamChannel + kMaxStreams;

// A sound ready to play: owned by the back end that made it.
struct Clip {
  virtual ~Clip() = default;
  uint64_t frames = 0;  // length at `rate`
  int rate = 0;
};

class Mixer {
 public:
  virtual ~Mixer() = default;
  virtual bool Open(int rate, int bits, int channels) = 0;
  virtual void Close() = 0;
  virtual std::string Describe() = 0;
  virtual DeviceFormat Format() = 0;

  // 16-bit mono samples at `rate`.
  virtual std::unique_ptr<Clip> MakePcmClip(const int16_t* pcm, size_t frames, int rate) = 0;
  // Samples already in the device format; the bytes are borrowed and must outlive the clip.
  virtual std::unique_ptr<Clip> MakeDeviceClip(const uint8_t* pcm, size_t bytes) = 0;
  // A whole MP3 or WAV file, in memory or on disk.
  virtual std::unique_ptr<Clip> MakeFileClip(const void* data, size_t size) = 0;
  virtual std::unique_ptr<Clip> LoadFileClip(const std::string& hostPath) = 0;

  // Plays `clip` on `channel` for `passes` passes (0 endless). When the clip plays to its end,
  // the back end calls channel_finished(channel, tag), from any thread of its own.
  // False when the channel could not start (nothing plays then).
  virtual bool Play(int channel, Clip* clip, int passes, int volume, int pan, uint32_t tag) = 0;
  // Ends a channel without an end notification.
  virtual void Halt(int channel) = 0;
  virtual void Pause(int channel) = 0;
  virtual void Resume(int channel) = 0;
  virtual void SetVolume(int channel, int volume) = 0;  // 0..127, already scaled by the master
  virtual void SetPan(int channel, int pan) = 0;
  // Lets a mixer without a clock of its own catch up (called often, from the handler thread).
  virtual void Poll() {}
  // Whether Poll has work: the handler thread then calls it every few milliseconds; otherwise it
  // sleeps until an end is reported.
  virtual bool Polled() const { return false; }
};

std::unique_ptr<Mixer> make_sdl_mixer();
std::unique_ptr<Mixer> make_silent_mixer();
using MixerMaker = std::unique_ptr<Mixer> (*)();
void set_mixer_backend(MixerMaker make);

// Called by a back end when a channel played to its end.
void channel_finished(int channel, uint32_t tag);

// Length of a sound file held in memory, for the silent mixer: MP3 (MPEG audio frames) or WAV.
// False when the data are neither.
bool sound_file_length(const uint8_t* data, size_t size, uint64_t* frames, int* rate);

}  // namespace plat::snd
