/*
 * Checks that a campaign written to a byte block reads back the same and that a damaged block is
 * refused as a whole. build_campaign makes a small campaign of known sizes, save() and load() wrap
 * the campaign's own calls, and the offsets further down locate single fields so that tests can
 * overwrite them. Those offsets and the expected size follow from what build_campaign puts in, so
 * they must change together. Load answers with the block's length, with 0 when the tag is a
 * different one, or with kSaveBlockDamaged.
 */
#include <cstring>
#include <memory>
#include <vector>

#include "campaign_fixture.h"
#include "data/hooks.h"

namespace {

using camptest::CampaignTest;

class SaveBlockTest : public CampaignTest {
 protected:
  // A campaign of two positions with code, armies in slots 0 and 3, two shop groups, a map path
  // and a next level.
  void build_campaign() {
    campaign.positionCount = 2;
    campaign.currentIndex = 1;
    campaign.entryPosition = 10;
    campaign.positions[0].Init(10, "Anfang");
    const uint8_t code[] = {10, 2, 18, 2};
    ASSERT_TRUE(campaign.positions[0].SetCode(sizeof code, code));
    campaign.positions[1].Init(11, "Schlacht");
    // The two code sizes fall into different storage steps: 4 bytes take up 256 in the block, 300
    // take up 512.
    std::vector<uint8_t> longCode(300, 6);
    ASSERT_TRUE(campaign.positions[1].SetCode(static_cast<int32_t>(longCode.size()), longCode.data()));
    campaign.positions[1].battleResult = 1;
    campaign.positions[1].chapter = 2;
    // Slot 3 is filled before slot 0, yet the block lists armies by slot: first Haupt with two
    // units of 108 bytes, then Reserve with two items of 2 bytes.
    CArmy& reserve = make_army(3, 40, "Reserve");
    reserve.AddItems(9, 2);
    CArmy& main = make_army(0, 700, "Haupt");
    main.AddUnits(4, 2, 1, "Garde");
    main.GetUnit(1).items[2] = 33;
    campaign.AddShopGroup("Ritter", offer("Ritter", 0, 1));
    // A known name adds to its group, so Ritter ends up with two offers and Bogen with one.
    campaign.AddShopGroup("Ritter", offer("Lanze", 90, 2));
    campaign.AddShopGroup("Bogen", offer("Bogen", 60, 3));
    campaign.mapPath = {{5, 100, 200}, {4, 300, 250}};
    campaign.RecordSequence(1, 8, 2);
    campaign.ownLossValue[3] = 77;
    campaign.missionCount = 4;
    campaign.active = 1;
    std::snprintf(campaign.screenMenu, sizeof campaign.screenMenu, "KampagnenKarte");
    // Not a member of the campaign, but saved with it as the last 100 bytes of the block.
    std::snprintf(selectedLevelPath, kCampaignLevelPathSize, "levels\\1_1.gh2");
  }
  static std::vector<uint8_t> save() {
    std::vector<uint8_t> out;
    campaign.Save(&out);
    return out;
  }
  // With apply false the block is checked and nothing is taken over.
  static int64_t load(const std::vector<uint8_t>& bytes, bool apply) {
    return campaign.Load(bytes.data(), static_cast<int64_t>(bytes.size()), apply);
  }
};

TEST_F(SaveBlockTest, ACampaignWithoutPositionsSavesNothingAndABlockWithoutTagIsNotTaken) {
  make_army(0, 10);
  EXPECT_TRUE(save().empty());
  const std::vector<uint8_t> other = {'H', 'e', 'x', 'G', 'l', 'o', 'b', 's', 0, 0, 0, 0};
  EXPECT_EQ(load(other, false), 0);
  EXPECT_EQ(load(other, true), 0);
  // Four bytes cannot hold the eight-letter tag, so this counts as a block of another kind and not
  // as a damaged one.
  EXPECT_EQ(load({'K', 'a', 'm', 'p'}, true), 0);
  EXPECT_FALSE(campaign.IsActive());
  EXPECT_EQ(campaign.GetActiveArmy()->GetGold(), 10) << "the campaign is left as it was";
}

TEST_F(SaveBlockTest, ASavedCampaignLoadsBackToTheSameBytes) {
  build_campaign();
  const std::vector<uint8_t> bytes = save();
  ASSERT_EQ(std::memcmp(bytes.data(), "Kampagne", 8), 0);
  // The terms stand in block order: tag, head, flags, positions, their code, armies, screen menu,
  // groups, map path and level path, together 4260 bytes.
  const size_t expected = 8 + 1304 + 20 + 2 * 288 + 256 + 512 + (276 + 2 * 108) + (276 + 4) + 256 + 4 +
                          (80 + 4 + 2 * 88) + (80 + 4 + 88) + 4 + 16 + 100;
  ASSERT_EQ(bytes.size(), expected);

  // More bytes may follow the block; the tag is compared without regard to case.
  std::vector<uint8_t> file = bytes;
  file.insert(file.end(), {1, 2, 3});
  file[0] = 'k';
  file[4] = 'A';
  reset_campaign_state();
  // The result leaves out the three extra bytes, so a reader knows where the data behind the block
  // begins.
  EXPECT_EQ(load(file, false), static_cast<int64_t>(bytes.size()));
  EXPECT_FALSE(campaign.IsActive()) << "the check changes nothing";
  EXPECT_EQ(campaign.GetArmy(0), nullptr);
  EXPECT_EQ(load(file, true), static_cast<int64_t>(bytes.size()));
  // Comparing a second save also covers saved fields that are not checked one by one below.
  EXPECT_EQ(save(), bytes);

  EXPECT_TRUE(campaign.IsActive());
  EXPECT_EQ(campaign.GetActiveArmy()->GetUnit(1).items[2], 33);
  EXPECT_STREQ(campaign.GetArmy(3)->GetName(), "Reserve");
  EXPECT_EQ(campaign.positions[1].codeSize, 512);
  EXPECT_EQ(campaign.positions[1].code[299], 6);
  EXPECT_EQ(campaign.positions[0].code[0], 10);
  EXPECT_EQ(campaign.positions[0].code + 256, campaign.positions[1].code) << "code comes from the emptied pool";
  // 256 + 512 = 768 bytes are in use after the load.
  EXPECT_EQ(code_pool_left(), kCodePoolBytes - 768);
  EXPECT_STREQ(campaign.groupNames[1], "Bogen");
  EXPECT_STREQ(selectedLevelPath, "levels\\1_1.gh2");
}

// Heap handle and picture pointer belong to the running program, so values from a block must not
// replace them.
TEST_F(SaveBlockTest, LoadingKeepsTheHeapAndTheMapPicture) {
  build_campaign();
  const std::vector<uint8_t> bytes = save();
  campaign.heap = plat::heap_create();
  // 8 bytes hold 2 by 2 pixels of 16 bits.
  campaign.mapPicture = static_cast<uint16_t*>(plat::heap_alloc(campaign.heap, 8, true));
  campaign.mapWidth = 2;
  campaign.mapHeight = 2;
  campaign.positions[7].Init(99, "vorher");
  ASSERT_EQ(load(bytes, true), static_cast<int64_t>(bytes.size()));
  int32_t w = 0, h = 0;
  EXPECT_NE(campaign.GetMapPicture(&w, &h), nullptr);
  EXPECT_EQ(w, 2);
  EXPECT_EQ(campaign.heapSlot.value(), 0u);
  EXPECT_FALSE(campaign.positions[7].IsDefined()) << "positions past the count hold no code of the old pool";
}

// Offsets of the counts in the block built above.
constexpr size_t kHead = 8;
// Worked out, the first position starts at 1332, the second at 1876, the first army at 2676, the
// group count at 3704 and the path count at 4140.
constexpr size_t kFlags = kHead + 1304;
constexpr size_t kFirstPosition = kFlags + 20;
constexpr size_t kSecondPosition = kFirstPosition + 288 + 256;
constexpr size_t kFirstArmy = kSecondPosition + 288 + 512;
constexpr size_t kSecondArmy = kFirstArmy + 276 + 2 * 108;
constexpr size_t kGroupCount = kSecondArmy + 276 + 4 + 256;
constexpr size_t kFirstGroupEntries = kGroupCount + 4 + 80;
constexpr size_t kPathCount = kGroupCount + 4 + (80 + 4 + 2 * 88) + (80 + 4 + 88);

TEST_F(SaveBlockTest, HostileCountsAreRefusedBeforeAnythingChanges) {
  build_campaign();
  const std::vector<uint8_t> bytes = save();
  struct Case {
    const char* what;
    size_t at;
    int32_t value;
  };
  // Each row breaks one field and leaves the rest intact. A position count of 3 would make the
  // reader take army bytes for a third position. In "huge path", 0x20000000 points of 8 bytes come
  // to 2^32, which wraps to 0 in 32 bits, so the size check must not multiply in that width.
  const Case cases[] = {
      {"position count 101", kHead + 16, 101},
      {"negative position count", kHead + 16, -1},
      {"position count past the positions", kHead + 16, 3},
      {"active army 5", kHead + 20, 5},
      {"negative active army", kHead + 20, -1},
      {"current index at the count", kHead + 4, 2},
      {"negative current index", kHead + 4, -1},
      {"sequence count 101", kHead + 700, 101},
      {"code beyond the pool", kFirstPosition + 260, kCodePoolBytes + 256},
      {"code beyond the block", kSecondPosition + 260, 0x100000},
      {"negative code size", kFirstPosition + 260, -256},
      {"huge unit count", kFirstArmy + 268, 0x7fffffff},
      {"negative unit count", kFirstArmy + 268, -3},
      {"huge item count", kSecondArmy + 268, 0x40000000},
      {"eleven groups", kGroupCount, 11},
      {"negative group count", kGroupCount, -1},
      {"huge group", kFirstGroupEntries, 0x7ffffff0},
      {"huge path", kPathCount, 0x20000000},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> bad = bytes;
    std::memcpy(bad.data() + c.at, &c.value, 4);
    reset_campaign_state();
    // A marker in a slot the saved campaign leaves empty: its 5 gold must still be there after
    // both calls.
    make_army(2, 5);
    EXPECT_EQ(load(bad, false), kSaveBlockDamaged) << c.what;
    EXPECT_EQ(load(bad, true), kSaveBlockDamaged) << c.what;
    EXPECT_FALSE(campaign.IsActive()) << c.what;
    EXPECT_EQ(campaign.GetArmy(2)->GetGold(), 5) << c.what;
    EXPECT_EQ(campaign.positionCount, 0) << c.what;
  }
}

TEST_F(SaveBlockTest, EveryTruncatedBlockIsRefused) {
  build_campaign();
  const std::vector<uint8_t> bytes = save();
  reset_campaign_state();
  // Starts at 8 because a shorter piece has no whole tag and would give 0. Tag, head, flags and
  // the start of the first position are cut at each byte; after that, steps of 7 save time and
  // still hit different places within 4-byte fields.
  for (size_t n = 8; n < bytes.size(); n += (n < 1400 ? 1 : 7)) {
    const std::vector<uint8_t> part(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n));
    ASSERT_EQ(load(part, true), kSaveBlockDamaged) << n;
  }
  EXPECT_FALSE(campaign.IsActive());
}

