/*
 * Checks the AIL sound calls of plat on two mixers: a silent one under a fake clock, and SDL's on
 * its dummy driver. In the silent tests advance_us moves the clock and waits for the sound code to
 * settle, so the checks that follow see the ends due by then; expected times are worked out from
 * block and file lengths. The handler tests share the g_ globals with restart_own_voice, which
 * starts its voice again until g_maxRestarts is reached, so they set these globals before they
 * start a voice.
 */
#include "platform/sound/sound.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/sound/mixer.h"
#include "platform/testing/sound_recorder.h"
#include "support/testsupport.h"
#include "testdata/media.h"

namespace {

// IMA ADPCM data of `blocks` blocks of 256 bytes (505 samples each), all silence.
std::vector<uint8_t> adpcm_blocks(int blocks) {
  // A block has a 4-byte head that holds the first sample, then 252 bytes of two 4-bit codes each:
  // 1 + 504 = 505 samples.
  std::vector<uint8_t> data(static_cast<size_t>(blocks) * 256, 0);
  return data;
}
constexpr int kRate = 22050;
constexpr uint32_t kBlock = 256;
// Length of one block at kRate, in microseconds, rounded up: 505 / 22050 s.
constexpr uint32_t kBlockUs = 22903;

// Gives a voice what it needs to start. The init comes first because it clears the voice's data
// and settings, so callers set volume, loop count and end handler after this call, not before.
void load_adpcm(plat::HSAMPLE s, const std::vector<uint8_t>& data) {
  plat::AIL_init_sample(s);
  plat::AIL_set_sample_address(s, data.data(), static_cast<uint32_t>(data.size()));
  plat::AIL_set_sample_type(s, plat::kSampleAdpcmMono16);
  plat::AIL_set_sample_playback_rate(s, kRate);
  plat::AIL_set_sample_adpcm_block_size(s, kBlock);
}

// A WAV file of `frames` 16-bit mono samples at kRate.
std::vector<uint8_t> wav_file(uint32_t frames) { return testdata::wav_bytes(kRate, frames); }

// The silent mixer on a fake clock (1 tick = 1 µs).
class SilentSound : public ::testing::Test {
 protected:
  void SetUp() override {
    // The backend is chosen before AIL_startup and the driver is opened after it.
    plat::snd::set_mixer_backend(plat::snd::make_silent_mixer);
    plat::AIL_startup();
    ASSERT_EQ(plat::AIL_waveOutOpen(&driver, kRate, 16, 1), 0);
    plat::sound_record(true);
    // Cleared last, so that the tests count only events of their own.
    plat::sound_record_clear();
  }
  void TearDown() override {
    plat::sound_record(false);
    plat::AIL_waveOutClose(driver);
    plat::AIL_shutdown();
  }
  void advance_us(int64_t us) {
    clock.clock().Advance(us);
    // Without this wait a check could run before the ends due at the new time, and their handlers,
    // were dealt with.
    plat::sound_wait_idle();
  }

