// The animation player's frame loop: the script clock, the end of a script, sounds that keep a
// script alive or not, and what stopping a script leaves behind.
#include <gtest/gtest.h>

#include "anim_player_fixture.h"
#include "base/shared_flags.h"
#include "platform/sys/thread.h"
#include "platform/video/video.h"

namespace {

using gh2test::AnimPlayerTest;
using Kind = plat::SoundEvent::Kind;

// Lets the silent mixer catch up with the clock and the end handlers run.
void serve_sound() {
  plat::AIL_serve();
  plat::sound_wait_idle();
}

TEST_F(AnimPlayerTest, TheFirstFrameCountsOneMillisecondAndLaterFramesTheTimeThatPassed) {
  write("a.tga", "not a picture");
  ASSERT_EQ(load({"Pic: a.tga", "Time: 0,100", "PicEnd:", "Setmap: 0,0,500"}), 2);
  clock.clock().AdvanceMs(700);  // the time before the first frame does not count
  EXPECT_FALSE(frame(0));
  EXPECT_EQ(item(0).elapsedMs, 1);
  EXPECT_EQ(item(1).elapsedMs, 1);
  EXPECT_EQ(draws().size(), 1u) << "a picture that starts at 0 is drawn in the first frame";
  EXPECT_FALSE(plat::flags_test(runFlags, RF_3D_PASS)) << "the frame closes the pass its items opened";
  EXPECT_FALSE(frame(0));  // a frame without time still counts 1 ms
  EXPECT_EQ(item(0).elapsedMs, 2);

  EXPECT_FALSE(frame(98));  // 100: the picture is over; the map item ahead keeps the script alive
  EXPECT_EQ(draws().size(), 2u);
  EXPECT_EQ(anim_script_time(), 100);
  EXPECT_EQ(animItemCount, 2);
  EXPECT_TRUE(frame(400)) << "at 500 the last item starts and has nothing more to do";
  EXPECT_EQ(animItemCount, 0);
  EXPECT_EQ(anim_script_time(), 0);
  EXPECT_FALSE(run_anim_script());

  // The next script starts its own clock.
  ASSERT_EQ(load({"Setmap: 0,0,500"}), 1);
  clock.clock().AdvanceMs(300);
  EXPECT_FALSE(frame(0));
  EXPECT_EQ(item(0).elapsedMs, 1);
}

TEST_F(AnimPlayerTest, AOneShotSoundKeepsItsScriptRunningUntilItsStreamIsDone) {
  write_wav("hit.wav", 2205);  // 100 ms
  ASSERT_EQ(load({"Sound: hit.wav,90,0"}), 1);
  EXPECT_EQ(sound_events(Kind::kStreamPause), 1) << "the music pauses while a script runs";
  plat::sound_record_clear();
  EXPECT_FALSE(frame(0));
  const std::vector<plat::SoundEvent> started = plat::sound_recorded();
  ASSERT_EQ(started.size(), 1u);
  EXPECT_EQ(started[0].kind, Kind::kStreamStart);
  EXPECT_EQ(started[0].volume, 90);
  EXPECT_EQ(started[0].loops, 1);

  clock.clock().AdvanceMs(60);
  serve_sound();
  EXPECT_FALSE(frame(0));
  clock.clock().AdvanceMs(60);
  serve_sound();
  EXPECT_TRUE(frame(0));
  EXPECT_EQ(sound_events(Kind::kStreamClose), 1);
  EXPECT_EQ(sound_events(Kind::kStreamResume), 1) << "the music goes on";
}

TEST_F(AnimPlayerTest, ABackgroundSoundOrAFailedStreamAloneEndsItsScriptInTheFirstFrame) {
  write_wav("loop.wav", 22050);
  write("broken.wav", "not a sound");
  ASSERT_EQ(load({"BGSound: loop.wav,40,0"}), 1);
  plat::sound_record_clear();
  EXPECT_TRUE(frame(0));
  const std::vector<plat::SoundEvent> events = plat::sound_recorded();
  ASSERT_GE(events.size(), 3u);
  EXPECT_EQ(events[0].kind, Kind::kStreamStart);
  EXPECT_EQ(events[0].loops, 0) << "endless";
  EXPECT_EQ(sound_events(Kind::kStreamClose), 1) << "cut off as its script ends";

  ASSERT_EQ(load({"Sound: broken.wav,40,0"}), 1);
  ASSERT_EQ(item(0).soundStream, nullptr);
  EXPECT_TRUE(frame(0)) << "a sound without a stream has nothing to wait for";
}

TEST_F(AnimPlayerTest, StoppingAScriptResumesTheMusicUnlessSwitchedOffAndClosesTheSharedVideos) {
  testdata::TestVideo video;
  video.width = 8;
  video.height = 8;
  video.frames = {{255, 0, 0, 255}};
  ASSERT_TRUE(testdata::write_test_video(host("v.bik"), video));
  for (const bool switchedOff : {false, true}) {
    SCOPED_TRACE(switchedOff);
    soundFlags = switchedOff ? uint32_t{SOUND_MUSIC_PAUSED} : 0u;
    write_wav("hit.wav", 2205);
    ASSERT_EQ(load({"GlobalBink: 2, v.bik", "Sound: hit.wav,90,5000"}), 1);
    ASSERT_NE(animBinks[2], nullptr);
    plat::sound_record_clear();
    stop_anim_script();
    EXPECT_EQ(animItemCount, 0);
    EXPECT_EQ(item(0).type, AI_NONE);
    EXPECT_EQ(animBinks[2], nullptr);
    EXPECT_EQ(sound_events(Kind::kStreamClose), 1);
    EXPECT_EQ(sound_events(Kind::kStreamResume), switchedOff ? 0 : 1);
  }
  soundFlags = 0;
}

}  // namespace
