// The level list: the info words of generated level files and their cache files, the rows with
// their names and icons, and the sort buttons, all in a generated script's menu entered through the
// run time.
#include <chrono>
#include <filesystem>
#include <fstream>

#include "base/globals.h"
#include "callback_fixture.h"
#include "data/level_file.h"
#include "platform/sys/byte_order.h"
#include "testdata/level_files.h"
#include "ui/menu/level_choice.h"
#include "ui/menu/menu_state.h"

namespace {

namespace fs = std::filesystem;

// What a generated level file says of itself.
struct Level {
  int16_t width = 40, height = 40;
  // These go into the first three party sides of the information block. A third side of 0 means
  // there is no third player.
  uint8_t realm = 1, second = 4, third = 0;
  uint8_t victory = 0;
  uint8_t multiplayer = 0;
  bool trailer = true;  // false: a short file without the information block
};

// Sort buttons 0..4, then the list.
const std::vector<std::string> kLevelMenu = {"DEF_MENU:EINZEL",
                                             "DEF_BUTTON:Reich",
                                             "POS:10,10,50,20",
                                             "CALLBACK:SortEinzel",
                                             "BUTTON_END",
                                             "DEF_BUTTON:Gr\xF6\xDF"
                                             "e der Karte",
                                             "POS:70,10,50,20",
                                             "CALLBACK:SortEinzel",
                                             "BUTTON_END",
                                             "DEF_BUTTON:Gr\xF6\xDF"
                                             "e der Armee",
                                             "POS:130,10,50,20",
                                             "CALLBACK:SortEinzel",
                                             "BUTTON_END",
                                             "DEF_BUTTON:Missionstype",
                                             "POS:190,10,50,20",
                                             "CALLBACK:SortEinzel",
                                             "BUTTON_END",
                                             "DEF_BUTTON:Name der Schlacht",
                                             "POS:250,10,50,20",
                                             "CALLBACK:SortEinzel",
                                             "BUTTON_END",
                                             "DEF_LISTBOX:AuswahlEinz",
                                             "POS:100,100,500,300",
                                             "ESIZE:380,30,400,40",
                                             "FILE:\"c:\\data\\*.gh2\"",
                                             "CALLBACK:AuswahlSchlacht",
                                             "OWNERTEXT",
                                             "LISTBOX_END",
                                             "MENU_END"};

// Writes generated levels into the data folder and enters kLevelMenu, whose list callback fills
// levelListInfo and the cache file. The tests compare the list's items, the words in memory and
// the words on disk, which have to agree in number and order.
class LevelListTest : public callbacktest::CallbackTest {
 protected:
  void SetUp() override {
    CallbackTest::SetUp();
    // The folder as the game names it; data() is the same folder as the host sees it.
    std::snprintf(saveDir, sizeof saveDir, "%s", "c:\\data");
    // Single play works with ELIST.LST. A test of another mode has to set playMode before it
    // enters the menu.
    playMode = PLAY_SINGLE;
  }
  fs::path data() { return home.drive_c() / "data"; }
  // A level the loader takes: its empty cells and sections, then the information block.
  void write_level(const std::string& name, const Level& l) {
    testdata::LevelRecipe recipe;
    recipe.width = static_cast<uint16_t>(l.width);
    recipe.height = static_cast<uint16_t>(l.height);
    std::vector<uint8_t> bytes = testdata::level_bytes(recipe);
    // With the trailer the size stays as it was; without it the file ends right after the cells
    // and sections.
    bytes.resize(bytes.size() - kLevelTrailerBytes + (l.trailer ? kLevelTrailerBytes : 0));
    if (l.trailer) {
      // Zeroed first, so that whatever the recipe put into the trailer cannot show through in
      // fields this helper leaves unset.
      std::fill(bytes.end() - kLevelTrailerBytes, bytes.end(), 0);
      LevelInfo info{};
      std::snprintf(info.name, sizeof info.name, "%s", name.c_str());
      info.partySides[0] = l.realm;
      info.partySides[1] = l.second;
      info.partySides[2] = l.third;
      info.victoryCondition = l.victory;
      // The setting lies at byte 2070 of the block and the settings array starts at 2016, which
      // makes it index 54.
      info.settings[2070 - 2016] = l.multiplayer;
      // Five bytes, so that the closing zero of the tag is copied as well.
      std::memcpy(info.tag, "INFO", 5);
      // The information block is the last part of the trailer, so its place is counted back from
      // the end of the file.
      std::memcpy(bytes.data() + bytes.size() - sizeof info, &info, sizeof info);
    }
    std::ofstream(data() / name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  }
  // The menu entered once more after a visit of another play mode's list (the run time keeps a list
  // it has just read, without calling its callback).
  void visit_again() {
    // No play mode matches -1, so the list counts as another mode's and the callback runs again.
    levelListCacheMode = -1;
    ASSERT_EQ(enter_menu(0, nullptr), 1);
  }
  MenuListBox* list() { return element<MenuListBox>(MENU_LISTBOX); }
  // Joins the items with a bar, so one comparison covers their number, their order and their
  // spelling.
  std::string items() {
    std::string all;
    for (int32_t i = 0; i < list()->itemCount; ++i) all += (i ? "|" : "") + std::string(list_item(list(), i));
    return all;
  }
  // One byte each, from the lowest: realm, size class, players, victory condition. The players
  // byte is 0 for a single player level, 1 for two players and 2 for three. For example, word(4,
  // 0, 1, 0) is 0x00010004 and word(1, 3, 0, 0) is 0x00000301.
  static int32_t word(int realm, int size, int players, int victory) {
    return realm | size << 8 | players << 16 | victory << 24;
  }
  std::vector<int32_t> cache_words(const char* file) {
    std::ifstream in(data() / file, std::ios::binary);
    std::vector<uint8_t> raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<int32_t> words;
    // Reads whole words only; a rest of fewer than four bytes is left out.
    for (size_t i = 0; i + 4 <= raw.size(); i += 4) words.push_back(read_le32s(raw.data() + i));
    return words;
  }
};

TEST_F(LevelListTest, TheInfoWordTellsRealmSizeClassPlayersAndVictoryCondition) {
  struct Case {
    Level level;
    int32_t word;
  };
  // The longer side decides the size class: up to 99 is 0, 100 to 174 is 1, 175 to 249 is 2, and
  // from 250 it is 3. A third side counts only in a multiplayer level. In the last case realm 4
  // and victory 3 never reach the file, so the word falls back to realm 1 and condition 0, while
  // the width of 120 still gives class 1.
  const Case cases[] = {
      {{.width = 99, .height = 20}, word(1, 0, 0, 0)},
      {{.width = 20, .height = 100}, word(1, 1, 0, 0)},
      {{.width = 174, .height = 20}, word(1, 1, 0, 0)},
      {{.width = 175, .height = 20}, word(1, 2, 0, 0)},
      {{.width = 249, .height = 249}, word(1, 2, 0, 0)},
      {{.width = 20, .height = 250}, word(1, 3, 0, 0)},
      {{.realm = 4, .multiplayer = 1}, word(4, 0, 1, 0)},
      {{.third = 3, .multiplayer = 1}, word(1, 0, 2, 0)},
      {{.third = 3}, word(1, 0, 0, 0)},
      {{.realm = 11, .victory = 5}, word(11, 0, 0, 5)},
      {{.width = 120, .realm = 4, .victory = 3, .trailer = false}, word(1, 1, 0, 0)},
  };
  for (const Case& c : cases) {
    // Each case starts without the last one's level and cache. A leftover cache would have the
    // right size for one level and could be taken in place of the new file.
    fs::remove_all(data() / "Level.gh2");
    fs::remove(data() / "ELIST.LST");
    write_level("Level.gh2", c.level);
    reset_menu_state();
    enter(kLevelMenu);
    ASSERT_EQ(levelListInfo.size(), 1u);
    EXPECT_EQ(levelListInfo[0], c.word) << c.level.width << "x" << c.level.height << " realm " << int(c.level.realm);
    // The file holds the same words as the memory, four bytes for each level and no header.
    EXPECT_EQ(cache_words("ELIST.LST"), std::vector<int32_t>{c.word});
  }
}

TEST_F(LevelListTest, TheCacheIsReadWhileItFitsAndRebuiltForANewOrReplacedLevel) {
  write_level("Au.gh2", {.realm = 1});
  write_level("Berg.gh2", {.realm = 4});
  enter(kLevelMenu);
  EXPECT_EQ(cache_words("ELIST.LST"), (std::vector<int32_t>{word(1, 0, 0, 0), word(4, 0, 0, 0)}));

  // A cache of the right size, newer than the levels, is taken as it is.
  std::vector<uint8_t> raw(8);
  // Neither value is a word these two levels could give, so finding them in levelListInfo shows
  // that the cache was read and the levels were not.
  write_le32(raw.data(), 0x7777);
  write_le32(raw.data() + 4, 0x8888);
  std::ofstream(data() / "ELIST.LST", std::ios::binary).write(reinterpret_cast<const char*>(raw.data()), 8);
  visit_again();
  EXPECT_EQ(levelListInfo, (std::vector<int32_t>{0x7777, 0x8888}));

  // A level replaced after the cache was written.
  write_level("Berg.gh2", {.realm = 3});
  // The time is set by hand because two writes in quick succession may get the same time stamp.
  // Five seconds past the cache makes the level clearly newer.
  fs::last_write_time(data() / "Berg.gh2", fs::last_write_time(data() / "ELIST.LST") + std::chrono::seconds(5));
  visit_again();
  EXPECT_EQ(levelListInfo, (std::vector<int32_t>{word(1, 0, 0, 0), word(3, 0, 0, 0)}));

  // A level added: the list and the cache grow.
  write_level("Cap.gh2", {.realm = 10});
  // Three levels need 12 bytes where the cache has 8, so it no longer fits the folder.
  visit_again();
  EXPECT_EQ(items(), "Au.gh2|Berg.gh2|Cap.gh2");
  EXPECT_EQ(cache_words("ELIST.LST"), (std::vector<int32_t>{word(1, 0, 0, 0), word(3, 0, 0, 0), word(10, 0, 0, 0)}));
}

TEST_F(LevelListTest, EachPlayModeKeepsItsOwnCacheFile) {
  write_level("0_Lehre.gh2", {.realm = 3});
  write_level("MuZwei.gh2", {.realm = 4, .multiplayer = 1});
  // Both levels lie in the folder in both rounds, yet each cache gets a single word: the play mode
  // chooses the levels to list as well as the cache file's name.
  for (auto [mode, file, w] : {std::tuple{PLAY_TUTORIAL, "TLIST.LST", word(3, 0, 0, 0)},
                               std::tuple{PLAY_MULTI, "MLIST.LST", word(4, 0, 1, 0)}}) {
    reset_menu_state();
    playMode = mode;
    enter(kLevelMenu);
    EXPECT_EQ(cache_words(file), std::vector<int32_t>{w}) << file;
  }
  // No round used single play, so its cache must not appear.
  EXPECT_FALSE(fs::exists(data() / "ELIST.LST"));
}

TEST_F(LevelListTest, RowsShowTheNameWithoutNumberAndExtensionAndTheirIcons) {
  playMode = PLAY_TUTORIAL;
  // Every icon gets its own value here: width 180 is size class 2, the third side with multiplayer
  // makes three players, and the realm is 4.
  write_level("0_Test.gh2", {.width = 180, .realm = 4, .third = 3, .victory = 6, .multiplayer = 1});
  enter(kLevelMenu);
  const auto texts = draw();
  const auto* row = find_text(texts, "Test", 110);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->colour, plat::gdi::RGB(255, 0, 0)) << "the selected row";
  // The four icons stand 30 pixels apart from x 380: players, size class, victory condition, coat
  // of arms. Each is probed one pixel inside its corner.
  EXPECT_EQ(picture_at(470 + 1, 110 + 1), 7124) << "the coat of arms of realm 4";
  EXPECT_EQ(picture_at(440 + 1, 110 + 1), 7116) << "victory condition 6 shows condition 0's icon";
  EXPECT_EQ(picture_at(410 + 1, 110 + 1), 7121) << "size class 2";
  EXPECT_EQ(picture_at(380 + 1, 110 + 1), 7112) << "three players";
  // The list's rows below its only level stay empty.
  for (int32_t y = 150; y < 400; y += 40)
    for (int32_t x : {380, 410, 440, 470}) EXPECT_EQ(picture_at(x + 1, y + 1), 0) << "an icon at " << x << ", " << y;
}

TEST_F(LevelListTest, SortingByMapSizePutsTheLargestFirstAndTiesByName) {
  write_level("delta.gh2", {.width = 50});
  write_level("Alpha.gh2", {.width = 200});
  write_level("beta.gh2", {.width = 300});
  write_level("Cello.gh2", {.width = 210});
  enter(kLevelMenu);
  press(1);
  // Alpha with 200 and Cello with 210 are both class 2, so the name decides and the wider Cello
  // comes second. The sort compares classes, not widths.
  EXPECT_EQ(items(), "beta.gh2|Alpha.gh2|Cello.gh2|delta.gh2");
  // The info words have to move along with their names, or a row would show another level's icons.
  EXPECT_EQ(levelListInfo,
            (std::vector<int32_t>{word(1, 3, 0, 0), word(1, 2, 0, 0), word(1, 2, 0, 0), word(1, 0, 0, 0)}));
  press(4);
  // Upper and lower case count as equal; by plain character codes Cello would come before beta.
  EXPECT_EQ(items(), "Alpha.gh2|beta.gh2|Cello.gh2|delta.gh2");
}

TEST_F(LevelListTest, SortingKeepsNamesOfNinetySixCharactersAndMore) {
  // 104 characters with the extension.
  const std::string longName = std::string(100, 'z') + ".gh2";
  write_level(longName, {.width = 300});
  write_level("klein.gh2", {});
  enter(kLevelMenu);
  press(1);
  // Sorting by size puts the long name first and sorting by name puts it last, so it is moved in
  // both directions and must stay whole each time.
  EXPECT_EQ(items(), longName + "|klein.gh2");
  press(4);
  EXPECT_EQ(items(), "klein.gh2|" + longName);
}

TEST_F(LevelListTest, AFolderOfMoreThanThreeHundredLevelsIsListedWhole) {
  // Counting from 1000 gives every number four digits, so the order by name is also the order by
  // number.
  for (int i = 0; i < 301; ++i) write_level("L" + std::to_string(1000 + i) + ".gh2", {.realm = 4});
  enter(kLevelMenu);
  ASSERT_EQ(list()->itemCount, 301);
  EXPECT_EQ(levelListInfo.size(), 301u);
  EXPECT_EQ(cache_words("ELIST.LST").size(), 301u);
  EXPECT_EQ(levelListInfo[300], word(4, 0, 0, 0));
  press(0);
  // Only rows 299 and 300 are left, while the box has room for seven, so drawing has to stop at
  // the end of the list.
  list()->topRow = 299;
  draw();
}

}  // namespace
