// The device: start-up and shutdown, the preferences, opening the digital device on the mixer back
// end in use, its master volume and format, the service call and the sound track of videos.
#include <algorithm>
#include <atomic>

#include "platform/sound/reset.h"
#include "platform/sound/sound_internal.h"

namespace plat {
namespace snd {
namespace {

// Guards the device, the preferences and the tag counter. Recursive, so an observer that notify
// calls under the lock can enter the AIL_ functions again on the same thread.
std::recursive_mutex g_mutex;
DigitalDriver g_driver;
// Declared after the device: at exit the handler thread stops before the device goes.
Dispatcher g_dispatcher;
std::array<int32_t, kPrefCount> g_prefs{};
uint32_t g_nextTag = 1;
std::atomic<SoundObserver> g_observer{nullptr};
std::atomic<MixerMaker> g_makeMixer{nullptr};  // null: the silent mixer

// The channel is halted before the clip goes, because the mixer may still be reading the clip's
// samples.
void stop_video_locked() {
  g_driver.videoTag = 0;
  g_driver.mixer->Halt(kVideoChannel);
  g_driver.videoClip.reset();
}

// The caller holds g_mutex. Streams, samples and the video clip are released while the mixer that
// made their clips still exists; only then is it closed and destroyed. Clearing the queue last
// discards ends reported during the teardown.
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
  g_dispatcher.SetPolling(false);
  g_dispatcher.Clear();
}

}  // namespace

std::recursive_mutex& device_mutex() { return g_mutex; }
DigitalDriver& device() { return g_driver; }
Dispatcher& dispatcher() { return g_dispatcher; }

// Tag 0 means that no playback is running, so the counter skips it when it wraps: after 0xFFFFFFFF
// comes 1.
uint32_t new_tag() {
  if (++g_nextTag == 0) g_nextTag = 1;
  return g_nextTag;
}

int clamp127(int v) { return std::clamp(v, 0, 127); }
// Volume 100 under master 64 gives 100 * 64 / 127 = 50.
int scaled(int volume) { return clamp127(volume) * g_driver.master / 127; }

void notify(const SoundEvent& e) {
  // The pointer is loaded once, so clearing the observer from another thread cannot come between
  // the test and the call.
  if (SoundObserver observer = g_observer.load()) observer(e);
}

SoundEvent event(SoundEvent::Kind kind, int voice) {
  SoundEvent e;
  e.kind = kind;
  e.voice = voice;
  return e;
}

void set_mixer_backend(MixerMaker make) { g_makeMixer.store(make); }

}  // namespace snd

using namespace snd;

int AIL_startup() {
  g_dispatcher.Start();
  return 1;
}

void AIL_shutdown() {
  {
    std::lock_guard<std::recursive_mutex> lock(g_mutex);
    close_driver_locked();
  }
  // Stop joins the handler thread, which may itself be waiting for g_mutex to handle an end or to
  // poll. Joining with the lock held would deadlock.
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

// Returns 0 on success, 1 for a null `driver`, 2 when the device is already open and 3 when the
// mixer cannot open. After 2 or 3 the caller's handle is null.
int AIL_waveOutOpen(HDIGDRIVER* driver, int rate, int bits, int channels) {
  if (!driver) return 1;
  *driver = nullptr;
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  if (g_driver.open) return 2;
  const MixerMaker make = g_makeMixer.load();
  auto mixer = make ? make() : make_silent_mixer();
  if (!mixer->Open(rate, bits, channels)) return 3;
  g_driver.mixer = std::move(mixer);
  g_driver.open = true;
  g_driver.master = 127;
  // Every voice starts blank. Its index gives its mixer channel: directly for samples, offset by
  // kFirstStreamChannel for streams.
  for (size_t i = 0; i < g_driver.samples.size(); ++i) {
    g_driver.samples[i] = Sample{};
    g_driver.samples[i].index = static_cast<int>(i);
  }
  for (size_t i = 0; i < g_driver.streams.size(); ++i) {
    g_driver.streams[i] = Stream{};
    g_driver.streams[i].index = static_cast<int>(i);
  }
  g_dispatcher.SetPolling(g_driver.mixer->Polled());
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
  // Levels are worked out again from each voice's own stored volume, so repeated master changes do
  // not pile up rounding losses.
  for (const Sample& s : g_driver.samples) g_driver.mixer->SetVolume(s.index, scaled(s.volume));
  for (const Stream& st : g_driver.streams)
    g_driver.mixer->SetVolume(kFirstStreamChannel + st.index, scaled(st.volume));
}

int AIL_digital_master_volume(HDIGDRIVER driver) {
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  return live(driver) ? g_driver.master : 0;
}

DeviceFormat AIL_device_format(HDIGDRIVER driver) {
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  return live(driver) ? g_driver.mixer->Format() : DeviceFormat{};
}

void AIL_serve() {
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  // Ends found by Poll are only queued by channel_finished, so no end handler runs under this
  // lock.
  if (g_driver.open) g_driver.mixer->Poll();
}

// `pcm` is borrowed and must stay valid until the track is stopped, replaced or the device closed.
// Returns 1 when the track plays, 0 otherwise.
int video_sound_start(HDIGDRIVER driver, const uint8_t* pcm, size_t bytes, int volume) {
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  if (!live(driver)) return 0;
  stop_video_locked();
  g_driver.videoClip = g_driver.mixer->MakeDeviceClip(pcm, bytes);
  if (!g_driver.videoClip) return 0;
  const uint32_t tag = new_tag();
  if (!g_driver.mixer->Play(kVideoChannel, g_driver.videoClip.get(), 1, scaled(volume), 64, tag)) {
    g_driver.videoClip.reset();
    return 0;
  }
  // A very short track may end before this line, but the handler thread needs g_mutex to handle
  // that end, so it sees the tag already set.
  g_driver.videoTag = tag;
  SoundEvent e = event(SoundEvent::kVideoSoundStart, kVideoChannel);
  e.bytes = static_cast<uint32_t>(bytes);
  e.volume = volume;
  notify(e);
  return 1;
}

void video_sound_stop(HDIGDRIVER driver) {
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  // Tests the clip and not the tag: a track that played to its end has tag 0 but still holds a
  // clip to free, and its stop is still notified.
  if (!live(driver) || !g_driver.videoClip) return;
  stop_video_locked();
  notify(event(SoundEvent::kVideoSoundStop, kVideoChannel));
}

bool video_sound_playing(HDIGDRIVER driver) {
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  return live(driver) && g_driver.videoTag != 0;
}

void set_sound_observer(SoundObserver observer) { g_observer.store(observer); }

void sound_wait_idle() {
  // Polling first queues the ends that are already due, so the wait covers them and their handlers
  // too.
  AIL_serve();
  g_dispatcher.WaitIdle();
}

void reset_sound_state() {
  // Must run before the lock is taken, since it joins the handler thread.
  AIL_shutdown();
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  g_prefs.fill(0);
  g_nextTag = 1;
}

}  // namespace plat
