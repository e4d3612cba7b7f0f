/*
 * Cross-checks the files that build_editor_dataset makes in memory: key entries against their data
 * files, and the info and text tables against the tiles and objects the keys hold. One data set is
 * built for the whole suite and shared through set_, with the tile and object keys parsed once
 * beside it. The tests read fields at fixed byte offsets through the walker helpers. Later tests
 * build the set again with the same seed, another seed or a damage option and compare it with the
 * shared one, and the last writes it to disk.
 */
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "format_walker.h"
#include "platform/sys/paths.h"
#include "platform/sys/settings.h"
#include "support/testsupport.h"
#include "testdata/editor_dataset.h"

namespace {

using testdata::DatasetFiles;
using testdata::EditorDatasetOptions;
using walker::Bytes;
namespace ids = testdata::ids;

class EditorDataset : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Built before the two keys are read, because file() goes through set_.
    set_ = new DatasetFiles(testdata::build_editor_dataset({}));
    patchKey_ = walker::read_key(file("art/patch.key"));
    objectKey_ = walker::read_key(file("art/obj.key"));
  }
  static void TearDownTestSuite() {
    delete set_;
    set_ = nullptr;
  }
  static const Bytes& file(const std::string& path) { return set_->at(path); }
  static std::vector<std::string> lines(const std::string& path) {
    const Bytes& b = file(path);
    std::vector<std::string> out;
    plat::split_text_lines(std::string(b.begin(), b.end()), out);
    return out;
  }
  // A library number counts as loaded when it lies inside the key and its entry has an offset of 0
  // or more; a negative number, one past the end or a gap with a negative offset gives false.
  static bool present(const std::vector<walker::Key>& key, int lib) {
    return lib >= 0 && static_cast<size_t>(lib) < key.size() && key[static_cast<size_t>(lib)].offset >= 0;
  }
  static bool tile_loaded(int lib) { return present(patchKey_, lib); }
  static bool object_loaded(int lib) { return present(objectKey_, lib); }
  static DatasetFiles* set_;
  static std::vector<walker::Key> patchKey_, objectKey_;
};
DatasetFiles* EditorDataset::set_ = nullptr;
std::vector<walker::Key> EditorDataset::patchKey_, EditorDataset::objectKey_;

TEST_F(EditorDataset, EveryArchiveEntryLiesInItsDataFileWithItsLengthAndEveryGraphicInsideItsKey) {
  // The walkers append what they find wrong to one list, so comparing it with an empty vector
  // prints all their problems at once. Tiles and objects are checked against the art graphics,
  // units against those of grf.
  std::vector<std::string> errors;
  walker::walk_graphics(file("art/art_grf.dat"), file("art/art_grf.key"), errors);
  walker::walk_graphics(file("grf/grf.dat"), file("grf/grf.key"), errors);
  const int tiles = walker::walk_patches(file("art/patch.dat"), file("art/patch.key"), file("art/art_grf.dat"),
                                         file("art/art_grf.key"), errors);
  const int objects = walker::walk_objects(file("art/obj.dat"), file("art/obj.key"), file("art/art_grf.dat"),
                                           file("art/art_grf.key"), errors);
  const int units = walker::walk_unit_archive(file("art/new_unit.dat"), file("art/new_unit.key"), file("grf/grf.dat"),
                                              file("grf/grf.key"), errors);
  walker::walk_extra_unit(file("save/unit501.dat"), errors);
  EXPECT_EQ(errors, std::vector<std::string>{});
  // Two single tiles, the terrain tiles, the three-piece and animated tiles, two sets of 25, the
  // preview tiles, 60 four-piece tiles and 24 border pieces.
  EXPECT_EQ(tiles, 2 + ids::kTerrainTypes + 2 + 50 + 3 + 60 + ids::kBorderPieces);
  EXPECT_EQ(objects, 13);
  EXPECT_EQ(units, ids::kArchiveUnitTypes);
  for (int lib : {ids::kPreviewTileA, ids::kPreviewTileB, ids::kPreviewCentreTile, 7008, 7031}) {
    EXPECT_TRUE(tile_loaded(lib)) << lib;
  }
}

