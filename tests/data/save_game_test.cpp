/*
 * Saves a small loaded battle, loads it again and compares both the restored globals and the bytes
 * of a second save. The fixture's hooks supply the parts and blocks that other libraries own, with
 * known tags and sizes, so the place of a section can be worked out by adding up lengths. Further
 * tests cover campaign-only saves, targets that cannot be written, and the buffer size of each
 * particle kind. A level must be loaded before a save, because the tests change and read its
 * tables directly.
 */
#include "data/save_game.h"

#include <filesystem>
#include <string>

#include "battle/troops/battle_dice.h"
#include "battle/troops/effect_slot.h"
#include "battle/troops/map_tables.h"
#include "battle/troops/sight.h"
#include "battle/troops/troop_tables.h"
#include "data/level_tables.h"
#include "platform/sys/byte_order.h"
#include "platform/testing/dialog_recorder.h"
#include "save_game_fixture.h"

namespace {

class SaveGameTest : public unittest::SaveGameFixture {
 protected:
  // A particle buffer of `bytes` on the level heap, filled with a pattern.
  static void give_particles(int slot, int kind, int count, int bytes) {
    auto* buffer = static_cast<uint8_t*>(plat::heap_alloc(levelHeap, static_cast<size_t>(bytes)));
    // The pattern starts at the slot number, so buffers mixed up between slots would show. Slot 5
    // holds 5 + 41 = 46 in its byte 41.
    for (int i = 0; i < bytes; ++i) buffer[i] = static_cast<uint8_t>(slot + i);
    effectSlots[slot].kind = kind;
    // For a particle effect this field holds the count from which the buffer's size is worked out.
    effectSlots[slot].launchHeight = static_cast<int16_t>(count);
    effectSlots[slot].picture = static_cast<int32_t>(plat::to_addr32(buffer));
  }
};

size_t find_tag(const std::vector<uint8_t>& bytes, const char* tag, size_t from = 0) {
  // The view has a fixed length, so zero bytes inside a tag or the save do not end the search. The
  // result is a byte offset, or npos if the tag is absent.
  const std::string_view all(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  return all.find(std::string_view(tag, kSaveTagBytes), from);
}

TEST_F(SaveGameTest, BattleSaveLoadedAndSavedAgainGivesTheSameBytes) {
  ASSERT_EQ(load(battle_recipe()), 1);
  // The byte sizes must agree with particle_buffer_bytes for the kind and count: kind 57 takes two
  // bytes each, so 3 give 6; kind 49 with 11 takes 42; kind 58 takes 312 even for a count of 0.
  give_particles(2, 57, 3, 6);
  give_particles(5, 49, 11, 42);
  give_particles(9, 58, 0, 312);
  effectSlots[11].kind = 45;  // a plain value at +34
  effectSlots[11].picture = 0x3f800000;
  // This effect and the colour map are not checked one by one after the load; the comparison of
  // the two saves at the end covers them.
  troopEffects[4].effectId = 0x31;
  troopEffects[4].effectTroop = 1;
  for (size_t i = 0; i < colourMap.size(); ++i) colourMap[i] = static_cast<uint8_t>(i * 7);
  // The members in an order of the battle's own: the leader is not the lowest figure number.
  std::swap(troops[0]->figureList[0], troops[0]->figureList[2]);
  // A planning copy whose member still holds the animations of the figure it was copied from.
  ASSERT_EQ(alloc_troop(kPlanningTroop), 1);
  ASSERT_EQ(alloc_figure(kCopyFigureBase, 0), 1);
  figures[kCopyFigureBase]->troop = kPlanningTroop;
  // The address of troops[0] serves as the leftover pointer, one that the copied figure does not
  // own.
  figures[kCopyFigureBase]->anims[1].set(troops[0]);
  troops[kPlanningTroop]->figureList[0] = kCopyFigureBase;
  // The sight pass half-way through its sweep, and a cell the computer players have seen.
  sightCursor = 123;
  sightDecayIndex = 1;
  ASSERT_NE(visibilityMaps[1], nullptr);
  visibilityMaps[1][7] = 70;
  // The battle's dice where the battle has thrown them to.
  set_battle_dice_state(0x5eed1234u);
  const std::vector<uint8_t> first = save();
  // Copied out before the load, so the later check does not compare the list with itself.
  const std::vector<uint16_t> members(troops[0]->figureList, troops[0]->figureList + 3);
  // These values are overwritten so that the ones found after the load can only have come from the
  // file.
  sightCursor = 0;
  sightDecayIndex = 0;
  seed_battle_dice(1);

  ASSERT_EQ(load_saved(first), 1);
  EXPECT_EQ(objectBlobSize, 7) << "the footprint data comes back whole";
  ASSERT_NE(objectBlob, nullptr);
  EXPECT_EQ(objectBlob[6], 7);
  const auto* particles = plat::from_addr32<const uint8_t>(static_cast<uint32_t>(effectSlots[5].picture.get()));
  ASSERT_NE(particles, nullptr);
  EXPECT_EQ(particles[41], static_cast<uint8_t>(5 + 41));
  EXPECT_EQ(static_cast<uint32_t>(effectSlots[11].picture.get()), 0x3f800000u);
  ASSERT_NE(troops[1], nullptr);
  ASSERT_NE(troops[1]->eventCode.get<uint8_t>(), nullptr);
  // Byte 3 of the recipe's code {7, 1, 0, 2, 0, 0}. The first troop has no event code, so its
  // address must come back as null.
  EXPECT_EQ(troops[1]->eventCode.get<uint8_t>()[3], 2);
  EXPECT_EQ(troops[0]->eventCode.value(), 0u);
  EXPECT_EQ(std::vector<uint16_t>(troops[0]->figureList, troops[0]->figureList + 3), members);
  EXPECT_EQ(sightCursor, 123);
  EXPECT_EQ(sightDecayIndex, 1);
  EXPECT_EQ(visibilityMaps[1][7], 70);
  // The fixture sets no seed for this part, so its pattern starts at 0; only the size handed back
  // is checked.
  EXPECT_EQ(partsSet[SAVE_PART_CONTROL_SCAN].size(), static_cast<size_t>(kControlScanPartBytes));
  EXPECT_EQ(battle_dice_state(), 0x5eed1234u);

  // Saving the loaded state again also catches differences in fields that no check above names.
  EXPECT_EQ(save(), first);
}

TEST_F(SaveGameTest, EachKindOfSaveHoldsItsSectionsWithTheirSizes) {
  constexpr size_t kHead = 10 + 256;
  // The fixture's 9-byte tag and its payload of 20300 bytes.
  constexpr size_t kWorldClock = 20309;
  // A 10-byte section tag, then the fixture's 8-byte block tag and its payload of 77 bytes.
  constexpr size_t kCampaign = 10 + 8 + 77;
  constexpr size_t kClock = 46;
  constexpr size_t kDone = 10;
  const struct {
    int flag;
    bool campaignRuns;
    size_t size;  // 0: a battle save, checked by its tags only
  } cases[] = {
      {1, true, kHead + 8 + kWorldClock + 28 + kCampaign + kClock + kDone},
      {1, false, kHead + 8 + kWorldClock + 28 + kClock + kDone},
      {0, true, 0},
      {0, false, 0},
  };
  ASSERT_EQ(load(battle_recipe()), 1);
  for (const auto& c : cases) {
    campaign = c.campaignRuns;
    const std::vector<uint8_t> bytes = save(c.flag);
    const size_t done = bytes.size() - kDone;
    // The search starts at byte 0, so this also shows that the closing tag does not turn up
    // earlier.
    EXPECT_EQ(find_tag(bytes, kTagDone), done) << c.flag << c.campaignRuns;
    EXPECT_EQ(std::memcmp(bytes.data(), "VER 01.00\0", 10), 0);
    if (c.flag) {
      EXPECT_EQ(bytes.size(), c.size) << c.campaignRuns;
      EXPECT_EQ(find_tag(bytes, kTagMap), std::string::npos);
      const size_t clock = done - kClock;
      EXPECT_EQ(find_tag(bytes, kTagGameClock), clock);
      EXPECT_EQ(find_tag(bytes, kTagCampaign), c.campaignRuns ? clock - kCampaign : std::string::npos);
      continue;
    }
    // From here the sections are placed backwards from the end of the file: dice, passes, referee,
    // loot and game clock. A wrong length in one of them shifts all those found after it.
    const size_t dice = done - 14;
    EXPECT_EQ(find_tag(bytes, kTagDice), dice);
    const size_t passes = dice - (10 + kControlScanPartBytes + 8 + 2 * static_cast<size_t>(mapCellCount));
    EXPECT_EQ(find_tag(bytes, kTagPasses), passes);
    // The block is the 6-byte tag SCHIRI and 30626 bytes of payload, together 30632, behind a
    // 10-byte section tag.
    const size_t referee = passes - 10 - 30632;
    EXPECT_EQ(find_tag(bytes, kTagReferee), referee);
    EXPECT_EQ(find_tag(bytes, kTagLoot), referee - 10 - 1248);
    EXPECT_EQ(find_tag(bytes, kTagGameClock), referee - 1258 - kClock);
    EXPECT_EQ(find_tag(bytes, kTagCampaign) != std::string::npos, c.campaignRuns);
    // Counted from the front instead. The offset is the same with and without a running campaign,
    // so the campaign section must come after the map.
    EXPECT_EQ(find_tag(bytes, kTagMap), kHead + 12 + 100 + 16 + 16 + 24 + 192 + 4 + colourMap.size() + 8 + kWorldClock);
  }
}

TEST_F(SaveGameTest, SaveThatCannotBeWrittenIsReportedAndTheEarlierFileSurvives) {
  ASSERT_EQ(load(battle_recipe()), 1);
  const std::string earlier = path("kept.ghs");
  ASSERT_TRUE(testdata::write_bytes(earlier, {'o', 'l', 'd'}));
  // A folder where the temporary file should go makes its creation fail, as a read-only or full
  // folder does.
  std::filesystem::create_directories(earlier + ".tmp");
  const std::string missingFolder = (home.path() / "nowhere" / "x.ghs").string();
  // A folder where the save should go is refused, not replaced.
  const std::string folder = path("folder.ghs");
  std::filesystem::create_directories(folder);
  for (const std::string& target : {earlier, missingFolder, folder}) {
    // Emptied for each target, so that exactly one message box per failed save can be required.
    plat::dialog_clear();
    EXPECT_EQ(save_game(target.c_str(), 0), 0) << target;
    ASSERT_EQ(plat::dialog_message_boxes().size(), 1u) << target;
    const std::string text = plat::dialog_message_boxes()[0].text;
    EXPECT_NE(text.find("Spielstand nicht gespeichert"), std::string::npos) << text;
    EXPECT_NE(text.find(target), std::string::npos);
    // The reason comes first: the system's text for the error.
    EXPECT_NE(text.front(), '\n') << text;
  }
  EXPECT_TRUE(std::filesystem::is_directory(folder));
  std::vector<uint8_t> kept;
  ASSERT_TRUE(plat::read_file(earlier, kept));
  EXPECT_EQ(kept, (std::vector<uint8_t>{'o', 'l', 'd'}));
  // A missing parent folder is an error and must not be created on the way.
  EXPECT_FALSE(std::filesystem::exists(home.path() / "nowhere"));
  // The flag must not stay set when a save ends early.
  EXPECT_FALSE(controlFlags.load() & CF_SAVE_LOAD);
}

TEST_F(SaveGameTest, ParticleBuffersHaveTheSizesOfTheirKinds) {
  // Kinds 7 and 51 take 21 bytes per particle, 15 takes 12, and 50 and 57 take two. Kind 49 takes
  // 21 bytes for each ten begun, and at least one such unit: 0 and 10 give 21, 11 gives 42. Kind
  // 58 has a fixed size, kinds 45 and 0 have no buffer, and a negative count gives -1.
  const struct {
    int kind;
    int count;
    int bytes;
  } cases[] = {{7, 4, 84},  {51, 1, 21},  {15, 3, 36},   {49, 10, 21}, {49, 11, 42}, {49, 0, 21}, {50, 5, 10},
               {57, 9, 18}, {58, 0, 312}, {58, 40, 312}, {45, 8, 0},   {0, 3, 0},    {57, -1, -1}};
  for (const auto& c : cases) EXPECT_EQ(particle_buffer_bytes(c.kind, c.count), c.bytes) << c.kind << " " << c.count;
}

}  // namespace
