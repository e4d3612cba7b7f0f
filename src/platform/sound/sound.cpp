// The sound library's API: the device, the sample voices, the streams, the handler thread and the
// recorder. One device at a time; its voices and streams live in one static object so that handles
// stay valid memory for the life of the program.
#include <algorithm>
#include <array>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>

#include "platform/sound/adpcm.h"
#include "platform/sound/mixer.h"
#include "platform/sys/paths.h"
#include "platform/sys/platform.h"

namespace plat {

// One voice of the fixed pool; index doubles as its mixer channel. The tag and status move
// together: a playing or paused voice has a non-zero tag, a done one has 0. Guarded by g_mutex.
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
  uint32_t tag = 0;           // tag of the current playback; a restart makes a new one
  bool named = false;         // the data came as a named file (clip made then)
  std::string name;
  // Owned here but played by the mixer, so the channel has to be halted before this is reset.
  std::unique_ptr<snd::Clip> clip;
};

// A music stream slot; its channel is kFirstStreamChannel + index. As with samples, the tag is
// non-zero just while the stream plays or is paused.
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

// There is one object of this type, g_driver, and the driver handle is its address. Under g_mutex,
// mixer is set exactly while open is true, so code behind a live() check may use it without a null
// test.
struct DigitalDriver {
  bool open = false;
  int master = 127;
  std::unique_ptr<snd::Mixer> mixer;
  std::array<Sample, kMaxSampleVoices> samples;
  std::array<Stream, kMaxStreams> streams;
  std::unique_ptr<snd::Clip> videoClip;
  // Not 0 while the sound track plays. A natural end clears it but leaves videoClip in place until
  // the track is stopped or replaced.
  uint32_t videoTag = 0;
};

namespace {

// Recursive because API calls nest: AIL_stop_all_samples holds it and calls AIL_stop_sample. The
// lock order is this one first, then the Dispatcher's mutex_ or g_recMutex.
std::recursive_mutex g_mutex;  // guards g_driver and the preferences
DigitalDriver g_driver;
std::array<int32_t, kPrefCount> g_prefs{};
uint32_t g_nextTag = 1;

std::mutex g_recMutex;
std::atomic<bool> g_recording{false};
std::vector<SoundEvent> g_events;

// Called with g_mutex held, so events are stored in the order of the state changes.
void record(SoundEvent e) {
  if (!g_recording.load()) return;
  std::lock_guard<std::mutex> lock(g_recMutex);
  g_events.push_back(std::move(e));
}

SoundEvent event(SoundEvent::Kind kind, int voice) {
  SoundEvent e;
  e.kind = kind;
  e.voice = voice;
  return e;
}

// Gives each playback a number of its own; 0 is skipped on wrap because it means no playback.
// g_nextTag starts at 1, so the first tag is 2, and 4294967295 is followed by 1. The counter is
// not reset with the device, so a late end from a closed device does not match a playback on the
// next one.
uint32_t new_tag() {
  if (++g_nextTag == 0) g_nextTag = 1;
  return g_nextTag;
}

int clamp127(int v) { return std::clamp(v, 0, 127); }
// Integer arithmetic, rounded down: volume 100 with master 64 gives 6400 / 127 = 50. At master 127
// the volume passes unchanged.
int scaled(int volume) { return clamp127(volume) * g_driver.master / 127; }

// The handler thread: takes the ends that the mixer reports and runs the end handlers; in between
// it lets the mixer catch up with the clock.
class Dispatcher {
 public:
  ~Dispatcher() { Stop(); }

