// The real mixer on SDL2_mixer. Each voice, stream and the video sound track own one mixer
// channel; every sound is converted to the device format when it is set up.
#include <SDL.h>
#include <SDL_mixer.h>

#include <array>
#include <atomic>
#include <cstring>
#include <vector>

#include "platform/sound/mixer.h"

namespace plat::snd {
namespace {

// Tag of the playback that each channel runs; 0 when an end is not to be reported. The mixer
// calls on_channel_done inside its own lock, so it only hands the end over.
std::array<std::atomic<uint32_t>, kChannelCount> g_tags{};

void on_channel_done(int channel) {
  if (channel < 0 || channel >= kChannelCount) return;
  // Taking the tag out with an exchange reports each end at most once. Halt and Close zero the tag
  // first, so the callback that SDL_mixer makes for a halted channel finds 0 and stays silent.
  const uint32_t tag = g_tags[static_cast<size_t>(channel)].exchange(0);
  if (tag) channel_finished(channel, tag);
}

struct SdlClip : Clip {
  Mix_Chunk* chunk = nullptr;
  std::vector<uint8_t> pcm;  // converted samples that `chunk` points into (when it does)
  // Runs before `pcm` is destroyed, so the chunk never outlives the samples it points into.
  // Mix_FreeChunk leaves memory given to Mix_QuickLoad_RAW alone.
  ~SdlClip() override {
    if (chunk) Mix_FreeChunk(chunk);
  }
};

// The end callback gets a channel number and no object, so the tags are global and one open
// SdlMixer at a time can use them.
class SdlMixer : public Mixer {
 public:
  ~SdlMixer() override { Close(); }

  bool Open(int rate, int bits, int channels) override {
    if (open_) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    // Any depth other than 8 opens as signed 16-bit in native byte order.
    const Uint16 fmt = bits == 8 ? AUDIO_U8 : AUDIO_S16SYS;
    if (Mix_OpenAudio(rate, fmt, channels, 1024) != 0) {
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      return false;
    }
    Mix_Init(MIX_INIT_MP3);
    int gotRate = 0, gotChannels = 0;
    Uint16 gotFormat = 0;
    // The device may not grant exactly what was asked for. Clips are converted to the format
    // reported here, and their lengths are counted in it.
    Mix_QuerySpec(&gotRate, &gotFormat, &gotChannels);
    format_ = DeviceFormat{gotRate, static_cast<int>(SDL_AUDIO_BITSIZE(gotFormat)), gotChannels};
    sdlFormat_ = gotFormat;
    Mix_AllocateChannels(kChannelCount);
    for (auto& t : g_tags) t.store(0);
    Mix_ChannelFinished(on_channel_done);
    open_ = true;
    return true;
  }

  void Close() override {
    if (!open_) return;
    // The tags go first, so halting all channels below reports no ends.
    for (auto& t : g_tags) t.store(0);
    Mix_HaltChannel(-1);
    Mix_ChannelFinished(nullptr);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    open_ = false;
  }

  std::string Describe() override {
    const char* driver = SDL_GetCurrentAudioDriver();
    return std::string("SDL2_mixer on ") + (driver ? driver : "?") + ", " + std::to_string(format_.rate) + " Hz, " +
           std::to_string(format_.bits) + " bit, " + (format_.channels == 2 ? "stereo" : "mono");
  }
  DeviceFormat Format() override { return format_; }

  std::unique_ptr<Clip> MakePcmClip(const int16_t* pcm, size_t frames, int rate) override {
    // The frame limit keeps frames * 2 within the int that SDL uses for the byte length.
    if (!open_ || rate <= 0 || frames == 0 || frames > 0x3FFFFFFF) return nullptr;
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, 1, rate, sdlFormat_, static_cast<Uint8>(format_.channels), format_.rate) <
        0)
      return nullptr;
    auto clip = std::make_unique<SdlClip>();
    const size_t bytes = frames * 2;
    // SDL converts in place, so the buffer needs room for the largest intermediate size and is
    // trimmed to len_cvt afterwards. For example, 1000 mono frames at 22050 Hz take 2000 bytes and
    // become about 8000 as 16-bit stereo at 44100 Hz.
    clip->pcm.resize(bytes * static_cast<size_t>(cvt.len_mult > 0 ? cvt.len_mult : 1));
    std::memcpy(clip->pcm.data(), pcm, bytes);
    if (cvt.needed) {
      cvt.buf = clip->pcm.data();
      cvt.len = static_cast<int>(bytes);
      if (SDL_ConvertAudio(&cvt) != 0) return nullptr;
      clip->pcm.resize(static_cast<size_t>(cvt.len_cvt));
    } else {
      clip->pcm.resize(bytes);
    }
    return finish_raw(std::move(clip));
  }

