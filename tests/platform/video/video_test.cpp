/*
 * Tests video playback through the Bink-style and AVI-style calls, on small files written at run
 * time rather than on stored ones. The fixture writes one four-frame video for the whole suite;
 * tests open it, decode a frame, copy it into a 16-bit buffer and compare single pixels with
 * colours packed by the helpers here. Frame timing runs on a fake clock and sound goes to a silent
 * mixer. A video gets sound only if a driver was opened and handed over before the video is
 * opened, and that driver is taken away again before it is closed.
 */
#include "platform/video/video.h"

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include "platform/sound/mixer.h"
#include "platform/sound/sound.h"
#include "platform/sys/paths.h"
#include "platform/testing/dialog_recorder.h"
#include "platform/testing/sound_recorder.h"
#include "support/testsupport.h"
#include "testdata/media.h"

namespace {

using testdata::Rgba;

constexpr int kW = 64;
constexpr int kH = 48;
// Frame colours (1-based frame n uses kColours[n - 1]) over the top half; the bottom half is black.
constexpr Rgba kColours[4] = {{255, 0, 0, 255}, {0, 255, 0, 128}, {0, 0, 255, 255}, {255, 255, 255, 255}};

// Sends one frame, or null to flush the encoder, then writes every packet that is ready. The loop
// ends when the encoder wants more input or is drained. One packet serves all rounds, because the
// interleaved write takes over its contents and leaves it blank.
void encode_and_write(AVFormatContext* oc, AVCodecContext* ctx, AVStream* st, AVFrame* frame) {
  ASSERT_GE(avcodec_send_frame(ctx, frame), 0);
  AVPacket* pkt = av_packet_alloc();
  while (avcodec_receive_packet(ctx, pkt) == 0) {
    // The muxer may choose its own stream time base when the header is written, so encoder
    // timestamps are converted for each packet.
    av_packet_rescale_ts(pkt, ctx->time_base, st->time_base);
    pkt->stream_index = st->index;
    ASSERT_GE(av_interleaved_write_frame(oc, pkt), 0);
  }
  av_packet_free(&pkt);
}

// Writes an AVI file (lossless video with alpha, 10 frames a second, and 0.4 s of sound).
void make_video(const std::string& path) {
  testdata::TestVideo video;
  video.width = kW;
  video.height = kH;
  video.frames.assign(std::begin(kColours), std::end(kColours));
  video.colouredRows = kH / 2;
  video.alpha = true;
  // At 22050 samples a second this is 0.4 s, as long as four frames at 10 a second, so each frame
  // has 2205 samples.
  video.soundSamples = 8820;
  ASSERT_TRUE(testdata::write_test_video(path, video));
}

// Writes an AVI file with the frames of make_video and an MP2 sound track whose first half is
// stereo and whose second half is mono (a stream that changes its channels on the way).
void make_video_with_changing_sound(const std::string& path) {
  // The container is named outright because the caller's path ends in .bik, from which "avi" could
  // not be deduced.
  AVFormatContext* oc = nullptr;
  ASSERT_GE(avformat_alloc_output_context2(&oc, nullptr, "avi", path.c_str()), 0);
  const AVCodec* vc = avcodec_find_encoder(AV_CODEC_ID_UTVIDEO);
  const AVCodec* ac = avcodec_find_encoder(AV_CODEC_ID_MP2);
  ASSERT_TRUE(vc && ac);
  AVStream* vs = avformat_new_stream(oc, nullptr);
  AVCodecContext* v = avcodec_alloc_context3(vc);
  v->width = kW;
  v->height = kH;
  v->pix_fmt = AV_PIX_FMT_GBRAP;
  v->time_base = AVRational{1, 10};
  vs->time_base = v->time_base;
  ASSERT_GE(avcodec_open2(v, vc, nullptr), 0);
  avcodec_parameters_from_context(vs->codecpar, v);
  // Two encoders feed one stream: a[0] is stereo and a[1] mono (2 - i channels). The stream header
  // describes a[0] only, so the change shows up only in the packets.
  AVCodecContext* a[2] = {};
  for (int i = 0; i < 2; ++i) {
    a[i] = avcodec_alloc_context3(ac);
    a[i]->sample_rate = 22050;
    a[i]->sample_fmt = AV_SAMPLE_FMT_S16;
    a[i]->bit_rate = 64000;
    av_channel_layout_default(&a[i]->ch_layout, 2 - i);
    a[i]->time_base = AVRational{1, 22050};
    ASSERT_GE(avcodec_open2(a[i], ac, nullptr), 0);
  }
  AVStream* as = avformat_new_stream(oc, nullptr);
  as->time_base = AVRational{1, 22050};
  avcodec_parameters_from_context(as->codecpar, a[0]);
  ASSERT_GE(avio_open(&oc->pb, path.c_str(), AVIO_FLAG_WRITE), 0);
  // The header needs both streams' parameters and the open output, so it comes after all of that
  // set-up and before the first packet.
  ASSERT_GE(avformat_write_header(oc, nullptr), 0);

  AVFrame* f = av_frame_alloc();
  for (int n = 0; n < 4; ++n) {
    f->format = AV_PIX_FMT_GBRAP;
    f->width = kW;
    f->height = kH;
    ASSERT_GE(av_frame_get_buffer(f, 0), 0);
    // GBRAP keeps four planes of one byte a sample, so line size times height covers a whole
    // plane, padding included.
    for (int p = 0; p < 4; ++p) std::memset(f->data[p], 0x80, static_cast<size_t>(f->linesize[p]) * kH);
    f->pts = n;
    encode_and_write(oc, v, vs, f);
    // Drops the buffer and resets the fields; the next round allocates a new one on the same
    // frame.
    av_frame_unref(f);
  }
  // The null frame brings out packets the encoder still holds; later the same is done for each
  // sound encoder.
  encode_and_write(oc, v, vs, nullptr);
  for (int i = 0; i < 2; ++i) {
    for (int k = 0; k < 8; ++k) {
      f->format = AV_SAMPLE_FMT_S16;
      f->nb_samples = a[i]->frame_size;
      f->sample_rate = 22050;
      av_channel_layout_default(&f->ch_layout, 2 - i);
      ASSERT_GE(av_frame_get_buffer(f, 0), 0);
      // Interleaved 16-bit silence: samples * 2 bytes * channels. With MP2's 1152 samples a frame
      // that is 4608 bytes for stereo and 2304 for mono.
      std::memset(f->data[0], 0, static_cast<size_t>(f->nb_samples) * 2 * static_cast<size_t>(2 - i));
      // Timestamps run on across the change of encoder: the first mono frame is number 8, at
      // sample 8 * 1152 = 9216.
      f->pts = (i * 8 + k) * a[i]->frame_size;
      encode_and_write(oc, a[i], as, f);
      av_frame_unref(f);
    }
    encode_and_write(oc, a[i], as, nullptr);
  }
  av_frame_free(&f);
  ASSERT_GE(av_write_trailer(oc), 0);
  avio_closep(&oc->pb);
  avcodec_free_context(&v);
  avcodec_free_context(&a[0]);
  avcodec_free_context(&a[1]);
  avformat_free_context(oc);
}

// The video file is made once for the suite and shared, so tests that need other bytes write
// copies under other names. The mixer backend is set and the fake clock renewed for each test.
class Video : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    path_ = (gh2test::scratch_dir() / "Solid.bik").string();
    make_video(path_);
  }
  void SetUp() override { plat::snd::set_mixer_backend(plat::snd::make_silent_mixer); }

  // A copy of the video at `path` whose sound track claims `rate` samples a second.
  static std::string with_sound_rate(const std::string& path, uint32_t rate);

  static std::string path_;
  gh2test::FakeClockScope clock;
};
std::string Video::path_;