  void Start() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (thread_.joinable()) return;
    stop_ = false;
    thread_ = std::thread([this] { Run(); });
  }
  // Must be called without g_mutex: the thread may be waiting for it in AIL_serve or handle_end,
  // and the join would then never return. Ends still queued are dropped, not handled.
  void Stop() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (!thread_.joinable()) return;
      stop_ = true;
    }
    cv_.notify_all();
    // A handler that shuts the library down runs on this very thread, and a thread cannot join
    // itself, so it is detached instead.
    if (thread_.get_id() != std::this_thread::get_id()) thread_.join(); else thread_.detach();
    std::lock_guard<std::mutex> lock(mutex_);
    queue_.clear();
  }
  void Post(int channel, uint32_t tag) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      queue_.emplace_back(channel, tag);
    }
    cv_.notify_all();
  }
  void Clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    queue_.clear();
  }
  void WaitIdle() {
    std::unique_lock<std::mutex> lock(mutex_);
    if (!thread_.joinable()) return;
    // An empty queue is not enough: Run takes an entry off before it is handled, and busy_ covers
    // that gap. stop_ ends the wait because a stopping thread leaves queued entries unhandled.
    idle_.wait(lock, [this] { return (queue_.empty() && !busy_) || stop_; });
  }

 private:
  void Run();

  std::mutex mutex_;
  std::condition_variable cv_;
  std::condition_variable idle_;
  std::deque<std::pair<int, uint32_t>> queue_;
  bool busy_ = false;
  bool stop_ = false;
  std::thread thread_;
};

// Handles one reported end. Returns the handler to call (outside every lock), or null.
EndOfSampleHandler handle_end(int channel, uint32_t tag, HSAMPLE* sample) {
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  if (!g_driver.open) return nullptr;
  if (channel < kMaxSampleVoices) {
    Sample& s = g_driver.samples[static_cast<size_t>(channel)];
    // Drops ends of an earlier playback. Say voice 3 starts with tag 7 and is restarted with tag
    // 8: an end (3, 7) still in the queue no longer matches and must not mark the new playback as
    // done.
    if (!s.allocated || s.tag != tag || s.status == kSoundDone) return nullptr;
    // The state is settled before the handler is called, so the handler finds the voice done and
    // can set it up and start it again.
    s.status = kSoundDone;
    s.tag = 0;
    record({SoundEvent::kSampleDone, s.index, s.rate, s.size, s.volume, s.pan, s.loops, s.name});
    *sample = &s;
    return s.handler;
  }
  // Tested before the streams, since whatever channel is left below is turned into a stream index.
  if (channel == snd::kVideoChannel) {
    if (g_driver.videoTag == tag) g_driver.videoTag = 0;
    return nullptr;
  }
  Stream& st = g_driver.streams[static_cast<size_t>(channel - snd::kFirstStreamChannel)];
  if (st.open && st.tag == tag) {
    st.status = kSoundDone;
    st.tag = 0;
  }
  return nullptr;
}

void Dispatcher::Run() {
  std::unique_lock<std::mutex> lock(mutex_);
  while (!stop_) {
    if (queue_.empty()) {
      idle_.notify_all();
      // Wakes on a post or a stop, or after 5 ms so that the mixer is served even when nothing is
      // reported.
      cv_.wait_for(lock, std::chrono::milliseconds(5));
      if (queue_.empty() && !stop_) {
        // Released because AIL_serve takes g_mutex and may make the mixer report an end, whose
        // Post locks mutex_ again on this thread.
        lock.unlock();
        AIL_serve();
        lock.lock();
      }
      continue;
    }
    const auto [channel, tag] = queue_.front();
    queue_.pop_front();
    busy_ = true;
    lock.unlock();
    HSAMPLE sample = nullptr;
    // Runs with no lock held, so the handler may call the API. busy_ stays set until it returns,
    // so sound_wait_idle waits for the handler as well.
    if (EndOfSampleHandler handler = handle_end(channel, tag, &sample)) handler(sample);
    lock.lock();
    busy_ = false;
  }
  idle_.notify_all();
}

Dispatcher g_dispatcher;

bool live(const Sample* s) { return s && g_driver.open && s->allocated; }
bool live(const Stream* s) { return s && g_driver.open && s->open; }
bool live(const DigitalDriver* d) { return d == &g_driver && g_driver.open; }

// Ends a voice's playback without a notification.
void halt_sample(Sample& s) {
  // new_tag never hands out 0, so an end already queued for this playback is ignored by
  // handle_end.
  s.tag = 0;
  g_driver.mixer->Halt(s.index);
  s.status = kSoundDone;
}

void drop_data(Sample& s) {
  halt_sample(s);
  s.clip.reset();
  s.named = false;
  s.name.clear();
}

