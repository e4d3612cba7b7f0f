// The editor's text tables: the palette views with their menus, the border tables, the four-tile
// sets, effects and items, and the AI types.
#include "editor/border_tables.h"
#include "editor/four_tile_info.h"
#include "editor/game_archives.h"
#include "editor/game_tables.h"
#include "editor/object_graphics.h"
#include "editor/object_types.h"
#include "editor/palette_views.h"
#include "editor/tile_elements.h"
#include "editor/tile_types.h"
#include "editor/unit_library.h"
#include "editor_data_fixture.h"
#include "platform/testing/dialog_recorder.h"

namespace {

namespace ids = testdata::ids;

class TextTables : public EditorDataTest {
 protected:
  // A failed ASSERT here makes the test body be skipped, so the tests can rely on the lookup
  // tables by library number being filled.
  void SetUp() override {
    write_dataset();
    ASSERT_EQ(map_game_archives(), 1);
    ASSERT_EQ(map_object_library(), 1);
    ASSERT_EQ(build_object_info(), 1);
    ASSERT_EQ(load_unit_library({}), 1);
    ASSERT_EQ(map_patch_library(), 1);
    ASSERT_EQ(build_tile_info(), 1);
  }
  // Views hold element indices, which depend on load order. Translating them to library numbers
  // lets the tests compare with fixed ids.
  static std::vector<int32_t> libs_of_tile_view(int v) {
    std::vector<int32_t> libs;
    for (int32_t e : tileViews.members[static_cast<size_t>(v)])
      libs.push_back(tileElements[static_cast<size_t>(e)].libNumber);
    return libs;
  }
  // The lists lie one after another in a single vector, each led by its length: start gives the
  // position of the length, and the entries follow it. A start of -1 means that the number has no
  // list and comes back as {-1}, which differs from an existing but empty list.
  static std::vector<int32_t> list_of(const std::vector<int32_t>& list, const std::vector<int32_t>& start, int lib) {
    const int32_t at = start[static_cast<size_t>(lib)];
    if (at < 0) return {-1};
    return {list.begin() + at + 1, list.begin() + at + 1 + list[static_cast<size_t>(at)]};
  }
};

TEST_F(TextTables, ViewFilesGiveNamedViewsMenusAndTheRest) {
  ASSERT_EQ(load_tile_views(), 1);
  ASSERT_EQ(load_object_views(), 1);
  ASSERT_EQ(load_unit_views(), 1);
  EXPECT_EQ(tileViews.count, 3);
  // The total covers view 0, the three named views and the unnamed rest, which therefore has index
  // 4.
  EXPECT_EQ(tileViews.total(), 5);
  // The text is in a single-byte encoding, in which \344 is a lower-case a with umlaut. The part
  // before the underscore becomes the title of the menu group.
  EXPECT_EQ(tileViews.names[1], "Boden_Gel\344nde");
  EXPECT_EQ(libs_of_tile_view(2),
            (std::vector<int32_t>{ids::kThreePieceTile, ids::kAnimatedTile, ids::kPreviewTileA, ids::kPreviewTileB}));
  EXPECT_EQ(tileViews.members[0].size(), tileViewAll.size() + 1);  // the member line before the first view
  ASSERT_EQ(tileViews.menu.groups.size(), 2u);
  EXPECT_EQ(tileViews.menu.groups[0].title, "Boden");
  EXPECT_EQ(tileViews.menu.groups[0].items[1].text, "Besondere");
  EXPECT_EQ(tileViews.menu.groups[0].items[1].id, 2002);
  EXPECT_EQ(tileViewOfLibNumber[ids::kAnimatedTile], 2);
  // The tiles of view 3 join tile-set row 8 and take it as their set.
  EXPECT_EQ(tileSets[8][kTileSetCountAt], 2);
  // The row's first member is the element of tile 100. Tile 200 takes 8 as its set number in the
  // check below.
  EXPECT_EQ(tileSets[8][kTileSetMembersAt], tileByLibNumber[100]);
  EXPECT_EQ(tileTypes[static_cast<size_t>(tileByLibNumber[200])].setNumber, 8);
  // The unnamed rest: unlisted tiles without set slot, in library-number order.
  const std::vector<int32_t> rest = libs_of_tile_view(4);
  EXPECT_EQ(rest[0], ids::kBaseTile);  // listed only before the first view
  EXPECT_EQ(rest[1], ids::kAreaTile);
  EXPECT_EQ(std::count(rest.begin(), rest.end(), 101), 0);
  // Objects: parts of another object stay out of the rest.
  const std::vector<int32_t>& objectRest = objectViews.members.back();
  // Object views hold indices too, so the library number is looked up before searching.
  auto listed = [&objectRest](int lib) {
    return std::count(objectRest.begin(), objectRest.end(), objectByLibNumber[lib]) > 0;
  };
  EXPECT_TRUE(listed(ids::kPlainObjects[0]));
  EXPECT_FALSE(listed(ids::kPartedObject + 1));
  EXPECT_FALSE(listed(ids::kPlainObjects[1]));
  EXPECT_EQ(unitViews.count, 3);
  EXPECT_EQ(unitViews.members[2], (std::vector<int32_t>{27, 28, 29}));
  EXPECT_EQ(unitViewOfType[20], 3);
}

TEST_F(TextTables, ViewFilesStopAtTheTwoHundredthNameAndWriteBack) {
  std::string text = "n Armee_Alle\r\n0\r\n";
  // This writes far more views than the table takes. View 0 and 199 named ones fill it, so the
  // last name kept is number 199, in group 199 % 3 = 1. The groups are Armee and Gruppe0 to
  // Gruppe2, four in all.
  for (int v = 2; v <= 250; ++v)
    text += "n Gruppe" + std::to_string(v % 3) + "_Sicht " + std::to_string(v) + "\r\n1\r\n";
  write("EhtView.txt", text);
  ASSERT_EQ(load_unit_views(), 1);
  EXPECT_EQ(unitViews.count, 199);
  EXPECT_EQ(unitViews.names[199], "Gruppe1_Sicht 199");
  EXPECT_EQ(unitViews.menu.groups.size(), 4u);
  ASSERT_EQ(load_tile_views(), 1);
  ASSERT_EQ(save_tile_views(), 1);
  ASSERT_EQ(save_unit_views(), 1);
  const std::string written = read("EhtView.txt");
  // Only the first half can be compared, since the source text runs on to view 250 and the written
  // one ends at 199.
  EXPECT_EQ(written.substr(0, text.size() / 2), text.substr(0, text.size() / 2));
  EXPECT_EQ(written.find("Sicht 200"), std::string::npos);
  const std::vector<uint8_t> tiles = dataset_file("KchView.txt");
  const std::string original(tiles.begin(), tiles.end());
  // Saving starts with the first named view, so the expected text begins at the first "n " line.
  EXPECT_EQ(read("KchView.txt"), original.substr(original.find("n ")));  // the line before the first view is view 0's
}

TEST_F(TextTables, MissingViewFilesFailTheirStep) {
  // SetUp wrote a complete data set, so the files have to be deleted to make each loader report 0.
  for (const char* file : {"KchView.txt", "ObjView.txt", "EhtView.txt"}) std::filesystem::remove(start() / file);
  EXPECT_EQ(load_tile_views(), 0);
  EXPECT_EQ(load_object_views(), 0);
  EXPECT_EQ(load_unit_views(), 0);
}

TEST_F(TextTables, BorderLabelsPairWithinAGroupOnly) {
  ASSERT_EQ(load_border_tables(), 1);
  // Pairing works in both directions, and a partner found twice is listed twice: 100 names 101 two
  // times, and 101 names 102 two times.
  EXPECT_EQ(list_of(tileAdjacency, tileAdjacencyStart, 100), (std::vector<int32_t>{101, 101}));
  EXPECT_EQ(list_of(tileAdjacency, tileAdjacencyStart, 101), (std::vector<int32_t>{100, 102, 102}));
  EXPECT_EQ(list_of(tileAdjacency, tileAdjacencyStart, 102), (std::vector<int32_t>{101}));
  EXPECT_EQ(list_of(tileAdjacency, tileAdjacencyStart, 200), (std::vector<int32_t>{201}));  // 12r of "Wi" is apart
  // Tile 1 is absent from the file, hence no list at all and not an empty one.
  EXPECT_EQ(list_of(tileAdjacency, tileAdjacencyStart, 1), (std::vector<int32_t>{-1}));
  EXPECT_EQ(list_of(objectAdjacency, objectAdjacencyStart, ids::kPartedObject),
            (std::vector<int32_t>{ids::kGateObject, ids::kPlainObjects[2]}));
  EXPECT_EQ(list_of(objectAdjacency, objectAdjacencyStart, ids::kGateObject),
            (std::vector<int32_t>{ids::kPartedObject}));
}

TEST_F(TextTables, TwoEqualLabelsDoNotPair) {
  // Tiles 100 and 101 have the same label with the same ending, so neither becomes the other's
  // partner. A plain number such as the 7 needs no partner and goes straight into the list.
  write("KchBorder.txt", "100 Wa1 12r\r\n101 Wa2 12r\r\n102 Wa3 12x 7\r\n");
  ASSERT_EQ(load_border_tables(), 1);
  // An empty list, not {-1}: the tile has a line in the file although nothing was paired.
  EXPECT_EQ(list_of(tileAdjacency, tileAdjacencyStart, 100), (std::vector<int32_t>{}));
  EXPECT_EQ(list_of(tileAdjacency, tileAdjacencyStart, 102), (std::vector<int32_t>{7}));
}

TEST_F(TextTables, NineEntriesOfEachPassATenthFailsTheStep) {
  // Nine plain numbers and nine labels are counted separately, so a line with 18 entries still
  // loads. The labels find no partner here, which leaves the nine numbers in the list.
  const std::string nine = "1 2 3 4 5 6 7 8 9 1r 2r 3r 4r 5r 6r 7r 8r 9r";
  write("ObjBorder.txt", "500 Aa " + nine + "\r\n");
  ASSERT_EQ(load_border_tables(), 1);
  EXPECT_EQ(list_of(objectAdjacency, objectAdjacencyStart, 500).size(), 9u);
  // The first round exceeds the limit for plain numbers and the second the one for labels. Each
  // failure opens one message box, which gives the two boxes below.
  for (const char* tenth : {" 10", " 10l"}) {
    write("ObjBorder.txt", "500 Aa " + nine + tenth + "\r\n");
    EXPECT_EQ(load_border_tables(), 0) << tenth;
  }
  const auto boxes = plat::dialog_message_boxes();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].text, "Zuviele Eintr\344ge in einer Zeile in KchBorder.txt");
}

