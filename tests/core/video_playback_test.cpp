#include "core/video_playback.h"

#include <cstring>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include "core/sound_system.h"
#include "platform/sound/sound.h"
#include "platform/sys/platform.h"
#include "platform/window/input.h"
#include "support/testsupport.h"

namespace {

constexpr int kW = 64;
constexpr int kH = 48;
constexpr int kFrames = 3;
// Frame n (from 1) is one solid colour: red, green, then blue.
constexpr uint8_t kRgb[kFrames][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}};

void encode(AVFormatContext* oc, AVCodecContext* ctx, AVStream* st, AVFrame* frame) {
  ASSERT_GE(avcodec_send_frame(ctx, frame), 0);
  AVPacket* pkt = av_packet_alloc();
  while (avcodec_receive_packet(ctx, pkt) == 0) {
    av_packet_rescale_ts(pkt, ctx->time_base, st->time_base);
    pkt->stream_index = st->index;
    ASSERT_GE(av_interleaved_write_frame(oc, pkt), 0);
  }
  av_packet_free(&pkt);
}

// A lossless video of kFrames solid frames at 10 frames a second.
void make_video(const std::string& path) {
  AVFormatContext* oc = nullptr;
  ASSERT_GE(avformat_alloc_output_context2(&oc, nullptr, "avi", path.c_str()), 0);
  const AVCodec* vc = avcodec_find_encoder(AV_CODEC_ID_UTVIDEO);
  ASSERT_NE(vc, nullptr);
  AVStream* vs = avformat_new_stream(oc, nullptr);
  AVCodecContext* v = avcodec_alloc_context3(vc);
  v->width = kW;
  v->height = kH;
  v->pix_fmt = AV_PIX_FMT_GBRP;
  v->time_base = AVRational{1, 10};
  vs->time_base = v->time_base;
  ASSERT_GE(avcodec_open2(v, vc, nullptr), 0);
  avcodec_parameters_from_context(vs->codecpar, v);
  ASSERT_GE(avio_open(&oc->pb, path.c_str(), AVIO_FLAG_WRITE), 0);
  ASSERT_GE(avformat_write_header(oc, nullptr), 0);
  AVFrame* f = av_frame_alloc();
  for (int n = 0; n < kFrames; ++n) {
    f->format = AV_PIX_FMT_GBRP;
    f->width = kW;
    f->height = kH;
    ASSERT_GE(av_frame_get_buffer(f, 0), 0);
    const uint8_t planes[3] = {kRgb[n][1], kRgb[n][2], kRgb[n][0]};
    for (int p = 0; p < 3; ++p) {
      for (int y = 0; y < kH; ++y) std::memset(f->data[p] + y * f->linesize[p], planes[p], kW);
    }
    f->pts = n;
    encode(oc, v, vs, f);
    av_frame_unref(f);
  }
  encode(oc, v, vs, nullptr);
  av_frame_free(&f);
  ASSERT_GE(av_write_trailer(oc), 0);
  avio_closep(&oc->pb);
  avcodec_free_context(&v);
  avformat_free_context(oc);
}

// A fake clock that presses Esc at one sleep and releases it at a later one.
class EscClock : public plat::FakeClock {
 public:
  void Sleep(uint32_t ms) override {
    ++sleeps;
    if (sleeps == pressAt) plat::input_key(plat::VK_ESCAPE, true);
    if (sleeps == releaseAt) plat::input_key(plat::VK_ESCAPE, false);
    FakeClock::Sleep(ms);
  }
  int sleeps = 0;
  int pressAt = -1;
  int releaseAt = -1;
};

int presents = 0;