TEST_F(EditorDataset, ColourBlocksAreCompleteAndEveryBankOfBothArchivesHasItsOwnColours) {
  std::set<uint16_t> firstColours;
  for (const char* path : {"art/art_grf.dat", "grf/grf.dat"}) {
    const Bytes& dat = file(path);
    // Two colour blocks of 1048576 bytes, 128 banks of 8192 each, start at byte 10 and at
    // 0x10000A. Bank 1 is therefore at 1056778 in the second block and at 8202 in the first.
    ASSERT_GE(dat.size(), 0x10000Au + 1048576u) << path;
    for (int bank = 0; bank < 128; ++bank) {
      const size_t at = 0x10000A + 8192u * static_cast<size_t>(bank);
      firstColours.insert(static_cast<uint16_t>(walker::s16(dat, at)));
      // The 5-6-5 block at byte 10 holds the same colour with green widened.
      const auto c555 = static_cast<uint16_t>(walker::s16(dat, at));
      const auto c565 = static_cast<uint16_t>(walker::s16(dat, at - 1048576));
      EXPECT_EQ(c565 >> 11, c555 >> 10);
      // Green has six bits in the 5-6-5 form; shifting by 6 drops the lowest, so 0x07C0 and 0x07E0
      // both match 0x03E0, which is green 31 in the other form.
      EXPECT_EQ((c565 >> 6) & 31, (c555 >> 5) & 31);
    }
  }
  // 128 banks in each of two archives; one repeated first colour would make the set smaller.
  EXPECT_EQ(firstColours.size(), 256u);
}

TEST_F(EditorDataset, TerrainTypesThatSightLinesKnowHaveTilesInTileInfo) {
  ASSERT_EQ(lines("kchtypes.txt").size(), static_cast<size_t>(ids::kTerrainTypes));
  const Bytes& info = file("kchinfo.dat");
  const std::vector<walker::Key>& key = patchKey_;
  const std::vector<walker::Key> art = walker::read_key(file("art/art_grf.key"));
  std::set<int> terrains;
  size_t at = 0;
  // A record is 12 bytes, then 4 bytes per piece entry, then a 0xFF: two entries make 12 + 8 + 1 =
  // 21 bytes.
  while (at + 12 <= info.size()) {
    const int lib = walker::s32(info, at);
    // Stops the test before `lib` is used as an index into the key further down.
    ASSERT_TRUE(tile_loaded(lib)) << lib;
    terrains.insert(info[at + 4]);
    at += 12;
    int pieces = 0;
    while (at < info.size() && info[at] != 0xFF) at += 4, ++pieces;
    ++at;
    // One piece entry per sprite chained to the first frame's sprite.
    const Bytes& patch = file("art/patch.dat");
    const int graphic = walker::s32(patch, static_cast<size_t>(key[static_cast<size_t>(lib)].offset) + 12);
    const walker::Key& g = art[static_cast<size_t>(graphic)];
    // The first sprite has no piece entry of its own, so two entries go with a chain of three.
    EXPECT_EQ(pieces + 1, walker::sprite_chain_length(file("art/art_grf.dat"), static_cast<size_t>(g.offset) + 10,
                                                      static_cast<size_t>(g.length)))
        << lib;
  }
  // A cut-off record leaves `at` short of the size, and a missing final 0xFF carries it past.
  EXPECT_EQ(at, info.size());
  for (int t : {6, 18, 19, 20, 21, 24}) EXPECT_TRUE(terrains.count(t)) << t;
}

