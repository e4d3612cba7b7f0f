// The demo set's sounds as the game finds them: every sound that the unit types, the unit sound
// table, "Sounds.txt" and the game's fixed entries name is a sample of the archive, audible and not
// clipped, and "Sounds.txt" gives every background kind of the battle its entries.
#include "demodata/elite_units.h"
#include "demodata/sound_art.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "battle/troops/troop_records.h"
#include "core/ambient_sounds.h"
#include "core/event_sound.h"
#include "core/hooks.h"
#include "core/sound_system.h"
#include "demodata/camp_units.h"
#include "demodata/demo_dataset.h"
#include "platform/sound/adpcm.h"
#include "platform/sys/paths.h"
#include "support/testsupport.h"
#include "testdata/battle_dataset.h"

namespace demo_sounds_test {

namespace {

// The set is built once, on the first call, and kept for the whole run, so the pointers that
// demo_archive hands out into it stay valid from test to test.
const testdata::DatasetFiles& dataset() {
  static const testdata::DatasetFiles files = demodata::build_demo_dataset();
  return files;
}

// Lends pointers into the cached set without copying. Each key entry takes 8 bytes, so 80 bytes of
// keys make 10 entries.
bool demo_archive(SoundArchiveView* out) {
  const std::vector<uint8_t>& data = dataset().at("gh2lib/snd.dat");
  const std::vector<uint8_t>& keys = dataset().at("gh2lib/snd.key");
  out->data = data.data();
  out->dataSize = static_cast<int32_t>(data.size());
  out->keys = keys.data();
  out->entryCount = static_cast<int32_t>(keys.size() / 8);
  return true;
}

class DemoSounds : public ::testing::Test {
 protected:
  void SetUp() override { coreHooks.soundArchiveView = demo_archive; }
  // The hooks are global, so they are put back after each test to keep the demo archive from
  // reaching other tests.
  void TearDown() override { reset_core_hooks(); }

