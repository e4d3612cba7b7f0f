/*
 * Writes small art, patch and object archives into a temporary home and checks the tables that the
 * map graphics builders make from them. A test opens the art archive, writes the definition
 * records, sets the global element count and then hands an id array to the builder, whose results
 * it reads back from global tables. Expected sprites are compared as addresses inside the open art
 * archive, so that archive has to stay open until the checks are done. The transition and block
 * mask tests need no archive and feed their input directly.
 */
#include "data/map_graphics.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include <gtest/gtest.h>

#include "base/reset.h"
#include "battle/troops/map_tables.h"
#include "battle/troops/reset.h"
#include "battle/troops/terrain_change.h"
#include "battle/troops/troop_tables.h"
#include "data/ghlib.h"
#include "data/hooks.h"
#include "data/level_tables.h"
#include "data/reset.h"
#include "platform/sys/byte_order.h"
#include "render/blit/rle_sprite.h"
#include "render/primitives/palette_banks.h"
#include "render/primitives/reset.h"
#include "support/testsupport.h"
#include "testdata/sprite_encoder.h"
#include "testdata/testdata.h"

namespace {

using testdata::ArchiveEntry;

class MapGraphicsTest : public gh2test::PlatformTest {
 protected:
  gh2test::ResetState state{reset_data_state, reset_troops_state, reset_primitives_state, reset_base_state};
  // A static member, so the hook's lambda can read it without a capture. Start phases expected to
  // be random are therefore 4.
  static inline int nextRandom = 4;

  void SetUp() override {
    levelHeap = plat::heap_create();
    dataHooks.random = [] { return nextRandom; };
    std::filesystem::create_directories(home.path() / "drive_c");
  }
  void TearDown() override {
    // The data state is reset while the level heap still exists, because the tables built by a
    // test may lie on it.
    reset_data_state();
    plat::heap_destroy(levelHeap);
    levelHeap = nullptr;
  }

  std::string drive_c(const char* name) const { return (home.path() / "drive_c" / name).string(); }

  // A head-less archive whose entry `id` holds each given record; the other entries are absent.
  void write_records(const char* base, const std::vector<std::pair<int, std::vector<uint8_t>>>& records) {
    int last = 0;
    for (const auto& r : records) last = std::max(last, r.first);
    // A record's id is its index in the archive, so the list reaches up to the highest id. A
    // single record 10 makes eleven entries, of which 0 to 9 are marked absent.
    std::vector<ArchiveEntry> entries(static_cast<size_t>(last + 1));
    for (ArchiveEntry& e : entries) e.present = false;
    for (const auto& r : records) entries[static_cast<size_t>(r.first)] = {"", r.second, true};
    const std::string name = base;
    ASSERT_TRUE(
        testdata::write_archive(drive_c((name + ".dat").c_str()), drive_c((name + ".key").c_str()), entries, false));
  }
  // The art archive, mapped whole: entry i + 1 holds sprites[i].
  void open_art(const std::vector<std::vector<uint8_t>>& sprites) {
    // Entry 0 is a 16-byte filler, which keeps the first real sprite at entry 1.
    std::vector<ArchiveEntry> entries{{"GRAPHIC  ", std::vector<uint8_t>(16), true}};
    for (const auto& s : sprites) entries.push_back({"GRAPHIC  ", s, true});
    ASSERT_TRUE(testdata::write_archive(drive_c("art.dat"), drive_c("art.key"), entries, true));
    open_lib(&artLib, drive_c("art.dat").c_str(), drive_c("art.key").c_str(), 1);
  }

