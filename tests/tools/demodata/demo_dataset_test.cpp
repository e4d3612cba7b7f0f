// The demo data set as written: the same bytes every run, the game's layout and registry values,
// the realms' unit types, and levels the game can fight on.
#include "demodata/demo_dataset.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <utility>

#include "battle/troops/troop_records.h"
#include "data/destructible_rows.h"
#include "demodata/demo_levels.h"
#include "demodata/demo_maps.h"
#include "demodata/elite_units.h"
#include "demodata/texts_deu.h"
#include "editor/mission_parameters.h"
#include "platform/sys/paths.h"
#include "platform/sys/settings.h"
#include "render/blit/rle_sprite.h"
#include "support/testsupport.h"
#include "testdata/battle_dataset.h"
#include "testdata/editor_dataset_parts.h"

namespace {

using demodata::build_demo_dataset;

const testdata::DatasetFiles& dataset() {
  static const testdata::DatasetFiles files = build_demo_dataset();
  return files;
}

// The unit archive's entries: where each lies and how long it is.
struct UnitEntry {
  size_t offset, length;
  Troop troop;
};
std::map<int, UnitEntry> unit_entries() {
  const std::vector<uint8_t>& units = dataset().at("gh2lib/new_unit.dat");
  const std::vector<uint8_t>& keys = dataset().at("gh2lib/new_unit.key");
  std::map<int, UnitEntry> out;
  for (size_t k = 0; k + 8 <= keys.size(); k += 8) {
    int32_t offset, length;
    std::memcpy(&offset, &keys[k], 4);
    std::memcpy(&length, &keys[k + 4], 4);
    if (offset < 0 || static_cast<size_t>(offset) + static_cast<size_t>(length) > units.size()) continue;
    UnitEntry e{static_cast<size_t>(offset), static_cast<size_t>(length), {}};
    std::memcpy(&e.troop, &units[e.offset], sizeof e.troop);
    out[static_cast<int>(k / 8)] = e;
  }
  return out;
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

TEST(DemoDataset, HoldsTheArchivesLevelDocumentsAndVersionWhereTheGameAndEditorLook) {
  for (const char* path :
       {"gh2lib/art_grf.dat", "gh2lib/grf.dat", "gh2lib/patch.dat", "gh2lib/obj.dat", "gh2lib/new_unit.dat",
        "gh2lib/sfx_grf.dat", "gh2lib/snd.dat", "gh2lib/snd.key", "Scripts/Sounds.txt", "map/Grenzland.map",
        "map/Flussufer.map", "map/Hochebene.map", "map/Steinfurt.map", "map/Waldrand.map", "map/0_Uebung.map",
        "map/1_1.map", "map/Mu_Duell.map", "demodata.version"}) {
    SCOPED_TRACE(path);
    ASSERT_TRUE(dataset().count(path));
    EXPECT_FALSE(dataset().at(path).empty());
  }
}

TEST(DemoDataset, WritesItsFilesAndPointsTheRegistryAtThem) {
  gh2test::TempHome home;
  ASSERT_TRUE(demodata::write_demo_dataset(home.path().string(), dataset()));
  EXPECT_TRUE(plat::file_exists("c:\\gh2\\gh2lib\\art_grf.dat"));
  for (const demodata::DemoLevel& level : demodata::demo_levels())
    EXPECT_TRUE(plat::file_exists("c:\\gh2\\gh2level\\" + level.file)) << "compiled from its document";
  EXPECT_TRUE(plat::dir_exists("c:\\gh2\\savegames"));
  const char* key = "SOFTWARE\\Velmora Software GmbH\\Grimhold 2";
  struct Value {
    const char* name;
    const char* folder;
  };
  for (const Value& v : {Value{"GH2_GRF", "c:\\gh2\\gh2lib"}, Value{"GH2_ART", "c:\\gh2\\gh2lib"},
                         Value{"GH2_SND", "c:\\gh2\\gh2lib"}, Value{"GH2_MENU", "c:\\gh2\\gh2lib"},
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

// The troop cards and the deployment's values panel look their labels up in the second table; a
// missing key shows the placeholder text.
TEST(DemoDataset, TheSecondLanguageTableNamesEveryValueTheCardsAndPanelsLabel) {
  std::map<std::string, std::string> texts;
  for (const auto& [key, text] : demodata::german_texts(1)) texts[key] = text;
  for (const char* key : {"NAH_L", "FERN_L", "RUEST_L", "UEBER_L", "INI_L", "MO_L", "MAGIE_L", "GROSS_L", "SPEED_L",
                          "FUFA_L", "HP_L", "WERT_L", "ERF_L", "ST_L", "NST_L"})
    EXPECT_FALSE(texts[key].empty()) << key;
  EXPECT_EQ(texts["SPEED_L"], "Geschwindigkeit");
  EXPECT_EQ(texts["ERF_L"], "Erfahrung");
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
    if (offset < 0) continue;  // a type the set leaves out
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
  EXPECT_EQ(entries.size(), 2u * (testdata::battle_ids::kUnitTypes + demodata::kEliteKinds))
      << "each type and realm its own portrait, a campaign type its elite's";
}

TEST(DemoLevels, EachSideFightsWithItsOwnRealmsUnitTypesOnDryGround) {
  const std::map<int, UnitEntry> types = unit_entries();
  for (const demodata::DemoLevel& level : demodata::demo_levels()) {
    SCOPED_TRACE(level.file);
    const testdata::LevelRecipe r = demodata::demo_level_recipe(level);
    ASSERT_EQ(r.cells.size(), static_cast<size_t>(level.width) * level.height);
    std::set<int> sides;
    std::map<int, std::set<std::string>> elites;  // by side
    std::set<std::pair<int, int>> stood;          // every figure on a cell of its own
    for (const testdata::LevelTroop& t : r.troops) {
      for (const Figure& f : t.figures)
        EXPECT_TRUE(stood.insert({f.col, f.row}).second) << t.troop.name << " shares " << f.col << "," << f.row;
      sides.insert(t.troop.side);
      ASSERT_TRUE(types.count(t.troop.unitTypeId));
      const Troop& type = types.at(t.troop.unitTypeId).troop;
      EXPECT_EQ(type.side, t.troop.side) << "type " << t.troop.unitTypeId.get();
      if (t.troop.unitTypeId >= demodata::kFirstEliteType) elites[t.troop.side].insert(type.name);
      // The level's magic level is the one the troop keeps: a mage without it never casts.
      if (type.magic != 0) {
        EXPECT_EQ(t.troop.magic, type.magic) << type.name;
      }
      // Its figures' cells, and the ring where the game puts a catapult's crew.
      for (auto [col, row] : demodata::troop_cells(t)) {
        ASSERT_TRUE(col >= 0 && col < level.width && row >= 0 && row < level.height);
        const MapCell& c = r.cells[static_cast<size_t>(row) * level.width + col];
        EXPECT_EQ(c.terrain, 0) << type.name << " stands in water at " << col << "," << row;
        EXPECT_EQ(c.firstObject.get(), 0) << type.name << " stands on an object at " << col << "," << row;
      }
    }
    EXPECT_EQ(sides.size(), 2u);
    for (int side : sides)
      EXPECT_EQ(elites[side], (std::set<std::string>{"Magier", "Held", "Katapult"})) << "side " << side;
    for (const MapCell& c : r.cells) ASSERT_LT(c.graphic.get(), r.tileIds.size());
  }
}

// The mission block's largest army becomes each party's deployment limit: a troop bought in the
// army camp waits beside the map until the player deploys it, which a limit of 0 forbids.
TEST(DemoLevels, EachPartyMayDeployTheWholeArmyItBuysAndTheLevelIsDescribed) {
  constexpr int kNoLimit = 800;  // the deployment reads this many or more as no limit
  for (const demodata::DemoLevel& level : demodata::demo_levels()) {
    SCOPED_TRACE(level.file);
    const testdata::MapDescription d = demodata::demo_map_document(level);
    MissionParameters m;
    ASSERT_EQ(d.mission.size(), sizeof m);
    std::memcpy(&m, d.mission.data(), sizeof m);
    for (int party = 0; party < 2; ++party) EXPECT_GE(m.maxTroops[party].get(), kNoLimit) << "party " << party;
    // The deployment's description panel and the level list show the level's description.
    EXPECT_FALSE(d.generalDescription.empty());
  }
}

// The hero's entry as the unit loader walks it: template, one figure of class 'q', the records of
// its plain slots, 160 unread bytes, then the 40-byte hero extension and one record for each slot
// it marks, ending where the key says. Every frame of every direction is a picture of the figure
// archive: heroes turn in twelve directions.
TEST(DemoDataset, TheHeroEntryCarriesItsFallingSetInTheHeroExtension) {
  constexpr size_t kRecord = 1239, kFigure = 68, kExtension = 40;
  const std::vector<uint8_t>& units = dataset().at("gh2lib/new_unit.dat");
  const std::vector<uint8_t>& grfKeys = dataset().at("gh2lib/grf.key");
  const std::vector<uint8_t>& grf = dataset().at("gh2lib/grf.dat");
  for (int realm = 0; realm < 2; ++realm) {
    const int type = demodata::elite_type(demodata::EliteKind::hero, realm);
    SCOPED_TRACE(type);
    const UnitEntry e = unit_entries().at(type);
    size_t at = e.offset + sizeof(Troop);
    uint16_t figures, records;
    std::memcpy(&figures, &units[at], 2);
    ASSERT_EQ(figures, 1);
    Figure f;
    std::memcpy(&f, &units[at + 2], kFigure);
    EXPECT_EQ(f.classLetter, kHeroClassLetter);
    at += 2 + kFigure;
    std::memcpy(&records, &units[at], 2);
    at += 2;
    std::vector<size_t> recordsAt;
    for (int r = 0; r < records; ++r) recordsAt.push_back(at + r * kRecord);
    at += records * kRecord + 160;
    uint32_t marks[10];
    std::memcpy(marks, &units[at], kExtension);
    at += kExtension;
    for (int d = 0; d < 10; ++d) {
      EXPECT_EQ(marks[d] != 0, d == 2) << "hero slot " << 10 + d;
      if (marks[d] != 0) recordsAt.push_back(at), at += kRecord;
    }
    EXPECT_EQ(at, e.offset + e.length) << "the entry ends after the hero set";
    for (size_t r : recordsAt) {
      int16_t directions;
      std::memcpy(&directions, &units[r + 35], 2);
      EXPECT_EQ(directions, 12);
      for (int d = 0; d < directions; ++d) {
        int16_t frames;
        std::memcpy(&frames, &units[r + 39 + 2 * d], 2);
        ASSERT_GT(frames, 0) << "direction " << d;
        for (int k = 0; k < frames; ++k) {
          int32_t member, offset;
          std::memcpy(&member, &units[r + 87 + 96 * d + 4 * k], 4);
          ASSERT_LE(static_cast<size_t>(member) * 8 + 8, grfKeys.size());
          std::memcpy(&offset, &grfKeys[static_cast<size_t>(member) * 8], 4);
          ASSERT_GE(offset, 0);
          EXPECT_EQ(std::memcmp(&grf[static_cast<size_t>(offset)], "GRAPHIC", 7), 0);
        }
      }
    }
  }
}

// The game takes the catapult's stone in flight from members 100..105 of the figure archive and
// the health bars from 268..287: the figures' frames lie after them.
TEST(DemoDataset, TheFigureArchiveKeepsTheEffectPicturesAtTheirMembers) {
  const std::vector<uint8_t>& keys = dataset().at("gh2lib/grf.key");
  const std::vector<uint8_t>& grf = dataset().at("gh2lib/grf.dat");
  const auto size_of = [&](int member) {
    int32_t offset;
    std::memcpy(&offset, &keys[static_cast<size_t>(member) * 8], 4);
    const RleSprite* sprite = reinterpret_cast<const RleSprite*>(&grf[static_cast<size_t>(offset) + 10]);
    return std::make_pair(static_cast<int>(sprite_width(*sprite)), static_cast<int>(sprite_height(*sprite)));
  };
  for (int m = 100; m <= 105; ++m) EXPECT_EQ(size_of(m), std::make_pair(12, 12)) << m;
  for (int m = 268; m <= 277; ++m) EXPECT_EQ(size_of(m), std::make_pair(20, 4)) << m;
  for (int m = 278; m <= 287; ++m) EXPECT_EQ(size_of(m), std::make_pair(32, 6)) << m;
  // Frame ids of the unit types' records all lie beyond the fixed members.
  const std::vector<uint8_t>& units = dataset().at("gh2lib/new_unit.dat");
  for (const auto& [type, e] : unit_entries()) {
    uint16_t figures;
    std::memcpy(&figures, &units[e.offset + sizeof(Troop)], 2);
    int32_t first;
    std::memcpy(&first, &units[e.offset + sizeof(Troop) + 2 + 68 * figures + 2 + 87], 4);
    EXPECT_GT(first, demodata::kFixedPictures) << "type " << type;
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

// Every level stands a small fort of objects that the game's destructible rows know, and every row's
// object and remains are objects of the set.
TEST(DemoLevels, EachLevelHasAFortOfDestructibleObjectsWhoseRemainsTheSetHolds) {
  std::set<int> catalogue;
  for (const testdata::dataset::ObjectDef& o : testdata::dataset::object_catalogue()) catalogue.insert(o.lib);
  for (const DestructibleRowSpec& row : kDestructibleRows) {
    EXPECT_EQ(catalogue.count(row.objId), 1u) << row.objId;
    if (row.remainsId > 0) {
      EXPECT_EQ(catalogue.count(row.remainsId), 1u) << row.remainsId;
    }
    EXPECT_GT(row.hitPoints, 0);
  }
  for (const demodata::DemoLevel& level : demodata::demo_levels()) {
    SCOPED_TRACE(level.file);
    const testdata::LevelRecipe r = demodata::demo_level_recipe(level);
    std::map<int, int> placed;  // obj.dat id -> map objects
    for (const MapCell& c : r.cells) {
      for (int o = c.firstObject; o > 0 && o < static_cast<int>(r.objects.size()); o = r.objects[o].next) {
        const int graphic = r.objects[o].graphic;
        ASSERT_TRUE(graphic >= 0 && graphic < static_cast<int>(r.objectIds.size()));
        ++placed[r.objectIds[graphic]];
      }
    }
    EXPECT_EQ(placed[objset::kTower], 1);
    EXPECT_GE(placed[objset::kTowerWall], 2);
    // The remains come into the level's object list at load, in one of its empty entries.
    EXPECT_NE(std::find(r.objectIds.begin(), r.objectIds.end(), int16_t{-1}), r.objectIds.end());
  }
}

}  // namespace
