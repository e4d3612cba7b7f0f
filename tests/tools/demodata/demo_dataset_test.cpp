// The demo data set as written: the same bytes every run, the game's layout and registry values,
// the realms' unit types, and levels the game can fight on.
#include "demodata/demo_dataset.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "battle/troops/troop_records.h"
#include "demodata/demo_levels.h"
#include "platform/sys/paths.h"
#include "platform/sys/settings.h"
#include "render/blit/rle_sprite.h"
#include "support/testsupport.h"
#include "testdata/battle_dataset.h"

namespace {

using demodata::build_demo_dataset;

const testdata::DatasetFiles& dataset() {
  static const testdata::DatasetFiles files = build_demo_dataset();
  return files;
}

TEST(DemoDataset, TwoBuildsGiveTheSameBytes) {
  const testdata::DatasetFiles again = build_demo_dataset();
  ASSERT_EQ(again.size(), dataset().size());
  for (const auto& [path, bytes] : dataset()) {
    SCOPED_TRACE(path);
    ASSERT_TRUE(again.count(path));
    EXPECT_TRUE(again.at(path) == bytes);
  }
}

TEST(DemoDataset, HoldsTheArchivesLevelsAndVersionWhereTheGameLooks) {
  for (const char* path : {"gh2lib/art_grf.dat", "gh2lib/grf.dat", "gh2lib/patch.dat", "gh2lib/obj.dat",
                           "gh2lib/new_unit.dat", "gh2lib/sfx_grf.dat", "gh2lib/snd.dat", "gh2lib/snd.key",
                           "Scripts/Sounds.txt", "gh2level/Grenzland.gh2", "gh2level/Flussufer.gh2",
                           "gh2level/0_Uebung.gh2", "gh2level/1_1.gh2", "gh2level/Mu_Duell.gh2", "demodata.version"}) {
    SCOPED_TRACE(path);
    ASSERT_TRUE(dataset().count(path));
    EXPECT_FALSE(dataset().at(path).empty());
  }
}

TEST(DemoDataset, WritesItsFilesAndPointsTheRegistryAtThem) {
  gh2test::TempHome home;
  ASSERT_TRUE(demodata::write_demo_dataset(home.path().string()));
  EXPECT_TRUE(plat::file_exists("c:\\gh2\\gh2lib\\art_grf.dat"));
  EXPECT_TRUE(plat::file_exists("c:\\gh2\\gh2level\\Grenzland.gh2"));
  EXPECT_TRUE(plat::dir_exists("c:\\gh2\\savegames"));
  const char* key = "SOFTWARE\\Velmora Software GmbH\\Grimhold 2";
  struct Value {
    const char* name;
    const char* folder;
  };
  for (const Value& v :
       {Value{"GH2_GRF", "c:\\gh2\\gh2lib"}, Value{"GH2_ART", "c:\\gh2\\gh2lib"}, Value{"GH2_SND", "c:\\gh2\\gh2lib"},
        Value{"GH2_SAVE", "c:\\gh2\\gh2level"}, Value{"GH2_SAVEGAMES", "c:\\gh2\\savegames"}}) {
    SCOPED_TRACE(v.name);
    std::string value;
    ASSERT_TRUE(plat::settings::read_string(key, v.name, value));
    EXPECT_EQ(value, v.folder);
    EXPECT_TRUE(plat::dir_exists(value));
  }
  // The player's group formations 4..7: a formation whose second place after the leader is empty
  // cannot be chosen, so each layout fills at least two places.
  for (int g = 4; g <= 7; ++g) {
    SCOPED_TRACE(g);
    std::vector<uint8_t> layout;
    ASSERT_TRUE(plat::settings::read_binary(key, "KGR" + std::to_string(g), layout));
    ASSERT_EQ(layout.size(), 24u);
    for (int place : {0, 1}) EXPECT_TRUE(layout[place * 4] != 0 || layout[place * 4 + 1] != 0) << "place " << place;
  }
}

// The troop card shows the first sprite of "art_grf" from 8000 + the type's portrait number (+ 400
// for the second realm's types) that is 46 wide or 62 high.
TEST(DemoDataset, EachUnitTypeHasAPortraitWhereTheTroopCardLooks) {
  const std::vector<uint8_t>& units = dataset().at("gh2lib/new_unit.dat");
  const std::vector<uint8_t>& unitKeys = dataset().at("gh2lib/new_unit.key");
  const std::vector<uint8_t>& art = dataset().at("gh2lib/art_grf.dat");
  const std::vector<uint8_t>& artKeys = dataset().at("gh2lib/art_grf.key");
  std::set<int> entries;
  for (size_t k = 0; k + 8 <= unitKeys.size(); k += 8) {
    int32_t offset;
    std::memcpy(&offset, &unitKeys[k], 4);
    ASSERT_LE(static_cast<size_t>(offset) + sizeof(Troop), units.size());
    Troop t;
    std::memcpy(&t, &units[static_cast<size_t>(offset)], sizeof t);
    SCOPED_TRACE(t.unitTypeId.get());
    const int entry = 8000 + t.unitValue229 + (t.side == testdata::battle_ids::kSecondRealm ? 400 : 0);
    ASSERT_LE(static_cast<size_t>(entry) * 8 + 8, artKeys.size());
    int32_t at, length;
    std::memcpy(&at, &artKeys[static_cast<size_t>(entry) * 8], 4);
    std::memcpy(&length, &artKeys[static_cast<size_t>(entry) * 8 + 4], 4);
    ASSERT_GE(at, 0);
    ASSERT_LE(static_cast<size_t>(at) + 10 + static_cast<size_t>(length), art.size());
    EXPECT_EQ(std::memcmp(&art[static_cast<size_t>(at)], "GRAPHIC", 7), 0);
    const RleSprite* sprite = reinterpret_cast<const RleSprite*>(&art[static_cast<size_t>(at) + 10]);
    EXPECT_EQ(sprite_width(*sprite), 46);
    EXPECT_EQ(sprite_height(*sprite), 62);
    entries.insert(entry);
  }
  EXPECT_EQ(entries.size(), 2u * testdata::battle_ids::kUnitTypes) << "each type and realm its own portrait";
}

TEST(DemoLevels, EachSideFightsWithItsOwnRealmsUnitTypesOnDryGround) {
  for (const demodata::DemoLevel& level : demodata::demo_levels()) {
    SCOPED_TRACE(level.file);
    const testdata::LevelRecipe r = demodata::demo_level_recipe(level);
    ASSERT_EQ(r.cells.size(), static_cast<size_t>(level.width) * level.height);
    std::set<int> sides;
    for (const testdata::LevelTroop& t : r.troops) {
      sides.insert(t.troop.side);
      const bool second = t.troop.side == testdata::battle_ids::kSecondRealm;
      EXPECT_EQ(t.troop.unitTypeId >= testdata::battle_ids::kUnitTypes, second);
      for (const Figure& f : t.figures) {
        ASSERT_TRUE(f.col >= 0 && f.col < level.width && f.row >= 0 && f.row < level.height);
        const MapCell& c = r.cells[static_cast<size_t>(f.row) * level.width + f.col];
        EXPECT_EQ(c.terrain, 0) << "a figure stands in water at " << f.col << "," << f.row;
        EXPECT_EQ(c.firstObject.get(), 0) << "a figure stands on an object at " << f.col << "," << f.row;
      }
    }
    EXPECT_EQ(sides.size(), 2u);
    for (const MapCell& c : r.cells) ASSERT_LT(c.graphic.get(), r.tileIds.size());
  }
}

TEST(DemoLevels, TheRiverCanBeCrossedAtItsFordAndItsBridge) {
  demodata::DemoLevel river;
  for (const demodata::DemoLevel& l : demodata::demo_levels())
    if (l.river) river = l;
  ASSERT_TRUE(river.river);
  const testdata::LevelRecipe r = demodata::demo_level_recipe(river);
  // Every row is blocked by water somewhere, except the rows of the ford and the bridge.
  int crossings = 0;
  for (int row = 0; row < river.height; ++row) {
    bool wet = false;
    for (int col = 0; col < river.width; ++col)
      wet |= r.cells[static_cast<size_t>(row) * river.width + col].terrain != 0;
    crossings += !wet;
  }
  EXPECT_GE(crossings, 2);
  EXPECT_LT(crossings, river.height / 2);
}

}  // namespace