// Makes the voice's clip from its ADPCM data (named files have theirs already).
bool prepare_clip(Sample& s) {
  if (s.named) return s.clip != nullptr;
  s.clip.reset();
  if (s.type != kSampleAdpcmMono16 || !s.data || s.size == 0 || s.rate <= 0) return false;
  std::vector<int16_t> pcm;
  if (ima_adpcm_decode(s.data, s.size, s.blockSize, pcm) == 0) return false;
  s.clip = g_driver.mixer->MakePcmClip(pcm.data(), pcm.size(), s.rate);
  return s.clip != nullptr;
}

void close_stream_locked(Stream& st) {
  st.tag = 0;
  g_driver.mixer->Halt(snd::kFirstStreamChannel + st.index);
  st.clip.reset();
  st.open = false;
  st.status = kSoundDone;
}

void stop_video_locked() {
  g_driver.videoTag = 0;
  g_driver.mixer->Halt(snd::kVideoChannel);
  g_driver.videoClip.reset();
}

// Needs g_mutex. Channels are halted and clips freed while the mixer still exists, then the mixer
// is closed and dropped. Records no events for the playback it ends. Handles stay valid memory but
// fail live() from here on.
void close_driver_locked() {
  if (!g_driver.open) return;
  for (Stream& st : g_driver.streams) {
    if (st.open) close_stream_locked(st);
  }
  for (Sample& s : g_driver.samples) {
    drop_data(s);
    s.allocated = false;
    s.handler = nullptr;
  }
  stop_video_locked();
  g_driver.mixer->Close();
  g_driver.mixer.reset();
  g_driver.open = false;
  // Ends of the closed device are of no use to the next one. One already taken off the queue is
  // turned away in handle_end by the open flag or the tag.
  g_dispatcher.Clear();
}

}  // namespace

namespace snd {
// Only queues the mixer's report and leaves g_mutex alone, since API calls hold that mutex while
// they are inside the mixer.
void channel_finished(int channel, uint32_t tag) { g_dispatcher.Post(channel, tag); }
}  // namespace snd

int AIL_startup() {
  g_dispatcher.Start();
  return 1;
}

void AIL_shutdown() {
  {
    std::lock_guard<std::recursive_mutex> lock(g_mutex);
    close_driver_locked();
  }
  g_dispatcher.Stop();
}

int32_t AIL_set_preference(uint32_t number, int32_t value) {
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  if (number >= kPrefCount) return 0;
  const int32_t old = g_prefs[number];
  g_prefs[number] = value;
  return old;
}

int32_t AIL_get_preference(uint32_t number) {
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  return number < kPrefCount ? g_prefs[number] : 0;
}

// Returns 1 for a null result pointer, 2 when a device is open already, 3 when the mixer fails to
// open. Past the first check, *driver is null unless the call succeeds.
int AIL_waveOutOpen(HDIGDRIVER* driver, int rate, int bits, int channels) {
  if (!driver) return 1;
  *driver = nullptr;
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  if (g_driver.open) return 2;
  auto mixer = headless() ? snd::make_silent_mixer() : snd::make_sdl_mixer();
  if (!mixer->Open(rate, bits, channels)) return 3;
  // Moved in only after Open succeeded, so a failed open leaves g_driver closed and unchanged.
  g_driver.mixer = std::move(mixer);
  g_driver.open = true;
  g_driver.master = 127;
  for (size_t i = 0; i < g_driver.samples.size(); ++i) {
    g_driver.samples[i] = Sample{};
    g_driver.samples[i].index = static_cast<int>(i);
  }
  for (size_t i = 0; i < g_driver.streams.size(); ++i) {
    g_driver.streams[i] = Stream{};
    g_driver.streams[i].index = static_cast<int>(i);
  }
  g_dispatcher.Start();
  *driver = &g_driver;
  return 0;
}

void AIL_waveOutClose(HDIGDRIVER driver) {
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  if (live(driver)) close_driver_locked();
}

