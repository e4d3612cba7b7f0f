// The graphics archives, the tile elements of the "patch" archive and the tile types of
// "kchtypes.txt" and "kchinfo.dat", on the generated data set.
#include <cstring>

#include "editor/editor_options.h"
#include "editor/game_archives.h"
#include "editor/tile_elements.h"
#include "editor/tile_types.h"
#include "editor_data_fixture.h"
#include "platform/sys/byte_order.h"
#include "platform/testing/dialog_recorder.h"

namespace {

namespace ids = testdata::ids;
using Options = testdata::EditorDatasetOptions;
using Bad = Options::BadEntry;

// These three helpers change one option each and leave the rest at the defaults, so a test differs
// from the complete data set in a single respect.
Options without_grf() {
  Options o;
  o.graphicsArchive = false;
  return o;
}
Options missing(const char* file) {
  Options o;
  o.missingFile = file;
  return o;
}
Options bad(Bad entry) {
  Options o;
  o.badEntry = entry;
  return o;
}

class TileTables : public EditorDataTest {
 protected:
  // A failed ASSERT in a helper ends only the helper. The calling test is marked as failed but
  // runs on.
  void load(const testdata::EditorDatasetOptions& options = {}) {
    write_dataset(options);
    ASSERT_EQ(map_game_archives(), 1);
    ASSERT_EQ(map_patch_library(), 1);
  }
  // The number must belong to a loaded tile: an absent one is stored as -1, which the cast would
  // turn into a huge index.
  const TileElement& tile(int lib) const { return tileElements[static_cast<size_t>(tileByLibNumber[lib])]; }
  // kchinfo.dat bytes: records of (library number, terrain, height, pieces as terrain/height pairs).
  static std::vector<uint8_t> record(int lib, int terrain, int height, std::vector<std::pair<int, int>> pieces,
                                     bool ended = true) {
    // The head takes 12 bytes: number in 0 to 3, terrain in 4, height in 5, set number 7 in 8 and
    // 9, weight 40 in 10 and 11, multi-byte values in little-endian order. Each piece adds four
    // bytes and 0xFF closes the record, unless ended is false.
    std::vector<uint8_t> r(12);
    write_le32(&r[0], static_cast<uint32_t>(lib));
    r[4] = static_cast<uint8_t>(terrain);
    r[5] = static_cast<uint8_t>(height);
    r[6] = 3;
    write_le16(&r[8], 7);
    write_le16(&r[10], 40);
    for (auto [t, h] : pieces) r.insert(r.end(), {static_cast<uint8_t>(t), static_cast<uint8_t>(h), 1, 0});
    if (ended) r.push_back(0xFF);
    return r;
  }
};

TEST_F(TileTables, ArchivesMapAndAGraphicNeedsAWholeKeyEntry) {
  load();
  EXPECT_TRUE(artArchive.mapped());
  EXPECT_TRUE(grfArchive.mapped());
  // A key entry takes 8 bytes, so valid numbers run from 0 to entries - 1. The first number past
  // them has to be refused, not read from behind the key.
  const int64_t entries = static_cast<int64_t>(artArchive.keySize / 8);
  EXPECT_NE(archive_sprite(artArchive, entries - 1), nullptr);
  EXPECT_EQ(archive_sprite(artArchive, entries), nullptr);  // the number at the key's end
  EXPECT_EQ(archive_sprite(artArchive, -1), nullptr);
  EXPECT_EQ(archive_sprite(artArchive, 0), nullptr);  // the colour block is no graphic
  unmap_game_archives();
  EXPECT_FALSE(artArchive.mapped());
}

TEST_F(TileTables, WithoutTheGraphicsArchiveMappingFailsUnlessTheEditorWasToldSo) {
  write_dataset(without_grf());
  EXPECT_EQ(map_game_archives(), 0);
  // The same data set maps once the flag is set. Without it, the absence of the archive counts as
  // a failure.
  noGraphicsArchive = 1;
  EXPECT_EQ(map_game_archives(), 1);
  EXPECT_TRUE(artArchive.mapped());
  EXPECT_FALSE(grfArchive.mapped());
}

TEST_F(TileTables, AMissingArtArchiveFailsTheStep) {
  write_dataset(missing("art/art_grf.dat"));
  EXPECT_EQ(map_game_archives(), 0);
  EXPECT_FALSE(artArchive.mapped());
}

TEST_F(TileTables, AChainedSpriteMakesOneElementPerPiece) {
  load();
  // The pieces occupy consecutive elements from e on. The first has flag 1 and the positive
  // number, the others flag 2 and the negated number, so a lookup by library number finds the
  // first piece.
  const int32_t e = tileByLibNumber[ids::kThreePieceTile];
  ASSERT_GE(e, 0);
  for (int k = 0; k < 3; ++k) {
    const TileElement& t = tileElements[static_cast<size_t>(e + k)];
    EXPECT_EQ(t.pieceFlags, k == 0 ? 1 : 2) << k;
    EXPECT_EQ(t.pieceNumber, k) << k;
    EXPECT_EQ(t.libNumber, k == 0 ? ids::kThreePieceTile : -ids::kThreePieceTile) << k;
    EXPECT_NE(t.frames[0], nullptr) << k;
  }
  // The second piece has no archive entry of its own. Its sprite lies inside the data of the
  // first, at the appended offset stored there.
  EXPECT_EQ(tileElements[static_cast<size_t>(e + 1)].frames[0],
            as_sprite(sprite_bytes(tileElements[static_cast<size_t>(e)].frames[0]) +
                      sprite_appended_offset(*tileElements[static_cast<size_t>(e)].frames[0])));
  // The list of all tiles names a multi-piece tile once, through its first piece.
  EXPECT_EQ(std::count(tileViewAll.begin(), tileViewAll.end(), e), 1);
  EXPECT_EQ(std::count(tileViewAll.begin(), tileViewAll.end(), e + 1), 0);
  EXPECT_STREQ(tileNames[static_cast<size_t>(e)].data(), "Dreiteiler");
}

TEST_F(TileTables, TilesKeepFramesSetsAndSkipShortEntries) {
  load(bad(Bad::patch));
  // The damaged entry leaves a gap at its own number, and the tile after it still loads.
  EXPECT_EQ(tileByLibNumber[ids::kFirstTerrainTile + 1], -1);
  EXPECT_GE(tileByLibNumber[ids::kFirstTerrainTile + 2], 0);
  const TileElement& animated = tile(ids::kAnimatedTile);
  EXPECT_EQ(animated.frameCount, 3);
  EXPECT_NE(animated.frames[2], nullptr);
  EXPECT_EQ(animated.frames[3], nullptr);
  EXPECT_EQ(tile(101).tileSet, 1);
  EXPECT_EQ(tile(101).setSlot, 1);
  // Set and slot lead back to the same element: tile 101 is in row 1 at slot 1, and tile 224 in
  // row 2 at slot 24.
  EXPECT_EQ(tileSets[1][1], tileByLibNumber[101]);
  EXPECT_EQ(tileSets[2][24], tileByLibNumber[224]);
  EXPECT_EQ(tile(ids::kBaseTile).extra, 3 * ids::kBaseTile);
}

TEST_F(TileTables, TileInfoGivesTerrainTypesAndTileRecords) {
  load();
  ASSERT_EQ(build_tile_info(), 1);
  EXPECT_EQ(terrainTypeCount, ids::kTerrainTypes);
  EXPECT_STREQ(terrainTypeNames[2], "Wasser");
  EXPECT_STREQ(terrainShortNames[2], "Wa");
  // The three components are packed into one integer with the first one highest: 30, 60 and 200
  // give 0x1E3CC8.
  EXPECT_EQ(terrainColours[2], 30 << 16 | 60 << 8 | 200);
  EXPECT_EQ(terrainWalkable[2], 0);
  const int32_t e = tileByLibNumber[ids::kThreePieceTile];
  // The first piece takes its values from the record's head, and the further pieces take theirs
  // from the piece entries behind it.
  EXPECT_EQ(tileTypes[static_cast<size_t>(e)].terrainType, 11);
  EXPECT_EQ(tileTypes[static_cast<size_t>(e + 2)].height, 2);
  const int32_t set = tileByLibNumber[100];
  EXPECT_EQ(tileTypes[static_cast<size_t>(set)].setNumber, 1);
  EXPECT_EQ(tileTypes[static_cast<size_t>(set)].setWeight, 60);
}

TEST_F(TileTables, TileInfoRoundTripsAndAThreePieceTileTakesTwentyOneBytes) {
  load();
  ASSERT_EQ(build_tile_info(), 1);
  ASSERT_EQ(write_tile_info(), 1);
  const std::string written = read("kchinfo.dat");
  const std::vector<uint8_t> generated = dataset_file("kchinfo.dat");
  // Loading and saving without a change must reproduce the file byte for byte, including the order
  // of the records.
  EXPECT_EQ(written, std::string(generated.begin(), generated.end()));
  // The three-piece tile's record: from its number to the record after it.
  const uint8_t lib[4] = {ids::kThreePieceTile, 0, 0, 0};
  // The octal \13 is 11, the tile's terrain type. Adding that byte to the four of the number makes
  // it less likely that the search hits the same bytes elsewhere.
  const size_t at = written.find(std::string(reinterpret_cast<const char*>(lib), 4) + '\13');
  ASSERT_NE(at, std::string::npos);
  // The head takes 12 bytes and the two further pieces 4 each, so the end mark lies at offset 20
  // and the next record begins at 21.
  EXPECT_EQ(static_cast<uint8_t>(written[at + 20]), 0xFF);
  EXPECT_EQ(static_cast<uint8_t>(written[at + 21]), ids::kAnimatedTile);
}

TEST_F(TileTables, TileInfoSkipsUnknownNumbersAndExtraPiecesAndStopsAtTheEnd) {
  load();
  std::vector<uint8_t> file;
  // Number 9999 has no tile and is skipped whole. The base tile is a single piece, so both of its
  // entries are dropped, and the three-piece tile accepts two of its three. The surplus piece has
  // terrain 254 because 255 in that place would read as the end mark.
  for (auto r : {record(9999, 5, 1, {{6, 1}, {7, 2}}), record(ids::kBaseTile, 4, 2, {{8, 3}, {9, 3}}),
                 record(ids::kThreePieceTile, 1, 1, {{2, 5}, {3, 6}, {255 - 1, 7}}),
                 record(ids::kFirstTerrainTile, 6, 3, {}), record(ids::kAnimatedTile, 9, 1, {{5, 5}}, false)})
    file.insert(file.end(), r.begin(), r.end());
  // The last record has 12 bytes of head and 4 of piece and no end mark. Removing two bytes leaves
  // the head whole, so its terrain 9 still counts, and cuts the piece in half.
  file.pop_back();
  file.pop_back();  // the last record ends inside its piece
  write_bytes("kchinfo.dat", file);
  ASSERT_EQ(build_tile_info(), 1);
  // Returns the type record k elements behind the tile's first one, which shows whether surplus
  // pieces spilled into a neighbour.
  auto type = [](int lib, int k = 0) { return tileTypes[static_cast<size_t>(tileByLibNumber[lib] + k)]; };
  EXPECT_EQ(type(ids::kBaseTile).terrainType, 4);
  EXPECT_EQ(type(ids::kBaseTile).setNumber, 7);
  EXPECT_EQ(type(ids::kBaseTile).setWeight, 40);
  EXPECT_EQ(type(ids::kBaseTile, 1).terrainType, 0);  // the element after it is another tile
  EXPECT_EQ(type(ids::kThreePieceTile, 1).terrainType, 2);
  EXPECT_EQ(type(ids::kThreePieceTile, 2).height, 6);
  EXPECT_EQ(type(ids::kThreePieceTile + 1).terrainType, 9);  // the animated tile follows the pieces
  EXPECT_EQ(type(ids::kFirstTerrainTile).terrainType, 6);
  EXPECT_EQ(type(ids::kAnimatedTile).terrainType, 9);
  EXPECT_EQ(plat::dialog_debug_output().size(), 1u);  // the dropped pieces, counted once
}

TEST_F(TileTables, TileInfoFailsWithoutItsFiles) {
  for (const char* file : {"kchtypes.txt", "kchinfo.dat"}) {
    SCOPED_TRACE(file);
    load(missing(file));
    // In the first round the file was never written, and remove() then just returns false. In the
    // second, kchinfo.dat is still there from the first round and would let the step succeed.
    std::filesystem::remove(start() / file);  // left by the previous round
    EXPECT_EQ(build_tile_info(), 0);
  }
}

}  // namespace