class VideoPlayback : public gh2test::PlatformTest {
 protected:
  void SetUp() override {
    plat::set_headless(true);
    plat::set_clock(&clock);
    plat::input_reset();
    presents = 0;
    std::filesystem::create_directories(home.drive_c());
    make_video((home.drive_c() / "Intro.bik").string());
    plat::AIL_startup();
    ASSERT_EQ(plat::AIL_waveOutOpen(&digitalDriver, 22050, 16, 1), 0);
    write_wav((home.drive_c() / "music.wav").string());
    musicStream = plat::AIL_open_stream(digitalDriver, (home.drive_c() / "music.wav").c_str(), 0);
    ASSERT_NE(musicStream, nullptr);
    plat::AIL_set_stream_loop_count(musicStream, 0);
    plat::AIL_start_stream(musicStream);
    plat::sound_record(true);
    plat::sound_record_clear();
  }
  void TearDown() override {
    plat::sound_record(false);
    plat::AIL_shutdown();
    reset_sound_system();
    videoDisplay = VideoDisplay{};
    plat::dd::ddraw_reset();
    plat::input_reset();
    plat::set_clock(nullptr);
  }

  void open_display(int width, int height) {
    ASSERT_EQ(plat::dd::set_display_mode(width, height, 16), plat::dd::DD_OK);
    plat::dd::SurfaceDesc primary;
    primary.caps = plat::dd::DDSCAPS_PRIMARYSURFACE | plat::dd::DDSCAPS_FLIP | plat::dd::DDSCAPS_COMPLEX;
    primary.backBufferCount = 1;
    ASSERT_EQ(plat::dd::create_surface(primary, &videoDisplay.front), plat::dd::DD_OK);
    videoDisplay.backBuffer = videoDisplay.front->GetAttachedSurface();
    plat::dd::SurfaceDesc off;
    off.width = width;
    off.height = height;
    ASSERT_EQ(plat::dd::create_surface(off, &videoDisplay.offscreen), plat::dd::DD_OK);
    // Leftovers of the menu that the video must clear.
    videoDisplay.backBuffer->Blt(nullptr, nullptr, nullptr, plat::dd::DDBLT_COLORFILL, 0x1234);
    videoDisplay.offscreen->Blt(nullptr, nullptr, nullptr, plat::dd::DDBLT_COLORFILL, 0x1234);
    videoDisplay.present = [] {
      ++presents;
      videoDisplay.front->Flip();
    };
  }

  static void write_wav(const std::string& path) {
    std::vector<uint8_t> f(44 + 22050 * 2, 0);
    auto put32 = [&](size_t at, uint32_t v) { std::memcpy(&f[at], &v, 4); };
    auto put16 = [&](size_t at, uint16_t v) { std::memcpy(&f[at], &v, 2); };
    std::memcpy(&f[0], "RIFF", 4);
    put32(4, static_cast<uint32_t>(f.size() - 8));
    std::memcpy(&f[8], "WAVEfmt ", 8);
    put32(16, 16);
    put16(20, 1);
    put16(22, 1);
    put32(24, 22050);
    put32(28, 44100);
    put16(32, 2);
    put16(34, 16);
    std::memcpy(&f[36], "data", 4);
    put32(40, 22050 * 2);
    FILE* out = std::fopen(path.c_str(), "wb");
    ASSERT_NE(out, nullptr);
    std::fwrite(f.data(), 1, f.size(), out);
    std::fclose(out);
  }

  // The front surface's pixel at (x, y).
  uint16_t pixel(int x, int y) const {
    uint16_t v;
    std::memcpy(&v, videoDisplay.front->pixels() + y * videoDisplay.front->pitch() + x * 2, 2);
    return v;
  }
  int stream_events(plat::SoundEvent::Kind kind) const {
    int n = 0;
    for (const plat::SoundEvent& e : plat::sound_recorded()) n += e.kind == kind;
    return n;
  }

  EscClock clock;
};

// 5-6-5 pixels of the three frame colours.
constexpr uint16_t kRed = 0xF800, kBlue = 0x001F;