// Keeps the top bits of each channel: full green gives 63 << 5 = 0x07E0 here, but 31 << 5 = 0x03E0
// in the 555 form, whose top bit stays 0.
uint16_t expect565(Rgba c) { return static_cast<uint16_t>(((c.r >> 3) << 11) | ((c.g >> 2) << 5) | (c.b >> 3)); }
uint16_t expect555(Rgba c) { return static_cast<uint16_t>(((c.r >> 3) << 10) | ((c.g >> 3) << 5) | (c.b >> 3)); }
// Alpha takes the top four bits, or 15 if the video was opened without it. Frame 2, green with
// alpha 128, gives 0x80F0 with alpha and 0xF0F0 without.
uint16_t expect4444(Rgba c, bool alpha) {
  return static_cast<uint16_t>(((alpha ? c.a >> 4 : 15) << 12) | ((c.r >> 4) << 8) | ((c.g >> 4) << 4) | (c.b >> 4));
}

// Each channel of two 16-bit pixels within one step of its own width.
void expect_near(uint16_t got, uint16_t want, uint32_t type) {
  struct Field {
    int shift, bits;
  };
  // Shift and width of each channel. A further surface type needs its own entry, because an empty
  // list compares nothing.
  std::vector<Field> fields;
  if (type == plat::kVideoSurface565) fields = {{11, 5}, {5, 6}, {0, 5}};
  if (type == plat::kVideoSurface555) fields = {{10, 5}, {5, 5}, {0, 5}};
  if (type == plat::kVideoSurface4444) fields = {{12, 4}, {8, 4}, {4, 4}, {0, 4}};
  for (const Field f : fields) {
    // Channels are cut out before comparing, so that a rounding step in one cannot look like a
    // large difference in the whole: 0x07E0 and 0x07C0 are green 63 and 62 and pass.
    const int g = (got >> f.shift) & ((1 << f.bits) - 1);
    const int w = (want >> f.shift) & ((1 << f.bits) - 1);
    EXPECT_LE(std::abs(g - w), 1) << std::hex << got << " vs " << want;
  }
}

