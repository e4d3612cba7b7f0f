// Frame access to the first video stream of a file (internal to the video layer): frames by
// 0-based index, held as blue-green-red-alpha pixels.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct AVFormatContext;
struct AVCodecContext;
struct AVFrame;
struct AVPacket;
struct SwsContext;

namespace plat::vid {

class FrameDecoder {
 public:
  FrameDecoder() = default;
  ~FrameDecoder();
  FrameDecoder(const FrameDecoder&) = delete;
  FrameDecoder& operator=(const FrameDecoder&) = delete;

  bool Open(const std::string& hostPath);
  void Close();

  uint32_t width() const { return width_; }
  uint32_t height() const { return height_; }
  uint32_t frame_count() const { return frameCount_; }
  uint32_t rate() const { return rateNum_; }  // frames per second = rate / rate_div
  uint32_t rate_div() const { return rateDen_; }
  bool has_alpha() const { return hasAlpha_; }

  // Decodes frame `index` (0-based) into bgra(). False when it cannot be had; the picture held
  // before then stays.
  bool Seek(uint32_t index);
  // Index of the frame held in bgra(), or -1.
  int64_t held() const { return held_; }
  // width × height pixels, 4 bytes each (blue, green, red, alpha), top row first.
  const std::vector<uint8_t>& bgra() const { return bgra_; }

 private:
  bool OpenStreams();
  bool DecodeNext(int64_t* index);
  bool Rewind(uint32_t index);
  bool Convert();

  std::string path_;
  AVFormatContext* fmt_ = nullptr;
  AVCodecContext* ctx_ = nullptr;
  AVFrame* frame_ = nullptr;
  AVPacket* pkt_ = nullptr;
  SwsContext* sws_ = nullptr;
  int stream_ = -1;
  bool drained_ = false;
  int64_t startTs_ = 0;
  int64_t lastIndex_ = -1;  // index of the last frame that came out of the decoder
  int64_t held_ = -1;
  uint32_t width_ = 0, height_ = 0, frameCount_ = 0, rateNum_ = 0, rateDen_ = 1;
  bool hasAlpha_ = false;
  std::vector<uint8_t> bgra_;
};

// The most bytes of one converted sound track.
constexpr size_t kMaxSoundTrackBytes = size_t{64} << 20;

// The whole sound track of a file converted to a device format; empty when there is none, when its
// sample rate lies outside 1000..384000 Hz or when it would take more than kMaxSoundTrackBytes (both
// reported to the debugger output).
std::vector<uint8_t> decode_sound_track(const std::string& hostPath, int rate, int bits, int channels);

}  // namespace plat::vid
