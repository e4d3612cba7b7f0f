// The sample voices: up to 16 per device, each playing ADPCM data or a whole sound file from memory.
#include <algorithm>
#include <vector>

#include "platform/sound/adpcm.h"
#include "platform/sound/sound_internal.h"
#include "platform/sys/clock.h"

namespace plat {
namespace snd {

// Ends a voice's playback without a notification.
void halt_sample(Sample& s) {
  s.tag = 0;
  device().mixer->Halt(s.index);
  s.status = kSoundDone;
}

void drop_data(Sample& s) {
  // The halt has to come first, because the mixer plays from the clip that the next line frees.
  // The type, data, size and rate stay as they were; callers that want them gone clear them
  // themselves.
  halt_sample(s);
  s.clip.reset();
  s.named = false;
  s.name.clear();
}

}  // namespace snd

using namespace snd;

namespace {

// Makes the voice's clip from its ADPCM data (named files have theirs already).
bool prepare_clip(Sample& s) {
  if (s.named) return s.clip != nullptr;
  // ADPCM data is decoded afresh for every start, because the address, rate or block size may have
  // changed since the last one. The voice must already be halted, or its clip would be freed while
  // it plays.
  s.clip.reset();
  if (s.type != kSampleAdpcmMono16 || !s.data || s.size == 0 || s.rate <= 0) return false;
  std::vector<int16_t> pcm;
  if (ima_adpcm_decode(s.data, s.size, s.blockSize, pcm) == 0) return false;
  s.clip = device().mixer->MakePcmClip(pcm.data(), pcm.size(), s.rate);
  return s.clip != nullptr;
}

}  // namespace

HSAMPLE AIL_allocate_sample_handle(HDIGDRIVER driver) {
  std::lock_guard<std::recursive_mutex> lock(device_mutex());
  if (!live(driver)) return nullptr;
  for (Sample& s : device().samples) {
    if (s.allocated) continue;
    // Sample{} sets the index back to 0, and the index is also the mixer channel, so it is carried
    // over the reset. The rest, the old handler included, starts fresh.
    const int index = s.index;
    s = Sample{};
    s.index = index;
    s.allocated = true;
    return &s;
  }
  return nullptr;
}

void AIL_release_sample_handle(HSAMPLE s) {
  std::lock_guard<std::recursive_mutex> lock(device_mutex());
  if (!live(s)) return;
  drop_data(*s);
  s->handler = nullptr;
  s->allocated = false;
}

int AIL_sample_index(HSAMPLE s) { return s ? s->index : -1; }

void AIL_init_sample(HSAMPLE s) {
  std::lock_guard<std::recursive_mutex> lock(device_mutex());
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

// Neither halts the voice nor frees its clip: what is playing goes on, and the new data is decoded
// at the next start. Clearing named is what makes prepare_clip decode instead of keeping a file's
// clip.
void AIL_set_sample_address(HSAMPLE s, const void* data, uint32_t size) {
  std::lock_guard<std::recursive_mutex> lock(device_mutex());
  if (!live(s)) return;
  s->named = false;
  s->name.clear();
  s->data = static_cast<const uint8_t*>(data);
  s->size = data ? size : 0;
}

void AIL_set_sample_type(HSAMPLE s, int type) {
  std::lock_guard<std::recursive_mutex> lock(device_mutex());
  if (live(s)) s->type = type;
}

void AIL_set_sample_playback_rate(HSAMPLE s, int rate) {
  std::lock_guard<std::recursive_mutex> lock(device_mutex());
  if (live(s)) s->rate = rate;
}

void AIL_set_sample_adpcm_block_size(HSAMPLE s, uint32_t blockSize) {
  std::lock_guard<std::recursive_mutex> lock(device_mutex());
  if (live(s)) s->blockSize = blockSize;
}

int AIL_set_named_sample_file(HSAMPLE s, const char* name, const void* data, uint32_t size) {
  std::lock_guard<std::recursive_mutex> lock(device_mutex());
  if (!live(s)) return 0;
  // Old playback and data go before any check, so a refused file leaves the voice silent and
  // empty, and a later start fails in prepare_clip.
  drop_data(*s);
  s->data = nullptr;
  s->size = 0;
  std::string ext = name ? name : "";
  ext = ext.size() >= 4 ? ext.substr(ext.size() - 4) : std::string();
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c); });
  if ((ext != ".mp3" && ext != ".wav") || !data || size == 0) return 0;
  s->clip = device().mixer->MakeFileClip(data, size);
  if (!s->clip) return 0;
  s->named = true;
  s->name = name;
  s->data = static_cast<const uint8_t*>(data);
  s->size = size;
  return 1;
}

void AIL_set_sample_loop_count(HSAMPLE s, int count) {
  std::lock_guard<std::recursive_mutex> lock(device_mutex());
  if (live(s)) s->loops = std::max(count, 0);
}

int AIL_sample_loop_count(HSAMPLE s) {
  std::lock_guard<std::recursive_mutex> lock(device_mutex());
  return live(s) ? s->loops : 0;
}

void AIL_set_sample_volume(HSAMPLE s, int volume) {
  std::lock_guard<std::recursive_mutex> lock(device_mutex());
  if (!live(s)) return;
  s->volume = clamp127(volume);
  device().mixer->SetVolume(s->index, scaled(s->volume));
}