  std::unique_ptr<Clip> MakeDeviceClip(const uint8_t* pcm, size_t bytes) override {
    if (!open_ || !pcm || bytes == 0 || bytes > 0x7FFFFFFF) return nullptr;
    auto clip = std::make_unique<SdlClip>();
    clip->chunk = Mix_QuickLoad_RAW(const_cast<Uint8*>(pcm), static_cast<Uint32>(bytes));
    return finish(std::move(clip));
  }

  std::unique_ptr<Clip> MakeFileClip(const void* data, size_t size) override {
    if (!open_ || !data || size == 0 || size > 0x7FFFFFFF) return nullptr;
    SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
    if (!rw) return nullptr;
    auto clip = std::make_unique<SdlClip>();
    // The 1 makes SDL_mixer close `rw`, also on failure. The file is decoded in full here, so
    // `data` need not outlive the call.
    clip->chunk = Mix_LoadWAV_RW(rw, 1);
    return finish(std::move(clip));
  }

  std::unique_ptr<Clip> LoadFileClip(const std::string& hostPath) override {
    if (!open_) return nullptr;
    auto clip = std::make_unique<SdlClip>();
    clip->chunk = Mix_LoadWAV(hostPath.c_str());
    return finish(std::move(clip));
  }

  bool Play(int channel, Clip* clip, int passes, int volume, int pan, uint32_t tag) override {
    auto* c = static_cast<SdlClip*>(clip);
    // Drops the old tag, so a replaced sound reports no end. It must also precede SetPan, because
    // SDL_mixer removes a channel's effects, panning included, when its sound ends.
    Halt(channel);
    if (!open_ || !c || !c->chunk) return false;
    SetVolume(channel, volume);
    SetPan(channel, pan);
    // Set before playing starts: a short clip could end on the audio thread before Mix_PlayChannel
    // returns, and its end would be lost.
    g_tags[static_cast<size_t>(channel)].store(tag);
    // SDL_mixer counts repeats after the first pass: 1 pass becomes 0, 3 become 2, and endless is
    // -1.
    if (Mix_PlayChannel(channel, c->chunk, passes <= 0 ? -1 : passes - 1) < 0) {
      g_tags[static_cast<size_t>(channel)].store(0);
      return false;
    }
    return true;
  }
  void Halt(int channel) override {
    g_tags[static_cast<size_t>(channel)].store(0);
    if (open_) Mix_HaltChannel(channel);
  }
  void Pause(int channel) override {
    if (open_) Mix_Pause(channel);
  }
  void Resume(int channel) override {
    if (open_) Mix_Resume(channel);
  }
  void SetVolume(int channel, int volume) override {
    // Maps 0..127 onto SDL's 0..128: 127 gives 128, 64 gives 64.
    if (open_) Mix_Volume(channel, volume * MIX_MAX_VOLUME / 127);
  }
  void SetPan(int channel, int pan) override {
    if (!open_) return;
    // Balance: the side away from the pan keeps full level, the other fades out.
    Uint8 left = 255, right = 255;
    // Pan 0 silences the right side, 64 leaves both full and 127 silences the left. Pan 32 gives
    // left 255, right 127; pan 96 gives left 125, right 255.
    if (pan < 64) right = static_cast<Uint8>(255 * pan / 64);
    if (pan > 64) left = static_cast<Uint8>(255 * (127 - pan) / 63);
    Mix_SetPanning(channel, left, right);
  }

 private:
  std::unique_ptr<Clip> finish_raw(std::unique_ptr<SdlClip> clip) {
    // The chunk points into `pcm`, which must not be resized from here on. Moving the clip's
    // pointer does not move the samples.
    clip->chunk = Mix_QuickLoad_RAW(clip->pcm.data(), static_cast<Uint32>(clip->pcm.size()));
    return finish(std::move(clip));
  }
  // Shared last step of the clip makers: a failed load becomes null, otherwise the length is set
  // in device frames. In 16-bit stereo a frame is 4 bytes, so 8000 bytes make 2000 frames.
  std::unique_ptr<Clip> finish(std::unique_ptr<SdlClip> clip) {
    if (!clip->chunk) return nullptr;
    const size_t frameBytes = static_cast<size_t>(format_.bits / 8 * format_.channels);
    clip->frames = frameBytes ? clip->chunk->alen / frameBytes : 0;
    clip->rate = format_.rate;
    return clip;
  }

  bool open_ = false;
  DeviceFormat format_;
  Uint16 sdlFormat_ = AUDIO_S16SYS;
};

}  // namespace

std::unique_ptr<Mixer> make_sdl_mixer() { return std::make_unique<SdlMixer>(); }

}  // namespace plat::snd