// The pitch is in bytes and x in pixels: at pitch 160, pixel (63, 23) starts at 23 * 160 + 126 =
// 3806. The memcpy avoids an unaligned read.
uint16_t pixel(const std::vector<uint8_t>& buf, int pitch, int x, int y) {
  uint16_t v;
  std::memcpy(&v, &buf[static_cast<size_t>(y * pitch + x * 2)], 2);
  return v;
}

TEST_F(Video, ReportsItsSizeAndFrameCount) {
  plat::HVIDEO v = plat::BinkOpen(path_.c_str(), 0);
  ASSERT_NE(v, nullptr);
  plat::VideoSummary s;
  ASSERT_EQ(plat::BinkGetSummary(v, &s), 1);
  EXPECT_EQ(s.width, 64u);
  EXPECT_EQ(s.height, 48u);
  EXPECT_EQ(s.frameCount, 4u);
  // The rate is a fraction, so it is cross-multiplied; 10/1 and 1000/100 would both pass.
  EXPECT_EQ(s.frameRate * 1u, 10u * s.frameRateDiv);
  EXPECT_EQ(s.hasAlpha, 1u);
  EXPECT_EQ(plat::video_current_frame(v), 1u);
  plat::BinkClose(v);
}

TEST_F(Video, FrameTwoInEachFormatAndBackToTheFirst) {
  struct Case {
    uint32_t type;
    uint32_t flags;
  };
  const Case cases[] = {{plat::kVideoSurface565, 0},
                        {plat::kVideoSurface555, 0},
                        {plat::kVideoSurface4444, plat::kVideoAlpha},
                        {plat::kVideoSurface4444, 0}};
  for (const Case c : cases) {
    SCOPED_TRACE(c.type * 1000 + c.flags);
    plat::HVIDEO v = plat::BinkOpen(path_.c_str(), c.flags | plat::kVideoPreload);
    ASSERT_NE(v, nullptr);
    const int pitch = 160;  // wider than a row: the rest of each row stays untouched
    std::vector<uint8_t> buf(static_cast<size_t>(pitch) * kH, 0xEE);
    EXPECT_EQ(plat::BinkCopyToBuffer(v, buf.data(), pitch, kH, 0, 0, c.type), 0);  // nothing decoded yet

    // Goto only selects the frame; the picture changes with the BinkDoFrame after it, and the copy
    // then takes what was decoded.
    plat::BinkGoto(v, 2, 0);
    EXPECT_EQ(plat::video_current_frame(v), 2u);
    ASSERT_EQ(plat::BinkDoFrame(v), 1);
    ASSERT_EQ(plat::BinkCopyToBuffer(v, buf.data(), pitch, kH, 0, 0, c.type), 1);
    const bool alpha = c.flags & plat::kVideoAlpha;
    auto want = [&](Rgba col) {
      return c.type == plat::kVideoSurface565   ? expect565(col)
             : c.type == plat::kVideoSurface555 ? expect555(col)
                                                : expect4444(col, alpha);
    };
    // (0, 0) and (63, 23) are opposite corners of the coloured half; row 47 lies in the black
    // half, which is opaque even where alpha is kept.
    expect_near(pixel(buf, pitch, 0, 0), want(kColours[1]), c.type);
    expect_near(pixel(buf, pitch, kW - 1, kH / 2 - 1), want(kColours[1]), c.type);
    expect_near(pixel(buf, pitch, 5, kH - 1), want(Rgba{0, 0, 0, 255}), c.type);
    // A row fills 64 * 2 = 128 of the 160 bytes, so the pixel at x = 64 must still hold the
    // filler.
    EXPECT_EQ(pixel(buf, pitch, kW, 0), 0xEEEE);

    // Frame numbers start at 1, and a request for 0 lands on frame 1. This is also a jump
    // backwards, which must decode the first picture again.
    plat::BinkGoto(v, 0, 0);
    EXPECT_EQ(plat::video_current_frame(v), 1u);
    ASSERT_EQ(plat::BinkDoFrame(v), 1);
    ASSERT_EQ(plat::BinkCopyToBuffer(v, buf.data(), pitch, kH, 0, 0, c.type), 1);
    expect_near(pixel(buf, pitch, 3, 3), want(kColours[0]), c.type);
    plat::BinkClose(v);
  }
}

