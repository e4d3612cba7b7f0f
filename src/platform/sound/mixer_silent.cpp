// The headless mixer: plays nothing, but keeps each channel's time on the injectable clock, so
// sounds end (and their end handlers run) when they would have ended on a sound card.
#include <array>
#include <fstream>
#include <iterator>
#include <mutex>
#include <vector>

#include "platform/sound/mixer.h"
#include "platform/sys/clock.h"

namespace plat::snd {
namespace {

// Holds no samples: a length and a rate are enough to time a sound.
struct SilentClip : Clip {};

// Play records when a channel started and how long it lasts; Poll compares that with the clock and
// reports what has run out. mutex_ guards the channel states.
class SilentMixer : public Mixer {
 public:
  bool Open(int rate, int bits, int channels) override {
    if (rate < 4000 || rate > 192000 || (bits != 8 && bits != 16) || channels < 1 || channels > 2) return false;
    format_ = DeviceFormat{rate, bits, channels};
    return true;
  }
  void Close() override {
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto& ch : channels_) ch = ChannelState{};
  }
  std::string Describe() override {
    return "Silent mixer, " + std::to_string(format_.rate) + " Hz, " + std::to_string(format_.bits) + " bit, " +
           (format_.channels == 2 ? "stereo" : "mono");
  }
  DeviceFormat Format() override { return format_; }

  std::unique_ptr<Clip> MakePcmClip(const int16_t*, size_t frames, int rate) override {
    return make_clip(frames, rate);
  }
  std::unique_ptr<Clip> MakeDeviceClip(const uint8_t*, size_t bytes) override {
    // With the formats that Open accepts, a frame takes 1 to 4 bytes. A trailing part of a frame
    // is not counted.
    const size_t frameBytes = static_cast<size_t>(format_.bits / 8 * format_.channels);
    return make_clip(bytes / frameBytes, format_.rate);
  }
  std::unique_ptr<Clip> MakeFileClip(const void* data, size_t size) override {
    uint64_t frames = 0;
    int rate = 0;
    if (!sound_file_length(static_cast<const uint8_t*>(data), size, &frames, &rate)) return nullptr;
    return make_clip(frames, rate);
  }
  std::unique_ptr<Clip> LoadFileClip(const std::string& hostPath) override {
    std::ifstream in(hostPath, std::ios::binary);
    if (!in) return nullptr;
    // The file is read whole just to measure it; the clip keeps none of these bytes.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return MakeFileClip(bytes.data(), bytes.size());
  }

  bool Play(int channel, Clip* clip, int passes, int, int, uint32_t tag) override {
    if (!clip || clip->rate <= 0) return false;
    std::lock_guard<std::mutex> lock(mutex_);
    ChannelState& ch = channels_.at(static_cast<size_t>(channel));
    // Overwriting the state forgets any earlier playback, whose end is then never reported.
    ch = ChannelState{};
    ch.active = true;
    ch.tag = tag;
    ch.start = clock().Counter();
    // Length of all passes in clock ticks; endless play never ends.
    if (passes > 0) {
      // Multiplying before dividing keeps fractions of a second, and 128 bits hold the large
      // product. Two passes of 44100 frames at 22050 Hz last 4 seconds, which is 4 * Frequency()
      // ticks.
      const __int128 ticks = static_cast<__int128>(clip->frames) * passes * clock().Frequency() / clip->rate;
      ch.length = static_cast<int64_t>(ticks);
    } else {
      ch.length = -1;
    }
    return true;
  }
  void Halt(int channel) override {
    std::lock_guard<std::mutex> lock(mutex_);
    // An inactive channel is skipped by Poll, so no end is reported.
    channels_.at(static_cast<size_t>(channel)) = ChannelState{};
  }
  void Pause(int channel) override {
    std::lock_guard<std::mutex> lock(mutex_);
    ChannelState& ch = channels_.at(static_cast<size_t>(channel));
    // A second Pause must not move pausedAt, or the time already spent paused would count as
    // played.
    if (!ch.active || ch.paused) return;
    ch.paused = true;
    ch.pausedAt = clock().Counter();
  }
  void Resume(int channel) override {
    std::lock_guard<std::mutex> lock(mutex_);
    ChannelState& ch = channels_.at(static_cast<size_t>(channel));
    if (!ch.active || !ch.paused) return;
    ch.paused = false;
    // Started at 100, paused at 150 and resumed at 400, the start moves to 350, so 50 ticks count
    // as played.
    ch.start += clock().Counter() - ch.pausedAt;  // the pause does not count as played time
  }
  void SetVolume(int, int) override {}
  void SetPan(int, int) override {}

  // Nothing here runs by itself, so the handler thread has to keep calling Poll for sounds to end.
  bool Polled() const override { return true; }

  void Poll() override {
    std::vector<std::pair<int, uint32_t>> ended;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      const int64_t now = clock().Counter();
      for (size_t i = 0; i < channels_.size(); ++i) {
        ChannelState& ch = channels_[i];
        // A clip of zero frames has length 0 and ends at the first Poll.
        if (!ch.active || ch.paused || ch.length < 0 || now - ch.start < ch.length) continue;
        ended.emplace_back(static_cast<int>(i), ch.tag);
        // Cleared before the report, so the next Poll does not report the same end again.
        ch = ChannelState{};
      }
    }
    // Reported after mutex_ is released, so this lock is never held while the dispatcher takes its
    // own.
    for (const auto& [channel, tag] : ended) channel_finished(channel, tag);
  }

 private:
  struct ChannelState {
    bool active = false;
    bool paused = false;
    uint32_t tag = 0;
    int64_t start = 0;
    // In clock ticks over all passes; -1 means endless.
    int64_t length = -1;
    // Meaningful only while `paused` is true.
    int64_t pausedAt = 0;
  };

  // Accepts any rate; Play refuses a clip whose rate is not positive, which also keeps its
  // division from dividing by zero.
  static std::unique_ptr<Clip> make_clip(uint64_t frames, int rate) {
    auto clip = std::make_unique<SilentClip>();
    clip->frames = frames;
    clip->rate = rate;
    return clip;
  }

  std::mutex mutex_;
  DeviceFormat format_;
  std::array<ChannelState, kChannelCount> channels_{};
};

}  // namespace

std::unique_ptr<Mixer> make_silent_mixer() { return std::make_unique<SilentMixer>(); }

}  // namespace plat::snd
