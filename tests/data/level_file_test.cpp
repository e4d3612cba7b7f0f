#include "data/level_file.h"

#include <cstring>
#include <string>

#include "level_fixture.h"
#include "render/primitives/pixel_format.h"

namespace {

using testdata::LevelRecipe;

class LevelInfoTest : public unittest::LevelFixture {
 protected:
  std::string write(const LevelRecipe& r, const char* name = "info.gh2") {
    const std::string file = path(name);
    EXPECT_TRUE(testdata::write_level(file, r));
    return file;
  }
};

TEST_F(LevelInfoTest, TrailerWithoutInfoGivesTheDefaults) {
  LevelRecipe r;
  r.info = false;
  r.previewPixel = 0x1234;
  r.sides[0] = 9;
  ASSERT_TRUE(read_level_info(nullptr, write(r).c_str(), true));
  const LevelInfo& info = levelTrailer.info;
  EXPECT_EQ(info.partySides[0], 1);
  EXPECT_EQ(info.partySides[1], 4);
  EXPECT_EQ(info.partySides[2], 3);
  EXPECT_EQ(info.victoryCondition, 0);
  EXPECT_EQ(info.partyGold[0], 3500);
  EXPECT_EQ(info.name[0], 0) << "the whole trailer is cleared";
  EXPECT_EQ(levelTrailer.preview[0], 0);
}

TEST_F(LevelInfoTest, TrailerWithInfoIsTakenAsWritten) {
  LevelRecipe r;
  r.sides[0] = 2;
  r.victory = 4;
  r.gold[0] = 777;
  r.previewPixel = 0x1234;
  ASSERT_TRUE(read_level_info(nullptr, write(r).c_str(), true));
  EXPECT_STREQ(levelTrailer.info.name, "Testlevel");
  EXPECT_EQ(levelTrailer.info.partySides[0], 2);
  EXPECT_EQ(levelTrailer.info.victoryCondition, 4);
  EXPECT_EQ(levelTrailer.info.partyGold[0], 777);
  EXPECT_EQ(levelTrailer.preview[310 * 310 - 1], 0x1234);
}

TEST_F(LevelInfoTest, DescriptionRunsOfControlCharactersBecomeOneBlank) {
  struct Case {
    std::string stored;
    std::string shown;
  };
  const Case cases[] = {
      {"Erste Zeile\r\nZweite", "Erste Zeile Zweite"},
      {"\r\n\tAm Anfang", "Am Anfang"},
      {"Ende \r\nmit Blank", "Ende mit Blank"},
      {"Schluss\x01\x02", "Schluss "},
      {"Umlaute \xe4\xf6\xfc bleiben", "Umlaute \xe4\xf6\xfc bleiben"},
  };
  for (const Case& c : cases) {
    LevelRecipe r;
    r.description = c.stored;
    ASSERT_TRUE(read_level_info(nullptr, write(r).c_str(), false));
    EXPECT_EQ(std::string(levelTrailer.info.generalDescription), c.shown);
  }
}

TEST_F(LevelInfoTest, DescriptionWithoutTerminatorStaysInsideItsField) {
  LevelRecipe r;
  r.description.assign(1549, 'x');
  std::vector<uint8_t> bytes = testdata::level_bytes(r);
  const size_t info = bytes.size() - 2100;
  std::memset(bytes.data() + info + 50, 'y', 1550);  // no NUL up to the special description
  std::memset(bytes.data() + info + 1600, 'z', 400);
  const std::string file = path("long.gh2");
  ASSERT_TRUE(testdata::write_bytes(file, bytes));
  ASSERT_TRUE(read_level_info(nullptr, file.c_str(), false));
  EXPECT_EQ(strnlen(levelTrailer.info.generalDescription, 1550), 1549u);
  EXPECT_EQ(levelTrailer.info.specialDescription[0], 'z');
}

TEST_F(LevelInfoTest, PreviewTurnsInto565OnA565Display) {
  const struct {
    uint32_t flags;
    uint16_t stored, shown;
  } cases[] = {{RF_565, 0x7fff, 0xffdf}, {RF_565, 0x001f, 0x001f}, {RF_565, 0x7c00, 0xf800}, {0, 0x7fff, 0x7fff}};
  for (const auto& c : cases) {
    renderFlags = c.flags;
    LevelRecipe r;
    r.previewPixel = c.stored;
    ASSERT_TRUE(read_level_info(nullptr, write(r).c_str(), true));
    EXPECT_EQ(levelTrailer.preview[5], c.shown) << std::hex << c.stored;
  }
}

TEST_F(LevelInfoTest, FileIsFoundByHandleNameOrTheCurrentLevel) {
  LevelRecipe r;
  r.name = "Handle";
  const std::string file = write(r);
  std::FILE* f = std::fopen(file.c_str(), "rb");
  ASSERT_NE(f, nullptr);
  EXPECT_TRUE(read_level_info(f, "ignored", false));
  EXPECT_NE(std::ftell(f), -1) << "the caller's file stays open";
  std::fclose(f);
  EXPECT_STREQ(levelTrailer.info.name, "Handle");

  r.name = "Aktuell";
  std::snprintf(currentLevelFile, sizeof currentLevelFile, "%s", write(r, "current.gh2").c_str());
  EXPECT_TRUE(read_level_info(nullptr, nullptr, false));
  EXPECT_STREQ(levelTrailer.info.name, "Aktuell");

  EXPECT_FALSE(read_level_info(nullptr, path("missing.gh2").c_str(), false));
  ASSERT_TRUE(testdata::write_bytes(path("short.gh2"), std::vector<uint8_t>(2000, 1)));
  EXPECT_FALSE(read_level_info(nullptr, path("short.gh2").c_str(), false));
  EXPECT_EQ(levelTrailer.info.partySides[1], 4) << "a failed read leaves the defaults";
}

TEST_F(LevelInfoTest, LoadedLevelKeepsItsTrailerAndName) {
  LevelRecipe r;
  r.name = "Geladen";
  const std::string file = write(r, "loaded.gh2");
  ASSERT_EQ(load_level(file.c_str()), 1);
  EXPECT_STREQ(levelTrailer.info.name, "Geladen");
  EXPECT_EQ(std::string(currentLevelFile), file);
}

}  // namespace