  // A patch.dat record: patch id, frames naming art entries, sub-value.
  static std::vector<uint8_t> patch(int id, const std::vector<int>& frames, uint8_t sub = 0) {
    // The id lies at byte 4, the frame count at 8 and the frame entries from 12 on, four bytes
    // each. The sub-value at 412 leaves room for (412 - 12) / 4 = 100 frames before it.
    std::vector<uint8_t> r(kPatchDefinitionBytes);
    write_le32(r.data() + 4, static_cast<uint32_t>(id));
    write_le32(r.data() + 8, static_cast<uint32_t>(frames.size()));
    for (size_t f = 0; f < frames.size(); ++f) write_le32(r.data() + 12 + 4 * f, static_cast<uint32_t>(frames[f]));
    r[412] = sub;
    return r;
  }
  // An obj.dat record: frames naming art entries, kind and second value.
  static std::vector<uint8_t> object(const std::vector<int>& frames, uint8_t kind, uint8_t second = 0) {
    std::vector<uint8_t> r(kObjDefinitionBytes);
    write_le32(r.data() + 8, static_cast<uint32_t>(frames.size()));
    for (size_t f = 0; f < frames.size(); ++f) write_le32(r.data() + 12 + 4 * f, static_cast<uint32_t>(frames[f]));
    // Written as one little-endian word, the kind lands in byte 412 and the second value in byte
    // 414. Kind 0 with second value 9 gives 0x00090000.
    write_le32(r.data() + 412, kind | static_cast<uint32_t>(second) << 16);
    return r;
  }
  static std::vector<uint8_t> solid(int w, int h, int hotX = 0, int hotY = 0) {
    testdata::SpriteShape shape;
    shape.width = w;
    shape.height = h;
    shape.hotX = hotX;
    shape.hotY = hotY;
    return testdata::solid_sprite(shape, 2);
  }