std::string AIL_digital_configuration(HDIGDRIVER driver) {
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  if (!live(driver)) return std::string();
  return (g_prefs[kPrefUseWaveOut] ? "WaveOut: " : "") + g_driver.mixer->Describe();
}

void AIL_set_digital_master_volume(HDIGDRIVER driver, int volume) {
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  if (!live(driver)) return;
  g_driver.master = clamp127(volume);
  // The stored volumes are unscaled, so each level is computed anew from the new master and
  // rounding does not pile up. Free voices are set too.
  for (const Sample& s : g_driver.samples) g_driver.mixer->SetVolume(s.index, scaled(s.volume));
  for (const Stream& st : g_driver.streams)
    g_driver.mixer->SetVolume(snd::kFirstStreamChannel + st.index, scaled(st.volume));
}

int AIL_digital_master_volume(HDIGDRIVER driver) {
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  return live(driver) ? g_driver.master : 0;
}

DeviceFormat AIL_device_format(HDIGDRIVER driver) {
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  return live(driver) ? g_driver.mixer->Format() : DeviceFormat{};
}

HSAMPLE AIL_allocate_sample_handle(HDIGDRIVER driver) {
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  if (!live(driver)) return nullptr;
  for (Sample& s : g_driver.samples) {
    if (s.allocated) continue;
    const int index = s.index;
    s = Sample{};
    s.index = index;
    s.allocated = true;
    return &s;
  }
  return nullptr;
}

void AIL_release_sample_handle(HSAMPLE s) {
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  if (!live(s)) return;
  drop_data(*s);
  s->handler = nullptr;
  s->allocated = false;
}

int AIL_sample_index(HSAMPLE s) { return s ? s->index : -1; }

// The new volume and pan are stored, not sent; the mixer gets them with the next Play. The handler
// stays because drop_data leaves it alone.
void AIL_init_sample(HSAMPLE s) {
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  if (!live(s)) return;
  drop_data(*s);
  s->type = kSampleAdpcmMono16;
  s->data = nullptr;
  s->size = 0;
  s->rate = 22050;
  s->blockSize = 0;
  s->loops = 1;
  s->volume = 127;
  s->pan = 64;
}

void AIL_set_sample_address(HSAMPLE s, const void* data, uint32_t size) {
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  if (!live(s)) return;
  s->named = false;
  s->name.clear();
  s->data = static_cast<const uint8_t*>(data);
  s->size = data ? size : 0;
}

void AIL_set_sample_type(HSAMPLE s, int type) {
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  if (live(s)) s->type = type;
}

// Takes any value; for ADPCM data, prepare_clip refuses a rate of 0 or below at the next start.
void AIL_set_sample_playback_rate(HSAMPLE s, int rate) {
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  if (live(s)) s->rate = rate;
}

void AIL_set_sample_adpcm_block_size(HSAMPLE s, uint32_t blockSize) {
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  if (live(s)) s->blockSize = blockSize;
}

int AIL_set_named_sample_file(HSAMPLE s, const char* name, const void* data, uint32_t size) {
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  if (!live(s)) return 0;
  drop_data(*s);
  s->data = nullptr;
  s->size = 0;
  std::string ext = name ? name : "";
  // Takes the last four characters, then lower-cases ASCII letters: "Theme.WAV" gives ".wav". A
  // null or shorter name gives an empty string and is refused, so name is not null when it is
  // stored below.
  ext = ext.size() >= 4 ? ext.substr(ext.size() - 4) : std::string();
  std::transform(ext.begin(), ext.end(), ext.begin(), [](char c) {
    return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
  });
  if ((ext != ".mp3" && ext != ".wav") || !data || size == 0) return 0;
  s->clip = g_driver.mixer->MakeFileClip(data, size);
  if (!s->clip) return 0;
  s->named = true;
  s->name = name;
  s->data = static_cast<const uint8_t*>(data);
  s->size = size;
  return 1;
}

// The count is handed to the mixer at the start, so a change during playback counts from the next
// start. A negative count becomes 0, which means endless: -1 is stored as 0.
void AIL_set_sample_loop_count(HSAMPLE s, int count) {
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  if (live(s)) s->loops = std::max(count, 0);
}

