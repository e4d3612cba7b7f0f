// Level files against the limits of the level's tables: the full test level loads as written, a
// file may end where its optional sections begin or inside its trailer, and every file that no editor writes is refused
// whole with a report.
#include <cstring>

#include "battle/troops/map_tables.h"
#include "data/level_file.h"
#include "data/level_tables.h"
#include "level_fixture.h"
#include "platform/sys/byte_order.h"
#include "platform/testing/dialog_recorder.h"

namespace {

using testdata::LevelRecipe;

class LevelLimitsTest : public unittest::LevelFixture {};

TEST_F(LevelLimitsTest, FullLevelLoadsAsWritten) {
  const LevelRecipe r = testdata::full_level_recipe();
  ASSERT_EQ(load(r), 1);
  ASSERT_NE(troops[0], nullptr);
  ASSERT_NE(troops[1], nullptr);
  EXPECT_EQ(troops[0]->figureCount, 2);
  EXPECT_EQ(troops[0]->eventCodeSize, 4 | (504 << 16));
  ASSERT_EQ(scripts.size(), 2u);
  EXPECT_EQ(mapCells[0].firstObject, 1);
  EXPECT_EQ(mapObjects[1].next, 2);
  EXPECT_EQ(mapObjects[3].type, 16) << "the trigger points at its event";
  ASSERT_EQ(complexCount, 2);
  EXPECT_EQ(cellAreas[28].complexRef, 1);
  EXPECT_EQ(complexes[1].definition, 1);
  ASSERT_EQ(levelObjectDefinitionCount, 2);
  EXPECT_EQ(std::memcmp(levelObjectDefinitions + 176, r.definitions[1].data(), 176), 0);
  ASSERT_EQ(objectBlobSize, 16);
  EXPECT_EQ(std::memcmp(objectBlob, r.blob.data(), 16), 0);
}

TEST_F(LevelLimitsTest, FileAtEachLimitLoads) {
  struct Case {
    const char* what;
    void (*stretch)(LevelRecipe&);
  };
  const Case cases[] = {
      {"1,024 events",
       [](LevelRecipe& r) {
         r.events.resize(1024, {9, {0}});
       }},
      {"orders of 65,035 bytes", [](LevelRecipe& r) { r.troops[0].eventCode.assign(65035, 0); }},
      {"a footprint ending at the end of a block of 32,768 bytes",
       [](LevelRecipe& r) {
         r.blob.resize(32768);
         write_le16(r.definitions[1].data() + 150, 32764);
       }},
  };
  for (const Case& c : cases) {
    LevelRecipe r = testdata::full_level_recipe();
    c.stretch(r);
    EXPECT_EQ(load(r), 1) << c.what;
    unload_level();
  }
}

TEST_F(LevelLimitsTest, FileMayEndWhereTheEventOrTheObjectSectionBegins) {
  testdata::LevelLayout layout;
  const std::vector<uint8_t> whole = testdata::level_bytes(testdata::full_level_recipe(), &layout);
  for (const testdata::LevelPart& part : layout) {
    if (!part.mayEndHere) continue;
    EXPECT_EQ(load_bytes(testdata::cut_level(whole, part.offset)), 1) << part.name;
    EXPECT_EQ(complexCount, part.name == "trailer" ? 2 : 0) << part.name;
    EXPECT_EQ(scripts.size(), part.name == "events" ? 0u : 2u) << part.name;
    unload_level();
  }
}

TEST_F(LevelLimitsTest, FileCutAfterItsTroopsEventsOrObjectsOrInsideItsTrailerLoadsWithTheDefaults) {
  testdata::LevelLayout layout;
  const std::vector<uint8_t> whole = testdata::level_bytes(testdata::full_level_recipe(), &layout);
  auto at = [&](const char* name) {
    for (const testdata::LevelPart& part : layout)
      if (part.name == name) return part.offset;
    ADD_FAILURE() << name;
    return size_t{0};
  };
  struct Case {
    const char* what;
    size_t keep;
    int complexes;
    size_t events;
  };
  const size_t trailer = at("trailer");
  const Case cases[] = {{"after the troops", at("events"), 0, 0},
                        {"after the events", at("object section"), 0, 2},
                        {"after the objects", trailer, 2, 2},
                        {"inside the preview", trailer + 1000, 2, 2},
                        {"inside the info", whole.size() - 10, 2, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(load_bytes(std::vector<uint8_t>(whole.begin(), whole.begin() + static_cast<long>(c.keep))), 1);
    EXPECT_EQ(complexCount, c.complexes);
    EXPECT_EQ(scripts.size(), c.events);
    ASSERT_NE(troops[1], nullptr);
    EXPECT_EQ(troops[0]->figureCount, 2);
    const LevelInfo& info = levelTrailer.info;
    EXPECT_EQ(info.name[0], 0);
    EXPECT_EQ(info.partySides[1], 4);
    EXPECT_EQ(info.partyGold[0], 3500);
    EXPECT_EQ(static_cast<uint16_t>(levelTrailer.preview[0]), 0);
    unload_level();
  }
  // A cut inside the troop or figure records stays a broken file.
  for (const char* part : {"troop 1", "figures 1"}) {
    EXPECT_EQ(load_bytes(std::vector<uint8_t>(whole.begin(), whole.begin() + static_cast<long>(at(part) + 5))), 0)
        << part;
    EXPECT_TRUE(nothing_loaded()) << part;
  }
}

TEST_F(LevelLimitsTest, UntaggedTrailerIsStillTheTrailerWhenTheSectionsEndWhereItBegins) {
  // Without events or objects, the untagged trailer's preview is not read as an event count.
  LevelRecipe r = testdata::full_level_recipe();
  r.info = false;
  r.eventSection = false;
  r.objectSection = testdata::ObjectSection::None;
  r.previewPixel = 0x0101;
  ASSERT_EQ(load(r), 1);
  EXPECT_TRUE(scripts.empty());
  EXPECT_EQ(complexCount, 0);
  EXPECT_EQ(levelTrailer.info.partyGold[0], 3500);
}

TEST_F(LevelLimitsTest, FileThatNoEditorWritesIsRefusedWithAReportAndNothingLoaded) {
  for (const testdata::HostileLevel& level : testdata::hostile_levels()) {
    plat::dialog_clear();
    EXPECT_EQ(load_bytes(level.bytes), 0) << level.what;
    EXPECT_TRUE(nothing_loaded()) << level.what;
    EXPECT_FALSE(plat::dialog_message_boxes().empty()) << level.what;
  }
}

TEST_F(LevelLimitsTest, FileWithoutInfoTagLoadsWithTheDefaultInfo) {
  LevelRecipe r = testdata::full_level_recipe();
  r.info = false;
  ASSERT_EQ(load(r), 1);
  const LevelInfo& info = levelTrailer.info;
  EXPECT_EQ(info.name[0], 0);
  EXPECT_EQ(info.partySides[0], 1);
  EXPECT_EQ(info.partySides[1], 4);
  EXPECT_EQ(info.partySides[2], 3);
  EXPECT_EQ(info.partyGold[0], 3500);
  EXPECT_EQ(complexCount, 2) << "the sections are read all the same";
}

}  // namespace
