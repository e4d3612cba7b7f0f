#include "testdata/media.h"

#include <cstdio>
#include <cstring>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include "testdata/testdata.h"

namespace testdata {
namespace {

constexpr int kSoundRate = 22050;

bool encode(AVFormatContext* oc, AVCodecContext* ctx, AVStream* st, AVFrame* frame) {
  if (avcodec_send_frame(ctx, frame) < 0) return false;
  AVPacket* pkt = av_packet_alloc();
  bool ok = true;
  while (avcodec_receive_packet(ctx, pkt) == 0) {
    av_packet_rescale_ts(pkt, ctx->time_base, st->time_base);
    pkt->stream_index = st->index;
    if (av_interleaved_write_frame(oc, pkt) < 0) ok = false;
  }
  av_packet_free(&pkt);
  return ok;
}

// The encoders and streams of one file; released together.
struct Writer {
  AVFormatContext* oc = nullptr;
  AVCodecContext* video = nullptr;
  AVCodecContext* sound = nullptr;
  AVStream* videoStream = nullptr;
  AVStream* soundStream = nullptr;
  AVFrame* frame = nullptr;

  ~Writer() {
    av_frame_free(&frame);
    if (oc && oc->pb) avio_closep(&oc->pb);
    avcodec_free_context(&video);
    avcodec_free_context(&sound);
    avformat_free_context(oc);
  }
};

bool open_streams(Writer& w, const std::string& path, const TestVideo& v, AVPixelFormat format) {
  if (avformat_alloc_output_context2(&w.oc, nullptr, "avi", path.c_str()) < 0) return false;
  const AVCodec* vc = avcodec_find_encoder(AV_CODEC_ID_UTVIDEO);
  if (!vc) return false;
  w.videoStream = avformat_new_stream(w.oc, nullptr);
  w.video = avcodec_alloc_context3(vc);
  w.video->width = v.width;
  w.video->height = v.height;
  w.video->pix_fmt = format;
  w.video->time_base = AVRational{1, 10};
  w.videoStream->time_base = w.video->time_base;
  if (avcodec_open2(w.video, vc, nullptr) < 0) return false;
  avcodec_parameters_from_context(w.videoStream->codecpar, w.video);
  if (v.soundSamples > 0) {
    const AVCodec* ac = avcodec_find_encoder(AV_CODEC_ID_PCM_S16LE);
    if (!ac) return false;
    w.soundStream = avformat_new_stream(w.oc, nullptr);
    w.sound = avcodec_alloc_context3(ac);
    w.sound->sample_rate = kSoundRate;
    w.sound->sample_fmt = AV_SAMPLE_FMT_S16;
    av_channel_layout_default(&w.sound->ch_layout, 1);
    w.sound->time_base = AVRational{1, kSoundRate};
    w.soundStream->time_base = w.sound->time_base;
    if (avcodec_open2(w.sound, ac, nullptr) < 0) return false;
    avcodec_parameters_from_context(w.soundStream->codecpar, w.sound);
  }
  if (avio_open(&w.oc->pb, path.c_str(), AVIO_FLAG_WRITE) < 0) return false;
  return avformat_write_header(w.oc, nullptr) >= 0;
}

bool write_frames(Writer& w, const TestVideo& v, AVPixelFormat format) {
  const int planeCount = v.alpha ? 4 : 3;
  const int coloured = v.colouredRows < 0 ? v.height : v.colouredRows;
  for (size_t n = 0; n < v.frames.size(); ++n) {
    AVFrame* f = w.frame;
    f->format = format;
    f->width = v.width;
    f->height = v.height;
    if (av_frame_get_buffer(f, 0) < 0) return false;
    const Rgba c = v.frames[n];
    const uint8_t planes[4] = {c.g, c.b, c.r, c.a};  // plane order of GBR(A)
    for (int p = 0; p < planeCount; ++p) {
      for (int y = 0; y < v.height; ++y) {
        const uint8_t value = y < coloured ? planes[p] : (p == 3 ? 255 : 0);
        std::memset(f->data[p] + y * f->linesize[p], value, static_cast<size_t>(v.width));
      }
    }
    f->pts = static_cast<int64_t>(n);
    const bool ok = encode(w.oc, w.video, w.videoStream, f);
    av_frame_unref(f);
    if (!ok) return false;
  }
  return encode(w.oc, w.video, w.videoStream, nullptr);
}

bool write_sound(Writer& w, int samples) {
  AVFrame* f = w.frame;
  f->format = AV_SAMPLE_FMT_S16;
  f->nb_samples = samples;
  f->sample_rate = kSoundRate;
  av_channel_layout_default(&f->ch_layout, 1);
  if (av_frame_get_buffer(f, 0) < 0) return false;
  std::memset(f->data[0], 0, static_cast<size_t>(samples) * 2);
  f->pts = 0;
  const bool ok = encode(w.oc, w.sound, w.soundStream, f);
  av_frame_unref(f);
  return ok && encode(w.oc, w.sound, w.soundStream, nullptr);
}

}  // namespace

bool write_test_video(const std::string& path, const TestVideo& video) {
  const AVPixelFormat format = video.alpha ? AV_PIX_FMT_GBRAP : AV_PIX_FMT_GBRP;
  Writer w;
  if (!open_streams(w, path, video, format)) return false;
  w.frame = av_frame_alloc();
  if (!w.frame || !write_frames(w, video, format)) return false;
  if (video.soundSamples > 0 && !write_sound(w, video.soundSamples)) return false;
  return av_write_trailer(w.oc) >= 0;
}

std::vector<uint8_t> wav_bytes(uint32_t rate, uint32_t samples) {
  std::vector<uint8_t> f(44 + samples * 2, 0);
  auto put32 = [&](size_t at, uint32_t v) { std::memcpy(&f[at], &v, 4); };
  auto put16 = [&](size_t at, uint16_t v) { std::memcpy(&f[at], &v, 2); };
  std::memcpy(&f[0], "RIFF", 4);
  put32(4, static_cast<uint32_t>(f.size() - 8));
  std::memcpy(&f[8], "WAVEfmt ", 8);
  put32(16, 16);
  put16(20, 1);  // PCM
  put16(22, 1);  // mono
  put32(24, rate);
  put32(28, rate * 2);
  put16(32, 2);
  put16(34, 16);
  std::memcpy(&f[36], "data", 4);
  put32(40, samples * 2);
  return f;
}

bool write_wav(const std::string& path, uint32_t rate, uint32_t samples) {
  return write_bytes(path, wav_bytes(rate, samples));
}

}  // namespace testdata