TEST_F(SaveBlockTest, TextsReadRawAreTerminatedInsideTheirBuffers) {
  build_campaign();
  std::vector<uint8_t> bytes = save();
  // Fills each text field to its last byte, leaving no zero in it. Loading must still accept the
  // block and end the text itself, so a field of 128 bytes yields 127 characters.
  std::memset(bytes.data() + kFirstPosition, 'T', 128);
  std::memset(bytes.data() + kGroupCount - 256, 'M', 256);
  std::memset(bytes.data() + kGroupCount + 4, 'G', 80);
  // 84 skips the group's 80-byte name and its 4-byte entry count, which leads to the first offer's
  // text.
  std::memset(bytes.data() + kGroupCount + 4 + 84, 'E', 80);
  std::memset(bytes.data() + bytes.size() - 100, 'L', 100);
  ASSERT_EQ(load(bytes, true), static_cast<int64_t>(bytes.size()));
  EXPECT_EQ(std::strlen(campaign.positions[0].GetTitle()), 127u);
  EXPECT_EQ(std::strlen(campaign.GetScreenMenu()), 255u);
  EXPECT_EQ(std::strlen(campaign.groupNames[0]), 79u);
  EXPECT_EQ(std::strlen(campaign.groups[0][0].text), 79u);
  EXPECT_EQ(std::strlen(selectedLevelPath), 99u);
}

}  // namespace