TEST_F(EditorDataset, TextTablesNameOnlyWhatTheArchivesHold) {
  for (const std::string& line : lines("FuellTyp.txt")) {
    char kind = 0;
    int lib = 0, weight = 0;
    // Lines that are not a letter and two numbers are skipped; 'k' lines must name loaded tiles
    // and 'o' lines loaded objects.
    if (std::sscanf(line.c_str(), "%c %i %i", &kind, &lib, &weight) != 3) continue;
    if (kind == 'k') {
      EXPECT_TRUE(tile_loaded(lib)) << line;
    } else if (kind == 'o') {
      EXPECT_TRUE(object_loaded(lib)) << line;
    }
  }
  std::set<int> sizeCodes;
  for (const std::string& line : lines("4erInfo.txt")) {
    int first = 0, code = 0;
    ASSERT_EQ(std::sscanf(line.c_str(), "%i;%i;", &first, &code), 2);
    sizeCodes.insert(code);
    // The size code decides how many consecutive tiles must exist: 12 for 0, 16 for 1, otherwise
    // 32. A line "100;1;" would need tiles 100 to 115.
    for (int p = 0; p < (code == 0 ? 12 : code == 1 ? 16 : 32); ++p) EXPECT_TRUE(tile_loaded(first + p));
  }
  EXPECT_EQ(sizeCodes, (std::set<int>{0, 1, 2}));
  const std::vector<walker::Key> art = walker::read_key(file("art/art_grf.key"));
  int items = 0, directed = 0;
  for (const std::string& line : lines("SfxInfo.txt")) {
    char name[64];
    int value, kind, graphic, item;
    ASSERT_EQ(std::sscanf(line.c_str(), "%63[^;];%i;%i;%i;%i", name, &value, &kind, &graphic, &item), 5) << line;
    EXPECT_TRUE(graphic == -1 || walker::is_graphic(file("art/art_grf.dat"), art, graphic)) << line;
    items += item >= 0;
    directed += kind == 31;
  }
  EXPECT_GE(items, 2);
  EXPECT_EQ(directed, 1);
  for (const char* view : {"KchView.txt", "ObjView.txt"}) {
    for (const std::string& line : lines(view)) {
      // Lines starting with 'n' are passed over; the others must begin with a library number,
      // since std::stoi throws on anything else.
      if (line[0] == 'n') continue;
      EXPECT_TRUE(view[0] == 'K' ? tile_loaded(std::stoi(line)) : object_loaded(std::stoi(line))) << view << line;
    }
  }
}

TEST_F(EditorDataset, ObjectInfoHoldsSevenThousandRecordsWhosePartsAreLoadedObjects) {
  const Bytes& info = file("objinfo.dat");
  // 7000 records of 1920 bytes, which keeps the reads below inside the file.
  ASSERT_EQ(info.size(), 13440000u);
  int parted = 0, gates = 0, footprints = 0;
  std::set<int> classes;
  for (int lib = 0; lib < 7000; ++lib) {
    const size_t at = 1920u * static_cast<size_t>(lib);
    if (!object_loaded(lib)) continue;
    classes.insert(info[at + 1916]);
    parted += walker::s32(info, at + 1912) == 3;
    gates += info[at + 1910] & 1;
    // Row 6, column 6 in rows of 13 two-byte cells that start at byte 40: cell 84, so byte 208 of
    // the record.
    footprints += info[at] == 2 && walker::s16(info, at + 40 + 2 * (6 * 13 + 6)) >= 0;
    for (int i = 0; i < 24; ++i) {
      // 24 slots of two bytes; -1 marks an unused one, and another value has to be a loaded
      // object.
      const int part = walker::s16(info, at + 1764 + 2 * static_cast<size_t>(i));
      EXPECT_TRUE(part == -1 || object_loaded(part)) << lib << " part " << part;
    }
  }
  EXPECT_EQ(parted, 1);
  EXPECT_EQ(gates, 1);
  EXPECT_EQ(footprints, 1);
  EXPECT_EQ(classes, (std::set<int>{0, 1, 2}));
}

TEST_F(EditorDataset, UnitTypesIncludeLevelledAndHeroTypes) {
  const std::vector<walker::Key> key = walker::read_key(file("art/new_unit.key"));
  const Bytes& dat = file("art/new_unit.dat");
  ASSERT_GT(key.size(), static_cast<size_t>(ids::kHeroUnit));
  EXPECT_EQ(dat[static_cast<size_t>(key[ids::kHeroUnit].offset) + 163], 'q');  // the hero class letter
  EXPECT_EQ(dat[static_cast<size_t>(key[0].offset) + 170], 6);                 // a troop of six figures
  // The first animation record's directions.
  for (auto [type, directions] : {std::pair{0, 6}, {ids::kEightDirectionUnit, 8}, {ids::kTwelveDirectionUnit, 12}}) {
    const auto at = static_cast<size_t>(key[static_cast<size_t>(type)].offset);
    // Entries of 68 bytes, counted by the 16-bit value at 509, come before the animation record.
    // With one entry the record starts at 511 + 68 + 2 = 581 and its directions are at 616, both
    // counted from the unit's offset.
    const size_t record = at + 511 + 68 * static_cast<size_t>(walker::s16(dat, at + 509)) + 2;
    EXPECT_EQ(walker::s16(dat, record + 35), directions) << type;
  }
}

