#include "platform/video/decoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libavutil/pixdesc.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <cstring>

#include "platform/sys/dialog.h"

namespace plat::vid {
namespace {

// Frames ahead of the held one that are decoded in order rather than by seeking.
constexpr int64_t kMaxDecodeAhead = 48;
// Sides above this are refused (no picture of the game comes near it).
constexpr int kMaxSide = 4096;
// A sound track is converted in pieces of this many samples; one that decodes to more than
// kMaxSoundTrackBytes is left out (about six minutes at 44.1 kHz in 16-bit stereo).
constexpr int kSoundPieceSamples = 16384;
// Sample rates of a sound track that are converted.
constexpr int kMinSoundRate = 1000;
constexpr int kMaxSoundRate = 384000;

void quiet_ffmpeg() {
  static const bool done = [] {
    av_log_set_level(AV_LOG_QUIET);
    return true;
  }();
  (void)done;
}

}  // namespace

FrameDecoder::~FrameDecoder() { Close(); }

void FrameDecoder::Close() {
  sws_freeContext(sws_);
  sws_ = nullptr;
  av_packet_free(&pkt_);
  av_frame_free(&frame_);
  avcodec_free_context(&ctx_);
  avformat_close_input(&fmt_);
  stream_ = -1;
  drained_ = false;
  lastIndex_ = -1;
}

bool FrameDecoder::OpenStreams() {
  quiet_ffmpeg();
  if (avformat_open_input(&fmt_, path_.c_str(), nullptr, nullptr) < 0) return false;
  if (avformat_find_stream_info(fmt_, nullptr) < 0) return false;
  const AVCodec* codec = nullptr;
  stream_ = av_find_best_stream(fmt_, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
  if (stream_ < 0 || !codec) return false;
  ctx_ = avcodec_alloc_context3(codec);
  if (!ctx_) return false;
  AVStream* st = fmt_->streams[stream_];
  if (avcodec_parameters_to_context(ctx_, st->codecpar) < 0) return false;
  ctx_->thread_count = 1;
  if (avcodec_open2(ctx_, codec, nullptr) < 0) return false;
  frame_ = av_frame_alloc();
  pkt_ = av_packet_alloc();
  startTs_ = st->start_time != AV_NOPTS_VALUE ? st->start_time : 0;
  drained_ = false;
  lastIndex_ = -1;
  return frame_ && pkt_;
}

bool FrameDecoder::Open(const std::string& hostPath) {
  Close();
  path_ = hostPath;
  held_ = -1;
  if (!OpenStreams()) {
    Close();
    return false;
  }
  AVStream* st = fmt_->streams[stream_];
  width_ = static_cast<uint32_t>(ctx_->width);
  height_ = static_cast<uint32_t>(ctx_->height);
  if (ctx_->width <= 0 || ctx_->height <= 0 || ctx_->width > kMaxSide || ctx_->height > kMaxSide) {
    Close();
    return false;
  }
  AVRational fps = st->avg_frame_rate.num > 0 ? st->avg_frame_rate : st->r_frame_rate;
  if (fps.num <= 0 || fps.den <= 0) fps = AVRational{25, 1};
  rateNum_ = static_cast<uint32_t>(fps.num);
  rateDen_ = static_cast<uint32_t>(fps.den);
  const AVPixFmtDescriptor* desc = av_pix_fmt_desc_get(ctx_->pix_fmt);
  hasAlpha_ = desc && (desc->flags & AV_PIX_FMT_FLAG_ALPHA);
  if (st->nb_frames > 0) {
    frameCount_ = static_cast<uint32_t>(st->nb_frames);
  } else {
    // Count the stream's packets, then start again from the top.
    uint32_t n = 0;
    while (av_read_frame(fmt_, pkt_) >= 0) {
      if (pkt_->stream_index == stream_) ++n;
      av_packet_unref(pkt_);
    }
    frameCount_ = n;
    Close();
    if (!OpenStreams()) {
      Close();
      return false;
    }
  }
  if (frameCount_ == 0) {
    Close();
    return false;
  }
  bgra_.assign(static_cast<size_t>(width_) * height_ * 4, 0);
  return true;
}

bool FrameDecoder::DecodeNext(int64_t* index) {
  for (;;) {
    const int rc = avcodec_receive_frame(ctx_, frame_);
    if (rc == 0) {
      const AVStream* st = fmt_->streams[stream_];
      const int64_t ts = frame_->best_effort_timestamp;
      if (ts == AV_NOPTS_VALUE) {
        *index = lastIndex_ + 1;
      } else {
        *index = av_rescale_q_rnd(ts - startTs_, st->time_base,
                                  AVRational{static_cast<int>(rateDen_), static_cast<int>(rateNum_)},
                                  static_cast<AVRounding>(AV_ROUND_NEAR_INF));
      }
      lastIndex_ = *index;
      return true;
    }
    if (rc != AVERROR(EAGAIN) || drained_) return false;
    const int rd = av_read_frame(fmt_, pkt_);
    if (rd < 0) {
      drained_ = true;
      avcodec_send_packet(ctx_, nullptr);
      continue;
    }
    if (pkt_->stream_index == stream_) avcodec_send_packet(ctx_, pkt_);
    av_packet_unref(pkt_);
  }
}

// Moves the decoder so that the next frames decoded lead up to `index`.
bool FrameDecoder::Rewind(uint32_t index) {
  const AVStream* st = fmt_->streams[stream_];
  const int64_t ts =
      startTs_ + av_rescale_q(index, AVRational{static_cast<int>(rateDen_), static_cast<int>(rateNum_)}, st->time_base);
  if (av_seek_frame(fmt_, stream_, ts, AVSEEK_FLAG_BACKWARD) >= 0) {
    avcodec_flush_buffers(ctx_);
    drained_ = false;
    lastIndex_ = -1;
    return true;
  }
  // The container cannot seek: start again from the top of the file.
  Close();
  return OpenStreams();
}

bool FrameDecoder::Seek(uint32_t index) {
  if (!fmt_ || index >= frameCount_) return false;
  if (held_ == index) return true;
  const bool ahead = lastIndex_ >= 0 ? index > lastIndex_ && index - lastIndex_ <= kMaxDecodeAhead
                                     : index <= kMaxDecodeAhead && !drained_;
  if (!ahead && !Rewind(index)) return false;
  int64_t got = -1;
  for (;;) {
    if (!DecodeNext(&got)) return false;
    if (got >= index) break;
  }
  if (!Convert()) return false;
  held_ = index;
  return true;
}

bool FrameDecoder::Convert() {
  if (frame_->width != static_cast<int>(width_) || frame_->height != static_cast<int>(height_)) return false;
  sws_ = sws_getCachedContext(sws_, frame_->width, frame_->height, static_cast<AVPixelFormat>(frame_->format),
                              frame_->width, frame_->height, AV_PIX_FMT_BGRA, SWS_POINT, nullptr, nullptr, nullptr);
  if (!sws_) return false;
  uint8_t* dst[4] = {bgra_.data(), nullptr, nullptr, nullptr};
  int dstStride[4] = {static_cast<int>(width_) * 4, 0, 0, 0};
  return sws_scale(sws_, frame_->data, frame_->linesize, 0, frame_->height, dst, dstStride) == frame_->height;
}

std::vector<uint8_t> decode_sound_track(const std::string& hostPath, int rate, int bits, int channels) {
  quiet_ffmpeg();
  std::vector<uint8_t> out;
  AVFormatContext* fmt = nullptr;
  AVCodecContext* ctx = nullptr;
  SwrContext* swr = nullptr;
  AVFrame* frame = av_frame_alloc();
  AVPacket* pkt = av_packet_alloc();
  const AVCodec* codec = nullptr;
  int stream = -1;
  AVChannelLayout outLayout;
  av_channel_layout_default(&outLayout, channels);
  const AVSampleFormat outFmt = bits == 8 ? AV_SAMPLE_FMT_U8 : AV_SAMPLE_FMT_S16;
  const int frameBytes = (bits / 8) * channels;
  bool ok = frame && pkt && avformat_open_input(&fmt, hostPath.c_str(), nullptr, nullptr) >= 0 &&
            avformat_find_stream_info(fmt, nullptr) >= 0;
  if (ok) {
    stream = av_find_best_stream(fmt, AVMEDIA_TYPE_AUDIO, -1, -1, &codec, 0);
    ok = stream >= 0 && codec && (ctx = avcodec_alloc_context3(codec)) != nullptr &&
         avcodec_parameters_to_context(ctx, fmt->streams[stream]->codecpar) >= 0 &&
         avcodec_open2(ctx, codec, nullptr) >= 0;
  }
  // A rate far outside what sound cards play would make the resampler spin out a mountain of
  // samples from a few bytes: such a track is left out.
  if (ok && (ctx->sample_rate < kMinSoundRate || ctx->sample_rate > kMaxSoundRate)) {
    OutputDebugString("Video: the sound track's sample rate is out of range; the video plays without it");
    ok = false;
  }
  if (ok) {
    ok = swr_alloc_set_opts2(&swr, &outLayout, outFmt, rate, &ctx->ch_layout, ctx->sample_fmt, ctx->sample_rate, 0,
                             nullptr) >= 0 &&
         swr_init(swr) >= 0;
  }
  // The resampler reads frames as the format it was set up with; a frame in another format (the
  // stream changed it on the way) would be read past its planes, so it is left out.
  const AVSampleFormat inFmt = ok ? ctx->sample_fmt : AV_SAMPLE_FMT_NONE;
  const int inRate = ok ? ctx->sample_rate : 0;
  const int inChannels = ok ? ctx->ch_layout.nb_channels : 0;
  // Converts `count` input samples (null input: the resampler's remains at the end) piece by
  // piece, so no call asks for more than a piece however the rates differ. False once the track
  // passes the limit.
  std::vector<uint8_t> piece(static_cast<size_t>(kSoundPieceSamples) * static_cast<size_t>(frameBytes));
  auto convert = [&](const uint8_t** in, int count) {
    for (;;) {
      uint8_t* dst = piece.data();
      const int n = swr_convert(swr, &dst, kSoundPieceSamples, in, count);
      if (n > 0) out.insert(out.end(), piece.data(), piece.data() + static_cast<size_t>(n) * frameBytes);
      if (out.size() > kMaxSoundTrackBytes) return false;
      if (n < kSoundPieceSamples) return true;
      count = 0;  // the input left over waits in the resampler
    }
  };
  bool tooLong = false;
  auto drain = [&](bool flush) {
    while (!tooLong && avcodec_receive_frame(ctx, frame) == 0) {
      if (frame->format != inFmt || frame->sample_rate != inRate || frame->ch_layout.nb_channels != inChannels) {
        av_frame_unref(frame);
        continue;
      }
      tooLong = !convert(const_cast<const uint8_t**>(frame->extended_data), frame->nb_samples);
    }
    if (flush && !tooLong) tooLong = !convert(nullptr, 0);
  };
  if (ok) {
    while (!tooLong && av_read_frame(fmt, pkt) >= 0) {
      if (pkt->stream_index == stream && avcodec_send_packet(ctx, pkt) >= 0) drain(false);
      av_packet_unref(pkt);
    }
    if (!tooLong) {
      avcodec_send_packet(ctx, nullptr);
      drain(true);
    }
  }
  if (tooLong) {
    OutputDebugString("Video: the sound track decodes to more than 64 MiB; the video plays without it");
    std::vector<uint8_t>().swap(out);
  }
  swr_free(&swr);
  av_channel_layout_uninit(&outLayout);
  av_packet_free(&pkt);
  av_frame_free(&frame);
  avcodec_free_context(&ctx);
  avformat_close_input(&fmt);
  return out;
}

}  // namespace plat::vid