int AIL_sample_volume(HSAMPLE s) {
  std::lock_guard<std::recursive_mutex> lock(device_mutex());
  return live(s) ? s->volume : 0;
}

void AIL_set_sample_pan(HSAMPLE s, int pan) {
  std::lock_guard<std::recursive_mutex> lock(device_mutex());
  if (!live(s)) return;
  s->pan = clamp127(pan);
  device().mixer->SetPan(s->index, s->pan);
}

int AIL_sample_pan(HSAMPLE s) {
  std::lock_guard<std::recursive_mutex> lock(device_mutex());
  return live(s) ? s->pan : 64;
}

// The order is halt, build the clip, play. The tag and status are set only once Play succeeds, so
// a refused start leaves the voice done, as halt_sample left it.
void AIL_start_sample(HSAMPLE s) {
  std::lock_guard<std::recursive_mutex> lock(device_mutex());
  if (!live(s)) return;
  halt_sample(*s);
  if (!prepare_clip(*s)) return;
  const uint32_t tag = new_tag();
  if (!device().mixer->Play(s->index, s->clip.get(), s->loops, scaled(s->volume), s->pan, tag)) return;
  s->tag = tag;
  s->status = kSoundPlaying;
  s->startedAt = clock().Counter();
  notify({SoundEvent::kSampleStart, s->index, s->named ? 0 : s->rate, s->size, s->volume, s->pan, s->loops, s->name});
}

void AIL_stop_sample(HSAMPLE s) {
  std::lock_guard<std::recursive_mutex> lock(device_mutex());
  if (!live(s) || s->status != kSoundPlaying) return;
  device().mixer->Pause(s->index);
  s->status = kSoundStopped;
  // Freezes the position: while the voice is stopped, AIL_sample_position measures up to this
  // moment instead of the current clock.
  s->pausedAt = clock().Counter();
  notify(event(SoundEvent::kSampleStop, s->index));
}

void AIL_resume_sample(HSAMPLE s) {
  std::lock_guard<std::recursive_mutex> lock(device_mutex());
  if (!live(s) || s->status != kSoundStopped) return;
  device().mixer->Resume(s->index);
  s->status = kSoundPlaying;
  // Moves the start forward by the length of the pause. Started at 100, paused at 300, resumed at
  // 1000: startedAt becomes 800, so at 1100 the elapsed time is 300, the 200 before the pause plus
  // the 100 after it.
  s->startedAt += clock().Counter() - s->pausedAt;
  notify(event(SoundEvent::kSampleResume, s->index));
}

void AIL_end_sample(HSAMPLE s) {
  std::lock_guard<std::recursive_mutex> lock(device_mutex());
  if (!live(s)) return;
  // Has to be read before halt_sample sets the status to done. A paused voice counts as active
  // too, so ending it sends the event.
  const bool wasActive = s->status != kSoundDone;
  halt_sample(*s);
  if (wasActive) notify(event(SoundEvent::kSampleEnd, s->index));
}

int AIL_sample_status(HSAMPLE s) {
  std::lock_guard<std::recursive_mutex> lock(device_mutex());
  return live(s) ? s->status : kSoundDone;
}

// Turns elapsed ticks into frames, wraps them into the current pass, then scales them to bytes of
// the given data. Take 1000 ticks per second, a clip of 22050 frames at 22050 Hz made from 11000
// bytes, and 1500 ticks elapsed: 33075 frames, 11025 after the wrap, 5500 bytes.
uint32_t AIL_sample_position(HSAMPLE s) {
  std::lock_guard<std::recursive_mutex> lock(device_mutex());
  if (!live(s) || s->status == kSoundDone || !s->clip || s->clip->frames == 0 || s->clip->rate <= 0) return 0;
  const int64_t now = s->status == kSoundStopped ? s->pausedAt : clock().Counter();
  // 128 bits keep ticks times rate from overflowing after a long playback; a start later than now
  // counts as 0.
  const __int128 ticks = now > s->startedAt ? now - s->startedAt : 0;
  const uint64_t frames = static_cast<uint64_t>(ticks * s->clip->rate / clock().Frequency()) % s->clip->frames;
  return static_cast<uint32_t>(static_cast<__int128>(frames) * s->size / s->clip->frames);
}

EndOfSampleHandler AIL_register_EOS_callback(HSAMPLE s, EndOfSampleHandler handler) {
  std::lock_guard<std::recursive_mutex> lock(device_mutex());
  if (!live(s)) return nullptr;
  EndOfSampleHandler old = s->handler;
  s->handler = handler;
  return old;
}

void AIL_stop_all_samples(HDIGDRIVER driver) {
  std::lock_guard<std::recursive_mutex> lock(device_mutex());
  if (!live(driver)) return;
  // The nested call locks again, which the recursive mutex allows. Voices that are not playing are
  // skipped there.
  for (Sample& s : device().samples) AIL_stop_sample(&s);
}

void AIL_resume_all_samples(HDIGDRIVER driver) {
  std::lock_guard<std::recursive_mutex> lock(device_mutex());
  if (!live(driver)) return;
  for (Sample& s : device().samples) AIL_resume_sample(&s);
}

void AIL_end_all_samples(HDIGDRIVER driver) {
  std::lock_guard<std::recursive_mutex> lock(device_mutex());
  if (!live(driver)) return;
  for (Sample& s : device().samples) AIL_end_sample(&s);
}

}  // namespace plat