TEST_F(EditorDataset, TheSameSeedGivesTheSameBytesAndAnotherSeedOtherSprites) {
  EXPECT_TRUE(testdata::build_editor_dataset({}) == *set_);
  EditorDatasetOptions other;
  other.seed = 2;
  const DatasetFiles changed = testdata::build_editor_dataset(other);
  EXPECT_NE(changed.at("art/art_grf.dat"), file("art/art_grf.dat"));
  EXPECT_EQ(changed.at("art/patch.dat"), file("art/patch.dat"));
}

// One case: the options to build with and the only differences allowed from the undamaged set.
struct Damage {
  const char* name;
  EditorDatasetOptions options;
  std::set<std::string> missing;
  std::string changedKey;  // one key entry one byte short
  int changedEntry;
};

TEST_F(EditorDataset, EachOptionDamagesExactlyItsPieceAndNothingElse) {
  using Bad = EditorDatasetOptions::BadEntry;
  const Damage cases[] = {
      {"missing table", {1, true, "KITypen.txt", Bad::none}, {"KITypen.txt"}, "", 0},
      {"missing tile info", {1, true, "kchinfo.dat", Bad::none}, {"kchinfo.dat"}, "", 0},
      {"no grf", {1, false, "", Bad::none}, {"grf/grf.dat", "grf/grf.key"}, "", 0},
      {"bad object", {1, true, "", Bad::object}, {}, "art/obj.key", ids::kPlainObjects[2]},
      {"bad tile", {1, true, "", Bad::patch}, {}, "art/patch.key", ids::kFirstTerrainTile + 1},
  };
  for (const Damage& d : cases) {
    SCOPED_TRACE(d.name);
    const DatasetFiles damaged = testdata::build_editor_dataset(d.options);
    // Walks the undamaged set, so each of its paths falls into one group: absent, the changed key,
    // or equal byte for byte.
    for (const auto& [path, bytes] : *set_) {
      if (d.missing.count(path)) {
        EXPECT_EQ(damaged.count(path), 0u) << path;
      } else if (path == d.changedKey) {
        const std::vector<walker::Key> was = walker::read_key(bytes), now = walker::read_key(damaged.at(path));
        ASSERT_EQ(was.size(), now.size());
        for (size_t n = 0; n < was.size(); ++n) {
          const bool hit = static_cast<int>(n) == d.changedEntry;
          EXPECT_EQ(now[n].offset, was[n].offset);
          EXPECT_EQ(now[n].length, hit ? was[n].length - 1 : was[n].length) << n;
        }
        // One less than the undamaged lengths, 448 for the object and 788 for the tile.
        EXPECT_EQ(now[static_cast<size_t>(d.changedEntry)].length, path == "art/obj.key" ? 447 : 787);
        std::vector<std::string> errors;
        const std::string dat = path.substr(0, path.size() - 3) + "dat";
        const auto walk = path == "art/obj.key" ? walker::walk_objects : walker::walk_patches;
        walk(damaged.at(dat), damaged.at(path), file("art/art_grf.dat"), file("art/art_grf.key"), errors);
        // The shortened entry must be the one problem the walker reports, so the entries around it
        // still have to pass.
        EXPECT_EQ(errors.size(), 1u);
      } else {
        EXPECT_TRUE(damaged.count(path) && damaged.at(path) == bytes) << path;
      }
    }
    // The loop above sees only paths of the undamaged set; this count catches files that a damaged
    // build added.
    EXPECT_EQ(damaged.size() + d.missing.size(), set_->size());
  }
}

TEST_F(EditorDataset, WritingPutsTheFilesInTheirFoldersAndTheFoldersInTheRegistry) {
  gh2test::TempHome home;
  const std::string folder = (home.path() / "GrimEd").string();
  ASSERT_TRUE(testdata::write_editor_dataset(folder, {}));
  for (const auto& [path, bytes] : *set_) {
    std::vector<uint8_t> onDisk;
    ASSERT_TRUE(plat::read_file(folder + "/" + path, onDisk)) << path;
    EXPECT_TRUE(onDisk == bytes) << path;
  }
  const char* key = "SOFTWARE\\Velmora Software GmbH\\Grimhold 2";
  // Each value is the chosen folder with its subfolder appended and no slash at the end, so
  // GH2_ART holds `folder` plus "/art".
  for (auto [name, sub] : {std::pair{"GH2_GRF", "/grf"}, {"GH2_ART", "/art"}, {"GH2_SAVE", "/save"}}) {
    std::string value;
    EXPECT_TRUE(plat::settings::read_string(key, name, value));
    EXPECT_EQ(value, folder + sub);
  }
}

}  // namespace