int AIL_sample_loop_count(HSAMPLE s) {
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  return live(s) ? s->loops : 0;
}

void AIL_set_sample_volume(HSAMPLE s, int volume) {
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  if (!live(s)) return;
  s->volume = clamp127(volume);
  g_driver.mixer->SetVolume(s->index, scaled(s->volume));
}

int AIL_sample_volume(HSAMPLE s) {
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  return live(s) ? s->volume : 0;
}

void AIL_set_sample_pan(HSAMPLE s, int pan) {
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  if (!live(s)) return;
  s->pan = clamp127(pan);
  g_driver.mixer->SetPan(s->index, s->pan);
}

int AIL_sample_pan(HSAMPLE s) {
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  return live(s) ? s->pan : 64;
}

void AIL_start_sample(HSAMPLE s) {
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  if (!live(s)) return;
  halt_sample(*s);
  if (!prepare_clip(*s)) return;
  const uint32_t tag = new_tag();
  if (!g_driver.mixer->Play(s->index, s->clip.get(), s->loops, scaled(s->volume), s->pan, tag)) return;
  // Set after Play: an end reported in between waits in the queue, as handle_end needs g_mutex,
  // which is held until the tag is in place.
  s->tag = tag;
  s->status = kSoundPlaying;
  record({SoundEvent::kSampleStart, s->index, s->named ? 0 : s->rate, s->size, s->volume, s->pan,
          s->loops, s->name});
}

void AIL_stop_sample(HSAMPLE s) {
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  if (!live(s) || s->status != kSoundPlaying) return;
  // The tag is kept, so after a resume the end of this same playback is still recognised.
  g_driver.mixer->Pause(s->index);
  s->status = kSoundStopped;
  record(event(SoundEvent::kSampleStop, s->index));
}

void AIL_resume_sample(HSAMPLE s) {
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  if (!live(s) || s->status != kSoundStopped) return;
  g_driver.mixer->Resume(s->index);
  s->status = kSoundPlaying;
  record(event(SoundEvent::kSampleResume, s->index));
}

void AIL_end_sample(HSAMPLE s) {
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  if (!live(s)) return;
  const bool wasActive = s->status != kSoundDone;
  halt_sample(*s);
  if (wasActive) record(event(SoundEvent::kSampleEnd, s->index));
}

int AIL_sample_status(HSAMPLE s) {
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  return live(s) ? s->status : kSoundDone;
}

EndOfSampleHandler AIL_register_EOS_callback(HSAMPLE s, EndOfSampleHandler handler) {
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  if (!live(s)) return nullptr;
  EndOfSampleHandler old = s->handler;
  s->handler = handler;
  return old;
}

void AIL_stop_all_samples(HDIGDRIVER driver) {
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  if (!live(driver)) return;
  for (Sample& s : g_driver.samples) AIL_stop_sample(&s);
}

void AIL_resume_all_samples(HDIGDRIVER driver) {
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  if (!live(driver)) return;
  for (Sample& s : g_driver.samples) AIL_resume_sample(&s);
}

void AIL_end_all_samples(HDIGDRIVER driver) {
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  if (!live(driver)) return;
  for (Sample& s : g_driver.samples) AIL_end_sample(&s);
}

HSTREAM AIL_open_stream(HDIGDRIVER driver, const char* fileName, int) {
  if (!fileName || !*fileName) return nullptr;
  const std::string host = host_path(fileName).string();
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  if (!live(driver)) return nullptr;
  for (Stream& st : g_driver.streams) {
    if (st.open) continue;
    st.clip = g_driver.mixer->LoadFileClip(host);
    if (!st.clip) return nullptr;
    st.open = true;
    st.status = kSoundDone;
    st.file = fileName;
    st.volume = 127;
    st.loops = 1;
    st.tag = 0;
    record({SoundEvent::kStreamOpen, st.index, 0, 0, 0, 0, 0, st.file});
    return &st;
  }
  return nullptr;
}

void AIL_close_stream(HSTREAM s) {
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  if (!live(s)) return;
  // Recorded here and not in close_stream_locked, so closing the whole device reports no stream
  // closes.
  record({SoundEvent::kStreamClose, s->index, 0, 0, 0, 0, 0, s->file});
  close_stream_locked(*s);
}

