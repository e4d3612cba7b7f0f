/*
 * Plays a generated three-frame clip through play_video with a silent mixer, a headless window and
 * a fake clock. SetUp writes the clip and starts a music stream, so that the tests can count how
 * often the video pauses and resumes it. open_display builds the surfaces and installs the present
 * hook, which counts and flips; the tests then read pixels back from the front surface. A test
 * that leaves out open_display plays without surfaces.
 */
#include "core/video_playback.h"

#include <cstring>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "core/hooks.h"
#include "core/reset.h"
#include "core/sound_system.h"
#include "platform/ddraw/reset.h"
#include "platform/sound/mixer.h"
#include "platform/sound/sound.h"
#include "platform/testing/sound_recorder.h"
#include "platform/window/input.h"
#include "platform/window/reset.h"
#include "platform/window/window_backend.h"
#include "support/testsupport.h"
#include "testdata/media.h"

namespace {

constexpr int kW = 64;
constexpr int kH = 48;
constexpr int kFrames = 3;
// Frame n (from 1) is one solid colour: red, green, then blue.
constexpr uint8_t kRgb[kFrames][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}};

// A lossless video of kFrames solid frames at 10 frames a second.
void make_video(const std::string& path) {
  testdata::TestVideo video;
  video.width = kW;
  video.height = kH;
  for (const auto& c : kRgb) video.frames.push_back({c[0], c[1], c[2], 255});
  ASSERT_TRUE(testdata::write_test_video(path, video));
}

// A fake clock that presses Esc at one sleep and releases it at a later one.
class EscClock : public plat::FakeClock {
 public:
  // The count rises before it is compared, so the first sleep is number 1, and the key changes
  // before that sleep's time passes.
  void Sleep(uint32_t ms) override {
    ++sleeps;
    if (sleeps == pressAt) plat::input_key(plat::VK_ESCAPE, true);
    if (sleeps == releaseAt) plat::input_key(plat::VK_ESCAPE, false);
    FakeClock::Sleep(ms);
  }
  int sleeps = 0;
  // The count never becomes -1, so by default the key is left alone.
  int pressAt = -1;
  int releaseAt = -1;
};

// Global because the present hook is a lambda without captures; SetUp sets it back to zero.
int presents = 0;

class VideoPlayback : public gh2test::PlatformTest {
 protected:
  gh2test::ResetState state{reset_core_state};

  void SetUp() override {
    plat::snd::set_mixer_backend(plat::snd::make_silent_mixer);
    plat::set_window_backend(plat::headless_window_backend());
    plat::set_clock(&clock);
    plat::reset_window_state();
    presents = 0;
    std::filesystem::create_directories(home.drive_c());
    make_video((home.drive_c() / "Intro.bik").string());
    plat::AIL_startup();
    ASSERT_EQ(plat::AIL_waveOutOpen(&digitalDriver, 22050, 16, 1), 0);
    write_wav((home.drive_c() / "music.wav").string());
    musicStream = plat::AIL_open_stream(digitalDriver, (home.drive_c() / "music.wav").c_str(), 0);
    ASSERT_NE(musicStream, nullptr);
    // A loop count of 0 repeats the stream without end, so the music cannot run out during a
    // video.
    plat::AIL_set_stream_loop_count(musicStream, 0);
    plat::AIL_start_stream(musicStream);
    // Recording begins after the music has started, so the setup's own calls are not among the
    // counted events.
    plat::sound_record(true);
    plat::sound_record_clear();
  }
  void TearDown() override {
    plat::sound_record(false);
    plat::AIL_shutdown();
    plat::reset_ddraw_state();
    plat::reset_window_state();
    // The clock is a member of the fixture, so it must be taken out of use before the fixture is
    // destroyed.
    plat::set_clock(nullptr);
  }