TEST_F(Video, PlaysInOrderOnTheClockAndStopsAfterTheLastFrame) {
  plat::HVIDEO v = plat::BinkOpen(path_.c_str(), 0);
  ASSERT_NE(v, nullptr);
  std::vector<uint8_t> buf(kW * 2 * kH);
  // BinkWait gives 0 when the current frame is due and 1 when it is too early; the first frame is
  // due at once.
  EXPECT_EQ(plat::BinkWait(v), 0);
  for (uint32_t n = 1; n <= 4; ++n) {
    ASSERT_EQ(plat::video_current_frame(v), n);
    ASSERT_EQ(plat::BinkDoFrame(v), 1);
    ASSERT_EQ(plat::BinkCopyToBuffer(v, buf.data(), kW * 2, kH, 0, 0, plat::kVideoSurface565), 1);
    expect_near(pixel(buf, kW * 2, 1, 1), expect565(kColours[n - 1]), plat::kVideoSurface565);
    plat::BinkNextFrame(v);
    EXPECT_EQ(plat::BinkWait(v), 1);  // the next frame is due 100 ms after this one
    // Ten frames a second means 100 ms each: after 99 ms the frame is still early, one more
    // millisecond makes it due.
    clock.clock().AdvanceMs(99);
    EXPECT_EQ(plat::BinkWait(v), 1);
    clock.clock().AdvanceMs(1);
    EXPECT_EQ(plat::BinkWait(v), 0);
  }
  // Moving on from the last frame leaves the number one past the count, where there is nothing to
  // decode.
  EXPECT_EQ(plat::video_current_frame(v), 5u);
  EXPECT_EQ(plat::BinkDoFrame(v), 0);
  plat::BinkClose(v);
}

