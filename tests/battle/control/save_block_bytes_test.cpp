/*
 * Puts the world clock, the player table and the referee through the same save block checks. Each
 * is wrapped in an Owner, so a test can fill it, save it, clear it and read it back without
 * knowing its type, and then compare its probe value. read_block reports the bytes a block took, 0
 * when the tag is absent and -1 when the block is damaged. The owners are global objects, so every
 * loop pass clears its owner before the next one starts.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "battle/control/ai_module.h"
#include "battle/control/block_io.h"
#include "battle/control/gh2_schiri.h"
#include "battle/control/player_table.h"
#include "battle/control/world_clock.h"
#include "control_fixture.h"

namespace {

// A block owner as the save game meets it: what it writes, how it reads, and one value of its
// state that tells a filled owner from a fresh one.
struct Owner {
  // Must equal the tag at the start of the block, because the damage test uses its length to
  // decide where to cut.
  const char* name;
  std::function<void()> fill;
  std::function<void()> clear;
  // Has to differ between a filled and a fresh owner; the apply test asserts this first, since it
  // would prove nothing otherwise.
  std::function<int()> probe;
  std::function<bool(std::FILE*)> save;
  // The bool pointer lets a damaged block be told from an absent one, and the last argument
  // decides whether the block is applied or only checked.
  std::function<bool(std::FILE*, bool*, bool)> load;
};

std::vector<Owner> owners() {
  return {
      {"HexGlobs", [] { worldClock.SetTimeOfDay(10, 30); }, reset_world_clock, [] { return worldClock.timeOfDay; },
       [](std::FILE* f) { return worldClock.Save(f); },
       [](std::FILE* f, bool* bad, bool apply) { return worldClock.Load(f, bad, apply); }},
      {"PLAYERDATA",
       [] {
         playerTable.AddPlayer(100, 1);
         playerTable.AddPlayer(200, 3);
         playerTable.aiModules[1]->AddTroop(5);
       },
       reset_player_table,
       [] {
         // A cleared table has no module, hence the null check. Filled, the value is 2 * 100 + 1 =
         // 201.
         const CAiModule* m = playerTable.aiModules[1];
         return playerTable.count * 100 + (m ? static_cast<int>(m->troops.size()) : 0);
       },
       [](std::FILE* f) { return playerTable.Save(f); },
       [](std::FILE* f, bool* bad, bool apply) { return playerTable.Load(f, bad, apply); }},
      {"SCHIRI",
       [] {
         // Two separate parts of the state go into the probe, 7 * 10 + 1 = 71, so losing either
         // one shows.
         referee.data.troopCount[3] = 7;
         killAllOff = 1;
       },
       reset_referee, [] { return referee.data.troopCount[3] * 10 + killAllOff; },
       [](std::FILE* f) { return referee.Save(f); },
       [](std::FILE* f, bool* bad, bool apply) { return referee.Load(f, bad, apply); }},
  };
}

class SaveBlockBytes : public ControlTest {
 protected:
  // A failed ASSERT leaves a test before its own clear, so all three owners are reset here
  // whatever happened.
  void TearDown() override {
    reset_world_clock();
    reset_player_table();
    reset_referee();
    ControlTest::TearDown();
  }
  static int64_t read(const Owner& o, const std::vector<uint8_t>& bytes, bool apply) {
    return read_block(bytes.data(), static_cast<int64_t>(bytes.size()),
                      [&](std::FILE* f, bool* bad) { return o.load(f, bad, apply); });
  }
};

}  // namespace

TEST_F(SaveBlockBytes, ABlockIsAppendedAsTheOwnerWritesItToAFile) {
  for (const Owner& o : owners()) {
    SCOPED_TRACE(o.name);
    o.fill();
    BlockFile file;
    ASSERT_TRUE(o.save(file.get()));
    // Bytes already in the buffer must stay in front of the appended block.
    std::vector<uint8_t> out{'X', 'Y'};
    ASSERT_TRUE(append_block(&out, o.save));
    std::vector<uint8_t> expected{'X', 'Y'};
    const std::vector<uint8_t> block = file.bytes();
    expected.insert(expected.end(), block.begin(), block.end());
    EXPECT_EQ(out, expected);
    o.clear();
  }
}

TEST_F(SaveBlockBytes, ACheckMeasuresTheBlockAndOnlyApplyingChangesTheOwner) {
  for (const Owner& o : owners()) {
    SCOPED_TRACE(o.name);
    o.fill();
    const int filled = o.probe();
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(append_block(&bytes, o.save));
    // Taken before the trailing bytes are added, so a reader that ran on into them would report
    // too much.
    const auto size = static_cast<int64_t>(bytes.size());
    bytes.insert(bytes.end(), {'S', 'A', 'V', 'E', 'D', 'O', 'N', 'E', ' ', ' '});  // what follows it
    o.clear();
    const int fresh = o.probe();
    ASSERT_NE(fresh, filled);

    // The check comes before the apply; in the other order the owner would already be filled and a
    // change made by the check would not show.
    EXPECT_EQ(read(o, bytes, false), size);
    EXPECT_EQ(o.probe(), fresh) << "a check changes nothing";
    EXPECT_EQ(read(o, bytes, true), size);
    EXPECT_EQ(o.probe(), filled);
    o.clear();
  }
}

TEST_F(SaveBlockBytes, AnAbsentTagTakesNothingAndADamagedBlockIsRefused) {
  for (const Owner& o : owners()) {
    SCOPED_TRACE(o.name);
    o.fill();
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(append_block(&bytes, o.save));
    o.clear();
    const int fresh = o.probe();
    const std::string tag(o.name);

    const std::vector<uint8_t> other{'N', 'E', 'U', 'E', 'R', 'B', 'L', 'O', 'C', 'K', 0, 0, 0, 0};
    // The tag and three more bytes, for SCHIRI 6 + 3 = 9: enough to recognise the block, too few
    // to read it, which has to give -1 and not 0.
    const std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<long>(tag.size()) + 3);
    for (bool apply : {false, true}) {
      EXPECT_EQ(read(o, other, apply), 0);
      EXPECT_EQ(read(o, {}, apply), 0);
      EXPECT_EQ(read(o, cut, apply), -1);
      EXPECT_EQ(o.probe(), fresh);
    }
  }
}
