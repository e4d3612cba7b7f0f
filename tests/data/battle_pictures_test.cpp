/*
 * Checks the loading of interface pictures from the sprite archive and the allocation of the
 * per-cell work maps. Each test writes a small archive whose sprites carry their entry number as
 * width, so a loaded picture tells which entry it came from. Texture preloads pass through a hook
 * that records their ids, which lets the tests count them and see their order.
 */
#include "data/battle_pictures.h"

#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/reset.h"
#include "base/shared_flags.h"
#include "battle/troops/map_tables.h"
#include "battle/troops/path_work_maps.h"
#include "battle/troops/reset.h"
#include "battle/troops/sight.h"
#include "battle/troops/troop_tables.h"
#include "data/ghlib.h"
#include "data/hooks.h"
#include "data/reset.h"
#include "platform/sys/byte_order.h"
#include "render/blit/rle_sprite.h"
#include "support/testsupport.h"
#include "testdata/testdata.h"

namespace {

using testdata::ArchiveEntry;

class BattlePicturesTest : public gh2test::PlatformTest {
 protected:
  gh2test::ResetState state{reset_data_state, reset_troops_state, reset_base_state};
  // Static because the hook's lambda captures nothing and so cannot reach a member of the fixture
  // object. It outlives each test, which is why SetUp clears it.
  static inline std::vector<int> textures;

  void SetUp() override {
    levelHeap = plat::heap_create();
    textures.clear();
    dataHooks.preloadTexture = [](int id) { textures.push_back(id); };
  }
  void TearDown() override {
    reset_data_state();
    reset_troops_state();
    plat::heap_destroy(levelHeap);
    levelHeap = nullptr;
  }