  // As a member, the fake clock is in place before SetUp starts the sound code and lasts until
  // after TearDown.
  gh2test::FakeClockScope clock;
  plat::HDIGDRIVER driver = nullptr;
};

TEST_F(SilentSound, SixteenVoicesPlayAtOnceAndASeventeenthIsRefused) {
  const auto data = adpcm_blocks(4);
  std::vector<plat::HSAMPLE> voices;
  for (int i = 0; i < plat::kMaxSampleVoices; ++i) {
    plat::HSAMPLE s = plat::AIL_allocate_sample_handle(driver);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(plat::AIL_sample_index(s), i);
    EXPECT_EQ(plat::AIL_sample_status(s), plat::kSoundDone);
    voices.push_back(s);
  }
  // A full set of voices gives null; no voice that is already handed out is taken over.
  EXPECT_EQ(plat::AIL_allocate_sample_handle(driver), nullptr);
  for (plat::HSAMPLE s : voices) {
    load_adpcm(s, data);
    plat::AIL_start_sample(s);
  }
  for (plat::HSAMPLE s : voices) EXPECT_EQ(plat::AIL_sample_status(s), plat::kSoundPlaying);
  // One start event for each voice; allocating and loading record nothing.
  EXPECT_EQ(plat::sound_recorded().size(), 16u);

  // Releasing a voice that plays frees its slot: the next allocation gets index 5 again, and the
  // voice is done, not playing.
  plat::AIL_release_sample_handle(voices[5]);
  plat::HSAMPLE again = plat::AIL_allocate_sample_handle(driver);
  EXPECT_EQ(plat::AIL_sample_index(again), 5);
  EXPECT_EQ(plat::AIL_sample_status(again), plat::kSoundDone);

  // Four blocks last about 91610 µs and 4 * kBlockUs is 91612, so the rounding up puts the clock
  // just past the end.
  advance_us(4 * kBlockUs);
  for (int i = 0; i < plat::kMaxSampleVoices; ++i) {
    EXPECT_EQ(plat::AIL_sample_status(voices[static_cast<size_t>(i)]), plat::kSoundDone) << i;
  }
}

TEST_F(SilentSound, AllVoicesStopAndResumeTogether) {
  const auto data = adpcm_blocks(1);
  plat::HSAMPLE a = plat::AIL_allocate_sample_handle(driver);
  plat::HSAMPLE b = plat::AIL_allocate_sample_handle(driver);
  load_adpcm(a, data);
  load_adpcm(b, data);
  plat::AIL_start_sample(a);
  plat::AIL_start_sample(b);
  // Stopped voices keep their place and can resume, while the end call below makes them done.
  plat::AIL_stop_all_samples(driver);
  EXPECT_EQ(plat::AIL_sample_status(a), plat::kSoundStopped);
  EXPECT_EQ(plat::AIL_sample_status(b), plat::kSoundStopped);
  plat::AIL_resume_all_samples(driver);
  EXPECT_EQ(plat::AIL_sample_status(a), plat::kSoundPlaying);
  plat::AIL_end_all_samples(driver);
  EXPECT_EQ(plat::AIL_sample_status(a), plat::kSoundDone);
  EXPECT_EQ(plat::AIL_sample_status(b), plat::kSoundDone);
}

// The counters are atomic because the handler can raise them on the mixer's thread while a test
// reads them. g_data and g_maxRestarts are set before a voice starts and only read after that.
std::atomic<int> g_ends{0};
std::atomic<int> g_restarts{0};
std::vector<uint8_t> g_data;
int g_maxRestarts = 0;
std::recursive_mutex g_gameLock;  // stands for the game's own lock around choosing and starting

// Runs as the end handler of s. It counts the end first, then, under the game lock, either stops
// at the limit or loads and starts the same voice again. A limit of 3 gives four ends and three
// restarts.
void restart_own_voice(plat::HSAMPLE s) {
  g_ends++;
  std::lock_guard<std::recursive_mutex> lock(g_gameLock);
  if (g_restarts.load() >= g_maxRestarts) return;
  // Read before load_adpcm, whose init would lose it, and put back after.
  const int volume = plat::AIL_sample_volume(s);
  load_adpcm(s, g_data);
  plat::AIL_set_sample_volume(s, volume);
  // Registered before the start, so that the next end comes here as well.
  plat::AIL_register_EOS_callback(s, restart_own_voice);
  plat::AIL_start_sample(s);
  g_restarts++;
}

TEST_F(SilentSound, EndHandlerRestartsItsOwnVoiceWithoutLosingTheRestart) {
  g_data = adpcm_blocks(1);
  g_ends = 0;
  g_restarts = 0;
  g_maxRestarts = 3;
  plat::HSAMPLE s = plat::AIL_allocate_sample_handle(driver);
  load_adpcm(s, g_data);
  plat::AIL_set_sample_volume(s, 90);
  // The call returns the handler that was registered before, and a fresh voice has none.
  EXPECT_EQ(plat::AIL_register_EOS_callback(s, restart_own_voice), nullptr);
  plat::AIL_start_sample(s);

  // Stops 100 µs short of the end, so the handler has not run yet. Each of the next steps is one
  // block long and takes in one end.
  advance_us(kBlockUs - 100);
  EXPECT_EQ(g_ends.load(), 0);
  for (int i = 1; i <= 3; ++i) {
    advance_us(kBlockUs);
    EXPECT_EQ(g_ends.load(), i);
    EXPECT_EQ(plat::AIL_sample_status(s), plat::kSoundPlaying) << "restart " << i << " lost";
    EXPECT_EQ(plat::AIL_sample_volume(s), 90);
  }
  // The fourth end finds g_restarts at 3, so the handler returns without starting the voice and it
  // stays done.
  advance_us(kBlockUs);
  EXPECT_EQ(g_ends.load(), 4);
  EXPECT_EQ(plat::AIL_sample_status(s), plat::kSoundDone);

  int starts = 0, dones = 0;
  for (const auto& e : plat::sound_recorded()) {
    starts += e.kind == plat::SoundEvent::kSampleStart;
    dones += e.kind == plat::SoundEvent::kSampleDone;
  }
  // The first start and three restarts, each with an end of its own.
  EXPECT_EQ(starts, 4);
  EXPECT_EQ(dones, 4);
}

TEST_F(SilentSound, HandlerRestartsWhileOtherThreadsPlayUnderTheGameLock) {
  g_data = adpcm_blocks(1);
  g_ends = 0;
  g_restarts = 0;
  // Far above the 50 ends made below, so the handler restarts the voice at each of them.
  g_maxRestarts = 1000000;
  plat::HSAMPLE own = plat::AIL_allocate_sample_handle(driver);
  plat::HSAMPLE other = plat::AIL_allocate_sample_handle(driver);
  load_adpcm(own, g_data);
  plat::AIL_register_EOS_callback(own, restart_own_voice);
  plat::AIL_start_sample(own);
  std::atomic<bool> stop{false};
  std::thread player([&] {
    while (!stop.load()) {
      // This thread holds the game lock while it calls into the sound code, and the handler takes
      // the same lock. If the sound code held a lock of its own while calling the handler, the two
      // threads could block each other for good.
      std::lock_guard<std::recursive_mutex> lock(g_gameLock);
      load_adpcm(other, g_data);
      plat::AIL_start_sample(other);
      plat::AIL_set_sample_volume(own, 50);
    }
  });
  for (int i = 0; i < 50; ++i) advance_us(kBlockUs);
  stop = true;
  player.join();
  // Only own has the handler, so the ends of the other voice do not count: one end for each of the
  // 50 steps.
  EXPECT_EQ(g_ends.load(), 50);
  EXPECT_EQ(plat::AIL_sample_status(own), plat::kSoundPlaying);
}

TEST_F(SilentSound, PausedTimeDoesNotCountAndEndingCallsNoHandler) {
  g_data = adpcm_blocks(1);
  g_ends = 0;
  g_restarts = 0;
  // With a limit of 0 the handler only counts ends and starts nothing.
  g_maxRestarts = 0;
  plat::HSAMPLE s = plat::AIL_allocate_sample_handle(driver);
  load_adpcm(s, g_data);
  plat::AIL_register_EOS_callback(s, restart_own_voice);
  plat::AIL_start_sample(s);
  advance_us(10000);
  plat::AIL_stop_sample(s);
  EXPECT_EQ(plat::AIL_sample_status(s), plat::kSoundStopped);
  advance_us(100000);
  EXPECT_EQ(plat::AIL_sample_status(s), plat::kSoundStopped);
  plat::AIL_resume_sample(s);
  // 10000 µs were played before the pause, so these 12803 bring the total to 22803, 100 short of
  // the end, and the 200 below go past it. Had the 100000 µs of pause counted, the voice would be
  // done by now.
  advance_us(kBlockUs - 10000 - 100);
  EXPECT_EQ(plat::AIL_sample_status(s), plat::kSoundPlaying);
  advance_us(200);
  EXPECT_EQ(plat::AIL_sample_status(s), plat::kSoundDone);
  EXPECT_EQ(g_ends.load(), 1);

  // A voice that has run out starts again without a new load. Ending it by call is not running
  // out, so the handler stays silent and the count remains 1.
  plat::AIL_start_sample(s);
  plat::AIL_end_sample(s);
  advance_us(2 * kBlockUs);
  EXPECT_EQ(g_ends.load(), 1);
  EXPECT_EQ(plat::AIL_sample_status(s), plat::kSoundDone);
}

TEST_F(SilentSound, LoopCountSetsThePasses) {
  const auto data = adpcm_blocks(1);
  plat::HSAMPLE s = plat::AIL_allocate_sample_handle(driver);
  struct Case {
    int loops;
    int64_t playingAfterUs;  // still playing this long after the start (-1: forever)
  };
  // Three passes last about 68707 µs: the check at 68609 still finds the voice playing, and the
  // one 200 later finds it done. A count of 0 repeats without end.
  for (const Case c : {Case{1, kBlockUs - 100}, Case{3, 3 * kBlockUs - 100}, Case{0, -1}}) {
    load_adpcm(s, data);
    plat::AIL_set_sample_loop_count(s, c.loops);
    plat::AIL_start_sample(s);
    if (c.playingAfterUs < 0) {
      // About 23 seconds of play without an end; only the call below stops such a voice.
      advance_us(1000 * kBlockUs);
      EXPECT_EQ(plat::AIL_sample_status(s), plat::kSoundPlaying);
      plat::AIL_end_sample(s);
      continue;
    }
    advance_us(c.playingAfterUs);
    EXPECT_EQ(plat::AIL_sample_status(s), plat::kSoundPlaying) << c.loops;
    advance_us(200);
    EXPECT_EQ(plat::AIL_sample_status(s), plat::kSoundDone) << c.loops;
  }
}

// The position is the share of the data played in the current pass: a quarter of four blocks after
// one block's time, the same quarter again in the next pass of an endless voice; a pause holds it.
TEST_F(SilentSound, PositionFollowsThePlayedTimeWithinAPassAndHoldsWhilePaused) {
  const auto data = adpcm_blocks(4);
  plat::HSAMPLE s = plat::AIL_allocate_sample_handle(driver);
  load_adpcm(s, data);
  EXPECT_EQ(plat::AIL_sample_position(s), 0u) << "never started";
  plat::AIL_set_sample_loop_count(s, 0);
  plat::AIL_start_sample(s);
  EXPECT_EQ(plat::AIL_sample_position(s), 0u);
  advance_us(kBlockUs);
  // One of four blocks played gives 256 of 1024 bytes.
  EXPECT_EQ(plat::AIL_sample_position(s), kBlock);
  plat::AIL_stop_sample(s);
  // If the pause counted, 1 + 10 blocks would be two passes and three blocks, and the position
  // would read 768 instead of 256.
  advance_us(10 * kBlockUs);
  EXPECT_EQ(plat::AIL_sample_position(s), kBlock);
  plat::AIL_resume_sample(s);
  advance_us(kBlockUs);
  EXPECT_EQ(plat::AIL_sample_position(s), 2 * kBlock);
  // Six blocks have now been played in all; less one pass of four, that leaves two, or 512 bytes.
  advance_us(4 * kBlockUs);
  EXPECT_EQ(plat::AIL_sample_position(s), 2 * kBlock) << "one pass later";

  // The voice is still in its endless run here. The new start begins from the top with one pass,
  // and five blocks' time is more than its four.
  plat::AIL_set_sample_loop_count(s, 1);
  plat::AIL_start_sample(s);
  advance_us(5 * kBlockUs);
  EXPECT_EQ(plat::AIL_sample_status(s), plat::kSoundDone);
  EXPECT_EQ(plat::AIL_sample_position(s), 0u) << "done";
  EXPECT_EQ(plat::AIL_sample_position(nullptr), 0u);
}

TEST_F(SilentSound, SampleWithoutUsableDataDoesNotPlay) {
  const auto data = adpcm_blocks(1);
  plat::HSAMPLE s = plat::AIL_allocate_sample_handle(driver);
  load_adpcm(s, data);
  // A block size of 0 leaves nothing that can be decoded, so the start has no effect and the voice
  // stays done.
  plat::AIL_set_sample_adpcm_block_size(s, 0);
  plat::AIL_start_sample(s);
  EXPECT_EQ(plat::AIL_sample_status(s), plat::kSoundDone);
  // The init takes the data away as well. Neither of the two starts leaves an event in the record.
  plat::AIL_init_sample(s);
  plat::AIL_start_sample(s);
  EXPECT_EQ(plat::AIL_sample_status(s), plat::kSoundDone);
  EXPECT_TRUE(plat::sound_recorded().empty());
}

TEST_F(SilentSound, NamedFilesPlayForTheirLength) {
  const auto wav = wav_file(kRate / 10);  // 100 ms
  plat::HSAMPLE s = plat::AIL_allocate_sample_handle(driver);
  plat::AIL_init_sample(s);
  // The name's suffix matters as well as the bytes: the same WAV data is refused as x.ogg but
  // taken as X.WAV, whatever the case of the letters.
  EXPECT_EQ(plat::AIL_set_named_sample_file(s, "x.ogg", wav.data(), static_cast<uint32_t>(wav.size())), 0);
  // An MP3 frame begins with a 0xFF byte, and these bytes hold none.
  const std::vector<uint8_t> junk(500, 0x55);
  EXPECT_EQ(plat::AIL_set_named_sample_file(s, "x.mp3", junk.data(), 500), 0);
  ASSERT_EQ(plat::AIL_set_named_sample_file(s, "X.WAV", wav.data(), static_cast<uint32_t>(wav.size())), 1);
  plat::AIL_start_sample(s);
  // 2205 frames at 22050 a second last 100000 µs, so this stops 100 short and the next step goes
  // 100 past.
  advance_us(99900);
  EXPECT_EQ(plat::AIL_sample_status(s), plat::kSoundPlaying);
  advance_us(200);
  EXPECT_EQ(plat::AIL_sample_status(s), plat::kSoundDone);
}

TEST_F(SilentSound, StreamsPlayPauseAndEnd) {
  const auto path = gh2test::scratch_dir() / "stream.wav";
  const auto wav = wav_file(kRate / 2);  // 500 ms
  {
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(wav.data(), 1, wav.size(), f);
    // Closing writes out what stdio still buffers, so the stream finds the whole file when it is
    // opened.
    std::fclose(f);
  }
  EXPECT_EQ(plat::AIL_open_stream(driver, (gh2test::scratch_dir() / "missing.mp3").c_str(), 0), nullptr);
  plat::HSTREAM st = plat::AIL_open_stream(driver, path.c_str(), 0);
  ASSERT_NE(st, nullptr);
  plat::AIL_set_stream_volume(st, 100);
  plat::AIL_set_stream_loop_count(st, 2);
  plat::AIL_start_stream(st);
  EXPECT_EQ(plat::AIL_stream_status(st), plat::kSoundPlaying);
  advance_us(600000);
  plat::AIL_pause_stream(st, 1);
  EXPECT_EQ(plat::AIL_stream_status(st), plat::kSoundStopped);
  advance_us(5000000);
  plat::AIL_pause_stream(st, 0);
  // Two passes of 500 ms make 1000 ms. With 600 played before the pause this reaches 999, and the
  // 2 ms below go past the end; the 5 seconds of pause add nothing.
  advance_us(399000);
  EXPECT_EQ(plat::AIL_stream_status(st), plat::kSoundPlaying);
  advance_us(2000);
  EXPECT_EQ(plat::AIL_stream_status(st), plat::kSoundDone);
  plat::AIL_close_stream(st);

  std::vector<plat::SoundEvent::Kind> kinds;
  for (const auto& e : plat::sound_recorded()) kinds.push_back(e.kind);
  // The stream's natural end leaves no event, so the close follows the resume directly. The failed
  // open, the volume and the loop count leave none either.
  const std::vector<plat::SoundEvent::Kind> want = {plat::SoundEvent::kStreamOpen, plat::SoundEvent::kStreamStart,
                                                    plat::SoundEvent::kStreamPause, plat::SoundEvent::kStreamResume,
                                                    plat::SoundEvent::kStreamClose};
  EXPECT_EQ(kinds, want);
}

// The real mixer, on SDL's dummy audio driver (no sound card needed). Its end notifications
// come from the mixer's own thread, inside its lock; the handler must still be able to restart.
TEST(RealSound, EndHandlerRestartsOnTheRealMixer) {
  // Must come before AIL_startup, because SDL picks its audio driver from this variable when its
  // audio is initialised.
  setenv("SDL_AUDIODRIVER", "dummy", 1);  // never a real sound card in tests
  plat::snd::set_mixer_backend(plat::snd::make_sdl_mixer);
  plat::AIL_startup();
  plat::HDIGDRIVER driver = nullptr;
  if (plat::AIL_waveOutOpen(&driver, kRate, 16, 1) != 0) {
    plat::snd::set_mixer_backend(plat::snd::make_silent_mixer);
    GTEST_SKIP() << "no audio device";
  }
  EXPECT_NE(plat::AIL_digital_configuration(driver).find("SDL"), std::string::npos);
  g_data = adpcm_blocks(1);
  g_ends = 0;
  g_restarts = 0;
  g_maxRestarts = 3;
  plat::HSAMPLE s = plat::AIL_allocate_sample_handle(driver);
  ASSERT_NE(s, nullptr);
  load_adpcm(s, g_data);
  plat::AIL_register_EOS_callback(s, restart_own_voice);
  plat::AIL_start_sample(s);
  // Four passes of 23 ms each; the bound only guards against a hang.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  // This test runs in real time, so it polls. The count reaches 4 with the first pass and three
  // restarts.
  while (g_ends.load() < 4 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // The handler raises g_ends before it does the rest of its work, so the count alone does not
  // show that it has finished.
  plat::sound_wait_idle();
  EXPECT_EQ(g_ends.load(), 4);
  EXPECT_EQ(g_restarts.load(), 3);
  EXPECT_EQ(plat::AIL_sample_status(s), plat::kSoundDone);

  // 220 frames, about 10 ms; only the loading is checked on this mixer, not the playing.
  const auto wav = wav_file(kRate / 100);
  EXPECT_EQ(plat::AIL_set_named_sample_file(s, "x.wav", wav.data(), static_cast<uint32_t>(wav.size())), 1);
  plat::AIL_waveOutClose(driver);
  plat::AIL_shutdown();
  // The backend is a setting for the whole process, so the silent one is put back for whatever
  // runs next.
  plat::snd::set_mixer_backend(plat::snd::make_silent_mixer);
}

}  // namespace