  // Sets a 16-bit mode and creates a front surface with one back buffer plus an offscreen surface
  // of the screen's size. To change the size within a test, reset_ddraw_state has to run first.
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
    // Flipping here brings the finished back buffer to the front, where pixel() reads it.
    coreHooks.presentVideoFrame = [] {
      ++presents;
      videoDisplay.front->Flip();
      return true;
    };
  }

  static void write_wav(const std::string& path) { ASSERT_TRUE(testdata::write_wav(path, 22050, 22050)); }

  // The front surface's pixel at (x, y).
  uint16_t pixel(int x, int y) const {
    uint16_t v;
    // Rows are a pitch apart, which may be more than the width times the two bytes of a pixel.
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
    // One present shows the cleared screen, then comes one for each frame: four in all.
    EXPECT_EQ(presents, 1 + kFrames);
    const int right = std::min(width, 1024) - 1;
    const int bottom = std::min(videoDisplay.front->height(), 704) - 1;
    // The last frame stays on the front surface, so both corners and the middle of the band are
    // blue.
    EXPECT_EQ(pixel(0, 64), kBlue);
    EXPECT_EQ(pixel(right, bottom), kBlue);
    EXPECT_EQ(pixel(right / 2, (64 + bottom) / 2), kBlue);
    // Black just above the band shows that the menu's 0x1234 fill was cleared.
    EXPECT_EQ(pixel(0, 63), 0);
    EXPECT_EQ(pixel(right, 0), 0);
    // Only the 768-line screen has lines below the band.
    if (videoDisplay.front->height() > 704) {
      EXPECT_EQ(pixel(5, 704), 0);
    }
    EXPECT_EQ(stream_events(plat::SoundEvent::kStreamPause), 1);
    EXPECT_EQ(stream_events(plat::SoundEvent::kStreamResume), 1);
    EXPECT_EQ(plat::AIL_stream_status(musicStream), plat::kSoundPlaying);
    // Releases this size's surfaces before the next pass opens its own.
    plat::reset_ddraw_state();
  }
}

TEST_F(VideoPlayback, EscAbortsAfterTheFirstFrameOnceReleased) {
  open_display(1024, 768);
  clock.pressAt = 1;     // while the first frame is on screen
  clock.releaseAt = 40;  // the call waits for the release
  EXPECT_EQ(play_video("Intro.bik"), 0);
  // The call returns as soon as the key is up at sleep 40, without sleeping again.
  EXPECT_EQ(clock.sleeps, 40);
  EXPECT_EQ(plat::GetAsyncKeyState(plat::VK_ESCAPE), 0);
  // The cleared screen and the red frame.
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
  // A missing file counts as played: the result is 1, as after a full run, while 0 is the answer
  // to Esc.
  EXPECT_EQ(play_video("Nowhere.bik"), 1);
  EXPECT_EQ(presents, 0);
  EXPECT_EQ(stream_events(plat::SoundEvent::kStreamPause), 0);
  // The menu's fill went to the back buffer and the offscreen surface, so without a flip the front
  // one stays black.
  EXPECT_EQ(pixel(512, 300), 0);

  home.write("drive_c/Broken.bik", "not a video at all");
  EXPECT_EQ(play_video("Broken.bik"), 1);
  EXPECT_EQ(presents, 0);
  // A file that exists but cannot be read gets as far as pausing the music, so the resume must
  // follow.
  EXPECT_EQ(stream_events(plat::SoundEvent::kStreamPause), 1);
  EXPECT_EQ(stream_events(plat::SoundEvent::kStreamResume), 1);
}

TEST_F(VideoPlayback, MusicPausedByTheUserStaysAsItIs) {
  open_display(1024, 768);
  plat::AIL_pause_stream(musicStream, 1);
  soundFlags = SOUND_MUSIC_PAUSED;
  // Removes the test's own pause from the record, so that the zero counts below speak for
  // play_video alone.
  plat::sound_record_clear();
  EXPECT_EQ(play_video("Intro.bik"), 1);
  EXPECT_EQ(stream_events(plat::SoundEvent::kStreamPause), 0);
  EXPECT_EQ(stream_events(plat::SoundEvent::kStreamResume), 0);
  EXPECT_EQ(plat::AIL_stream_status(musicStream), plat::kSoundStopped);
}

TEST_F(VideoPlayback, WithoutSurfacesTheVideoStillRunsInTime) {
  EXPECT_EQ(play_video("Intro.bik"), 1);
  // The 200 expected sleeps are checked as at least 180, which leaves some room for rounding.
  EXPECT_GE(clock.sleeps, 2 * 90);  // two frame gaps of 100 ms in 1 ms steps
}

}  // namespace
