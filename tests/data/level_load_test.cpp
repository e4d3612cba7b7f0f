#include "data/level_load.h"

#include <algorithm>
#include <cstring>

#include "battle/troops/map_tables.h"
#include "data/level_tables.h"
#include "level_fixture.h"
#include "platform/sys/byte_order.h"
#include "platform/testing/dialog_recorder.h"
#include "testdata/testdata.h"

namespace {

using testdata::LevelRecipe;
using testdata::ObjectSection;

class LevelLoadTest : public unittest::LevelFixture {};

constexpr size_t kTrailer = 194300;

// The file with its sections cut after `keep` bytes, the trailer kept.
std::vector<uint8_t> cut_sections(const std::vector<uint8_t>& file, size_t keep) {
  std::vector<uint8_t> out(file.begin(), file.begin() + static_cast<long>(keep));
  out.insert(out.end(), file.end() - static_cast<long>(kTrailer), file.end());
  return out;
}

TEST_F(LevelLoadTest, FileWithoutListLengthsGetsListsOf2100And2250WithTheRequiredIds) {
  LevelRecipe r;
  r.listLengths = false;
  r.tileIds = {-1, 500, -1};
  r.objectIds = {-1, 1902};
  ASSERT_EQ(load(r), 1);
  EXPECT_EQ(tileElementCount, 2100);
  EXPECT_EQ(levelObjectCount, 2250);
  EXPECT_EQ(tileElementIds[0], 90) << "empty entries take the required ids in order";
  EXPECT_EQ(tileElementIds[1], 500);
  EXPECT_EQ(tileElementIds[2], 6246);
  EXPECT_EQ(tileElementIds[76], 7001) << "the last of the 76 required ids";
  EXPECT_EQ(tileElementIds[77], -1);
  EXPECT_EQ(levelObjectIds[0], 1901);
  EXPECT_EQ(levelObjectIds[1], 1902) << "a listed id is used up where it stands";
  EXPECT_EQ(levelObjectIds[2], -1);
  EXPECT_EQ(loadProgress, 512);
}

TEST_F(LevelLoadTest, ListLengthsFromTheFileGetTheirSpareEntries) {
  LevelRecipe r;
  r.tileIds.assign(3, -1);
  r.objectIds.assign(5, -1);
  ASSERT_EQ(load(r), 1);
  EXPECT_EQ(tileElementCount, 103);
  EXPECT_EQ(levelObjectCount, 255);
}

TEST_F(LevelLoadTest, MergeUsesListedIdsAndFillsGaps) {
  const int16_t required[] = {1, 2, 3, 4};
  struct Case {
    std::vector<int16_t> list;
    std::vector<int16_t> merged;
  };
  const Case cases[] = {
      {{-1, -1, -1, -1, -1}, {1, 2, 3, 4, -1}},
      {{7, 1, -1, 9, 3, -1}, {7, 1, 2, 9, 3, 4}},
      {{2, -1, -1}, {2, 1, 2}},  // an id out of order is not the next required one
      {{-1, -1}, {1, 2}},        // the list ends first
  };
  for (const Case& c : cases) {
    std::vector<int16_t> list = c.list;
    merge_required_ids(list.data(), static_cast<int>(list.size()), required, 4);
    EXPECT_EQ(list, c.merged);
  }
}

TEST_F(LevelLoadTest, TroopCountsUpTo800LoadAnd801IsRefused) {
  LevelRecipe r;
  r.width = 40;
  r.height = 20;
  for (int t = 0; t < 800; ++t) r.troops.push_back(testdata::level_troop(1, t % 40, t / 40));
  ASSERT_EQ(load(r), 1);
  EXPECT_NE(troops[799], nullptr);
  EXPECT_EQ(figures[800]->troop, 799);
  unload_level();

  r.troops.push_back(testdata::level_troop(1, 0, 0));
  plat::dialog_clear();
  EXPECT_EQ(load(r), 0);
  EXPECT_TRUE(nothing_loaded());
  EXPECT_FALSE(plat::dialog_message_boxes().empty()) << "the refusal is reported";
}

TEST_F(LevelLoadTest, FiguresPastNumber3999AreRefusedBeforeTheyAreMade) {
  LevelRecipe r;
  r.width = 100;
  r.height = 50;
  for (int t = 0; t < 200; ++t) r.troops.push_back(testdata::level_troop(20, (t % 5) * 20, t / 5));
  EXPECT_EQ(load(r), 0);
  EXPECT_TRUE(nothing_loaded());
  r.troops.pop_back();
  EXPECT_EQ(load(r), 1) << "199 troops of 20 end at figure 3980";
  EXPECT_NE(figures[3980], nullptr);
}

TEST_F(LevelLoadTest, CountsBeyondTheTablesAreRefused) {
  struct Case {
    const char* what;
    void (*spoil)(LevelRecipe&);
  };
  const Case cases[] = {
      {"more living figures than the troop's list",
       [](LevelRecipe& r) {
         r.troops[0].troop.figureCount = static_cast<uint8_t>(r.troops[0].troop.fullStrength + 1);
       }},
      {"a figure list longer than 20",
       [](LevelRecipe& r) { r.troops[0].troop.fullStrength = r.troops[0].troop.figureCount = 21; }},
      {"more than 1024 events", [](LevelRecipe& r) { r.eventCount = 1025; }},
      {"event code too large to pack",
       [](LevelRecipe& r) {
         r.troops[0].troop.hasEventCode = 1;
         r.troops[0].eventCode.assign(65036, 0);
       }},
      {"a header troop count beyond the troops", [](LevelRecipe& r) { r.troopCount = 3; }},
      {"a map of no cells", [](LevelRecipe& r) { r.width = 0; }},
  };
  for (const Case& c : cases) {
    LevelRecipe r;
    r.troops.push_back(testdata::level_troop(2, 0, 0));
    c.spoil(r);
    plat::dialog_clear();
    EXPECT_EQ(load(r), 0) << c.what;
    EXPECT_TRUE(nothing_loaded()) << c.what;
    EXPECT_FALSE(plat::dialog_message_boxes().empty()) << c.what;
  }
}

TEST_F(LevelLoadTest, FileCutInAnySectionIsRefused) {
  LevelRecipe r;
  r.troops.push_back(testdata::level_troop(2, 0, 0));
  r.troops[0].troop.hasEventCode = 1;
  r.troops[0].eventCode = {1, 2, 3};
  r.events = {{0, {9, 9}}, {4, {1}}};
  r.structures = {{0, 0, 100, 1, 1, 0}};
  r.definitions.resize(1);
  r.blob = {1, 2, 3, 4};
  const std::vector<uint8_t> whole = testdata::level_bytes(r);
  const size_t body = whole.size() - kTrailer;
  for (size_t keep : {size_t{0}, size_t{3}, size_t{100}, size_t{200}, size_t{210}, size_t{800}, size_t{1000},
                      body - 300, body - 20, body - 1}) {
    plat::dialog_clear();
    EXPECT_EQ(load_bytes(cut_sections(whole, keep)), 0) << keep;
    EXPECT_TRUE(nothing_loaded()) << keep;
  }
  EXPECT_EQ(load_bytes(std::vector<uint8_t>(whole.end() - static_cast<long>(kTrailer) + 1, whole.end())), 0)
      << "shorter than a trailer";
  EXPECT_EQ(load_bytes(whole), 1);
}

// The walk that the level list and the battle start ask before a load refuses what the load
// refuses: whole files of every layout, files cut or spoiled, and random bytes of level size.
TEST_F(LevelLoadTest, TheSectionWalkRefusesWhatTheLoadRefuses) {
  LevelRecipe full;
  full.troops.push_back(testdata::level_troop(2, 0, 0));
  full.troops[0].troop.hasEventCode = 1;
  full.troops[0].eventCode = {1, 2, 3};
  full.events = {{0, {9, 9}}, {4, {1}}};
  full.structures = {{0, 0, 100, 1, 1, 0}};
  full.definitions.resize(1);
  full.blob = {1, 2, 3, 4};
  struct Case {
    std::string what;
    std::vector<uint8_t> bytes;
  };
  std::vector<Case> cases;
  const auto add = [&](const std::string& what, void (*change)(LevelRecipe&)) {
    LevelRecipe r = full;
    change(r);
    cases.push_back({what, testdata::level_bytes(r)});
  };
  add("whole", [](LevelRecipe&) {});
  add("no list lengths", [](LevelRecipe& r) { r.listLengths = false; });
  add("no event section", [](LevelRecipe& r) { r.eventSection = false; });
  add("old definitions", [](LevelRecipe& r) { r.objectSection = ObjectSection::Legacy; });
  add("no object section", [](LevelRecipe& r) {
    r.objectSection = ObjectSection::None;
    r.structures.clear();
  });
  add("untagged trailer", [](LevelRecipe& r) { r.info = false; });
  add("more living figures than the list",
      [](LevelRecipe& r) { r.troops[0].troop.figureCount = static_cast<uint8_t>(r.troops[0].troop.fullStrength + 1); });
  add("a figure list longer than 20",
      [](LevelRecipe& r) { r.troops[0].troop.fullStrength = r.troops[0].troop.figureCount = 21; });
  add("more than 1024 events", [](LevelRecipe& r) { r.eventCount = 1025; });
  add("801 troops", [](LevelRecipe& r) { r.troopCount = 801; });
  add("a header troop count beyond the troops", [](LevelRecipe& r) { r.troopCount = 3; });
  add("a map of no cells", [](LevelRecipe& r) { r.width = 0; });
  const std::vector<uint8_t> whole = testdata::level_bytes(full);
  for (size_t keep : {size_t{0}, size_t{3}, size_t{100}, size_t{210}, size_t{1000}, whole.size() - kTrailer - 20})
    cases.push_back({"cut after " + std::to_string(keep), cut_sections(whole, keep)});
  uint32_t seed = 7;
  for (int n = 0; n < 4; ++n) {
    std::vector<uint8_t> noise(whole.size() + static_cast<size_t>(n) * 5000);
    for (uint8_t& b : noise) b = static_cast<uint8_t>((seed = seed * 1103515245u + 12345u) >> 16);
    cases.push_back({"random bytes " + std::to_string(n), noise});
  }
  for (const Case& c : cases) {
    plat::dialog_clear();
    const char* fault = level_file_fault(c.bytes.data(), c.bytes.size());
    EXPECT_EQ(fault == nullptr, load_bytes(c.bytes) == 1) << c.what << ": " << (fault ? fault : "whole");
    unload_level();
  }
  EXPECT_EQ(level_file_fault(cases[0].bytes.data(), cases[0].bytes.size()), nullptr);
}

TEST_F(LevelLoadTest, ACheckedFileIsReportedAsTheLoadReportsIt) {
  struct Case {
    const char* file;
    std::vector<uint8_t> bytes;  // none: no file
    bool passes;
    const char* reported;
  };
  const Case cases[] = {
      {"gut.gh2", testdata::level_bytes(LevelRecipe{}), true, nullptr},
      {"kaputt.gh2", std::vector<uint8_t>(300, 0xA5), false, "Fehlerhafte Leveldatei"},
      {"fehlt.gh2", {}, false, "CreateFile"},
  };
  for (const Case& c : cases) {
    if (!c.bytes.empty()) {
      ASSERT_TRUE(testdata::write_bytes(path(c.file), c.bytes));
    }
    for (bool report : {false, true}) {
      plat::dialog_clear();
      EXPECT_EQ(check_level_file(path(c.file).c_str(), report), c.passes) << c.file;
      const auto& boxes = plat::dialog_message_boxes();
      ASSERT_EQ(boxes.size(), report && c.reported ? 1u : 0u) << c.file << report;
      if (!boxes.empty()) {
        EXPECT_NE(boxes[0].text.find(c.reported), std::string::npos) << boxes[0].text;
      }
    }
  }
}

// The message names the file as a path of this machine, with one kind of slash, also when the game
// gave a path of its own.
TEST_F(LevelLoadTest, MissingFileIsReportedAsCreateFileWithTheHostsPath) {
  EXPECT_EQ(load_level(path("none.gh2").c_str()), 0);
  ASSERT_EQ(plat::dialog_message_boxes().size(), 1u);
  EXPECT_NE(plat::dialog_message_boxes()[0].text.find("CreateFile"), std::string::npos);
  EXPECT_TRUE(nothing_loaded());

  plat::dialog_clear();
  EXPECT_EQ(load_level("c:\\gh2\\gh2level\\none.gh2"), 0);
  ASSERT_EQ(plat::dialog_message_boxes().size(), 1u);
  const std::string text = plat::dialog_message_boxes()[0].text;
  EXPECT_NE(text.find((home.drive_c() / "gh2" / "gh2level" / "none.gh2").string()), std::string::npos) << text;
  EXPECT_EQ(text.find('\\'), std::string::npos) << text;
}

TEST_F(LevelLoadTest, EventsAreStoredAndTheirObjectsPointAtTheirTableEntries) {
  LevelRecipe r;
  r.events = {{0, {1, 0}}, {7, {5, 6, 0}}};
  testdata::LevelObjectRecord trigger;
  trigger.type = 5;
  trigger.graphic = 7;
  testdata::LevelObjectRecord other = trigger;
  other.graphic = 8;
  r.objects = {{}, trigger, other};
  ASSERT_EQ(load(r), 1);
  ASSERT_EQ(scripts.size(), 2u);
  EXPECT_EQ(scripts[1].index, 1);
  EXPECT_EQ(scripts[1].code, (std::vector<uint8_t>{5, 6, 0}));
  EXPECT_EQ(mapObjects[1].type, 16);
  EXPECT_EQ(mapObjects[1].graphicId, 1);
  EXPECT_EQ(mapObjects[2].type, 5) << "no event of id 8";
  EXPECT_EQ(mapObjects[2].graphicId, 8);
  EXPECT_EQ(mapObjects[3].type, kMapObjectFree);
  EXPECT_EQ(mapObjectCount, 3 + 2500);
}

TEST_F(LevelLoadTest, TheLettersOBAfterTheTroopsMeanNoEventSection) {
  LevelRecipe r;
  r.eventSection = false;
  r.structures = {{0, 0, 100, 1, 1, 0}};
  r.definitions.resize(1);
  ASSERT_EQ(load(r), 1);
  EXPECT_TRUE(scripts.empty());
  EXPECT_EQ(complexCount, 1) << "the object section is read after them";
}

TEST_F(LevelLoadTest, WithoutObjectSectionEveryCellIsFlammableAndOfNoStructure) {
  LevelRecipe r;
  r.objectSection = ObjectSection::None;
  ASSERT_EQ(load(r), 1);
  for (int c = 0; c < mapCellCount; ++c) {
    EXPECT_EQ(cellAreas[c].areaBits, 0x6000);
    EXPECT_EQ(cellAreas[c].complexRef, 0x1fff);
  }
  EXPECT_EQ(complexCount, 0);
}

TEST_F(LevelLoadTest, CellWordsKeepTheirLowBits) {
  LevelRecipe r;
  r.cellWords = {0xffff8005u, 0x00020003u};
  r.structures = {{0, 0, 1, 0, 0, 0}, {0, 0, 1, 0, 0, 0}, {0, 0, 1, 3, 3, 0}};
  r.definitions.resize(1);
  ASSERT_EQ(load(r), 1);
  EXPECT_EQ(cellAreas[0].areaBits, 0x0005) << "the burning bit is cleared";
  EXPECT_EQ(cellAreas[0].complexRef, 0x1fff);
  EXPECT_EQ(cellAreas[1].complexRef, 2);
  EXPECT_EQ(tileProperties, 3);
}

TEST_F(LevelLoadTest, StructureHitPointsFollowTheirDamageState) {
  struct Case {
    uint16_t stored;
    int16_t state;
    int current;
    int full;
  };
  const Case cases[] = {{2000, 3, 10000, 20000},
                        {2000, 0, 10000, 10000},
                        {2000, 2, 10000, 13333},
                        {1000, 4, 5000, 20000},
                        {8, 3, 8, 16},
                        {15001, 0, 1, 1},
                        // Hit points stop at the largest int16 instead of wrapping.
                        {6553, 0, 32765, 32765},
                        {6554, 0, 32767, 32767},
                        {13108, 0, 32767, 32767},
                        {2000, 4, 10000, 32767}};
  for (const Case& c : cases) {
    LevelRecipe r;
    r.structures = {{1, c.state, c.stored, 2, 3, 0}};
    r.definitions.resize(1);
    ASSERT_EQ(load(r), 1);
    const int o = mapCells[3 * mapWidth + 2].firstObject;
    ASSERT_GT(o, 0) << c.stored;
    EXPECT_EQ(mapObjects[o].type, 25);
    EXPECT_EQ(mapObjects[o].graphicId, 0);
    EXPECT_EQ(static_cast<uint16_t>(mapObjects[o].extra), c.current) << c.stored << " " << c.state;
    EXPECT_EQ(complexes[0].maxHp, c.full) << c.stored << " " << c.state;
    EXPECT_EQ(complexes[0].complexState, c.state);
    EXPECT_EQ(complexes[0].complexFlags, 1);
    EXPECT_EQ(complexes[0].occupantCount, 0);
    unload_level();
  }
}

TEST_F(LevelLoadTest, OldDefinitionsAreReadIntoFullSizedSlots) {
  LevelRecipe r;
  r.objectSection = ObjectSection::Legacy;
  r.definitions.resize(2);
  r.definitions[1].fill(0x11);
  std::fill_n(r.definitions[1].begin() + 144, 6, 0);  // no footprint cells
  r.blob = {4, 3, 2, 1};
  ASSERT_EQ(load(r), 1);
  ASSERT_EQ(levelObjectDefinitionCount, 2);
  EXPECT_EQ(levelObjectDefinitions[176 + 161], 0x11);
  EXPECT_EQ(levelObjectDefinitions[176 + 162], 0) << "the 14 newer bytes stay zero";
  ASSERT_EQ(objectBlobSize, 4);
  EXPECT_EQ(objectBlob[0], 4);
}

TEST_F(LevelLoadTest, TroopEventCodeGetsRoomForAppendedOrders) {
  LevelRecipe r;
  r.troops.push_back(testdata::level_troop(1, 1, 1));
  r.troops[0].troop.hasEventCode = 1;
  r.troops[0].eventCode = {3, 1, 0, 0};
  ASSERT_EQ(load(r), 1);
  const Troop& t = *troops[0];
  EXPECT_EQ(t.eventCodeSize, 4 | (504 << 16));
  const uint8_t* code = t.eventCode.get<uint8_t>();
  ASSERT_NE(code, nullptr);
  EXPECT_EQ(std::memcmp(code, "\3\1\0\0", 4), 0);
}

TEST_F(LevelLoadTest, FiguresStandOnTheirCellsWithTheTroopsHitPoints) {
  LevelRecipe r;
  r.troops.push_back(testdata::level_troop(2, 1, 2));
  r.troops[0].troop.level = 3;
  r.troops[0].figures[0].meleeCooldown = 9;
  ASSERT_EQ(load(r), 1);
  const Troop& t = *troops[0];
  EXPECT_EQ(t.hitPoints, 15) << "10 + 10 x (3 - 1) / 4";
  for (int i = 0; i < 2; ++i) {
    const Figure& f = *figures[t.figureList[i]];
    EXPECT_EQ(f.hp, 15);
    EXPECT_EQ(f.troop, 0);
    EXPECT_EQ(f.meleeCooldown, 0) << "the editor's troop byte is cleared";
    EXPECT_EQ(mapCells[f.row * mapWidth + f.col].figureSlots[0], t.figureList[i]);
  }
}

TEST_F(LevelLoadTest, FormationTroopsGetAFormationAndStandOnTheMap) {
  struct Case {
    uint8_t allowed;
    uint8_t formation;
    uint8_t allowedAfter;
  };
  const Case cases[] = {{0, 1, 1}, {4, 16, 4}, {5, 1, 5}};
  for (const Case& c : cases) {
    LevelRecipe r;
    r.width = r.height = 12;
    r.troops.push_back(testdata::level_troop(3, 4, 4));  // more figures get theirs from the start values
    Troop& stored = r.troops[0].troop;
    stored.moveFlags = 0;
    stored.allowedFormations = c.allowed;
    stored.figureList[7] = 3;  // a stray list entry behind the living figures
    ASSERT_EQ(load(r), 1);
    const Troop& t = *troops[0];
    EXPECT_EQ(t.formation, c.formation) << int{c.allowed};
    EXPECT_EQ(t.allowedFormations, c.allowedAfter);
    EXPECT_EQ(t.figureList[7], 0);
    for (int i = 0; i < 3; ++i) {
      const Figure& f = *figures[t.figureList[i]];
      ASSERT_TRUE(f.col >= 0 && f.col < 12 && f.row >= 0 && f.row < 12) << i;
      EXPECT_EQ(mapCells[f.row * 12 + f.col].figureSlots[0], t.figureList[i]) << i;
    }
    unload_level();
  }
}

TEST_F(LevelLoadTest, TroopStandingOffTheMapIsDropped) {
  LevelRecipe r;
  r.troops.push_back(testdata::level_troop(2, 3, 0));  // its second figure stands in column 4
  r.troops.push_back(testdata::level_troop(1, 0, 0));
  ASSERT_EQ(load(r), 1);
  EXPECT_EQ(troops[0], nullptr);
  EXPECT_EQ(figures[1], nullptr);
  EXPECT_EQ(figures[2], nullptr);
  ASSERT_NE(troops[1], nullptr);
  for (int c = 0; c < mapCellCount; ++c) {
    EXPECT_NE(mapCells[c].figureSlots[0], 1);
    EXPECT_NE(mapCells[c].figureSlots[0], 2);
  }
}

}  // namespace