  // Gives the address inside the archive, so a test can check that an element points at that very
  // sprite and not at an equal one.
  static const uint8_t* art(int entry) { return artLib->get_entry(entry, "GR"); }
};

// One art entry holds three chained sprites, and the negative ids after the base tile pick the
// later ones.
TEST_F(MapGraphicsTest, ContinuationElementsTakeTheChainedSpritesOfTheirBase) {
  open_art({testdata::chain_sprites({solid(4, 4), solid(5, 5), solid(6, 6)})});
  write_records("patch", {{10, patch(10, {1}, 7)}});
  // The count is a global of its own; it must be set before the builder runs and match the length
  // of the id array.
  tileElementCount = 5;
  // An id of -n asks for part n - 1 of the base tile before it, so -2 is part 1 and -3 is part 2.
  // The empty -1 in between does not break the link: -4 still belongs to patch 10, but as part 3
  // it lies past the three chained sprites and gets null.
  const int16_t ids[] = {10, -2, -3, -1, -4};
  build_tile_elements(ids);
  ASSERT_NE(tileElements, nullptr);
  const uint8_t* base = art(1);
  const TileElement& e0 = tileElements[0];
  EXPECT_EQ(e0.frameCount, 1);
  EXPECT_EQ(e0.subValue, 7);
  EXPECT_EQ(e0.flags, 0);
  EXPECT_EQ(e0.patchId, 10);
  EXPECT_EQ(e0.sprites.get<const uint8_t>(), base);
  const uint8_t* second = base + sprite_appended_offset(*as_sprite(base));
  // Each offset counts from the sprite that holds it, so the third sprite is reached from the
  // second and not from the base.
  const uint8_t* third = second + sprite_appended_offset(*as_sprite(second));
  const struct {
    int index;
    int part;
    const uint8_t* sprite;
  } parts[] = {{1, 1, second}, {2, 2, third}, {4, 3, nullptr}};
  for (const auto& p : parts) {
    const TileElement& e = tileElements[p.index];
    EXPECT_EQ(e.subValue, p.part) << p.index;
    EXPECT_EQ(e.flags, kContinuationFlag) << p.index;
    EXPECT_EQ(e.frameCount, 1) << p.index;
    EXPECT_EQ(e.patchId, p.index == 4 ? -4 : -(p.index + 1));
    EXPECT_EQ(e.startPhase, e0.startPhase);
    EXPECT_EQ(e.sprites.get<const uint8_t>(), p.sprite) << "part " << p.part;
  }
  EXPECT_EQ(tileElements[3].frameCount, 0) << "an empty entry stays empty";
  EXPECT_EQ(patchLib, nullptr) << "the patch archive is open only while the builder runs";
}

TEST_F(MapGraphicsTest, AnimatedTilesStartInStepOnlyForTheListedPatches) {
  open_art({solid(2, 2), solid(2, 2)});
  // Patch 1247 is listed and animated, 1300 is animated but not listed, and 3028 is listed but has
  // a single frame. Patch 20 names art entry 999, which does not exist.
  write_records("patch", {{1247, patch(1247, {1, 2})},
                          {1300, patch(1300, {1, 2})},
                          {3028, patch(3028, {1})},
                          {20, patch(20, {1, 2, 999})}});
  tileElementCount = 5;
  // The archive reaches up to entry 3028, so id 21 meets an absent entry and not the end of the
  // archive.
  const int16_t ids[] = {1247, 1300, 3028, 20, 21};
  build_tile_elements(ids);
  EXPECT_EQ(tileElements[0].startPhase, kPhaseSynchronous);
  EXPECT_EQ(tileElements[1].startPhase, 4) << "a random phase 0..5";
  EXPECT_EQ(tileElements[2].startPhase, 4) << "a still tile of a listed patch";
  // With several frames `sprites` leads to an array of sprite addresses; with one frame it is the
  // address of the sprite itself.
  const auto* frames = tileElements[3].sprites.get<const Addr32>();
  ASSERT_NE(frames, nullptr);
  EXPECT_EQ(frames[1].get<const uint8_t>(), art(2));
  EXPECT_EQ(frames[2].value(), 0u) << "a missing sprite gives null";
  EXPECT_EQ(tileElements[4].frameCount, 0) << "a missing definition leaves the entry empty";
}

TEST_F(MapGraphicsTest, ShortOrBadPatchDefinitionsLeaveTheirEntriesEmpty) {
  open_art({solid(2, 2)});
  std::vector<uint8_t> shortRecord = patch(1, {1});
  // Id, frame count and frame stay valid, so only the record's length can rule it out.
  shortRecord.resize(600);
  std::vector<uint8_t> tooMany = patch(2, {1});
  // A thousand frames would run from byte 12 to byte 4012, far past the sub-value at 412.
  write_le32(tooMany.data() + 8, 1000);
  write_records("patch", {{1, shortRecord}, {2, tooMany}, {3, patch(3, {})}});
  tileElementCount = 3;
  const int16_t ids[] = {1, 2, 3};
  build_tile_elements(ids);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(tileElements[i].frameCount, 0) << i;
}

TEST_F(MapGraphicsTest, TransitionLookupsNameTheElementsOfTheirMasks) {
  tileElementCount = 6;
  tileElements = static_cast<TileElement*>(plat::heap_alloc(levelHeap, sizeof(TileElement) * 6, true));
  // Element 0 gets patch 0 because a lookup value of 0 means none, so a tile there could not be
  // told from a missing one.
  const int16_t patches[] = {0, 90, 6240, 6257, 1851, 7001};
  for (int i = 0; i < 6; ++i) {
    tileElements[i].frameCount = 1;
    tileElements[i].patchId = patches[i];
  }
  build_transition_lookups();
  EXPECT_EQ(transitionBaseTiles[0], 1);
  EXPECT_EQ(transitionBaseTiles[1], 0) << "none gives 0";
  EXPECT_EQ(transitionBaseTiles[3], 4);
  EXPECT_EQ(transitionTiles[0][33], 2);
  EXPECT_EQ(transitionTiles[0][56], 3);
  EXPECT_EQ(transitionTiles[3][56], 5);
  // Counting over all four tables of 64 masks shows that no further mask picked up a tile. Of the
  // six elements, one is the filler and two are base tiles, which leaves three.
  int named = 0;
  for (int f = 0; f < 4; ++f)
    named +=
        static_cast<int>(std::count_if(transitionTiles[f], transitionTiles[f] + 64, [](uint16_t v) { return v != 0; }));
  EXPECT_EQ(named, 3);
}

TEST_F(MapGraphicsTest, BlockMaskCountsPixelsPerBlockThenTakesTheNeighbours) {
  struct Case {
    const char* what;
    int w, h;  // pixels
    std::vector<std::pair<int, int>> set;
    std::vector<uint8_t> blocks;
  };
  std::vector<std::pair<int, int>> opaque;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) opaque.emplace_back(x, y);
  // Eight pixels in row 0 and two in row 1, all inside the first 8 x 8 block.
  std::vector<std::pair<int, int>> ten;
  for (int i = 0; i < 10; ++i) ten.emplace_back(i % 8, i / 8);
  std::vector<std::pair<int, int>> tenAndOpaque = ten;
  for (auto [x, y] : opaque) tenAndOpaque.emplace_back(x + 16, y);
  // The values fit four per opaque pixel: ten give 40, and 64 would give 256 but stop at 255. An
  // empty block takes the sum of its neighbours, so 40 + 255 also stops at 255. The sum uses the
  // counted values only, which is why the third block of the fourth case stays 0 although the
  // second has become 255.
  const Case cases[] = {
      {"an opaque block", 8, 8, opaque, {255}},
      {"ten opaque pixels", 8, 8, ten, {40}},
      {"a neighbour's value", 16, 8, ten, {40, 40}},
      {"only neighbours count", 24, 8, opaque, {255, 255, 0}},
      {"the neighbours' sum, capped", 24, 8, tenAndOpaque, {40, 255, 255}},
  };
  for (const Case& c : cases) {
    std::vector<uint16_t> pixels(static_cast<size_t>(c.w) * c.h);
    // Pixels left at 0 count as transparent; any other pixel used here is opaque.
    for (auto [x, y] : c.set) pixels[static_cast<size_t>(y * c.w + x)] = 0x1234;
    BlockMask* mask = build_block_mask(pixels.data(), c.w, 0, 0, 0, c.w, c.h);
    ASSERT_NE(mask, nullptr) << c.what;
    EXPECT_EQ(mask->width, c.w / 8);
    EXPECT_EQ(mask->height, c.h / 8);
    std::vector<uint8_t> blocks(mask->blocks, mask->blocks + c.blocks.size());
    EXPECT_EQ(blocks, c.blocks) << c.what;
  }
}

