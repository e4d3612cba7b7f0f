// The objects of the "obj" archive and the object type tables of "objtypes.txt", "objheights.txt"
// and "objinfo.dat", on the generated data set.
#include <cstring>
#include <filesystem>

#include "editor/game_archives.h"
#include "editor/object_graphics.h"
#include "editor/object_types.h"
#include "editor_data_fixture.h"
#include "platform/sys/byte_order.h"

namespace {

namespace ids = testdata::ids;
using Options = testdata::EditorDatasetOptions;

// Tests change the data set on disk and only afterwards map or build from it. The byte buffers
// they patch are copies, so a change counts only once write_bytes has stored it.
class ObjectTables : public EditorDataTest {
 protected:
  // The archives are mapped before the object library that is read from them. A failing ASSERT
  // leaves only load(), not the test that called it.
  void load(const Options& options = {}) {
    write_dataset(options);
    ASSERT_EQ(map_game_archives(), 1);
    ASSERT_EQ(map_object_library(), 1);
  }
  std::vector<uint8_t> file(const std::string& relative) const {
    const std::string s = read(relative);
    return {s.begin(), s.end()};
  }
  // The key entry of object library number `lib` in "obj.key" (the key is indexed by number).
  static uint8_t* key_entry(std::vector<uint8_t>& key, int lib) { return &key[8 * static_cast<size_t>(lib)]; }
};

TEST_F(ObjectTables, ObjectsLoadWithTheirLookupAndView) {
  load();
  // A missing object has index -1, which the cast to size_t on the next line would turn into a
  // huge index, so the test has to stop here.
  ASSERT_GE(objectByLibNumber[ids::kAnimatedObject], 0);
  const ObjectGraphic& g = objectGraphics[static_cast<size_t>(objectByLibNumber[ids::kAnimatedObject])];
  EXPECT_EQ(g.lib_number(), ids::kAnimatedObject);
  EXPECT_EQ(g.frame_count(), 4);
  EXPECT_STREQ(g.name(), "Fahne");
  EXPECT_NE(object_sprite(objectByLibNumber[ids::kAnimatedObject], 3), nullptr);
  EXPECT_EQ(objectGraphicCount, 13);
  EXPECT_EQ(objectViewAll.size(), 13u);
  EXPECT_EQ(objectByLibNumber[0], -1);
}

TEST_F(ObjectTables, EntriesOfTheWrongSizeOrWithAnOversizedSpriteAreSkipped) {
  write_dataset();
  std::vector<uint8_t> key = file("art/obj.key");
  // The word at offset 4 of a key entry is its size. One value lies below 448 and one above it, so
  // a check in only one direction would let one of the two entries through.
  write_le32(key_entry(key, ids::kPlainObjects[0]) + 4, 447);
  write_le32(key_entry(key, ids::kPlainObjects[1]) + 4, 449);
  write_bytes("art/obj.key", key);
  // A 2000 x 1 sprite appended to "art_grf", named by the first frame of the animated object.
  std::vector<uint8_t> art = file("art/art_grf.dat"), artKey = file("art/art_grf.key");
  const size_t at = art.size();
  // The appended entry is a 10-byte header starting with 'G', then 18 bytes of sprite that begin
  // with width and height. The key entry's size counts only the 18 bytes. resize() zeroes the
  // bytes that are not set below.
  art.resize(at + 10 + 18);
  art[at] = 'G';
  write_le16(&art[at + 10], 2000);
  write_le16(&art[at + 12], 1);
  artKey.resize(artKey.size() + 8);
  write_le32(&artKey[artKey.size() - 8], static_cast<uint32_t>(at));
  write_le32(&artKey[artKey.size() - 4], 18);
  write_bytes("art/art_grf.dat", art);
  write_bytes("art/art_grf.key", artKey);
  std::vector<uint8_t> obj = file("art/obj.dat");
  // The first word of a key entry is the record's offset in "obj.dat", and the frame number lies
  // 12 bytes into the record. The new sprite is the last key entry, so its number is the entry
  // count minus 1.
  write_le32(&obj[read_le32(key_entry(key, ids::kAnimatedObject)) + 12], static_cast<uint32_t>(artKey.size() / 8 - 1));
  // The gate's first frame names the entry just past the key.
  write_le32(&obj[read_le32(key_entry(key, ids::kGateObject)) + 12], static_cast<uint32_t>(artKey.size() / 8));
  write_bytes("art/obj.dat", obj);

  // load() is not used here, because it would write the data set again and undo the patched files.
  ASSERT_EQ(map_game_archives(), 1);
  ASSERT_EQ(map_object_library(), 1);
  for (int lib : {ids::kPlainObjects[0], ids::kPlainObjects[1], ids::kAnimatedObject, ids::kGateObject})
    EXPECT_EQ(objectByLibNumber[lib], -1) << lib;
  EXPECT_GE(objectByLibNumber[ids::kPlainObjects[2]], 0);
  // The unpatched set gives 13 objects. Two plain ones, the animated one and the gate drop out,
  // which leaves 9.
  EXPECT_EQ(objectGraphicCount, 9);
}

TEST_F(ObjectTables, ObjectInfoFillsTheClassTablesAndRecords) {
  load();
  ASSERT_EQ(build_object_info(), 1);
  EXPECT_STREQ(placementKindNames[1], "zellgebunden");
  EXPECT_EQ(objectClassCount, 3);
  // Names stay in their single-byte encoding: octal 344 is the a-umlaut of Windows-1252, not a
  // UTF-8 sequence.
  EXPECT_STREQ(objectClassNames[2], "Geb\344ude");
  EXPECT_EQ(kindOfClass[2], 25);
  EXPECT_EQ(layerOfClass[1], 1);
  const ObjectType& turm = objectTypes[ids::kPartedObject];
  EXPECT_EQ(turm.partCount, 3);
  EXPECT_EQ(turm.partIds[0][1], ids::kPartedObject + 1);
  ASSERT_TRUE(write_object_info());
  const std::vector<uint8_t> written = file("objinfo.dat");
  // The literal size pins the record layout. This is an ASSERT because the comparison below reads
  // that many bytes from both buffers.
  ASSERT_EQ(written.size(), 13440000u);
  EXPECT_TRUE(std::memcmp(written.data(), objectTypes.data(), written.size()) == 0);
  // The second build reads the file just written, so equal bytes show that writing and loading
  // again loses nothing.
  const std::vector<ObjectType> before = objectTypes;
  ASSERT_EQ(build_object_info(), 1);
  EXPECT_TRUE(std::memcmp(before.data(), objectTypes.data(), written.size()) == 0);
}

TEST_F(ObjectTables, AShortObjectInfoLeavesTheRestEmptyAndLoadedObjectsUsable) {
  load();
  std::vector<uint8_t> info = dataset_file("objinfo.dat");
  info.resize(100 * sizeof(ObjectType));
  std::memset(&info[5 * sizeof(ObjectType)], 0x11, sizeof(ObjectType));  // record 5 stays as stored
  write_bytes("objinfo.dat", info);
  ASSERT_EQ(build_object_info(), 1);
  // With every byte of the record at 0x11, the 32-bit field reads 0x11111111 whatever its offset
  // or byte order.
  EXPECT_EQ(objectTypes[5].defaultHitPoints, 0x11111111);
  for (int lib : {ids::kPlainObjects[0], ids::kPartedObject, ids::kCellBoundObject}) {
    const ObjectType& t = objectTypes[static_cast<size_t>(lib)];
    EXPECT_EQ(t.partCount, 1) << lib;
    // This is the last entry of the last phase, so the fill with -1 has to reach the end of the
    // array.
    EXPECT_EQ(t.footprint[4][12][12], -1) << lib;
    EXPECT_EQ(t.defaultHitPoints, 0) << lib;
  }
  EXPECT_STREQ(objectTypes[ids::kPlainObjects[0]].objectTypeName, "Stein");
  EXPECT_STREQ(objectTypes[ids::kFootprintObject].objectTypeName, "Mauerst\374ck");
  EXPECT_EQ(objectTypes[600].partCount, 0);  // not loaded: stays empty
  EXPECT_EQ(objectTypes[600].objectTypeName[0], '\0');
}

TEST_F(ObjectTables, ObjectInfoFailsWithoutItsFiles) {
  for (const char* missing : {"objtypes.txt", "objheights.txt", "objinfo.dat"}) {
    SCOPED_TRACE(missing);
    Options o;
    o.missingFile = missing;
    // load() succeeds even without the file, since the archives do not depend on these three. Only
    // build_object_info() reports the loss.
    load(o);
    // Each round writes into the same directory, so the second round would still find the file
    // that the first one wrote. In the first round there is nothing to remove, and remove() then
    // just returns false.
    std::filesystem::remove(start() / missing);  // left by the previous round
    EXPECT_EQ(build_object_info(), 0);
  }
}

}  // namespace