  // grfmap with entries 0..count-1 whose payload is a sprite header without rows that holds the
  // entry number as its width; the last key's length grows by `lastLonger`.
  void open_grf(int count, bool mapWhole, const std::vector<std::pair<int, ArchiveEntry>>& changed = {},
                int lastLonger = 0) {
    std::vector<ArchiveEntry> entries;
    for (int i = 0; i < count; ++i) {
      std::vector<uint8_t> payload(kRleSpriteHeaderBytes);
      payload[0] = static_cast<uint8_t>(i);
      // The high byte is needed for entries above 255: 351 is stored as 95 and 1, and
      // picture_entry() joins them as 95 + 256.
      payload[1] = static_cast<uint8_t>(i >> 8);
      entries.push_back({"GRAPHIC  ", payload, true});
    }
    for (const auto& c : changed) entries[static_cast<size_t>(c.first)] = c.second;
    const std::string dat = (home.path() / "grf.dat").string(), key = (home.path() / "grf.key").string();
    testdata::ArchiveImage image = testdata::build_archive(entries, true, 16);
    // Only the key grows, not the data, so a positive `lastLonger` makes the last entry reach past
    // the end of the data file.
    image.keys.back().length += lastLonger;
    ASSERT_TRUE(testdata::write_archive(dat, key, image));
    open_lib(&grfmap, dat.c_str(), key.c_str(), mapWhole);
  }
  static int picture_entry(int i) {
    const uint8_t* p = interfacePictures[i];
    return p ? p[0] | p[1] << 8 : -1;
  }
};

TEST_F(BattlePicturesTest, WorkMapsAreMadeOncePerCellCount) {
  mapCellCount = 30;
  alloc_cell_work_maps();
  ASSERT_NE(pathDistanceMap, nullptr);
  EXPECT_EQ(pathDistanceMap[29], 0xffff);
  EXPECT_EQ(workMapCells, 30);
  uint16_t* distances = pathDistanceMap;
  uint8_t* view = visibilityMaps[1];
  // 70 is a mark that shows whether the next call cleared the maps or left them alone.
  view[3] = 70;
  alloc_cell_work_maps();
  EXPECT_EQ(pathDistanceMap, distances) << "the same map keeps its maps";
  EXPECT_EQ(visibilityMaps[1][3], 70);
  mapCellCount = 31;
  alloc_cell_work_maps();
  EXPECT_EQ(workMapCells, 31);
  EXPECT_EQ(visibilityMaps[1][3], 0) << "a new count gets fresh, cleared maps";
  EXPECT_NE(extraViewMaps[1], nullptr);
  EXPECT_NE(cellWorkMap, nullptr);
}

TEST_F(BattlePicturesTest, PicturesComeFromTheirEntriesAnd178FromEntry351) {
  for (bool mapWhole : {false, true}) {
    open_grf(400, mapWhole);
    load_battle_pictures();
    // Pictures are not in entry order; they come in runs with a fixed distance. Pictures 26 and 97
    // both lie 146 below their entries, and 179 and 187 both lie 179 below. Picture 188 is left
    // null, which picture_entry() gives as -1.
    const int expected[][2] = {{0, 268},   {19, 287},  {20, 256},  {26, 172},  {97, 243},
                               {98, 100},  {104, 244}, {116, 288}, {124, 296}, {125, 298},
                               {177, 355}, {178, 351}, {179, 358}, {187, 366}, {188, -1}};
    for (const auto& e : expected) EXPECT_EQ(picture_entry(e[0]), e[1]) << "picture " << e[0];
    close_lib(&grfmap);
  }
  // Two loads of 40 and 299 preloads each. Index 40 is therefore the first call after the opening
  // 40, and its id is -2.
  EXPECT_EQ(textures.size(), 2u * (40 + 299));
  EXPECT_EQ(textures[40], -2);
}

TEST_F(BattlePicturesTest, PictureEntriesThatFailTheChecksGiveNull) {
  std::vector<uint8_t> big(1048576);
  // A sprite of 3000 rows whose first row claims 0xfff0 bytes, in an entry of 18 bytes.
  std::vector<uint8_t> overlong(kRleSpriteHeaderBytes + 2);
  store_le<uint16_t>(&overlong[0], 4);
  store_le<uint16_t>(&overlong[2], 3000);
  store_le<uint16_t>(&overlong[16], 0xfff0);
  // Ten entries, so 10 is the first number past the key. The 5 added to the last key's length
  // spoils entry 9, whose payload is otherwise a good sprite.
  open_grf(10, false,
           {{2, {"SOUND    ", std::vector<uint8_t>(16), true}},
            {3, {"GRAPHIC  ", std::vector<uint8_t>(8), true}},
            {4, {"GRAPHIC  ", big, true}},
            {5, {"GRAPHIC  ", {}, false}},
            {6, {"GRAPHIC  ", overlong, true}},
            {7, {"GRAPHIC  ", std::vector<uint8_t>(12), true}}},
           5);
  struct Case {
    int entry;
    const char* why;
  } cases[] = {{0, "entry 0"},
               {10, "past the key"},
               {2, "another tag"},
               {3, "8 bytes"},
               {4, "a megabyte"},
               {5, "absent"},
               {6, "its sprite's rows reach past the entry"},
               {7, "shorter than a sprite header"},
               {9, "its payload reaches past the data file"}};
  for (const Case& c : cases) EXPECT_EQ(read_grf_picture(c.entry), nullptr) << c.why;
  // Entry 8 is left as open_grf() made it, which shows that the nulls above come from the checks
  // and not from an archive that fails to open.
  EXPECT_NE(read_grf_picture(8), nullptr);
}

TEST_F(BattlePicturesTest, ShiftEndsTheTextureLoopsEarly) {
  open_grf(10, false);
  // With shiftDown set, not one texture is preloaded. The archive has only 10 entries, so most
  // picture numbers lie past its key and the load has to cope with that too.
  shiftDown = 1;
  load_battle_pictures();
  EXPECT_TRUE(textures.empty());
}

}  // namespace
