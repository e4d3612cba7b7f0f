#include "core/ambient_sounds.h"

#include <string>

#include <gtest/gtest.h>

#include "base/screen_mode.h"
#include "base/shared_flags.h"
#include "core/game_clock.h"
#include "core/hooks.h"
#include "core/sound_fixture.h"
#include "platform/sys/crt_rand.h"
#include "platform/sys/paths.h"

namespace {

using soundtest::sample_bytes;
using soundtest::SoundTest;

class AmbientSounds : public SoundTest {
 protected:
  void SetUp() override {
    SoundTest::SetUp();
    for (int i : {60050, 60051, 60052, 60214, 60215, 60300, 60301, 60310, 60049, 60222}) {
      archive.add(i, sample_bytes(i));
    }
    oldDir = plat::current_dir();
    ASSERT_TRUE(plat::set_current_dir(home.path().string()));
  }
  void TearDown() override {
    plat::set_current_dir(oldDir);
    SoundTest::TearDown();
  }
  // The list as the game ships it: in the script folder beside the program.
  void write_sounds(const std::string& text) { home.write("Scripts/Sounds.txt", text); }

  std::string oldDir;
};

TEST_F(AmbientSounds, SoundsTxtBuildsTheListByKind) {
  write_sounds(
      "// ambient list\r\n"
      "Feuer:60050,90; 60051,90; 60052 // three fires\r\n"
      "  wind:60214,40;-3; 60999; 70000;60215\r\n"
      "Wasser:60300\n"
      "WaldNacht:60310,12\n"
      "Wald:60301\n"
      "Unbekannt:60049\n");
  load_ambient_sounds();
  EXPECT_EQ(ambientFirst[AMBIENT_FIRE], 0);
  EXPECT_EQ(ambientCount[AMBIENT_FIRE], 3);
  EXPECT_EQ(ambientSounds[0].volume, 90);
  EXPECT_EQ(ambientSounds[2].volume, 80);
  EXPECT_EQ(ambientSounds[0].data, archive.sample(60050));
  EXPECT_EQ(ambientSounds[0].size, static_cast<int32_t>(sample_bytes(60050)));
  // Pieces without an archive entry are skipped.
  EXPECT_EQ(ambientFirst[AMBIENT_WIND], 3);
  EXPECT_EQ(ambientCount[AMBIENT_WIND], 2);
  EXPECT_EQ(ambientSounds[3].volume, 40);
  EXPECT_EQ(ambientSounds[4].data, archive.sample(60215));
  EXPECT_EQ(ambientCount[AMBIENT_WATER], 1);
  EXPECT_EQ(ambientCount[AMBIENT_FOREST_NIGHT], 1);
  EXPECT_EQ(ambientSounds[ambientFirst[AMBIENT_FOREST_NIGHT]].volume, 12);
  EXPECT_EQ(ambientCount[AMBIENT_FOREST], 1);
  EXPECT_EQ(ambientSounds[ambientFirst[AMBIENT_FOREST]].data, archive.sample(60301));
  EXPECT_EQ(ambientSounds[8].data, nullptr);

  // A new load starts from an empty list.
  write_sounds("Schalter:60049\n");
  load_ambient_sounds();
  EXPECT_EQ(ambientCount[AMBIENT_FIRE], 0);
  EXPECT_EQ(ambientCount[AMBIENT_SWITCH], 1);
  EXPECT_EQ(ambientSounds[1].data, nullptr);
}

TEST_F(AmbientSounds, VolumesAreClampedAsTheListIsRead) {
  // A runaway loop in front ends at its pass limit, and the list is read on.
  write_sounds(
      "LOOP:0-2147483648\r\nLOOP_END\r\n"
      "Wasser:60300,2147483647; 60301,-5; 60214,99999999999999999999; 60215,127\r\n");
  load_ambient_sounds();
  ASSERT_EQ(ambientCount[AMBIENT_WATER], 4);
  const int expected[] = {127, 0, 127, 127};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(ambientSounds[i].volume, expected[i]) << i;

  // The loudest entry stays in range through the row volume and its start.
  backgroundVolume = 127;
  screenWidth = 1024;
  ambientLevels[ROW_WATER] = 100000;
  EXPECT_EQ(ambient_row_volume(0, ROW_WATER, -1), 127 * 127 >> 7);
  EXPECT_EQ(ambient_row_volume(0, ROW_WATER, 127), 127 * 127 * 127 >> 14);
}

TEST_F(AmbientSounds, SoundsTxtIsTakenFromTheScriptFolders) {
  // A copy in the data search folders (here the root of drive C and the current folder's own
  // file) does not hide the one of the script folder.
  home.write("drive_c/Sounds.txt", "Feuer:60050\n");
  home.write("Sounds.txt", "Feuer:60051\n");
  write_sounds("\tfeuer:60052 // kept\n");
  load_ambient_sounds();
  EXPECT_EQ(ambientCount[AMBIENT_FIRE], 1);
  EXPECT_EQ(ambientSounds[0].data, archive.sample(60052));
}

TEST_F(AmbientSounds, ListHoldsAtMost250Pieces) {
  std::string line = "Hoele:";
  for (int i = 0; i < 300; ++i) line += "60050;";
  parse_ambient_list(line.c_str() + 6, AMBIENT_CAVE);
  EXPECT_EQ(ambientCount[AMBIENT_CAVE], MAX_AMBIENT_SOUNDS);
  parse_ambient_list("60051", AMBIENT_LAVA);
  EXPECT_EQ(ambientCount[AMBIENT_LAVA], 0);
  EXPECT_EQ(random_ambient_entry(AMBIENT_LAVA), -1);
}

TEST_F(AmbientSounds, KindOnSeveralLinesNeverPicksAFreeEntry) {
  parse_ambient_list("60214;60215", AMBIENT_WIND);
  parse_ambient_list("60300", AMBIENT_WATER);
  parse_ambient_list("60050", AMBIENT_WIND);  // the kind now starts at entry 3 and counts 3
  EXPECT_EQ(ambientFirst[AMBIENT_WIND], 3);
  EXPECT_EQ(ambientCount[AMBIENT_WIND], 3);
  for (int i = 0; i < 50; ++i) {
    const int e = random_ambient_entry(AMBIENT_WIND);
    EXPECT_TRUE(e == -1 || e == 3) << e;
  }
}

TEST_F(AmbientSounds, RowReachesFullVolumeByScreenWidth) {
  parse_ambient_list("60300,100", AMBIENT_WATER);
  backgroundVolume = 127;
  const int full = 100 * 127 >> 7;
  struct Case {
    int width, level, volume;
  };
  const Case cases[] = {
      {800, 400, full},  {800, 600, full}, {800, 200, full * 200 / 400}, {1024, 400, full * 400 / 600},
      {1024, 600, full}, {1024, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width * 10000 + c.level);
    screenWidth = c.width;
    ambientLevels[ROW_WATER] = c.level;
    EXPECT_EQ(ambient_row_volume(0, ROW_WATER, -1), c.volume);
  }
  // With a given volume (the wind's), entry and class volumes scale it together.
  ambientLevels[ROW_WATER] = 600;
  EXPECT_EQ(ambient_row_volume(0, ROW_WATER, 50), 50 * 100 * 127 >> 14);
}

TEST_F(AmbientSounds, RowsStartAdjustAndRestartThemselves) {
  parse_ambient_list("60214;60215", AMBIENT_WIND);
  parse_ambient_list("60300", AMBIENT_WATER);
  parse_ambient_list("60301", AMBIENT_FOREST);
  parse_ambient_list("60310", AMBIENT_FOREST_NIGHT);
  coreHooks.ambientWindStrength = [] { return 50; };
  ambientLevels[ROW_WIND] = 1000;
  ambientLevels[ROW_WATER] = 1000;
  ambientLevels[ROW_FOREST] = 10;
  update_ambient_sounds();
  const uint8_t wind = ambientRows[ROW_WIND].handle;
  const uint8_t water = ambientRows[ROW_WATER].handle;
  const uint8_t forest = ambientRows[ROW_FOREST].handle;
  ASSERT_EQ(starts().size(), 3u);
  // A row starts through the background class, which scales its volume once more; the next
  // frame's adjustment sets the row volume itself.
  EXPECT_EQ(starts()[0].volume, (100 * 80 * 64 >> 14) * 64 >> 7);
  EXPECT_EQ(starts()[1].volume, (80 * 64 >> 7) * 64 >> 7);
  EXPECT_EQ(starts()[2].volume, ((80 * 64 >> 7) * 10 / 600) * 64 >> 7);

  // Further frames only adjust the volumes.
  ambientLevels[ROW_WATER] = 300;
  update_ambient_sounds();
  EXPECT_EQ(starts().size(), 3u);
  EXPECT_EQ(plat::AIL_sample_volume(sampleHandles[water]), (80 * 64 >> 7) * 300 / 600);

  // At its end each row restarts its own handle; the forest takes the night list in the dark.
  uiFlags |= UF_DARKNESS;
  plat::sound_record_clear();
  advance_ms(100);
  std::vector<int> voices;
  for (const plat::SoundEvent& e : starts()) voices.push_back(e.voice);
  EXPECT_EQ(voices.size(), 3u);
  EXPECT_NE(std::find(voices.begin(), voices.end(), wind), voices.end());
  EXPECT_NE(std::find(voices.begin(), voices.end(), water), voices.end());
  EXPECT_EQ(ambientRows[ROW_FOREST].handle, forest);
  EXPECT_EQ(ambientSounds[ambientRows[ROW_FOREST].entry].data, archive.sample(60310));
  EXPECT_EQ(starts().size(), 3u);

  // A stopping battle lets them end.
  controlFlags |= CF_STOP_BATTLE;
  plat::sound_record_clear();
  advance_ms(200);
  EXPECT_TRUE(starts().empty());
}

TEST_F(AmbientSounds, ResetRowsLetOldSamplesEnd) {
  parse_ambient_list("60300", AMBIENT_WATER);
  ambientLevels[ROW_WATER] = 600;
  adjust_ambient_row(AMBIENT_WATER, ROW_WATER, -1);
  ASSERT_NE(ambientRows[ROW_WATER].handle, AMBIENT_NO_HANDLE);
  reset_ambient_rows();
  plat::sound_record_clear();
  advance_ms(40);
  EXPECT_TRUE(starts().empty());
  EXPECT_EQ(ambientRows[ROW_WATER].handle, AMBIENT_NO_HANDLE);
}

TEST_F(AmbientSounds, FireRowStopsWhenFireLeavesTheView) {
  parse_ambient_list("60050", AMBIENT_FIRE);
  ambientLevels[ROW_FIRE] = 5;
  update_ambient_sounds();
  const uint8_t fire = ambientRows[ROW_FIRE].handle;
  ASSERT_NE(fire, AMBIENT_NO_HANDLE);
  ambientLevels[ROW_FIRE] = 1;
  update_ambient_sounds();
  EXPECT_EQ(ambientRows[ROW_FIRE].handle, AMBIENT_NO_HANDLE);
  EXPECT_EQ(plat::AIL_sample_volume(sampleHandles[fire]), 0);
}

TEST_F(AmbientSounds, BirdsCallInTheForestByDayAndNight) {
  struct Case {
    int hour, call;
  };
  for (const Case c : {Case{12, 60049}, Case{22, 60222}, Case{6, 60222}}) {
    SCOPED_TRACE(c.hour);
    static int hour;
    hour = c.hour;
    coreHooks.ambientHour = [] { return hour; };
    ambientLevels[ROW_FOREST] = 51;
    plat::sound_record_clear();
    int calls = 0;
    for (int second = 0; second < 600; second += 11) {
      gameClock.SetCounters(second, 0, 0, 0);
      update_ambient_sounds();
      EXPECT_EQ(birdCallTime, second);
      for (const plat::SoundEvent& e : starts()) {
        if (archive.index_of_size(e.bytes) == c.call) ++calls;
        EXPECT_NE(archive.index_of_size(e.bytes), c.call == 60049 ? 60222 : 60049);
      }
      plat::sound_record_clear();
      plat::AIL_end_all_samples(digitalDriver);
    }
    EXPECT_GT(calls, 0);
    EXPECT_LT(calls, 30);
    // Not in the forest: the time only moves on.
    ambientLevels[ROW_FOREST] = 50;
    gameClock.SetCounters(1000, 0, 0, 0);
    update_ambient_sounds();
    EXPECT_EQ(birdCallTime, 1000);
    gameClock.SetCounters(0, 0, 0, 0);
    birdCallTime = 0;
  }
}

}  // namespace
