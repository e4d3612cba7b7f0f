/*
 * Saves a running level, changes the file or the live state, loads it again and compares. Two
 * kinds of failure are kept apart: a file that does not hold together is refused before anything
 * changes, so the old level goes on, while an archive missing during the rebuild leaves no level
 * at all. Data for other modules comes back through the fixture's partsSet and applied records,
 * which have to be cleared before a load that is checked by them. Saved addresses mean nothing
 * later, so graphics and animations are made again from the archives.
 */
#include "data/save_game.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>

#include "battle/troops/battle_dice.h"
#include "battle/troops/effect_slot.h"
#include "battle/troops/map_tables.h"
#include "data/ghlib.h"
#include "data/level_tables.h"
#include "data/map_graphics.h"
#include "platform/sys/byte_order.h"
#include "platform/testing/dialog_recorder.h"
#include "render/blit/rle_sprite.h"
#include "save_game_fixture.h"
#include "testdata/sprite_encoder.h"
#include "testdata/unit_files.h"

namespace {

class LoadGameTest : public unittest::SaveGameFixture {
 protected:
  // Searches with string views of a fixed tag length, since zero bytes in the file would end a C
  // string search. A missing tag gives npos, so ask only for sections the save is known to have.
  static size_t find_tag(const std::vector<uint8_t>& bytes, const char* tag) {
    const std::string_view all(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return all.find(std::string_view(tag, kSaveTagBytes));
  }
  static std::vector<uint8_t> tag(const char* text) { return {text, text + kSaveTagBytes}; }
  static void append(std::vector<uint8_t>& to, const std::vector<uint8_t>& more) {
    to.insert(to.end(), more.begin(), more.end());
  }
  static std::vector<uint8_t> block(int which) {
    std::vector<uint8_t> out;
    dataHooks.writeSaveBlock(which, &out);
    return out;
  }
};

TEST_F(LoadGameTest, OptionalSectionsAreRecognisedByTheirTagsInAnyCombination) {
  ASSERT_EQ(load(battle_recipe()), 1);
  const std::vector<uint8_t> saved = save();
  // The head stops where the game clock starts and has no campaign tag, so the sections appended
  // below decide alone what follows.
  const std::vector<uint8_t> head(saved.begin(), saved.begin() + static_cast<long>(find_tag(saved, kTagGameClock)));
  // The two fill values differ, so a section read from the wrong place or handed to the wrong part
  // shows up.
  const std::vector<uint8_t> clock(kGameClockBytes, 0x5c);
  const std::vector<uint8_t> loot(kPlayerLootBytes, 0x6d);
  constexpr uint32_t kSavedDice = 0x0badd1ceu, kSeededDice = 77;
  const struct {
    const char* name;
    bool campaignTag, campaignBlock, clock, dice;
  } cases[] = {
      {"everything", true, true, true, true},
      {"campaign tag without its block", true, false, true, true},
      {"an older file without the game clock and the dice", false, false, false, false},
  };
  for (const auto& c : cases) {
    std::vector<uint8_t> file = head;
    if (c.campaignTag) append(file, tag(kTagCampaign));
    if (c.campaignBlock) append(file, block(SAVE_BLOCK_CAMPAIGN));
    if (c.clock) append(file, tag(kTagGameClock)), append(file, clock);
    append(file, tag(kTagLoot));
    append(file, loot);
    append(file, tag(kTagReferee));
    append(file, block(SAVE_BLOCK_REFEREE));
    if (c.dice) {
      append(file, tag(kTagDice));
      append(file, {0xce, 0xd1, 0xad, 0x0b});
    }
    append(file, tag(kTagDone));
    partsSet.clear();
    applied.clear();
    seed_battle_dice(kSeededDice);
    ASSERT_EQ(load_saved(file), 1) << c.name;
    // Without the section the battle goes on with the dice its start seeded.
    EXPECT_EQ(battle_dice_state(), c.dice ? kSavedDice : kSeededDice) << c.name;
    EXPECT_EQ(applied.count(SAVE_BLOCK_CAMPAIGN), c.campaignTag ? 1u : 0u) << c.name;
    // The count is taken first, because operator[] adds an empty entry for a block that was not
    // applied. A campaign tag without its block still leads to one call, with 0 bytes instead of
    // 85.
    EXPECT_EQ(applied[SAVE_BLOCK_CAMPAIGN].size(), c.campaignBlock ? 85u : 0u) << c.name;
    EXPECT_EQ(partsSet.count(SAVE_PART_GAME_CLOCK), c.clock ? 1u : 0u) << c.name;
    if (c.clock) {
      EXPECT_EQ(partsSet[SAVE_PART_GAME_CLOCK], clock);
    }
    EXPECT_EQ(partsSet[SAVE_PART_PLAYER_LOOT], loot) << c.name;
    EXPECT_EQ(applied[SAVE_BLOCK_REFEREE], block(SAVE_BLOCK_REFEREE)) << c.name;
  }
}

TEST_F(LoadGameTest, EachKindOfLoadHandsItsPartsBack) {
  ASSERT_EQ(load(battle_recipe()), 1);
  // Flag 0 is the battle load. With 1 the menu position comes back, and the realm hostility,
  // player table and command bar do not; both clocks come back either way.
  for (const int flag : {0, 1}) {
    const std::vector<uint8_t> saved = save(flag);
    partsSet.clear();
    applied.clear();
    ASSERT_EQ(load_saved(saved, flag), 1);
    EXPECT_EQ(partsSet.count(SAVE_PART_MENU_POSITION), flag ? 1u : 0u) << "a battle load keeps the menus";
    EXPECT_EQ(partsSet.count(SAVE_PART_REALM_HOSTILITY), flag ? 0u : 1u);
    EXPECT_EQ(partsSet[SAVE_PART_REALM_HOSTILITY].size(), flag ? 0u : 100u);
    EXPECT_EQ(applied.count(SAVE_BLOCK_PLAYER_TABLE), flag ? 0u : 1u);
    EXPECT_EQ(applied[SAVE_BLOCK_WORLD_CLOCK], block(SAVE_BLOCK_WORLD_CLOCK));
    EXPECT_EQ(applied.count(SAVE_BLOCK_COMMAND_BAR), flag ? 0u : 1u) << "the bar is reset on every battle load";
    EXPECT_EQ(partsSet.count(SAVE_PART_GAME_CLOCK), 1u);
  }
}

TEST_F(LoadGameTest, FiguresAreListedOnceEachTheDeadAfterTheLivingAndSpecialSlotsKeepTheirLists) {
  ASSERT_EQ(load(battle_recipe()), 1);
  Troop& first = *troops[0];
  const int dead = first.figureList[0];
  figures[dead]->hp = 0;
  first.figureCount = 2;
  // For figures a, b, c the list now reads c, b, c: a is named nowhere and c twice, so the list
  // alone cannot restore the troop.
  first.figureList[0] = first.figureList[2];  // the list as a careless move left it: one figure twice
  // This slot lies outside the regiments. Its list has a gap, with entries 0 to 2 empty and 3 in
  // use, and has to come back just so.
  ASSERT_EQ(alloc_troop(kPlanningTroop), 1);
  ASSERT_EQ(alloc_figure(kCopyFigureBase, 0), 1);
  figures[kCopyFigureBase]->troop = kPlanningTroop;
  figures[kCopyFigureBase]->hp = 5;
  troops[kPlanningTroop]->figureList[3] = kCopyFigureBase;
  ASSERT_EQ(load_saved(save()), 1);

  std::vector<int> listed(kFigureSlots, 0);
  for (int t = 0; t < kRegimentSlots; ++t) {
    // Empty entries are 0 and get counted under number 0, which is why the check below starts at
    // 1.
    for (int i = 0; troops[t] && i < kMaxTroopFigures; ++i) ++listed[troops[t]->figureList[i]];
  }
  for (int f = 1; f < kFigureSlots; ++f) {
    if (figures[f] && figures[f]->troop < kRegimentSlots) {
      EXPECT_EQ(listed[f], 1) << "figure " << f;
    }
  }
  EXPECT_EQ(troops[0]->figureList[2], dead) << "the dead figure comes after the living count";
  EXPECT_GT(figures[troops[0]->figureList[0]]->hp, 0);
  EXPECT_GT(figures[troops[0]->figureList[1]]->hp, 0);
  ASSERT_NE(troops[kPlanningTroop], nullptr);
  EXPECT_EQ(troops[kPlanningTroop]->figureList[3], kCopyFigureBase);
  EXPECT_EQ(troops[kPlanningTroop]->figureList[0], 0);
  ASSERT_NE(figures[kCopyFigureBase], nullptr);
}

TEST_F(LoadGameTest, AFigureListThatNamesEachFigureOnceComesBackInItsOrder) {
  ASSERT_EQ(load(battle_recipe()), 1);
  Troop& first = *troops[0];
  // The last member leads now, and the fallen one stands behind the living.
  const uint16_t a = first.figureList[0], b = first.figureList[1], c = first.figureList[2];
  figures[a]->hp = 0;
  // The list becomes c, b, a, with the fallen a behind the living count of 2. It names each figure
  // once, so it must come back as it is, neither sorted nor rebuilt.
  first.figureCount = 2;
  first.figureList[0] = c;
  first.figureList[1] = b;
  first.figureList[2] = a;
  ASSERT_EQ(load_saved(save()), 1);
  EXPECT_EQ(std::vector<int>(troops[0]->figureList, troops[0]->figureList + 4), (std::vector<int>{c, b, a, 0}));
}

// The battle start gives an engine of one figure its crew: more figures than its full strength.
TEST_F(LoadGameTest, AnEnginesCrewComesBackWithIt) {
  ASSERT_EQ(load(battle_recipe()), 1);
  Troop& engine = *troops[0];
  const int withCrew = engine.figureCount;
  ASSERT_GT(withCrew, 1);
  // Full strength is now below the figure count, so a load that limited the count to it would lose
  // the crew.
  engine.fullStrength = 1;
  ASSERT_EQ(load_saved(save()), 1);
  EXPECT_EQ(troops[0]->figureCount, withCrew);
  EXPECT_EQ(troops[0]->fullStrength, 1);
}

TEST_F(LoadGameTest, FileThatIsNotASaveOrIsDamagedIsRefusedAndTheGameStaysAsItWas) {
  ASSERT_EQ(load(battle_recipe()), 1);
  effectSlots[3].kind = 57;
  effectSlots[3].launchHeight = 2;
  effectSlots[3].picture = static_cast<int32_t>(plat::to_addr32(plat::heap_alloc(levelHeap, 4, true)));
  const std::vector<uint8_t> good = save();
  // The offsets follow the file's layout: one presence byte per troop slot, the records of troops
  // 0 and 1, 506 bytes of event code, then the presence bytes of the figures. Another troop in the
  // recipe, or event code of another length, would move what lies behind it and these sums with
  // it.
  const size_t units = find_tag(good, kTagUnits) + kSaveTagBytes;
  const size_t troop0 = units + kTroopSlots;
  const size_t troop1 = troop0 + sizeof(Troop) + sizeof(TroopPath);
  const size_t figurePresence = troop1 + sizeof(Troop) + sizeof(TroopPath) + 506;
  const size_t eventLengths = find_tag(good, kTagEffects) - 5 - 4 * kSavedEvents;
  const size_t slots = eventLengths - kMenuPositionBytes - sizeof(EffectSlot) * kEffectSlots;
  const size_t objects = find_tag(good, kTagObjects) + kSaveTagBytes;
  const size_t passes = find_tag(good, kTagPasses);
  using Edit = std::function<void(std::vector<uint8_t>&)>;
  const auto put32 = [](size_t at, int32_t v) -> Edit { return [=](std::vector<uint8_t>& b) { store_le(&b[at], v); }; };
  const auto put8 = [](size_t at, uint8_t v) -> Edit { return [=](std::vector<uint8_t>& b) { b[at] = v; }; };
  const auto cut = [](size_t keep) -> Edit { return [=](std::vector<uint8_t>& b) { b.resize(keep); }; };
  // `reported` separates a file that is no save, refused without a message, from a damaged one,
  // which brings up one message box. In the cases, 600 | 506 << 16 stores two 16-bit values, a
  // length of 600 for a buffer of 506. 0xffff is -1 as a signed 16-bit count, and 31 cells are no
  // multiple of the map's width of 6.
  const struct {
    const char* name;
    Edit edit;
    bool reported;
  } cases[] = {
      {"another version", put8(8, '1'), false},
      {"no NUL after the version", put8(9, 'X'), false},
      {"cut in the head", cut(100), true},
      {"cut in the map", cut(find_tag(good, kTagMap) + 40), true},
      {"cut in a troop", cut(troop1 + 100), true},
      {"cut before the closing tag", cut(good.size() - 1), true},
      {"cell count that is not width x height", put32(274, 31), true},
      {"tile element counts that differ", put32(386, 5), true},
      {"huge level object count", put32(390, 0x7fffffff), true},
      {"colour map pitch shorter than a row", put32(626, 6), true},
      {"troop presence value 2", put8(units + 1, 2), true},
      {"troop of 21 figures", put8(troop0 + 171, 21), true},
      {"troop listing 21 figures", put8(troop0 + 170, 21), true},
      {"event code longer than its buffer", put32(troop1 + 353, 600 | 506 << 16), true},
      {"figure number 0", put8(figurePresence, 1), true},
      {"figure presence value 3", put8(figurePresence + 1, 3), true},
      {"negative event length", put32(eventLengths + 4, -2), true},
      {"negative particle count", put32(slots + 3 * sizeof(EffectSlot) + 32, 0xffff), true},
      {"structure count past the file", put32(objects, 1000000), true},
      {"sight cursor past the regiments", put32(passes + 10 + kControlScanPartBytes, kRegimentSlots), true},
      {"fading sight map 2", put32(passes + 10 + kControlScanPartBytes + 4, 2), true},
  };
  Troop* const troop = troops[0];
  plat::Heap* const heap = levelHeap;
  for (const auto& c : cases) {
    // Each case edits a fresh copy, so the damage does not add up.
    std::vector<uint8_t> file = good;
    c.edit(file);
    plat::dialog_clear();
    partsSet.clear();
    EXPECT_EQ(load_saved(file), 0) << c.name;
    EXPECT_EQ(plat::dialog_message_boxes().size(), c.reported ? 1u : 0u) << c.name;
    // The same heap and troop pointer mean that the old level was neither freed nor replaced.
    EXPECT_EQ(levelHeap, heap) << c.name;
    EXPECT_EQ(troops[0], troop) << c.name;
    EXPECT_EQ(mapWidth, 6) << c.name;
    // No part may be handed out before the whole file has been checked, and in some cases the
    // damage lies far behind the first sections.
    EXPECT_TRUE(partsSet.empty()) << c.name;
    EXPECT_FALSE(controlFlags.load() & (CF_SAVE_LOAD | CF_LOADING_SCREEN)) << c.name;
  }
  EXPECT_EQ(load_saved(good), 1) << "the file itself is sound";
}

TEST_F(LoadGameTest, VersionTagIsAcceptedInAnyCase) {
  ASSERT_EQ(load(battle_recipe()), 1);
  std::vector<uint8_t> file = save();
  // Nine characters are written, so the NUL behind them, which the loader requires, stays in
  // place.
  std::memcpy(file.data(), "vEr 01.00", 9);
  EXPECT_EQ(load_saved(file), 1);
}

TEST_F(LoadGameTest, MissingObjectOrPatchArchiveEndsTheLoadWithAReportInsteadOfTheProgram) {
  for (const char* archive : {"obj.dat", "patch.dat"}) {
    ASSERT_EQ(load(battle_recipe()), 1);
    const std::vector<uint8_t> file = save();
    std::filesystem::remove(home.drive_c() / archive);
    plat::dialog_clear();
    EXPECT_EQ(load_saved(file), 0) << archive;
    ASSERT_EQ(plat::dialog_message_boxes().size(), 1u) << archive;
    EXPECT_NE(
        plat::dialog_message_boxes()[0].text.find(archive[0] == 'o' ? "Reload Objects Faild" : "Reload Map Faild"),
        std::string::npos);
    EXPECT_EQ(levelHeap, nullptr) << "the half-made level is unloaded";
    // An empty archive is put back under the name up to the dot, as the next round loads a level
    // before it removes the other archive.
    const std::string base(archive, std::strchr(archive, '.'));
    ASSERT_TRUE(testdata::write_archive(drive_c(archive), drive_c(base + ".key"), std::vector<testdata::ArchiveEntry>{},
                                        false));
  }
}

TEST_F(LoadGameTest, MapGraphicsAreMadeAgainFromTheArchivesAndNoAddressOfTheFileSurvives) {
  const auto solid = [](int w, int h) {
    testdata::SpriteShape shape;
    shape.width = w;
    shape.height = h;
    return testdata::solid_sprite(shape, 2);
  };
  // Patch and object definitions share this part of their layout: the frame count at byte 8, then
  // art entry numbers of four bytes each from byte 12.
  const auto record = [](size_t bytes, const std::vector<int>& frames) {
    std::vector<uint8_t> r(bytes);
    write_le32(r.data() + 8, static_cast<uint32_t>(frames.size()));
    for (size_t f = 0; f < frames.size(); ++f) write_le32(r.data() + 12 + 4 * f, static_cast<uint32_t>(frames[f]));
    return r;
  };
  const auto archive = [&](const char* base, int id, const std::vector<uint8_t>& first, int id2,
                           const std::vector<uint8_t>& second) {
    // An entry's index is its id, so the archive runs up to the higher id and the entries between
    // are marked as not present.
    std::vector<testdata::ArchiveEntry> entries(static_cast<size_t>(std::max(id, id2) + 1));
    for (auto& e : entries) e.present = false;
    entries[static_cast<size_t>(id)] = {"", first, true};
    entries[static_cast<size_t>(id2)] = {"", second, true};
    ASSERT_TRUE(testdata::write_archive(drive_c(std::string(base) + ".dat"), drive_c(std::string(base) + ".key"),
                                        entries, false));
  };
  // Art entry 1 is a 4x4 sprite with a 5x5 one chained behind it, for tile 10 and its
  // continuation. Entry 0 is a filler that no definition names.
  ASSERT_TRUE(testdata::write_archive(drive_c("art.dat"), drive_c("art.key"),
                                      {{"GRAPHIC  ", std::vector<uint8_t>(16), true},
                                       {"GRAPHIC  ", testdata::chain_sprites({solid(4, 4), solid(5, 5)}), true},
                                       {"GRAPHIC  ", solid(6, 6), true},
                                       {"GRAPHIC  ", solid(16, 8), true}},
                                      true));
  std::vector<uint8_t> patch10 = record(kPatchDefinitionBytes, {1});
  write_le32(patch10.data() + 4, 10);
  std::vector<uint8_t> patch20 = record(kPatchDefinitionBytes, {1, 2});
  write_le32(patch20.data() + 4, 20);
  archive("patch", 10, patch10, 20, patch20);
  archive("obj", 5, record(kObjDefinitionBytes, {3}), 6, record(kObjDefinitionBytes, {2}));
  testdata::LevelRecipe r = battle_recipe();
  r.tileIds = {10, -2, 20};  // the continuation id does not name its base
  r.objectIds = {5};
  // Addresses taken from this view are compared after the second load, so the archive has to stay
  // open at the same place throughout.
  open_lib(&artLib, drive_c("art.dat").c_str(), drive_c("art.key").c_str(), 1);
  ASSERT_EQ(load(r), 1);
  const uint8_t* base = artLib->get_entry(1, "GR");
  const uint8_t* chained = base + sprite_appended_offset(*as_sprite(base));
  ASSERT_EQ(levelObjects[0].objId, 5);
  levelObjects[1].frames[2].set(troops[0]);  // an address behind an empty first frame
  // The archive does hold an object 6, so frames that stay 0 are due to the empty first frame and
  // not to a missing entry.
  levelObjects[1].objId = 6;
  const std::vector<uint8_t> file = save();
  // Wiped so that correct pointers afterwards must come from the load.
  std::memset(tileElements, 0, sizeof(TileElement) * 3);

  ASSERT_EQ(load_saved(file), 1);
  EXPECT_EQ(tileElements[0].sprites.get<const uint8_t>(), base);
  EXPECT_EQ(tileElements[1].sprites.get<const uint8_t>(), chained)
      << "a continuation takes its part of its base's chain";
  // A single frame is stored as the sprite's own address, as in element 0. With two frames the
  // field points to a table of addresses instead.
  const auto* frames = tileElements[2].sprites.get<const Addr32>();
  ASSERT_NE(frames, nullptr);
  EXPECT_EQ(frames[0].get<const uint8_t>(), base);
  EXPECT_EQ(frames[1].get<const uint8_t>(), artLib->get_entry(2, "GR"));
  EXPECT_EQ(levelObjects[0].frames[0].get<const uint8_t>(), artLib->get_entry(3, "GR"));
  const auto* mask = levelObjectMasks[0].get<const BlockMask>();
  ASSERT_NE(mask, nullptr);
  // 16 pixels make two columns of 8, and three more are added: 5.
  EXPECT_EQ(mask->width, 16 / 8 + 3);
  EXPECT_EQ(levelObjects[1].frames[0].value(), 0u);
  EXPECT_EQ(levelObjects[1].frames[2].value(), 0u) << "no address of the file survives";
}

TEST_F(LoadGameTest, MembersGetTheAnimationsOfTheirUnitTypeAndSpecialSlotsGetNone) {
  testdata::UnitType unit;
  testdata::put8(unit, 171, 2);
  unit.figures.resize(2);
  // Just slots 0 and 2 get an animation, the pattern the loop after the load looks for.
  for (auto& f : unit.figures) f.slots = {0, 2};
  ASSERT_TRUE(testdata::write_archive(drive_c("new_unit.dat"), drive_c("new_unit.key"),
                                      {{"", testdata::unit_entry_bytes(unit), true}}, false));
  open_lib(&unitLib, drive_c("new_unit.dat").c_str(), drive_c("new_unit.key").c_str(), 0);
  testdata::LevelRecipe r = battle_recipe();
  r.troops.resize(1);
  r.troops[0] = testdata::level_troop(2, 1, 1);
  ASSERT_EQ(load(r), 1);
  const int member = troops[0]->figureList[1];
  ASSERT_NE(figures[member]->anims[2].value(), 0u);
  ASSERT_EQ(alloc_troop(kPlanningTroop), 1);
  ASSERT_EQ(alloc_figure(kCopyFigureBase, 0), 1);
  *figures[kCopyFigureBase] = *figures[member];  // the planning copy of a member, animations and all
  // The copy took over the member's troop number too; left so, it would pass for a figure of troop
  // 0.
  figures[kCopyFigureBase]->troop = kPlanningTroop;
  const std::vector<uint8_t> file = save();

  ASSERT_EQ(load_saved(file), 1);
  const Figure& loaded = *figures[troops[0]->figureList[1]];
  for (int s = 0; s < 10; ++s) EXPECT_EQ(loaded.anims[s].value() != 0, s == 0 || s == 2) << "slot " << s;
  // The loop above shows only that the value is not zero, so kStoredPointer is ruled out before
  // the value is followed as an address.
  ASSERT_NE(loaded.anims[2].value(), kStoredPointer);
  EXPECT_EQ(loaded.anims[2].get<const uint8_t>()[0], 2) << "a frame table of 6 directions of one frame";
  for (const Addr32& a : figures[kCopyFigureBase]->anims) EXPECT_EQ(a.value(), 0u) << "slot 800 gets no graphics";
}

}  // namespace
