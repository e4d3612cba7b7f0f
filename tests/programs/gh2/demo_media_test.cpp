// The demo data set's music and videos as the game finds and plays them: its tunes are WAV files
// under the game's ".mp3" names, which the game's music start opens on either mixer; its videos
// under the game's ".bik" names open, decode frame by frame and play to their end headless.
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/globals.h"
#include "core/game_mode16.h"
#include "core/init_globals.h"
#include "core/sound_device.h"
#include "core/sound_system.h"
#include "core/startup.h"
#include "core/video_playback.h"
#include "data/data_location.h"
#include "demo_game_fixture.h"
#include "demodata/music.h"
#include "demodata/videos.h"
#include "platform/sound/mixer.h"
#include "platform/sound/sound.h"
#include "platform/video/video.h"

namespace {

using demogame::DemoSet;

// The set's data folder found as the game finds it (by its mark "Zwerge01_ok.mp3"), and the sound
// device open on the mixer the test chose.
class DemoMedia : public DemoSet {
 protected:
  void SetUp() override {
    DemoSet::SetUp();
    find_install_folders();
  }
  void TearDown() override {
    close_sound();
    DemoSet::TearDown();
  }
  static void close_sound() {
    if (musicStream) plat::AIL_close_stream(musicStream);
    musicStream = nullptr;
    if (digitalDriver) plat::AIL_waveOutClose(digitalDriver);
    digitalDriver = nullptr;
    plat::AIL_shutdown();
    plat::snd::set_mixer_backend(plat::snd::make_silent_mixer);
  }
  bool open_sound(plat::snd::MixerMaker mixer) {
    plat::snd::set_mixer_backend(mixer);
    plat::AIL_startup();
    digitalDriver = open_digital_device();
    return digitalDriver != nullptr;
  }
  static bool music_plays() { return musicStream && plat::AIL_stream_status(musicStream) == plat::kSoundPlaying; }
};

TEST_F(DemoMedia, TheDataFolderIsFoundByItsMarkAmongTheTunes) { EXPECT_EQ(std::string(saveDir), "c:\\gh2\\gh2level"); }

// The game names every tune it plays; the set holds one under each name (no other track list to
// keep in step), on the silent mixer the tests use and on the real one (SDL's dummy driver), which
// both read a file by its contents.
TEST_F(DemoMedia, TheMenusTuneAndEveryBattleTrackStartAsTheGamesMusic) {
  ASSERT_EQ(demodata::battle_track_names().size(), static_cast<size_t>(kBattleTracks));
  for (int t = 0; t < kBattleTracks; ++t) EXPECT_EQ(demodata::battle_track_names()[t], kBattleTrackFiles[t]);
  EXPECT_STREQ(demodata::kMenuTune, kMenuTrackFile);

  ::setenv("SDL_AUDIODRIVER", "dummy", 1);  // never a real sound card in tests
  const struct {
    const char* name;
    plat::snd::MixerMaker mixer;
  } kMixers[] = {{"silent", plat::snd::make_silent_mixer}, {"SDL", plat::snd::make_sdl_mixer}};
  for (const auto& m : kMixers) {
    SCOPED_TRACE(m.name);
    if (!open_sound(m.mixer)) {
      ADD_FAILURE() << "no sound device";
      continue;
    }
    start_menu_music();
    EXPECT_TRUE(music_plays()) << kMenuTrackFile;
    for (const char* track : kBattleTrackFiles) {
      play_music_track(track);
      EXPECT_TRUE(music_plays()) << track;
    }
    close_sound();
  }
}

TEST(DemoTunes, EachIsAnAudibleLoopOfSeveralSecondsThatDoesNotClip) {
  for (int track = -1; track < kBattleTracks; ++track) {
    const std::vector<int16_t> samples = demodata::tune_samples(track);
    EXPECT_GE(samples.size(), 3u * demodata::kMusicRate) << track;
    int peak = 0;
    for (int16_t s : samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
    EXPECT_GT(peak, 4000) << track;
    EXPECT_LT(peak, 32767) << track;
  }
}

// The intro's logos and film, and the explosion the 3D effects show as a texture.
TEST_F(DemoMedia, EveryVideoOpensUnderItsGameNameAndDecodesEveryFrame) {
  const std::vector<demodata::DemoVideo> videos = demodata::demo_videos();
  std::vector<std::string> names;
  for (const demodata::DemoVideo& v : videos) names.push_back(v.name);
  EXPECT_EQ(names, (std::vector<std::string>{"GH2 Logo1.bik", "GH2 Logo2.bik", "gh2.bik", "expl.bik"}));
  for (const demodata::DemoVideo& v : videos) {
    SCOPED_TRACE(v.name);
    char path[PATH_BUFFER_SIZE] = {};
    std::snprintf(path, sizeof path, "%s", v.name.c_str());
    ASSERT_TRUE(locate_data_file(path));
    plat::HVIDEO video = plat::BinkOpen(path, plat::kVideoAlpha);
    ASSERT_NE(video, nullptr);
    plat::VideoSummary summary;
    ASSERT_EQ(plat::BinkGetSummary(video, &summary), 1);
    EXPECT_EQ(summary.width, static_cast<uint32_t>(v.video.width));
    EXPECT_EQ(summary.height, static_cast<uint32_t>(v.video.height));
    EXPECT_EQ(summary.frameCount, v.video.frames.size());
    EXPECT_EQ(summary.hasAlpha != 0, v.video.alpha);
    // Each frame's first pixel is its colour (4-4-4-4: alpha, red, green, blue from the top).
    std::vector<uint16_t> pixels(static_cast<size_t>(summary.width) * summary.height);
    for (const testdata::Rgba& colour : v.video.frames) {
      ASSERT_EQ(plat::BinkDoFrame(video), 1);
      ASSERT_EQ(plat::BinkCopyToBuffer(video, pixels.data(), static_cast<int>(summary.width * 2), summary.height, 0, 0,
                                       plat::kVideoSurface4444),
                1);
      const uint16_t want = static_cast<uint16_t>((v.video.alpha ? colour.a >> 4 : 15) << 12 | (colour.r >> 4) << 8 |
                                                  (colour.g >> 4) << 4 | colour.b >> 4);
      EXPECT_NEAR(pixels[0] >> 8 & 15, want >> 8 & 15, 1);
      EXPECT_NEAR(pixels[0] >> 4 & 15, want >> 4 & 15, 1);
      EXPECT_NEAR(pixels[0] & 15, want & 15, 1);
      plat::BinkNextFrame(video);
    }
    EXPECT_EQ(plat::BinkDoFrame(video), 0) << "past the end";
    plat::BinkClose(video);
  }
}

// The game's player shows the intro film frame by frame at its pace (ten frames a second) to its end.
TEST_F(DemoMedia, TheGamesPlayerPlaysTheIntroFilmToItsEnd) {
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(play_video("gh2.bik"), 1);
  const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_GE(seconds, 3.8) << "40 frames at ten a second";
}

}  // namespace