  // The unit types' records as the archive holds them, behind the sound table.
  static std::vector<Troop> unit_types() {
    const std::vector<uint8_t>& data = dataset().at("gh2lib/new_unit.dat");
    const std::vector<uint8_t>& keys = dataset().at("gh2lib/new_unit.key");
    std::vector<Troop> out;
    // An entry's first 4 bytes are its offset into the data. A trailing piece shorter than 8 bytes
    // is not read.
    for (size_t k = 0; k + 8 <= keys.size(); k += 8) {
      int32_t offset;
      std::memcpy(&offset, &keys[k], 4);
      if (offset < 0) continue;  // a type the set leaves out
      EXPECT_GE(offset, UNIT_SOUND_TABLE_BYTES) << "an entry overlaps the sound table";
      // The expectation above only records a failure and goes on, so this check keeps the copy
      // below inside the data.
      if (offset < 0 || static_cast<size_t>(offset) + sizeof(Troop) > data.size()) continue;
      Troop t;
      std::memcpy(&t, &data[static_cast<size_t>(offset)], sizeof t);
      out.push_back(t);
    }
    return out;
  }
};

// Every variant from `first` on.
void add_range(std::set<int>& to, int first, int variants) {
  // A count of zero still names the first sound: first 100 with 3 variants adds 100, 101 and 102,
  // with 0 variants just 100.
  for (int v = 0; v < std::max(variants, 1); ++v) to.insert(first + v);
}

TEST_F(DemoSounds, EveryNamedSoundIsAnAudibleSampleOfTheArchive) {
  std::set<int> named = {22, 23, 52063, 52134, 54002, 54005, 54016, 54033, 54042, 54064, 54090, 60000, 60049, 60222};
  add_range(named, FIRST_BATTLE_CRY, BATTLE_CRY_COUNT);
  const std::vector<Troop> types = unit_types();
  // Stops here on a wrong count, since the loops below would pass without checking anything if the
  // list were empty.
  ASSERT_EQ(types.size(), 2u * (testdata::battle_ids::kUnitTypes + demodata::kEliteKinds) +
                              demodata::campaign_unit_types().size() + demodata::camp_unit_types().size());
  std::set<int> sets;
  for (const Troop& t : types) {
    SCOPED_TRACE(t.unitTypeId.get());
    // Seven footstep sounds in a row, one for each ground from 0 to 6.
    for (int ground = 0; ground <= 6; ++ground) named.insert(t.footstepSound1 + ground);
    named.insert(t.noiseSound);
    add_range(named, t.deathSound, t.soundVariants[2]);
    EXPECT_NE(t.deathSound.get(), 0);
    if (t.rangedKind != 0) {
      EXPECT_NE(t.shotSound.get(), 0);
      add_range(named, t.shotSound, t.soundVariants[1]);
      add_range(named, t.missileSound, t.soundVariants[3]);
    }
    sets.insert(t.soundSet);
    sets.insert(t.soundSetSingle);
  }
  EXPECT_EQ(sets.size(), 2u) << "each realm speaks with its own voice";
  // The sound table is the head of the unit data, which is why unit_types expects no record offset
  // below its size.
  std::memcpy(unitSoundTable, dataset().at("gh2lib/new_unit.dat").data(), UNIT_SOUND_TABLE_BYTES);
  for (int set : sets) {
    const uint8_t* pairs = unitSoundTable + set * UNIT_SOUND_SET_BYTES;
    for (int p = 0; p < UNIT_SOUND_PAIRS; ++p) {
      // A pair is two little-endian 16-bit numbers, the first sound and its variant count: bytes
      // 0x34 0x12 read as 0x1234. A first sound of 0 marks an unused pair.
      const int first = pairs[p * 4] | pairs[p * 4 + 1] << 8, variants = pairs[p * 4 + 2] | pairs[p * 4 + 3] << 8;
      if (first != 0) add_range(named, first, variants);
    }
    // The hero duel's calls: three events, the other realm's offset, five variants.
    const int first = pairs[0] | pairs[1] << 8;
    // With first = 1000, event 2 and realm 1 give 1000 + 250 + 20 + 30 = 1300, so 1300 to 1304 are
    // named. The steps of 10 and 30 keep the nine runs of five apart.
    for (int event = 0; event < 3; ++event)
      for (int realm = 0; realm < 3; ++realm) add_range(named, first + 250 + event * 10 + realm * 30, 5);
  }

  for (int index : named) {
    SCOPED_TRACE(index);
    // Goes in as the sound's index and comes back as the length in bytes that the decoder needs.
    int32_t size = index;
    const uint8_t* data = resolve_sound_entry(nullptr, &size);
    ASSERT_NE(data, nullptr);
    uint32_t rate, block;
    // The sample rate and the ADPCM block size lie in the 8 bytes just before the sample data.
    std::memcpy(&rate, data - 8, 4);
    std::memcpy(&block, data - 4, 4);
    EXPECT_EQ(rate, demodata::kSoundRate);
    std::vector<int16_t> pcm;
    plat::ima_adpcm_decode(data, static_cast<size_t>(size), block, pcm);
    // A fiftieth of the rate is 20 ms of samples: 441 at 22050 per second.
    ASSERT_GT(pcm.size(), rate / 50) << "shorter than 20 ms";
    int peak = 0;
    size_t clipped = 0;
    for (int16_t s : pcm) {
      // Widened to int so that -32768 has a positive counterpart; it counts as clipped just like
      // 32767.
      peak = std::max(peak, std::abs(static_cast<int>(s)));
      clipped += std::abs(static_cast<int>(s)) >= 32767;
    }
    EXPECT_GT(peak, 2000) << "too quiet to hear";
    // Under half a percent may touch full scale: of 10000 samples, at most 49.
    EXPECT_LT(clipped, pcm.size() / 200) << "clipped";
  }
}

TEST_F(DemoSounds, SoundsTxtGivesEveryBackgroundKindOfTheBattleItsEntries) {
  gh2test::TempHome home;
  const std::vector<uint8_t>& text = dataset().at("Scripts/Sounds.txt");
  home.write("Scripts/Sounds.txt", std::string(text.begin(), text.end()));
  const std::string oldDir = plat::current_dir();
  ASSERT_TRUE(plat::set_current_dir(home.path().string()));
  load_ambient_sounds();
  // The working directory belongs to the whole process, so it is restored right after loading,
  // before a failed assertion below can leave the test.
  plat::set_current_dir(oldDir);
  for (int kind : {AMBIENT_FIRE, AMBIENT_WIND, AMBIENT_FOREST, AMBIENT_WATER, AMBIENT_THUNDER, AMBIENT_WATERFALL,
                   AMBIENT_FOREST_NIGHT, AMBIENT_DOOR, AMBIENT_GATE, AMBIENT_SWITCH}) {
    SCOPED_TRACE(kind);
    ASSERT_GT(ambientCount[kind], 0);
    // A kind's entries lie side by side in ambientSounds, from its first index up to first plus
    // count.
    for (int e = ambientFirst[kind]; e < ambientFirst[kind] + ambientCount[kind]; ++e) {
      EXPECT_NE(ambientSounds[e].data, nullptr);
      EXPECT_GT(ambientSounds[e].volume, 0);
    }
  }
  reset_ambient_sounds();
}

}  // namespace
}  // namespace demo_sounds_test