TEST_F(MapGraphicsTest, BlockMaskOutsideItsSizesIsNotMade) {
  std::vector<uint16_t> pixels(1000 * 700);
  // Each box breaks one limit only, as its other side is 8, which is accepted. The last check
  // takes the largest size that still passes, on pixels that are all transparent.
  const int boxes[][2] = {{1000, 8}, {8, 700}, {4, 8}, {8, 4}};
  for (const auto& b : boxes)
    EXPECT_EQ(build_block_mask(pixels.data(), 1000, 0, 0, 0, b[0], b[1]), nullptr) << b[0] << "x" << b[1];
  EXPECT_NE(build_block_mask(pixels.data(), 1000, 0, 0, 0, 999, 699), nullptr);
}

TEST_F(MapGraphicsTest, LevelObjectsGetFramesKindsPhasesAndMasks) {
  // No palette colour may be 0, since the block mask takes that pixel value as transparent.
  std::fill(std::begin(paletteBanks), std::end(paletteBanks), 0xffff);
  open_art({solid(16, 8), solid(16, 8)});
  write_records("obj", {{5, object({1, 2}, 0, 9)}, {6, object({1}, 3)}, {1431, object({1, 2, 1}, 4)}});
  levelObjectCount = 4;
  // Three defined objects and an id of -1, which leaves its entry empty.
  const int16_t ids[] = {5, 6, 1431, -1};
  build_level_objects(ids);
  ASSERT_NE(levelObjects, nullptr);
  const LevelObject& o = levelObjects[0];
  EXPECT_EQ(o.frameCount, 2);
  EXPECT_EQ(o.kind, 0);
  EXPECT_EQ(o.secondValue, 9);
  EXPECT_EQ(o.objId, 5);
  EXPECT_EQ(o.destructibleRow, -1);
  EXPECT_EQ(o.startPhase, 4);
  EXPECT_EQ(o.frames[1].get<const uint8_t>(), art(2));
  EXPECT_EQ(levelObjects[2].startPhase, 256 - 3) << "a counted object starts at 256 - frames";
  const auto* mask = levelObjectMasks[0].get<const BlockMask>();
  ASSERT_NE(mask, nullptr);
  // The 16 x 8 sprite covers 2 x 1 blocks, and three more each way make the mask 5 x 4.
  EXPECT_EQ(mask->width, 16 / 8 + 3);
  EXPECT_EQ(mask->height, 8 / 8 + 3);
  EXPECT_EQ(mask->x, 1);
  EXPECT_EQ(mask->y, 1);
  EXPECT_EQ(levelObjectMasks[1].value(), 0u) << "kind 3 gets no mask";
  EXPECT_EQ(levelObjectMasks[2].value(), 0u) << "kind 4 gets no mask";
  EXPECT_EQ(levelObjects[3].frameCount, 0);
  EXPECT_EQ(objLib, nullptr);
}

}  // namespace