TEST_F(VideoPlayback, FramesFillTheBandAtBothScreenSizes) {
  for (int width : {1024, 800}) {
    SCOPED_TRACE(width);
    open_display(width, width == 1024 ? 768 : 600);
    plat::sound_record_clear();
    presents = 0;
    EXPECT_EQ(play_video("Intro.bik"), 1);
    EXPECT_EQ(presents, 1 + kFrames);
    const int right = std::min(width, 1024) - 1;
    const int bottom = std::min(videoDisplay.front->height(), 704) - 1;
    EXPECT_EQ(pixel(0, 64), kBlue);
    EXPECT_EQ(pixel(right, bottom), kBlue);
    EXPECT_EQ(pixel(right / 2, (64 + bottom) / 2), kBlue);
    EXPECT_EQ(pixel(0, 63), 0);
    EXPECT_EQ(pixel(right, 0), 0);
    if (videoDisplay.front->height() > 704) {
      EXPECT_EQ(pixel(5, 704), 0);
    }
    EXPECT_EQ(stream_events(plat::SoundEvent::kStreamPause), 1);
    EXPECT_EQ(stream_events(plat::SoundEvent::kStreamResume), 1);
    EXPECT_EQ(plat::AIL_stream_status(musicStream), plat::kSoundPlaying);
    plat::dd::ddraw_reset();
  }
}

TEST_F(VideoPlayback, EscAbortsAfterTheFirstFrameOnceReleased) {
  open_display(1024, 768);
  clock.pressAt = 1;     // while the first frame is on screen
  clock.releaseAt = 40;  // the call waits for the release
  EXPECT_EQ(play_video("Intro.bik"), 0);
  EXPECT_EQ(clock.sleeps, 40);
  EXPECT_EQ(plat::GetAsyncKeyState(plat::VK_ESCAPE), 0);
  EXPECT_EQ(presents, 2);
  EXPECT_EQ(pixel(512, 300), kRed);

  // Held from the start: not even the first frame shows.
  plat::input_key(plat::VK_ESCAPE, true);
  clock.sleeps = 0;
  clock.pressAt = -1;
  clock.releaseAt = 3;
  presents = 0;
  EXPECT_EQ(play_video("Intro.bik"), 0);
  EXPECT_EQ(presents, 1);
  EXPECT_EQ(pixel(512, 300), 0);
  EXPECT_EQ(clock.sleeps, 3);
}

TEST_F(VideoPlayback, MissingOrUnreadableVideosAreSkipped) {
  open_display(1024, 768);
  EXPECT_EQ(play_video("Nowhere.bik"), 1);
  EXPECT_EQ(presents, 0);
  EXPECT_EQ(stream_events(plat::SoundEvent::kStreamPause), 0);
  EXPECT_EQ(pixel(512, 300), 0);

  home.write("drive_c/Broken.bik", "not a video at all");
  EXPECT_EQ(play_video("Broken.bik"), 1);
  EXPECT_EQ(presents, 0);
  EXPECT_EQ(stream_events(plat::SoundEvent::kStreamPause), 1);
  EXPECT_EQ(stream_events(plat::SoundEvent::kStreamResume), 1);
}

TEST_F(VideoPlayback, MusicPausedByTheUserStaysAsItIs) {
  open_display(1024, 768);
  plat::AIL_pause_stream(musicStream, 1);
  soundFlags = SOUND_MUSIC_PAUSED;
  plat::sound_record_clear();
  EXPECT_EQ(play_video("Intro.bik"), 1);
  EXPECT_EQ(stream_events(plat::SoundEvent::kStreamPause), 0);
  EXPECT_EQ(stream_events(plat::SoundEvent::kStreamResume), 0);
  EXPECT_EQ(plat::AIL_stream_status(musicStream), plat::kSoundStopped);
}

TEST_F(VideoPlayback, WithoutSurfacesTheVideoStillRunsInTime) {
  EXPECT_EQ(play_video("Intro.bik"), 1);
  EXPECT_GE(clock.sleeps, 2 * 90);  // two frame gaps of 100 ms in 1 ms steps
}

}  // namespace
