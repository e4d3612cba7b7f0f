// The music streams: up to 8 per device, each a sound file played from disk.
#include <algorithm>
#include <string>

#include "platform/sound/sound_internal.h"
#include "platform/sys/paths.h"

namespace plat {
namespace snd {

// Opens, plays, pauses and closes streams held in the device's fixed slots, with the device lock
// taken by each public call. Opening loads a clip into the first free slot, starting hands that
// clip to the mixer under a new tag, and closing frees the slot for reuse. The stream's index
// picks its mixer channel, and successful state changes are reported to the sound observer.
void close_stream_locked(Stream& st) {
  st.tag = 0;
  // Play was given a raw pointer to the clip, so the channel is halted before the clip is freed.
  device().mixer->Halt(kFirstStreamChannel + st.index);
  st.clip.reset();
  st.open = false;
  st.status = kSoundDone;
}

}  // namespace snd

using namespace snd;

HSTREAM AIL_open_stream(HDIGDRIVER driver, const char* fileName, int) {
  if (!fileName || !*fileName) return nullptr;
  const std::string host = host_path(fileName).string();
  std::lock_guard<std::recursive_mutex> lock(device_mutex());
  if (!live(driver)) return nullptr;
  for (Stream& st : device().streams) {
    if (st.open) continue;
    st.clip = device().mixer->LoadFileClip(host);
    // The slot is not marked open yet, so a failed load leaves it free.
    if (!st.clip) return nullptr;
    st.open = true;
    st.status = kSoundDone;
    st.file = fileName;
    st.volume = 127;
    st.loops = 1;
    st.tag = 0;
    notify({SoundEvent::kStreamOpen, st.index, 0, 0, 0, 0, 0, st.file});
    return &st;
  }
  return nullptr;
}

void AIL_close_stream(HSTREAM s) {
  std::lock_guard<std::recursive_mutex> lock(device_mutex());
  if (!live(s)) return;
  notify({SoundEvent::kStreamClose, s->index, 0, 0, 0, 0, 0, s->file});
  close_stream_locked(*s);
}

void AIL_set_stream_volume(HSTREAM s, int volume) {
  std::lock_guard<std::recursive_mutex> lock(device_mutex());
  if (!live(s)) return;
  // The unscaled value is kept, so AIL_stream_volume returns it without the master volume.
  s->volume = clamp127(volume);
  device().mixer->SetVolume(kFirstStreamChannel + s->index, scaled(s->volume));
}

int AIL_stream_volume(HSTREAM s) {
  std::lock_guard<std::recursive_mutex> lock(device_mutex());
  return live(s) ? s->volume : 0;
}

void AIL_set_stream_loop_count(HSTREAM s, int count) {
  std::lock_guard<std::recursive_mutex> lock(device_mutex());
  // Takes effect at the next AIL_start_stream; negative counts become 0.
  if (live(s)) s->loops = std::max(count, 0);
}

void AIL_start_stream(HSTREAM s) {
  std::lock_guard<std::recursive_mutex> lock(device_mutex());
  if (!live(s)) return;
  const int channel = kFirstStreamChannel + s->index;
  const uint32_t tag = new_tag();
  // 0 means no playback, as new_tag never returns it; if Play fails, no old tag stays behind.
  s->tag = 0;
  if (!device().mixer->Play(channel, s->clip.get(), s->loops, scaled(s->volume), 64, tag)) {
    s->status = kSoundDone;
    return;
  }
  s->tag = tag;
  s->status = kSoundPlaying;
  notify({SoundEvent::kStreamStart, s->index, 0, 0, s->volume, 64, s->loops, s->file});
}

void AIL_pause_stream(HSTREAM s, int onOff) {
  std::lock_guard<std::recursive_mutex> lock(device_mutex());
  if (!live(s)) return;
  const int channel = kFirstStreamChannel + s->index;
  // Only a playing stream can be paused and only a paused one resumed, so repeated calls send no
  // second event.
  if (onOff && s->status == kSoundPlaying) {
    device().mixer->Pause(channel);
    s->status = kSoundStopped;
    notify({SoundEvent::kStreamPause, s->index, 0, 0, 0, 0, 0, s->file});
  } else if (!onOff && s->status == kSoundStopped) {
    device().mixer->Resume(channel);
    s->status = kSoundPlaying;
    notify({SoundEvent::kStreamResume, s->index, 0, 0, 0, 0, 0, s->file});
  }
}

int AIL_stream_status(HSTREAM s) {
  std::lock_guard<std::recursive_mutex> lock(device_mutex());
  return live(s) ? s->status : kSoundDone;
}

}  // namespace plat
