// Shared state of the sound library's files: the one device with its voices and streams, kept in
// one static object so that handles stay valid memory for the life of the program, and the lock
// that guards it. Every function here expects that lock held unless it says otherwise.
#pragma once

#include <array>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

#include "platform/sound/mixer.h"
#include "platform/sound/sound.h"

namespace plat {

struct Sample {
  int index = 0;
  bool allocated = false;
  int status = kSoundDone;
  int type = kSampleAdpcmMono16;
  const uint8_t* data = nullptr;
  uint32_t size = 0;
  int rate = 22050;
  uint32_t blockSize = 0;
  int loops = 1;
  int volume = 127;
  int pan = 64;
  EndOfSampleHandler handler = nullptr;
  uint32_t tag = 0;       // tag of the current playback; a restart makes a new one
  int64_t startedAt = 0;  // clock counter at the start, moved on by every pause
  int64_t pausedAt = 0;   // clock counter when it was paused
  bool named = false;     // the data came as a named file (clip made then)
  std::string name;
  std::unique_ptr<snd::Clip> clip;
};

struct Stream {
  int index = 0;
  bool open = false;
  int status = kSoundDone;
  std::string file;
  int volume = 127;
  int loops = 1;
  uint32_t tag = 0;
  std::unique_ptr<snd::Clip> clip;
};

struct DigitalDriver {
  bool open = false;
  int master = 127;
  std::unique_ptr<snd::Mixer> mixer;
  std::array<Sample, kMaxSampleVoices> samples;
  std::array<Stream, kMaxStreams> streams;
  std::unique_ptr<snd::Clip> videoClip;
  uint32_t videoTag = 0;
};

namespace snd {

// driver.cpp
std::recursive_mutex& device_mutex();  // guards the device and the preferences
DigitalDriver& device();
inline bool live(const Sample* s) { return s && device().open && s->allocated; }
inline bool live(const Stream* s) { return s && device().open && s->open; }
inline bool live(const DigitalDriver* d) { return d == &device() && device().open; }
// A new playback tag (never 0).
uint32_t new_tag();
int clamp127(int v);
// A voice's or stream's volume scaled by the master volume.
int scaled(int volume);
// Hands an event to the sound observer, if any.
void notify(const SoundEvent& e);
SoundEvent event(SoundEvent::Kind kind, int voice);

// samples.cpp
// Ends a voice's playback without a notification.
void halt_sample(Sample& s);
// Ends the playback and drops the voice's clip and name.
void drop_data(Sample& s);

// streams.cpp
void close_stream_locked(Stream& st);

// The handler thread (dispatcher.cpp): takes the ends that the mixer reports and runs the end
// handlers outside every lock; in between it lets the mixer catch up with the clock. Its calls
// take the device lock themselves where they need it.
class Dispatcher {
 public:
  ~Dispatcher();
  void Start();
  void Stop();
  void Post(int channel, uint32_t tag);
  void Clear();
  void WaitIdle();
  // Whether the mixer in use has to be polled (see Mixer::Polled).
  void SetPolling(bool polling);

 private:
  void Run();

  std::mutex mutex_;
  std::condition_variable cv_;
  std::condition_variable idle_;
  std::deque<std::pair<int, uint32_t>> queue_;
  bool busy_ = false;
  bool stop_ = false;
  bool polling_ = false;
  std::thread thread_;
};
// The one handler thread (driver.cpp: it stops before the device goes at exit).
Dispatcher& dispatcher();

}  // namespace snd
}  // namespace plat
