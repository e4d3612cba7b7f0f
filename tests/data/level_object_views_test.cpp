/*
 * Builds small level tables by hand and checks the bounds-checked functions that read them. SetUp
 * points the global tables straight at the fixture's arrays, so a test can see a write in the
 * array itself or take a table away by clearing its global. A lookup returns false, or -1 for a
 * search by id, when the index or table is not there.
 */
#include "data/level_object_views.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "data/level_tables.h"
#include "data/map_graphics.h"
#include "data/reset.h"
#include "support/testsupport.h"

namespace {

// Three level objects (the second destructible and animated by its map object, the third its
// remains), two tile elements, a destructible table of two rows and one structure definition.
class LevelObjectViews : public ::testing::Test {
 protected:
  void SetUp() override {
    objects[0].frameCount = 1;
    objects[0].objId = 500;
    objects[0].destructibleRow = -1;
    objects[1].frameCount = 4;
    objects[1].startPhase = 0x80;
    objects[1].objId = 600;
    objects[1].destructibleRow = 1;
    objects[2].frameCount = 1;
    objects[2].objId = 601;
    objects[2].destructibleRow = -1;
    levelObjects = objects;
    levelObjectCount = 3;

    elements[0].frameCount = 1;
    elements[1].frameCount = 6;
    elements[1].startPhase = kPhaseSynchronous;
    tileElements = elements;
    tileElementCount = 2;

    rows[1].objId = 600;
    rows[1].remainsId = 601;
    rows[1].kind = 118;
    // Bytes +4 to +7 become 0x76, 0, 2 and 3, so the view's two parameters, read from +6 and +5,
    // are 2 and 0.
    rows[1].zero = 0x0302;  // bytes +6 and +7
    rows[1].hitPoints = 20;
    // 4369 is 0x1111, two bytes of 17. With -1 and the 255 of `end`, the seven signed bytes are 17
    // four times and -1 three times.
    rows[1].more[0] = 4369;
    rows[1].more[1] = 4369;
    rows[1].more[2] = -1;
    rows[1].end = 255;
    // An id of -1 closes the table, which is handed over without a count. The zeroed row 0 is
    // still an ordinary row.
    rows[2].objId = -1;
    destructibleObjects = rows;

    // Definition 0: state 0 shows level object 2 on two footprint cells at blob offset 4; state 1
    // shows nothing (index 4095); state 2 points past the blob.
    definition.assign(kObjectDefinitionBytes, 0);
    // The top four bits hold the part kind and the low twelve the graphic, so 0xffff in state 1
    // gives 0xfff = 4095.
    put16(0, 0x1002);  // part kind 1, graphic 2
    put16(24, 0xffff);
    // State n has its cell count in byte 144 + n and its blob offset in the 16-bit value at 150 +
    // 2n. The parts before that lie 24 bytes apart, which makes six states.
    definition[144] = 2;
    put16(150, 4);
    definition[146] = 3;
    put16(154, 6);
    levelObjectDefinitions = definition.data();
    levelObjectDefinitionCount = 1;
    // Four filler bytes, then two cells of four bytes. State 0 ends at 4 + 2 * 4 = 12, exactly the
    // blob's size, while state 2 would end at 6 + 3 * 4 = 18.
    blob = {9, 9, 9, 9, 1, 0, 7, 0, 0, 1, 8, 0};
    objectBlob = blob.data();
    objectBlobSize = static_cast<int32_t>(blob.size());
  }
  void put16(size_t at, int v) {
    definition[at] = static_cast<uint8_t>(v);
    definition[at + 1] = static_cast<uint8_t>(v >> 8);
  }

  gh2test::ResetState state{reset_data_state};
  LevelObject objects[3] = {};
  TileElement elements[2] = {};
  DestructibleObject rows[3] = {};
  std::vector<uint8_t> definition;
  std::vector<uint8_t> blob;
};

}  // namespace

