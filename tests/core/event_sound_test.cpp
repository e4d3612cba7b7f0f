/*
 * Drives play_event_sound through its kinds of request and reads the result from the recorded
 * sample starts and the sound tables. One-shots, ambient entries and speech start a sample at
 * once. The continuous kinds only add loudness to their category, between a RESET and a MIX; the
 * MIX then gives the loudest categories to the two slots, which repeat their sounds as time
 * advances. Troops, terrain and view position come from hooks that read troopsById and
 * cellTerrain, so a test must fill these before it asks for a sound.
 */
#include "core/event_sound.h"

#include <cstring>
#include <map>

#include <gtest/gtest.h>

#include "base/shared_flags.h"
#include "core/ambient_sounds.h"
#include "core/hooks.h"
#include "core/sound_fixture.h"
#include "platform/sys/crt_rand.h"

namespace {

using soundtest::sample_bytes;
using soundtest::SoundTest;

// The view scrolled to the map origin puts the centre at column 5, row 4.
constexpr int kCol = 5;
constexpr int kRow = 4;

std::map<int, EventSoundTroop> troopsById;
int cellTerrain = 0;

// Writes entry n of a sound set, four bytes long: the first sound's index with its low byte first,
// the number of variants, and a zero. Index 1009, for example, is stored as 0xF1, 0x03.
void put_pair(int set, int n, int first, int variants) {
  uint8_t* p = unitSoundTable + set * UNIT_SOUND_SET_BYTES + n * 4;
  p[0] = static_cast<uint8_t>(first);
  p[1] = static_cast<uint8_t>(first >> 8);
  p[2] = static_cast<uint8_t>(variants);
  p[3] = 0;
}

class EventSounds : public SoundTest {
 protected:
  void SetUp() override {
    // The base class goes first, as the archive entries and hooks below build on its setup.
    SoundTest::SetUp();
    for (int i = 1000; i < 1010; ++i) archive.add(i, sample_bytes(i));
    for (int i = 1250; i < 1340; ++i) archive.add(i, sample_bytes(i));
    for (int i = 3000; i < 3010; ++i) archive.add(i, sample_bytes(i));
    for (int i = 52000; i < 52054; ++i) archive.add(i, sample_bytes(i));
    archive.add(54016, sample_bytes(54016));
    archive.add(60049, sample_bytes(60049));
    troopsById.clear();
    cellTerrain = 0;
    // An index not in troopsById answers 0 and leaves the output alone, as for a troop that
    // doesn't exist.
    coreHooks.eventSoundTroop = [](int index, EventSoundTroop* out) {
      auto it = troopsById.find(index);
      if (it == troopsById.end()) return 0;
      *out = it->second;
      return 1;
    };
    coreHooks.cellTerrain = [](int) { return cellTerrain; };
    coreHooks.viewScroll = [](int32_t* x, int32_t* y) { *x = 0, *y = 0; };
    sfxVolume = 127;
    speechVolume = 127;
  }
  // The start record knows a sample only by its byte count, so the archive turns the size back
  // into an index. This needs entries of different sizes. A missing start makes at() throw.
  int played_index(size_t n) const { return archive.index_of_size(starts().at(n).bytes); }
};

TEST_F(EventSounds, OneShotsFadeWithDistance) {
  struct Case {
    int dColumn, dRow, distance, volume;  // volume asked for; -1: not heard
  };
  // Distance 12 is the last one heard, at a quarter of the volume; 13 is silent. One column to the
  // side still counts as distance 0.
  const Case cases[] = {{0, 0, 0, 100}, {1, 0, 0, 100},  {2, 1, 2, 50},   {-9, 0, 6, 33},
                        {9, 9, 12, 25}, {10, 9, 13, -1}, {0, -19, 13, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dColumn * 100 + c.dRow);
    plat::sound_record_clear();
    EXPECT_EQ(event_sound_distance(kCol + c.dColumn, kRow + c.dRow), c.distance);
    play_event_sound(kCol + c.dColumn, kRow + c.dRow, 0, EVENT_SOUND_ONESHOT, 0, 54016, 0);
    if (c.volume < 0) {
      EXPECT_TRUE(starts().empty());
    } else {
      ASSERT_EQ(starts().size(), 1u);
      // The effects volume of 127 scales by 127 / 128, rounded down: 100 arrives as 99, 50 as 49
      // and 33 as 32.
      EXPECT_EQ(starts()[0].volume, c.volume * 127 >> 7);
      EXPECT_EQ(played_index(0), 54016);
    }
    // Ends the sample so that it takes up no voice in the next case.
    plat::AIL_end_all_samples(digitalDriver);
  }
  // The view centre follows the scroll position.
  coreHooks.viewScroll = [](int32_t* x, int32_t* y) { *x = 42 * 10 + 41, *y = 34 * 3; };
  EXPECT_EQ(event_sound_distance(15, 7), 0);
}

TEST_F(EventSounds, OneShotVariantsAndAmbientEntries) {
  plat::srand(7);
  // With four variants from 1000 on, the index must lie between 1000 and 1003.
  for (int i = 0; i < 20; ++i) play_event_sound(kCol, kRow, 0, EVENT_SOUND_ONESHOT, 0, 1000, 4);
  plat::AIL_end_all_samples(digitalDriver);
  for (size_t n = 0; n < starts().size(); ++n) {
    EXPECT_GE(played_index(n), 1000);
    EXPECT_LT(played_index(n), 1004);
  }
  plat::sound_record_clear();
  parse_ambient_list("60049,90", AMBIENT_GATE);
  // For ambient sounds the sound argument is an entry of the ambient list, not an archive index.
  // Three columns away the entry's 90 is halved to 45, which the effects volume makes 44.
  play_event_sound(kCol + 3, kRow, 0, EVENT_SOUND_AMBIENT, 0, ambientFirst[AMBIENT_GATE], 0);
  ASSERT_EQ(starts().size(), 1u);
  EXPECT_EQ(starts()[0].volume, (90 / 2) * 127 >> 7);
  EXPECT_EQ(played_index(0), 60049);
  play_event_sound(kCol, kRow, 0, EVENT_SOUND_AMBIENT, 0, 5, 0);  // a free list entry
  // One past the last entry: it must be turned away, so the count stays at the one start from
  // before.
  play_event_sound(kCol, kRow, 0, EVENT_SOUND_AMBIENT, 0, MAX_AMBIENT_SOUNDS, 0);
  EXPECT_EQ(starts().size(), 1u);
}

TEST_F(EventSounds, ContinuousSoundsSumByCategoryAndDistance) {
  troopsById[7] = EventSoundTroop{1, 20, 20, 0, 0, 0, 0};
  troopsById[8] = EventSoundTroop{1, 10, 20, 0, 0, 0, 0};
  play_event_sound(0, 0, 0, EVENT_SOUND_RESET, 0, 0, 0);
  play_event_sound(kCol, kRow, 0, EVENT_SOUND_NOISE, 7, 1000, 0);
  // Four for each figure: the 20 figures of troop 7 make 80, the 10 of troop 8 make 40.
  EXPECT_EQ(soundCategories[EVENT_SOUND_NOISE].loudness, 80);
  play_event_sound(kCol + 9, kRow, 0, EVENT_SOUND_NOISE, 8, 1000, 0);   // same sound: same request
  play_event_sound(kCol + 9, kRow, 0, EVENT_SOUND_NOISE, 7, 1001, 0);   // same troop: same request
  play_event_sound(kCol + 20, kRow, 0, EVENT_SOUND_NOISE, 8, 1002, 0);  // out of hearing
  play_event_sound(kCol, kRow, 0, EVENT_SOUND_NOISE, 8, 5, 0);          // no such entry
  play_event_sound(kCol, kRow, 0, EVENT_SOUND_LOUDNESS, 8, 1003, 3);
  // Nine columns away the loudness is halved, so troop 8 adds 20 and troop 7 adds 40. The call out
  // of hearing and the one for a missing sound add nothing.
  EXPECT_EQ(soundCategories[EVENT_SOUND_NOISE].loudness, 80 + 20 + 40);
  EXPECT_EQ(soundRequestCount[EVENT_SOUND_NOISE], 1);
  EXPECT_EQ(soundRequests[EVENT_SOUND_NOISE][0].loudness, 140);
  // This kind takes the figure count from the last argument, not from the troop: 3 times 4 is 12,
  // though troop 8 has ten figures.
  EXPECT_EQ(soundCategories[EVENT_SOUND_LOUDNESS].loudness, 12);

  cellTerrain = 26;  // a bridge
  play_event_sound(kCol, kRow, 0, EVENT_SOUND_FOOTSTEP, 7, 3000, 0);
  cellTerrain = 10;  // water
  play_event_sound(kCol, kRow, 0, EVENT_SOUND_FOOTSTEP2, 8, 3000, 0);
  // The terrain under the troop shifts the sound: 3000 becomes 3005 on the bridge and 3006 in
  // water.
  EXPECT_EQ(soundRequests[EVENT_SOUND_FOOTSTEP][0].sound, 3005);
  EXPECT_EQ(soundRequests[EVENT_SOUND_FOOTSTEP2][0].sound, 3006);

  plat::srand(3);
  // The sound argument is 0 here; the request gets a battle cry picked at random, hence a range in
  // the checks.
  play_event_sound(kCol, kRow, 0, EVENT_SOUND_CRY, 7, 0, 0);
  const int cry = soundRequests[EVENT_SOUND_CRY][0].sound;
  EXPECT_GE(cry, FIRST_BATTLE_CRY);
  EXPECT_LT(cry, FIRST_BATTLE_CRY + BATTLE_CRY_COUNT);

  play_event_sound(0, 0, 0, EVENT_SOUND_RESET, 0, 0, 0);
  EXPECT_EQ(soundCategories[EVENT_SOUND_NOISE].loudness, 0);
  EXPECT_EQ(soundRequestCount[EVENT_SOUND_NOISE], 0);
  // The reset clears the stored requests too, not just their count.
  EXPECT_EQ(soundRequests[EVENT_SOUND_CRY][0].sound, 0);
}

TEST_F(EventSounds, MixPlaysTheTwoLoudestCategoriesAndSilencesWhenQuiet) {
  troopsById[7] = EventSoundTroop{1, 20, 20, 0, 0, 0, 0};
  troopsById[8] = EventSoundTroop{1, 10, 20, 0, 0, 0, 0};
  play_event_sound(0, 0, 0, EVENT_SOUND_RESET, 0, 0, 0);
  play_event_sound(kCol, kRow, 0, EVENT_SOUND_FOOTSTEP, 8, 3000, 0);  // 40
  play_event_sound(kCol, kRow, 0, EVENT_SOUND_NOISE, 7, 1000, 0);     // 80
  play_event_sound(0, 0, 0, EVENT_SOUND_MIX, 0, 0, 0);
  ASSERT_EQ(starts().size(), 2u);
  // The noise was asked for second but is louder, 80 against 40, so it gets the first slot.
  EXPECT_EQ(eventSoundSlots[0].category, EVENT_SOUND_NOISE);
  EXPECT_EQ(eventSoundSlots[0].volume, 20);  // category 0 at a quarter
  EXPECT_EQ(eventSoundSlots[1].category, EVENT_SOUND_FOOTSTEP);
  EXPECT_EQ(eventSoundSlots[1].volume, 20);  // the others at a half
  EXPECT_EQ(played_index(0), 1000);
  EXPECT_EQ(starts()[0].volume, 20 * 127 >> 7);
  EXPECT_EQ(played_index(1), 3000);
  // Kept for the check further down, when the slot itself has already dropped its handle.
  const int16_t handle0 = eventSoundSlots[0].handle;

  // The footsteps grow louder than the noise: each slot keeps its sound, only the volume changes.
  play_event_sound(0, 0, 0, EVENT_SOUND_RESET, 0, 0, 0);
  troopsById[8].figureCount = 50;
  play_event_sound(kCol, kRow, 0, EVENT_SOUND_FOOTSTEP, 8, 3000, 0);  // 200
  play_event_sound(kCol, kRow, 0, EVENT_SOUND_NOISE, 7, 1000, 0);     // 80
  play_event_sound(0, 0, 0, EVENT_SOUND_MIX, 0, 0, 0);
  // Still the two starts of the first mix: the louder footsteps stay in slot 1 and the running
  // sample is turned up, to 200 / 2 = 100.
  EXPECT_EQ(starts().size(), 2u);
  EXPECT_EQ(eventSoundSlots[0].category, EVENT_SOUND_NOISE);
  EXPECT_EQ(eventSoundSlots[1].volume, 100);
  EXPECT_EQ(plat::AIL_sample_volume(sampleHandles[eventSoundSlots[1].handle]), 100 * 127 >> 7);

  // Nothing near enough: both slots fall silent and let go of their handles.
  play_event_sound(0, 0, 0, EVENT_SOUND_RESET, 0, 0, 0);
  // A figure count of 0 gives a loudness of 0, so the mix finds nothing to play.
  play_event_sound(kCol, kRow, 0, EVENT_SOUND_LOUDNESS, 8, 1003, 0);
  play_event_sound(0, 0, 0, EVENT_SOUND_MIX, 0, 0, 0);
  EXPECT_EQ(eventSoundSlots[0].handle, -1);
  EXPECT_EQ(eventSoundSlots[1].handle, -1);
  // The sample is turned down to 1 rather than stopped; without a handle in the slot it isn't
  // repeated, as the 300 ms below show.
  EXPECT_EQ(plat::AIL_sample_volume(sampleHandles[handle0]), 1);
  plat::sound_record_clear();
  advance_ms(300);
  EXPECT_TRUE(starts().empty());
}

TEST_F(EventSounds, SlotsRepeatAndEachHandlerServesItsOwnSlot) {
  troopsById[7] = EventSoundTroop{1, 20, 20, 0, 0, 0, 0};
  plat::srand(11);
  play_event_sound(0, 0, 0, EVENT_SOUND_RESET, 0, 0, 0);
  play_event_sound(kCol, kRow, 0, EVENT_SOUND_NOISE, 7, 1000, 0);
  play_event_sound(kCol, kRow, 0, EVENT_SOUND_CRY, 7, 0, 0);
  play_event_sound(0, 0, 0, EVENT_SOUND_MIX, 0, 0, 0);
  ASSERT_EQ(eventSoundSlots[1].category, EVENT_SOUND_CRY);
  const int16_t h0 = eventSoundSlots[0].handle;
  const int16_t h1 = eventSoundSlots[1].handle;
  ASSERT_GE(h0, 0);
  ASSERT_GE(h1, 0);

  // Both repeat on their own handles; the cry picks a new cry each time.
  plat::sound_record_clear();
  advance_ms(300);
  int cries = 0, noises = 0;
  for (size_t n = 0; n < starts().size(); ++n) {
    // The voice tells which slot a start belongs to, since a repeat stays on its slot's handle.
    if (starts()[n].voice == h1) {
      ++cries;
      EXPECT_GE(played_index(n), FIRST_BATTLE_CRY);
    }
    if (starts()[n].voice == h0) {
      ++noises;
      EXPECT_EQ(played_index(n), 1000);
    }
  }
  EXPECT_GE(cries, 1);
  EXPECT_GE(noises, 1);

  // Only one category wanted: slot 1 gets an empty candidate and ends with its sample.
  play_event_sound(0, 0, 0, EVENT_SOUND_RESET, 0, 0, 0);
  play_event_sound(kCol, kRow, 0, EVENT_SOUND_NOISE, 7, 1000, 0);
  play_event_sound(0, 0, 0, EVENT_SOUND_MIX, 0, 0, 0);
  EXPECT_EQ(eventSoundSlots[1].volume, 0);
  // At volume 0 the slot still holds its handle, because the sample is left to run out. Only its
  // end, within the next 300 ms, frees the slot.
  EXPECT_EQ(eventSoundSlots[1].handle, h1);
  advance_ms(300);
  EXPECT_EQ(eventSoundSlots[1].handle, -1);
  EXPECT_EQ(eventSoundSlots[0].handle, h0);
  EXPECT_EQ(plat::AIL_sample_status(sampleHandles[h0]), plat::kSoundPlaying);

  // Muted effects: the slot lets go at the end of its sample.
  soundFlags = SOUND_MUTE_EFFECTS;
  advance_ms(300);
  EXPECT_EQ(eventSoundSlots[0].handle, -1);
}

TEST_F(EventSounds, SpeechComesFromTheSpeakersSoundSet) {
  const int speaker = 3, dwarf = 4, orc = 5, imperial = 6, single = 9;
  // The last two values are the speaker's sound sets, 1 for a single figure and 2 for the rest.
  troopsById[speaker] = EventSoundTroop{REICH1, 20, 20, 0, 0, 1, 2};
  troopsById[dwarf] = EventSoundTroop{REICH3, 20, 20, 0, 2, 0, 0};
  troopsById[orc] = EventSoundTroop{REICH4, 20, 20, 0, 0, 0, 0};
  troopsById[imperial] = EventSoundTroop{REICH1, 20, 20, 0, 0, 0, 0};
  troopsById[single] = EventSoundTroop{REICH3, 1, 1, 0, 0, 0, 0};
  // Entry n plays 1000 + n % 10, so the index heard shows the entry only up to its last digit:
  // entries 0 and 10 both begin at 1000. Entry 0 then gets three variants and may play 1000 to
  // 1002.
  for (int n = 0; n < UNIT_SOUND_PAIRS; ++n) put_pair(2, n, 1000 + (n % 10), 0);
  put_pair(2, 0, 1000, 3);
  put_pair(1, 4, 1009, 0);  // the single-figure set

  struct Case {
    int event, other, low, high;  // the index played lies in low..high; low -1: nothing
  };
  // Events 4 to 6 play fixed ranges of the archive, which for event 4 depend on the realm of the
  // troop spoken about. The others in the table that play anything take their sound from the
  // speaker's set.
  const Case cases[] = {
      {4, dwarf, 1280, 1284},  {4, orc, 1310, 1314},   {4, imperial, 1250, 1254}, {5, dwarf, 1290, 1294},
      {6, orc, 1330, 1334},    {1, dwarf, 1004, 1004}, {2, dwarf, 1000, 1000},  // aiStance 2: pair 10
      {2, single, 1002, 1002},                                                  // a single figure: pair 12
      {2, orc, 1003, 1003},    {3, orc, 1002, 1002},   {8, orc, 1000, 1002},      {12, orc, 1001, 1001},
      {18, orc, 1003, 1003},   {19, orc, 1009, 1009},  {0, orc, -1, -1},          {17, orc, -1, -1},
      {20, orc, -1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.event * 100 + c.other);
    // Variants are picked at random, so one try would say little about the range.
    for (int repeat = 0; repeat < 8; ++repeat) {
      plat::sound_record_clear();
      // Two troops share the last argument, the speaker in the low 16 bits and the other one above
      // them: 3 and 4 make 0x40003.
      play_event_sound(kCol + 2, kRow + 1, 0, EVENT_SOUND_SPEECH, 0, c.event, speaker | c.other << 16);
      plat::AIL_end_all_samples(digitalDriver);
      if (c.low < 0) {
        EXPECT_TRUE(starts().empty());
        continue;
      }
      ASSERT_EQ(starts().size(), 1u);
      EXPECT_EQ(starts()[0].volume, 50 * 127 >> 7);
      EXPECT_GE(played_index(0), c.low);
      EXPECT_LE(played_index(0), c.high);
    }
  }
  // A single figure outside a group speaks with its first set; in a group with its second.
  troopsById[speaker].fullStrength = 1;
  plat::sound_record_clear();
  play_event_sound(kCol, kRow, 0, EVENT_SOUND_SPEECH, 0, 7, speaker);
  ASSERT_EQ(starts().size(), 1u);
  EXPECT_EQ(played_index(0), 1009);
  troopsById[speaker].groupLink = 0x0003ffff;
  plat::AIL_end_all_samples(digitalDriver);
  plat::sound_record_clear();
  play_event_sound(kCol, kRow, 0, EVENT_SOUND_SPEECH, 0, 7, speaker);
  ASSERT_EQ(starts().size(), 1u);
  EXPECT_EQ(played_index(0), 1004);
}

TEST_F(EventSounds, RangedOrderSpeechFollowsTheTargetsRealm) {
  const int speaker = 3;
  troopsById[speaker] = EventSoundTroop{REICH1, 20, 20, 0, 0, 0, 0};
  // Entry n plays sound 1250 + n without variants, so taking 1250 from the index heard gives the
  // entry back.
  for (int n = 0; n < UNIT_SOUND_PAIRS; ++n) put_pair(0, n, 1250 + n, 0);
  struct Case {
    int otherSide, otherStrength;
    std::vector<int> allowed;  // pairs
  };
  // Entry 15 is allowed for every target. A realm adds its own, 22, 19 or 16, and side 7 has none.
  // A target of strength 1 has 20 in place of 17.
  const Case cases[] = {
      {REICH1, 20, {15, 22, 17}}, {REICH3, 20, {15, 19, 17}}, {REICH4, 1, {15, 16, 20}}, {7, 20, {15, 17}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.otherSide);
    troopsById[8] = EventSoundTroop{c.otherSide, c.otherStrength, c.otherStrength, 0, 0, 0, 0};
    std::map<int, int> seen;
    plat::srand(5);
    // Enough tries for each allowed entry to turn up at least once; the fixed seed keeps the
    // outcome the same from run to run.
    for (int i = 0; i < 200; ++i) {
      plat::sound_record_clear();
      play_event_sound(kCol, kRow, 0, EVENT_SOUND_SPEECH, 0, 9, speaker | 8 << 16);
      plat::AIL_end_all_samples(digitalDriver);
      if (!starts().empty()) ++seen[played_index(0) - 1250];
    }
    for (const auto& [pair, count] : seen) {
      EXPECT_NE(std::find(c.allowed.begin(), c.allowed.end(), pair), c.allowed.end()) << pair;
    }
    // Together with the loop above this makes the two sets equal: nothing heard that isn't
    // allowed, and nothing allowed left unheard.
    EXPECT_EQ(seen.size(), c.allowed.size());
  }
}

}  // namespace

TEST_F(EventSounds, AUnitFilesSoundSetTakesItsPlaceInTheTableAndNoOther) {
  uint8_t set[UNIT_SOUND_SET_BYTES];
  for (int i = 0; i < UNIT_SOUND_SET_BYTES; ++i) set[i] = static_cast<uint8_t>(i + 1);
  // A filler that makes stray writes visible. If set 256 were cut down to a byte, for example, it
  // would land on set 0 and the loop at the end would find it.
  std::memset(unitSoundTable, 0xEE, sizeof unitSoundTable);
  store_unit_sound_set(255, set);
  store_unit_sound_set(256, set);
  store_unit_sound_set(-1, set);
  EXPECT_EQ(std::memcmp(unitSoundTable + 255 * UNIT_SOUND_SET_BYTES, set, sizeof set), 0);
  for (int i = 0; i < 255 * UNIT_SOUND_SET_BYTES; ++i) ASSERT_EQ(unitSoundTable[i], 0xEE) << i;
}