TEST_F(Video, CopiesAreCutAtThePitchAndTheHeight) {
  plat::HVIDEO v = plat::BinkOpen(path_.c_str(), 0);
  ASSERT_NE(v, nullptr);
  ASSERT_EQ(plat::BinkDoFrame(v), 1);
  // A 20-pixel pitch and 10 rows: the sanitizer catches any write outside.
  struct Place {
    uint32_t x, y;
  };
  // The picture is larger than the target, so each copy is cut at the right and bottom. {19, 3}
  // leaves room for one column, {0, 9} for one row and {0, 10} for none, which still counts as
  // success.
  for (const Place at : {Place{4, 0}, Place{4, 6}, Place{0, 9}, Place{0, 10}, Place{19, 3}}) {
    SCOPED_TRACE(::testing::Message() << at.x << ", " << at.y);
    std::vector<uint8_t> small(40 * 10, 0xEE);
    EXPECT_EQ(plat::BinkCopyToBuffer(v, small.data(), 40, 10, at.x, at.y, plat::kVideoSurface555), 1);
    // The last target row shows source row 9 - y, always within the coloured top 24 rows. At y =
    // 10 nothing is drawn, so this check is left out.
    if (at.y < 10) {
      expect_near(pixel(small, 40, static_cast<int>(at.x), 9), expect555(kColours[0]), plat::kVideoSurface555);
    }
    // The row above the destination must keep its filler; for y = 10 that is row 9, which shows
    // that nothing was written.
    if (at.y > 0) {
      EXPECT_EQ(pixel(small, 40, static_cast<int>(at.x), static_cast<int>(at.y) - 1), 0xEEEE);
    }
  }
  plat::BinkClose(v);
}