TEST_F(LevelObjectViews, LevelObjectsAreReadWithTheirIdsRowsAndFramesInsideTheTable) {
  EXPECT_EQ(level_object_count(), 3);
  LevelObjectView v{};
  ASSERT_TRUE(level_object_view(1, &v));
  EXPECT_EQ(v.firstByte, 4);
  EXPECT_EQ(v.graphicId, 600);
  EXPECT_EQ(v.destructibleRow, 1);
  EXPECT_FALSE(level_object_view(3, &v));
  EXPECT_FALSE(level_object_view(-1, &v));
  EXPECT_EQ(level_object_of_id(601), 2);
  EXPECT_EQ(level_object_of_id(700), -1);

  int frames = 0;
  ASSERT_TRUE(object_animation_frames(1, &frames));
  EXPECT_EQ(frames, 4);
  EXPECT_FALSE(object_animation_frames(0, &frames)) << "frames of a still object follow the clock";
  EXPECT_FALSE(object_animation_frames(3, &frames));

  // The count variable is still 3 here, so the null table alone has to make both lookups report
  // nothing.
  levelObjects = nullptr;
  EXPECT_EQ(level_object_count(), 0);
  EXPECT_FALSE(level_object_view(0, &v));
}

TEST_F(LevelObjectViews, ADestructibleRowGivesItsRemainsParametersAndTerrains) {
  DestructibleView v{};
  ASSERT_TRUE(destructible_view(1, &v));
  EXPECT_EQ(v.remainsId, 601);
  EXPECT_EQ(v.param1, 2);  // byte +6
  EXPECT_EQ(v.param2, 0);  // byte +5, the high byte of the kind
  const int8_t terrain[7] = {17, 17, 17, 17, -1, -1, -1};
  EXPECT_EQ(std::memcmp(v.terrain, terrain, sizeof terrain), 0);
  EXPECT_TRUE(destructible_view(0, &v));
  EXPECT_FALSE(destructible_view(2, &v)) << "the closing row is no row";
  EXPECT_FALSE(destructible_view(-1, &v));
}

TEST_F(LevelObjectViews, AStructureStateGivesItsPictureAndAFootprintInsideTheBlob) {
  StructureStateView v{};
  ASSERT_TRUE(structure_state_view(0, 0, &v));
  EXPECT_EQ(v.picture, 2);
  ASSERT_EQ(v.footprintCount, 2);
  EXPECT_EQ(v.footprint, objectBlob + 4);
  // The same v is used again, so the empty footprint shows that state 0's values were overwritten.
  ASSERT_TRUE(structure_state_view(0, 1, &v));
  EXPECT_EQ(v.picture, 0xfff);
  EXPECT_EQ(v.footprintCount, 0);
  ASSERT_TRUE(structure_state_view(0, 2, &v));
  EXPECT_EQ(v.footprintCount, 0) << "three cells from offset 6 pass the blob's end";
  EXPECT_EQ(v.footprint, nullptr);
  EXPECT_FALSE(structure_state_view(1, 0, &v));
  EXPECT_FALSE(structure_state_view(0, 6, &v));
  EXPECT_FALSE(structure_state_view(0, -1, &v));
}

TEST_F(LevelObjectViews, ATileElementsLinkIsItsSignedPhaseAndTheCoveredBitIsIgnored) {
  int frames = 0, link = 0;
  ASSERT_TRUE(tile_animation(1, &frames, &link));
  EXPECT_EQ(frames, 6);
  EXPECT_EQ(link, -1);
  // Bit 15 of the index is masked off, leaving element 1. The link -18 is stored as the unsigned
  // 16-bit value 65518 and comes back negative.
  set_tile_animation_link(1 | 0x8000, -1 - 17);
  ASSERT_TRUE(tile_animation(1 | 0x8000, &frames, &link));
  EXPECT_EQ(link, -18);
  EXPECT_EQ(elements[1].startPhase.get(), 0xffff - 17);
  EXPECT_FALSE(tile_animation(2, &frames, &link));
  EXPECT_FALSE(tile_animation(-1, &frames, &link));
  set_tile_animation_link(2, 5);  // outside the table: nothing
  EXPECT_EQ(elements[0].startPhase.get(), 0);
}