TEST_F(TextTables, FourTileSetsEffectsAndAiTypes) {
  // The last two lines are rejected, the one for its low start 50 and the other for its start
  // 24990, so three sets remain. An octal escape ends after three digits, which keeps the e behind
  // \337 a letter of its own; a hexadecimal escape would take it in.
  write("4erInfo.txt",
        "3000;0;Fluss schmal\r\n3100;1;Fluss breit\r\n3200;2;Stra\337e\r\n50;3;falsch\r\n24990;0;zu weit\r\n");
  ASSERT_EQ(load_four_tile_info(), 1);
  ASSERT_EQ(fourTileSets.size(), 3u);
  EXPECT_EQ(fourTileSets[2].candidateCount, 5);
  EXPECT_EQ(fourTileSets[2].variant, 1);
  EXPECT_STREQ(fourTileSets[1].name, "Fluss breit");
  // The first set reaches from 3000 to 3011, which is 12 numbers, and 3012 belongs to no set. The
  // set with five candidates starts at 3200 and still includes 3231.
  EXPECT_EQ(fourTileSetOfLibNumber[3011], 0);
  EXPECT_EQ(fourTileSetOfLibNumber[3012], -1);
  EXPECT_EQ(fourTileSetOfLibNumber[3231], 2);
  EXPECT_EQ(fourTileSetOfLibNumber[24995], -1);
  ASSERT_EQ(load_sfx_info(), 1);
  EXPECT_EQ(sfxInfoCount, ids::kSfxEntries);
  EXPECT_STREQ(sfxInfos[3].name, "Nebelwand");
  EXPECT_EQ(sfxInfos[3].kind, 31);
  EXPECT_EQ(sfxInfos[5].graphic, -1);
  EXPECT_EQ(sfxInfos[1].itemId, 0);
  ASSERT_EQ(load_ai_types(), 1);
  EXPECT_EQ(aiTypeNameCount, 5);
  EXPECT_STREQ(aiTypeNames[2].name, "Verteidigung");
  EXPECT_EQ(aiTypeNames[4].aiMode, 4);
  std::string many;
  // Three lines more than there are slots: the surplus is dropped and loading still succeeds.
  for (int i = 0; i < kAiTypeNameSlots + 3; ++i) many += "KI" + std::to_string(i) + ";" + std::to_string(i) + "\r\n";
  write("KITypen.txt", many);
  ASSERT_EQ(load_ai_types(), 1);
  EXPECT_EQ(aiTypeNameCount, kAiTypeNameSlots);
}

}  // namespace
