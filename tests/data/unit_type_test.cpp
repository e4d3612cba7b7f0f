/*
 * Tests reading a unit type from generated bytes. A test edits a UnitType, writes it to an archive
 * entry or a unit file, and read_unit_type spreads it over the unit template or a troop, the
 * figure slot buffer and the animation buffer, which the test then inspects by offset. Tests that
 * write several archives close the library between cases before the files are written again. The
 * last tests cover graphics shared between troops, the search for a unit file and the animations
 * of a mounted hero.
 */
#include "data/unit_type.h"

#include <cstring>
#include <vector>

#include "data/hooks.h"
#include "data/unit_graphics.h"
#include "platform/sys/byte_order.h"
#include "unit_fixture.h"

namespace {

using testdata::UnitType;

class UnitTypeTest : public unittest::UnitFixture {
 protected:
  // Value-initialised, so records that a read does not fill stay 0; the animation test relies on
  // this.
  std::vector<uint8_t> anims = std::vector<uint8_t>(kAnimBufferBytes);
  std::vector<uint8_t> slots = std::vector<uint8_t>(kFigureSlotBufferBytes);

  // Reads for troop 0 and by default asks for the template, so a successful read returns the
  // address of unitTemplate; copy receives the troop data as well if given.
  Troop* read(int id, Troop* copy = nullptr, int flags = UNIT_READ_TEMPLATE) {
    return read_unit_type(0, id, copy, anims.data(), slots.data(), flags);
  }
  // Figure records lie 108 bytes apart in the slot buffer, so figure 1 starts at byte 108.
  const Figure& slot(int c) const { return *reinterpret_cast<const Figure*>(slots.data() + c * 108); }
  int record_id(int c, int s) { return static_cast<int16_t>(read_le16(anim_record(anims.data(), c, s) + kAnimId)); }
};

TEST_F(UnitTypeTest, QuotedNameAndTextLoseTheirQuotes) {
  UnitType u = unit_of(1);
  // Clears name (from 0) and text (from 80) together, so nothing of the name set by unit_of can
  // remain behind the new strings.
  std::memset(u.troop.data(), 0, 160);
  testdata::put_text(u, 0, "\"Ritter\"");
  testdata::put_text(u, 80, "\"Reiter zu Pferd\"");
  write_archive({u});
  Troop copy{};
  ASSERT_EQ(read(0, &copy), &unitTemplate);
  EXPECT_STREQ(copy.name, "Ritter");
  EXPECT_STREQ(copy.text, "Reiter zu Pferd");
}

TEST_F(UnitTypeTest, SideBonusRaisesTheSideValue) {
  struct Case {
    uint8_t side;
    int expected;
  };
  // The stored value is 7 in each case, so the bonus is the rest: nothing for side 1, 600 for
  // sides 2 and 13, 200 for side 3 and 400 for side 4.
  for (const Case c : {Case{1, 7}, Case{2, 607}, Case{3, 207}, Case{4, 407}, Case{13, 607}}) {
    UnitType u = unit_of(1, c.side);
    testdata::put16(u, 229, 7);
    write_archive({u});
    ASSERT_NE(read(0), nullptr);
    EXPECT_EQ(unitTemplate.unitValue229, c.expected) << "side " << int{c.side};
    close_lib(&unitLib);
  }
}

TEST_F(UnitTypeTest, MissingHitPointsAndHeightGetTheirDefaults) {
  UnitType u = unit_of(2);
  testdata::put16(u, 227, 0);
  // A figure's own height does not count: the slot ends up with the unit's size, which is missing
  // here and becomes 2.
  u.figures[0].height = 5;
  write_archive({u});
  ASSERT_NE(read(0), nullptr);
  EXPECT_EQ(unitTemplate.hitPoints, 25);
  EXPECT_EQ(unitTemplate.size, 2);
  EXPECT_EQ(unitTemplate.figureCount, 2);
  EXPECT_EQ(unitTemplate.unitTypeId, 0);
  for (int c = 0; c < 2; ++c) {
    EXPECT_EQ(slot(c).height, 2);
    EXPECT_EQ(slot(c).hp, 25);
  }
}

// The expected ids follow figure * 20 + slot + 1, so figure 1 slot 9 gives 30. Hero slots are
// placed behind the ten normal ones: hero slot 2 is slot 12, id 33.
TEST_F(UnitTypeTest, AnimationRecordsLandAtTheirFigureAndSlot) {
  UnitType u = unit_of(2);
  u.figures[0].slots = {0, 3};
  u.figures[1].slots = {1, 9};
  u.figures[1].classLetter = 'q';
  u.figures[1].heroSlots = {2};
  write_archive({u});
  ASSERT_NE(read(0), nullptr);
  EXPECT_EQ(record_id(0, 0), 1);
  EXPECT_EQ(record_id(0, 3), 4);
  EXPECT_EQ(record_id(1, 1), 22);
  EXPECT_EQ(record_id(1, 9), 30);
  EXPECT_EQ(record_id(1, 12), 33);  // hero record (1 * 20 + 10 + 2) * 1239
  // Slot 1 is not in figure 0's list, so its record must stay untouched and not take over a
  // neighbour's data.
  EXPECT_EQ(record_id(0, 1), 0);
  EXPECT_EQ(unitTemplate.troopClass, 'q');
  // Figure 1 starts at 108, its hero extension at + 68, and four bytes belong to each hero slot,
  // so the mark for slot 2 is at 184.
  EXPECT_EQ(read_le32(slots.data() + 108 + 68 + 2 * 4), 1u);  // the hero extension's mark
}

TEST_F(UnitTypeTest, BlockMoversAreMarkedByTheirFigureClass) {
  UnitType u = unit_of(1);
  u.figures[0].classLetter = 254;
  write_archive({u});
  ASSERT_NE(read(0), nullptr);
  EXPECT_EQ(unitTemplate.moveFlags & 1, 1);
}

TEST_F(UnitTypeTest, UnreadableTypesGiveNull) {
  UnitType tooMany = unit_of(21);
  write_archive({unit_of(1), tooMany});
  EXPECT_EQ(read(-1), nullptr);
  EXPECT_EQ(read(1), nullptr) << "more figures than the 20-figure buffers hold";
  EXPECT_EQ(read(2), nullptr) << "past the archive";
  EXPECT_EQ(read(500), nullptr) << "no unit file";
  EXPECT_EQ(read(0, nullptr, 0), nullptr) << "read, but no template asked for";
  // The earlier reads all failed, so the count of 1 shows that the last call did fill the template
  // although it returned null.
  EXPECT_EQ(unitTemplate.figureCount, 1);
}

TEST_F(UnitTypeTest, UnitFileStoresSoundSetsAndSharesItsGraphicsBlock) {
  static std::vector<std::pair<int, uint8_t>> stored;
  // The static list would still hold the pairs of an earlier run if the test is repeated in one
  // process.
  stored.clear();
  dataHooks.storeUnitSoundSet = [](int index, const uint8_t* set) { stored.emplace_back(index, set[0]); };
  UnitType u = unit_of(1);
  // These two bytes name the sound set indices. The hook must be called once for each, in this
  // order, with the first byte of the matching set.
  testdata::put8(u, 474, 7);
  testdata::put8(u, 475, 9);
  u.sprites = {std::vector<uint8_t>(30, 5)};
  write_unit_file(512, u);

  ASSERT_TRUE(alloc_troop(0));
  ASSERT_TRUE(alloc_troop(1));
  ASSERT_NE(read_unit_type(0, 512, troops[0], anims.data(), slots.data(), 5), nullptr);
  EXPECT_EQ(stored, (std::vector<std::pair<int, uint8_t>>{{7, 0x11}, {9, 0x22}}));
  EXPECT_EQ(troops[0]->unitTypeId, 512);
  // Copied by value so that the first troop's window can still be compared after the second read.
  const LibWindow w = unitmem[0];
  EXPECT_EQ(w.kind, LIB_WINDOW_UNIT_BLOCK);
  // The sum is 16040 bytes, of which the last 30 are the single sprite added above.
  EXPECT_EQ(w.size, 2000 * 8 + 10 + 30);
  ASSERT_NE(read_unit_type(1, 512, troops[1], anims.data(), slots.data(), 5), nullptr);
  EXPECT_EQ(unitmem[1].data, w.data) << "the second troop of the type shares the block";

  // Two windows point at one block, so freeing it has to clear both; otherwise the second would
  // keep a dangling pointer.
  free_unit_graphics();
  EXPECT_EQ(unitmem[0].data, nullptr);
  EXPECT_EQ(unitmem[1].data, nullptr);
}

TEST_F(UnitTypeTest, UnitFileOnDriveCIsFoundWhenTheSaveFolderHasNone) {
  const std::filesystem::path dir = home.path() / "drive_c";
  std::filesystem::create_directories(dir);
  ASSERT_TRUE(testdata::write_bytes((dir / "Unit530.dat").string(), testdata::unit_file_bytes(unit_of(3))));
  // This folder is never created here, so the file can only be found in the root of drive C; its
  // three figures confirm which file was read.
  std::snprintf(saveDir, sizeof saveDir, "c:\\save");
  ASSERT_NE(read(530), nullptr);
  EXPECT_EQ(unitTemplate.figureCount, 3);
}

TEST_F(UnitTypeTest, MountedHeroAnimationsComeFromTheNextEntry) {
  struct Case {
    const char* mountedName;
    uint8_t groupClass;
    bool read;
  };
  // Only the first row meets all the conditions: the name begins with the hero's, whatever the
  // case of its letters, it contains "beritten", and the group class is 162. Each further row
  // breaks one of them.
  for (const Case c : {Case{"HELD beritten", 162, true}, Case{"Held zu Fuss", 162, false},
                       Case{"Held beritten", 5, false}, Case{"Anderer beritten", 162, false}}) {
    UnitType hero = unit_of(1);
    testdata::put_text(hero, 0, "Held");
    testdata::put8(hero, 163, 20);
    UnitType mounted = unit_of(1);
    std::memset(mounted.troop.data(), 0, 80);
    testdata::put_text(mounted, 0, c.mountedName);
    testdata::put8(mounted, 164, c.groupClass);
    mounted.figures[0].slots = {0, 4};
    // Numbers the records from 700 by slot, so ids 700 and 704 prove that the animations came from
    // the second entry and landed at their slot positions.
    mounted.anim = [](int, int s) {
      testdata::UnitAnim a;
      a.id = 700 + s;
      return a;
    };
    write_archive({hero, mounted});
    ASSERT_TRUE(alloc_troop(3));
    // No buffers are passed, since only the hero's troop data is needed before the mounted entry
    // is looked up.
    ASSERT_NE(read_unit_type(3, 0, troops[3], nullptr, nullptr, 1), nullptr);
    troops[3]->fullStrength = 1;
    std::vector<uint8_t> dest(10 * kAnimRecordBytes);
    EXPECT_EQ(load_mounted_hero_animations(3, dest.data()), c.read) << c.mountedName;
    if (c.read) {
      EXPECT_EQ(read_le16(dest.data() + kAnimId), 700);
      EXPECT_EQ(read_le16(dest.data() + 4 * kAnimRecordBytes + kAnimId), 704);
    }
    close_lib(&unitLib);
  }
}

}  // namespace