TEST_F(Video, MissingAndDamagedFilesDoNotOpen) {
  EXPECT_EQ(plat::BinkOpen((gh2test::scratch_dir() / "none.bik").c_str(), 0), nullptr);
  const auto junk = gh2test::scratch_dir() / "junk.bik";
  FILE* f = std::fopen(junk.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  // The pattern is fixed, so every run tests the same bytes (0, 131, 6, ...), and they do not
  // begin with a RIFF header.
  for (int i = 0; i < 4000; ++i) std::fputc((i * 131) & 0xFF, f);
  std::fclose(f);
  EXPECT_EQ(plat::BinkOpen(junk.c_str(), 0), nullptr);
  plat::PAVISTREAM s = nullptr;
  EXPECT_EQ(plat::AVIStreamOpenFromFileA(&s, junk.c_str()), 0);
  EXPECT_EQ(s, nullptr);
}

// Truncated and overwritten copies of the test video either fail to open or play through with
// every call failing cleanly (the sanitizers catch any bad access), with their sound decoded too.
TEST_F(Video, TruncatedAndCorruptFilesFailCleanly) {
  // The driver must be in place before the videos are opened, otherwise their sound tracks would
  // not be decoded and the damaged sound would go untested.
  plat::AIL_startup();
  plat::HDIGDRIVER driver = nullptr;
  ASSERT_EQ(plat::AIL_waveOutOpen(&driver, 22050, 16, 1), 0);
  plat::video_set_sound_driver(driver);
  std::vector<uint8_t> good;
  {
    FILE* f = std::fopen(path_.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    for (int c; (c = std::fgetc(f)) != EOF;) good.push_back(static_cast<uint8_t>(c));
    std::fclose(f);
  }
  struct Damage {
    size_t keepPercent;  // of the file's bytes
    size_t overwriteAt;  // percent of the file; 100 for none
    uint8_t value;
  };
  // The first five cases shorten the file; the other seven keep its length and overwrite 64 bytes,
  // some near the start among the headers and some further on.
  const Damage cases[] = {{90, 100, 0},    {75, 100, 0},    {50, 100, 0},    {20, 100, 0},
                          {5, 100, 0},     {100, 30, 0xFF}, {100, 50, 0x00}, {100, 70, 0x5A},
                          {100, 85, 0xFF}, {100, 95, 0x00}, {100, 2, 0xFF},  {100, 10, 0x7F}};
  const auto damaged = gh2test::scratch_dir() / "damaged.bik";
  for (const Damage& d : cases) {
    SCOPED_TRACE(::testing::Message() << d.keepPercent << "% kept, overwritten at " << d.overwriteAt);
    std::vector<uint8_t> bytes(good.begin(),
                               good.begin() + static_cast<std::ptrdiff_t>(good.size() * d.keepPercent / 100));
    if (d.overwriteAt < 100) {
      const size_t at = good.size() * d.overwriteAt / 100;
      // Stops at the end of the copy, should fewer than 64 bytes follow the starting point.
      for (size_t i = at; i < std::min(at + 64, bytes.size()); ++i) bytes[i] = d.value;
    }
    FILE* f = std::fopen(damaged.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    if (plat::HVIDEO v = plat::BinkOpen(damaged.c_str(), plat::kVideoAlpha)) {
      std::vector<uint8_t> buf(kW * 2 * kH);
      // Runs one round more than the frame count, to cover calls past the end. Results are not
      // checked, since a damaged frame may rightly fail.
      for (uint32_t n = 0; n <= plat::video_frame_count(v); ++n) {
        plat::BinkDoFrame(v);
        plat::BinkCopyToBuffer(v, buf.data(), kW * 2, kH, 0, 0, plat::kVideoSurface4444);
        plat::BinkNextFrame(v);
      }
      // Going back to frame 1 after the end makes the decoder seek in the damaged file too.
      plat::BinkGoto(v, 1, 0);
      plat::BinkDoFrame(v);
      plat::BinkClose(v);
    }
    plat::PAVISTREAM s = nullptr;
    if (plat::AVIStreamOpenFromFileA(&s, damaged.c_str())) {
      plat::AviStreamInfo info;
      plat::AVIStreamInfoA(s, &info);
      plat::PGETFRAME g = plat::AVIStreamGetFrameOpen(s, 24);
      // Counts down from info.length to 0: for 4 frames the indices are 4, 3, 2, 1, 0. The first
      // is out of range, and the others ask for frames in reverse order.
      for (uint32_t n = info.length + 1; n-- > 0;) plat::AVIStreamGetFrame(g, n);
      plat::AVIStreamGetFrameClose(g);
      plat::AVIStreamRelease(s);
    }
  }
  // A sound track that changes from two channels to one: the frames that no longer match are
  // left out rather than read past their end.
  const auto changing = gh2test::scratch_dir() / "changing.bik";
  make_video_with_changing_sound(changing.string());
  plat::HVIDEO v = plat::BinkOpen(changing.c_str(), 0);
  ASSERT_NE(v, nullptr);
  plat::VideoSummary summary;
  plat::BinkGetSummary(v, &summary);
  EXPECT_EQ(summary.hasSound, 1u);
  plat::BinkClose(v);
  plat::video_set_sound_driver(nullptr);
  plat::AIL_waveOutClose(driver);
  plat::AIL_shutdown();
}

std::string Video::with_sound_rate(const std::string& path, uint32_t rate) {
  std::vector<uint8_t> bytes;
  EXPECT_TRUE(plat::read_file(path, bytes));
  // The sound stream's format chunk follows its "auds" header: tag, channels, then the rate.
  const std::string text(bytes.begin(), bytes.end());
  const size_t auds = text.find("auds");
  // Searching from "auds" on skips the video stream's own "strf". A failed first search is passed
  // on, so one check covers both, and the caller gets an empty path.
  const size_t strf = auds == std::string::npos ? auds : text.find("strf", auds);
  EXPECT_NE(strf, std::string::npos);
  if (strf == std::string::npos) return {};
  // From "strf", 4 bytes of tag, 4 of size, 2 of format tag and 2 of channels lead to the rate at
  // 12; the bytes per second follow at 16.
  std::memcpy(&bytes[strf + 12], &rate, 4);
  // Two bytes a sample for 16-bit mono, kept in step with the new rate: 2205 Hz gives 4410.
  const uint32_t perSecond = rate * 2;
  std::memcpy(&bytes[strf + 16], &perSecond, 4);
  // The name holds the rate only, so two source videos given the same rate would overwrite each
  // other's copy.
  const std::string out = (gh2test::scratch_dir() / ("Rate" + std::to_string(rate) + ".bik")).string();
  EXPECT_TRUE(plat::write_file(out, bytes.data(), bytes.size()));
  return out;
}

TEST_F(Video, SoundTrackOutOfRangeOrTooLongIsLeftOut) {
  // 400000 samples: at their own 22050 Hz about 3 MB on a 44.1 kHz stereo device; claiming 1000 Hz,
  // about 70 MB, past the limit.
  const std::string longPath = (gh2test::scratch_dir() / "LongSound.bik").string();
  testdata::TestVideo video;
  video.width = kW;
  video.height = kH;
  video.frames.assign(std::begin(kColours), std::end(kColours));
  video.soundSamples = 400000;
  ASSERT_TRUE(testdata::write_test_video(longPath, video));

  gh2test::DialogRecorder dialogs;
  plat::AIL_startup();
  plat::HDIGDRIVER driver = nullptr;
  ASSERT_EQ(plat::AIL_waveOutOpen(&driver, 44100, 16, 2), 0);
  plat::video_set_sound_driver(driver);
  struct Case {
    const char* name;
    std::string path;
    uint32_t hasSound;
  };
  // The short track has 8820 samples. Claiming 1 Hz it would last 8820 s, at 2205 Hz it lasts 4 s
  // and is kept, and at 400000 Hz it lasts only 22 ms, so there the rate and not the length rules
  // it out.
  const Case cases[] = {
      {"1 Hz", with_sound_rate(path_, 1), 0},
      {"2205 Hz", with_sound_rate(path_, 2205), 1},
      {"400000 Hz", with_sound_rate(path_, 400000), 0},
      {"long track at its rate", longPath, 1},
      {"long track claiming 1000 Hz", with_sound_rate(longPath, 1000), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Cleared for each case, because the last check reads the debug output: a track left out must
    // leave a message, a kept one none.
    plat::dialog_clear();
    plat::HVIDEO v = plat::BinkOpen(c.path.c_str(), 0);
    ASSERT_NE(v, nullptr);
    plat::VideoSummary summary;
    plat::BinkGetSummary(v, &summary);
    EXPECT_EQ(summary.hasSound, c.hasSound);
    EXPECT_EQ(plat::BinkDoFrame(v), 1);  // the picture plays either way
    plat::BinkClose(v);
    EXPECT_EQ(plat::dialog_debug_output().empty(), c.hasSound == 1);
  }
  plat::video_set_sound_driver(nullptr);
  plat::AIL_waveOutClose(driver);
  plat::AIL_shutdown();
}

TEST_F(Video, SoundPlaysThroughTheMixerWhilePlayingOn) {
  plat::AIL_startup();
  plat::HDIGDRIVER driver = nullptr;
  ASSERT_EQ(plat::AIL_waveOutOpen(&driver, 22050, 16, 1), 0);
  plat::video_set_sound_driver(driver);
  plat::sound_record(true);
  plat::sound_record_clear();
  plat::HVIDEO v = plat::BinkOpen(path_.c_str(), 0);
  ASSERT_NE(v, nullptr);
  plat::VideoSummary s;
  plat::BinkGetSummary(v, &s);
  EXPECT_EQ(s.hasSound, 1u);
  ASSERT_EQ(plat::BinkDoFrame(v), 1);
  EXPECT_TRUE(plat::video_sound_playing(driver));
  plat::BinkGoto(v, 3, 0);  // a jump silences the sound
  EXPECT_FALSE(plat::video_sound_playing(driver));
  plat::BinkDoFrame(v);
  EXPECT_FALSE(plat::video_sound_playing(driver));
  // Moves from frame 3 to 4 without a jump, which is what lets the sound start again.
  plat::BinkNextFrame(v);
  plat::BinkDoFrame(v);  // playing on: the sound goes on from frame 4's time
  EXPECT_TRUE(plat::video_sound_playing(driver));
  plat::BinkClose(v);
  EXPECT_FALSE(plat::video_sound_playing(driver));

  // A video closed after videos were made silent still stops the sound that reads its memory.
  plat::HVIDEO w = plat::BinkOpen(path_.c_str(), 0);
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(plat::BinkDoFrame(w), 1);
  EXPECT_TRUE(plat::video_sound_playing(driver));
  // Taking the driver away does not end the video's hold on it: closing must still stop the sound,
  // since the samples belong to the video.
  plat::video_set_sound_driver(nullptr);
  plat::BinkClose(w);
  EXPECT_FALSE(plat::video_sound_playing(driver));

  const auto events = plat::sound_recorded();
  ASSERT_GE(events.size(), 3u);
  EXPECT_EQ(events[0].kind, plat::SoundEvent::kVideoSoundStart);
  EXPECT_EQ(events[0].bytes, 8820u * 2);
  // Index 2 is the second start, after the jump, with one other event between the two.
  EXPECT_EQ(events[2].kind, plat::SoundEvent::kVideoSoundStart);
  // Frame 4 begins after three frames of 2205 samples, so 8820 - 6615 = 2205 samples or 4410 bytes
  // are left to play.
  EXPECT_EQ(events[2].bytes, (8820u - 3 * 2205) * 2);
  plat::sound_record(false);
  plat::video_set_sound_driver(nullptr);
  plat::AIL_waveOutClose(driver);
  plat::AIL_shutdown();
}

TEST_F(Video, AviFramesAreBottomUpBitmaps) {
  plat::AVIFileInit();
  plat::PAVISTREAM s = nullptr;
  ASSERT_EQ(plat::AVIStreamOpenFromFileA(&s, path_.c_str()), 1);
  plat::AviStreamInfo info;
  ASSERT_EQ(plat::AVIStreamInfoA(s, &info), 1);
  EXPECT_EQ(info.length, 4u);
  EXPECT_EQ(info.rate, 10u * info.scale);
  EXPECT_EQ(info.width, 64u);
  for (const int bits : {16, 24, 32}) {
    SCOPED_TRACE(bits);
    plat::PGETFRAME g = plat::AVIStreamGetFrameOpen(s, bits);
    ASSERT_NE(g, nullptr);
    const uint8_t* bmp = plat::AVIStreamGetFrame(g, 2);  // 0-based: the blue frame
    ASSERT_NE(bmp, nullptr);
    uint32_t hsize, width, height;
    uint16_t bitCount;
    // The frame begins with a 40-byte bitmap header: size at 0, width at 4, height at 8, bits a
    // pixel at 14. The positive height marks the rows as bottom-up.
    std::memcpy(&hsize, bmp, 4);
    std::memcpy(&width, bmp + 4, 4);
    std::memcpy(&height, bmp + 8, 4);
    std::memcpy(&bitCount, bmp + 14, 2);
    EXPECT_EQ(hsize, 40u);
    EXPECT_EQ(width, 64u);
    EXPECT_EQ(height, 48u);
    EXPECT_EQ(bitCount, bits);
    // Bitmap rows are padded to a multiple of 4 bytes; at 64 pixels wide 128, 192 and 256 already
    // are.
    const size_t stride = (64u * static_cast<size_t>(bits / 8) + 3) & ~size_t{3};
    const uint8_t* first = bmp + 40;               // the picture's bottom row: black
    const uint8_t* last = bmp + 40 + stride * 47;  // the picture's top row: blue
    if (bits == 16) {
      uint16_t bottom, top;
      std::memcpy(&bottom, first, 2);
      std::memcpy(&top, last, 2);
      EXPECT_EQ(bottom, 0);
      // Blue fills the low five bits in both 555 and 565, so this check holds for either layout.
      EXPECT_EQ(top, 0x001F);
    } else {
      EXPECT_EQ(first[0], 0);
      // Bytes are in the order blue, green, red and, at 32 bits, alpha.
      EXPECT_EQ(last[0], 255);  // blue
      EXPECT_EQ(last[1], 0);
      EXPECT_EQ(last[2], 0);
      if (bits == 32) {
        EXPECT_EQ(last[3], 255);
      }
    }
    plat::AVIStreamGetFrameClose(g);
  }
  plat::PGETFRAME g = plat::AVIStreamGetFrameOpen(s, 0);
  EXPECT_NE(plat::AVIStreamGetFrame(g, 0), nullptr);
  // Indices start at 0, so 4 is the first one past the end and gives null.
  EXPECT_EQ(plat::AVIStreamGetFrame(g, 4), nullptr);
  plat::AVIStreamGetFrameClose(g);
  plat::AVIStreamRelease(s);
  plat::AVIFileExit();
}

}  // namespace
