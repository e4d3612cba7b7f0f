/*
 * Encodes small videos, pictures and sounds in memory or to disk. A video passes through one
 * Writer: open_streams sets up the encoders and the header, write_frames and then write_sound fill
 * the one shared frame and push it through encode, and the trailer comes last; this order is
 * fixed. Tones are summed voice by voice into a float mix, turned into 16-bit samples and put
 * behind a 44-byte WAV header. Failures come back as false or, for a picture with bad arguments,
 * as an empty vector.
 */
#include "testdata/media.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <jpeglib.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include "testdata/testdata.h"

namespace testdata {
namespace {

constexpr int kSoundRate = 22050;
constexpr double kPi = 3.14159265358979323846;

// Sends one frame and writes whatever packets the encoder has ready, which may be none or several.
// A null frame marks the end of the input, so the loop then drains what the encoder still holds.
bool encode(AVFormatContext* oc, AVCodecContext* ctx, AVStream* st, AVFrame* frame) {
  if (avcodec_send_frame(ctx, frame) < 0) return false;
  AVPacket* pkt = av_packet_alloc();
  bool ok = true;
  while (avcodec_receive_packet(ctx, pkt) == 0) {
    // The muxer may change the stream's time base when it writes the header, so encoder ticks have
    // to be converted here.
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

  // Copes with a half-built Writer, since the free functions accept null pointers. The file is
  // closed while oc still exists, because its handle hangs on oc; the streams belong to oc and go
  // with it.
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
  // One tick is a tenth of a second, so frame n can use n as its time stamp: frame 25 shows at 2.5
  // s.
  w.video->time_base = AVRational{1, 10};
  w.videoStream->time_base = w.video->time_base;
  if (avcodec_open2(w.video, vc, nullptr) < 0) return false;
  // Copied only after the encoder is open, because opening can fill in setup data that the header
  // needs.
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
  // With height 48 and colouredRows 12, rows 0 to 11 take the frame's colour and rows 12 to 47 are
  // black.
  const int coloured = v.colouredRows < 0 ? v.height : v.colouredRows;
  for (size_t n = 0; n < v.frames.size(); ++n) {
    AVFrame* f = w.frame;
    // av_frame_unref resets these fields along with the buffer, so they are set again for each
    // picture.
    f->format = format;
    f->width = v.width;
    f->height = v.height;
    if (av_frame_get_buffer(f, 0) < 0) return false;
    const Rgba c = v.frames[n];
    const uint8_t planes[4] = {c.g, c.b, c.r, c.a};  // plane order of GBR(A)
    for (int p = 0; p < planeCount; ++p) {
      for (int y = 0; y < v.height; ++y) {
        const uint8_t value = y < coloured ? planes[p] : (p == 3 ? 255 : 0);
        // Filled row by row because linesize can exceed the width through padding.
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

// All samples go out as a single frame, which works because the PCM encoder accepts any frame
// length. Expects w.frame to be blank, as write_frames leaves it.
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
  // Releases packets still queued for interleaving and completes the AVI, so it must run before w
  // closes the file.
  return av_write_trailer(w.oc) >= 0;
}

// For 100 samples the result has 244 bytes, a RIFF size of 236 (all but the first 8 bytes) and a
// data size of 200. Numbers are copied in the machine's own byte order, so this relies on a
// little-endian host.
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

namespace {

// A deterministic white noise source in -1..1 (a 32-bit xorshift).
struct Noise {
  // Must not be 0, or the shifts and xors yield 0 forever; the + 1 in add_voice keeps a seed of 0
  // from causing that.
  uint32_t state;
  float next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return static_cast<float>(state) / 2147483648.0f - 1.0f;
  }
};

// The phase counts whole cycles, not radians, and only its fraction matters: a triangle at phase
// 2.75 gives 3 - 4 * 0.75 = 0.
float wave_value(ToneVoice::Wave wave, double phase) {
  const double cycle = phase - std::floor(phase);
  switch (wave) {
    case ToneVoice::kTriangle: return static_cast<float>(cycle < 0.5 ? 4 * cycle - 1 : 3 - 4 * cycle);
    case ToneVoice::kSquare: return cycle < 0.5 ? 0.6f : -0.6f;  // quieter: it sounds louder than a sine
    default: return static_cast<float>(std::sin(2 * kPi * cycle));
  }
}

// Adds one voice into `mix` (floats at full scale 1).
void add_voice(const ToneVoice& v, uint32_t rate, uint32_t seed, std::vector<float>& mix) {
  const size_t first = static_cast<size_t>(std::lround(v.delay * static_cast<float>(rate)));
  const size_t count = static_cast<size_t>(std::lround(v.seconds * static_cast<float>(rate)));
  Noise noise{seed * 2654435761u + 1u};
  double phase = 0;
  float filtered = 0;
  // Delay and duration are rounded separately from the total in tone_samples, so first + count can
  // pass the end of the mix by a sample; the second condition stops that write.
  for (size_t i = 0; i < count && first + i < mix.size(); ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(rate);
    const float along = count > 1 ? static_cast<float>(i) / static_cast<float>(count - 1) : 0;
    // The sweep is exponential, as the ear hears pitch.
    const float hz = v.startHz * std::pow(v.endHz / v.startHz, along);
    // Both branches meet at 1 when t reaches the attack time, so the envelope has no step there.
    float envelope = v.attack > 0 && t < v.attack ? t / v.attack : std::exp(-v.decay * (t - v.attack));
    // The last few milliseconds fade out, so a voice never ends on a click.
    const float tail = static_cast<float>(count - i) / (0.004f * static_cast<float>(rate));
    envelope *= std::min(1.0f, tail);
    float value;
    if (v.wave == ToneVoice::kNoise) {
      // At 22050 Hz, a cutoff of 1000 Hz gives k of about 0.285 and a gain of about 1.87; below
      // roughly 560 Hz the gain stays at its cap of 2.5. At k = 1 the noise passes unfiltered.
      const float k = std::min(1.0f, 2 * static_cast<float>(kPi) * hz / static_cast<float>(rate));
      filtered += k * (noise.next() - filtered);
      value = filtered * std::min(2.5f, 1 / std::sqrt(k));  // a narrow filter keeps its loudness
    } else {
      value = wave_value(v.wave, phase);
      const float wobble = 1 + v.vibratoDepth * std::sin(2 * static_cast<float>(kPi) * v.vibratoHz * t);
      // Summed step by step instead of computed from t, so the wave stays continuous while sweep
      // and vibrato change the pitch.
      phase += static_cast<double>(hz * wobble) / rate;
    }
    mix[first + i] += value * envelope * v.loudness;
  }
}

}  // namespace

std::vector<int16_t> tone_samples(const Tone& tone, uint32_t rate) {
  size_t length = 0;
  for (const ToneVoice& v : tone.voices)
    length = std::max(length, static_cast<size_t>(std::lround((v.delay + v.seconds) * static_cast<float>(rate))));
  std::vector<float> mix(length, 0.0f);
  // The seed shifts with the voice's number, so two noise voices of one tone do not run through
  // the same sequence.
  for (size_t n = 0; n < tone.voices.size(); ++n)
    add_voice(tone.voices[n], rate, tone.seed + static_cast<uint32_t>(n) * 7919u, mix);
  std::vector<int16_t> out(length);
  for (size_t i = 0; i < length; ++i)
    out[i] = static_cast<int16_t>(std::lround(std::clamp(mix[i], -1.0f, 1.0f) * 32767.0f));
  return out;
}

std::vector<uint8_t> wav_bytes(uint32_t rate, const std::vector<int16_t>& samples) {
  std::vector<uint8_t> f = wav_bytes(rate, static_cast<uint32_t>(samples.size()));
  // With no samples f ends at byte 44, so f[44] must not be touched.
  if (!samples.empty()) std::memcpy(&f[44], samples.data(), samples.size() * 2);
  return f;
}

bool write_tone_wav(const std::string& path, const Tone& tone, uint32_t rate) {
  return write_bytes(path, wav_bytes(rate, tone_samples(tone, rate)));
}

std::vector<uint8_t> jpeg_bytes(int width, int height, int components, const std::vector<uint8_t>& pixels,
                                int quality) {
  const size_t stride = static_cast<size_t>(width) * static_cast<size_t>(components);
  if (width <= 0 || height <= 0 || (components != 1 && components != 3) ||
      pixels.size() < stride * static_cast<size_t>(height))
    return {};
  jpeg_compress_struct c{};
  jpeg_error_mgr err{};
  c.err = jpeg_std_error(&err);
  jpeg_create_compress(&c);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  // Given a null buffer, the library allocates one and grows it as needed. It stays the caller's
  // to free, as jpeg_destroy_compress does not release it.
  jpeg_mem_dest(&c, &out, &size);
  c.image_width = static_cast<JDIMENSION>(width);
  c.image_height = static_cast<JDIMENSION>(height);
  c.input_components = components;
  c.in_color_space = components == 3 ? JCS_RGB : JCS_GRAYSCALE;
  // Chooses its defaults from in_color_space, which must therefore be set already, and resets the
  // quality, which must therefore follow.
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, quality, TRUE);
  jpeg_start_compress(&c, TRUE);
  for (int y = 0; y < height; ++y) {
    JSAMPROW rows[1] = {const_cast<uint8_t*>(pixels.data() + stride * static_cast<size_t>(y))};
    jpeg_write_scanlines(&c, rows, 1);
  }
  // The buffer pointer and size are final only after this call, so the copy waits for it.
  jpeg_finish_compress(&c);
  std::vector<uint8_t> bytes(out, out + size);
  jpeg_destroy_compress(&c);
  std::free(out);
  return bytes;
}

}  // namespace testdata