void AIL_set_stream_volume(HSTREAM s, int volume) {
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  if (!live(s)) return;
  s->volume = clamp127(volume);
  g_driver.mixer->SetVolume(snd::kFirstStreamChannel + s->index, scaled(s->volume));
}

int AIL_stream_volume(HSTREAM s) {
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  return live(s) ? s->volume : 0;
}

void AIL_set_stream_loop_count(HSTREAM s, int count) {
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  if (live(s)) s->loops = std::max(count, 0);
}

void AIL_start_stream(HSTREAM s) {
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  if (!live(s)) return;
  const int channel = snd::kFirstStreamChannel + s->index;
  const uint32_t tag = new_tag();
  // Cleared before Play, so that when Play fails an end of the former playback does not match.
  s->tag = 0;
  if (!g_driver.mixer->Play(channel, s->clip.get(), s->loops, scaled(s->volume), 64, tag)) {
    s->status = kSoundDone;
    return;
  }
  s->tag = tag;
  s->status = kSoundPlaying;
  record({SoundEvent::kStreamStart, s->index, 0, 0, s->volume, 64, s->loops, s->file});
}

void AIL_pause_stream(HSTREAM s, int onOff) {
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  if (!live(s)) return;
  const int channel = snd::kFirstStreamChannel + s->index;
  // Acts only on a fitting state: pausing a paused or done stream, or resuming one that is not
  // paused, does nothing and records nothing.
  if (onOff && s->status == kSoundPlaying) {
    g_driver.mixer->Pause(channel);
    s->status = kSoundStopped;
    record({SoundEvent::kStreamPause, s->index, 0, 0, 0, 0, 0, s->file});
  } else if (!onOff && s->status == kSoundStopped) {
    g_driver.mixer->Resume(channel);
    s->status = kSoundPlaying;
    record({SoundEvent::kStreamResume, s->index, 0, 0, 0, 0, 0, s->file});
  }
}

int AIL_stream_status(HSTREAM s) {
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  return live(s) ? s->status : kSoundDone;
}

void AIL_serve() {
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  if (g_driver.open) g_driver.mixer->Poll();
}

int video_sound_start(HDIGDRIVER driver, const uint8_t* pcm, size_t bytes, int volume) {
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  if (!live(driver)) return 0;
  stop_video_locked();
  g_driver.videoClip = g_driver.mixer->MakeDeviceClip(pcm, bytes);
  if (!g_driver.videoClip) return 0;
  const uint32_t tag = new_tag();
  if (!g_driver.mixer->Play(snd::kVideoChannel, g_driver.videoClip.get(), 1, scaled(volume), 64, tag)) {
    g_driver.videoClip.reset();
    return 0;
  }
  g_driver.videoTag = tag;
  SoundEvent e = event(SoundEvent::kVideoSoundStart, snd::kVideoChannel);
  e.bytes = static_cast<uint32_t>(bytes);
  e.volume = volume;
  record(e);
  return 1;
}

void video_sound_stop(HDIGDRIVER driver) {
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  // Looks at the clip, not the tag: a track that has played out has tag 0 but still needs its clip
  // freed and its stop recorded.
  if (!live(driver) || !g_driver.videoClip) return;
  stop_video_locked();
  record(event(SoundEvent::kVideoSoundStop, snd::kVideoChannel));
}

bool video_sound_playing(HDIGDRIVER driver) {
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  return live(driver) && g_driver.videoTag != 0;
}

// Turning it off keeps what has been recorded; sound_record_clear empties the list.
void sound_record(bool on) { g_recording.store(on); }

std::vector<SoundEvent> sound_recorded() {
  std::lock_guard<std::mutex> lock(g_recMutex);
  return g_events;
}

void sound_record_clear() {
  std::lock_guard<std::mutex> lock(g_recMutex);
  g_events.clear();
}

void sound_wait_idle() {
  // Served first so that ends the mixer finds due are queued before the wait begins.
  AIL_serve();
  g_dispatcher.WaitIdle();
}

}  // namespace plat
