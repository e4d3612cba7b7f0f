/*
 * Checks how create_troop turns an entry of a unit archive into a troop with figures: its result
 * for a full table and for bad ids, the starting cells, the record sizes and the graphics shared
 * between troops. The tests write a unit archive, call create_troop with an entry number and a
 * mode, and follow the returned slot through troops and figureList into figures. The sprite tests
 * open a sprite archive before that, whose payloads are marked, so one byte read through a
 * figure's table tells which sprite was loaded.
 */
#include "data/create_troop.h"

#include <vector>

#include "battle/troops/troop_tables.h"
#include "data/unit_graphics.h"
#include "data/unit_type.h"
#include "platform/sys/byte_order.h"
#include "unit_fixture.h"

namespace {

using testdata::UnitType;

class CreateTroopTest : public unittest::UnitFixture {
 protected:
  // A sprite archive of `count` sprites (entries 1..count, payload byte 0 = the entry number) and
  // a padding entry after them, opened with its files only.
  void write_sprites(int count) {
    // Entry 0 is a blank filler, so sprite i lands at archive index i and its mark equals its
    // index.
    std::vector<testdata::ArchiveEntry> entries{{"GRAPHIC  ", std::vector<uint8_t>(16), true}};
    for (int i = 1; i <= count; ++i) {
      std::vector<uint8_t> payload(16);
      payload[0] = static_cast<uint8_t>(i);
      entries.push_back({"GRAPHIC  ", payload, true});
    }
    entries.push_back({"GRAPHIC  ", std::vector<uint8_t>(16), true});
    ASSERT_TRUE(testdata::write_archive(path("grf.dat"), path("grf.key"), entries, true));
    open_lib(&grfmap, path("grf.dat").c_str(), path("grf.key").c_str(), 0);
  }

  static const Figure& member(int slot, int q) { return *figures[troops[slot]->figureList[q]]; }
  // Sprite of direction i, frame j of a figure's slot-s table; null when empty.
  static const uint8_t* sprite(const Figure& f, int s, int i, int j, int places) {
    const uint8_t* table = f.anims[s].get<uint8_t>();
    return plat::from_addr32<uint8_t>(read_le32(table + 2 + (i * places + j) * 4));
  }
};

TEST_F(CreateTroopTest, FullTroopTableChangesNothing) {
  write_archive({unit_of(3)});
  for (int s = 0; s < kRegimentSlots; ++s) ASSERT_TRUE(alloc_troop(s));
  EXPECT_EQ(create_troop(0, CREATE_BATTLE), -1);
  EXPECT_EQ(create_troop(0, CREATE_PICTURE), -1);
  EXPECT_EQ(figures[1], nullptr);
  EXPECT_EQ(troops[0]->figureCount, 0);
  // Mode -806 asks for slot 805, one less than its magnitude, and succeeds although the search for
  // a free slot has just failed.
  EXPECT_EQ(create_troop(0, -806), 805) << "a given slot needs no free one";
}

TEST_F(CreateTroopTest, OnlyUnitFileIdsAndArchiveEntriesAreAccepted) {
  write_archive({unit_of(1)});
  // The archive holds entry 0 only, so even id 1 is refused. The refused ids leave slot 0 empty,
  // and 550 gets it below.
  for (int id : {-1, 1, 499, 601}) EXPECT_EQ(create_troop(id, CREATE_BATTLE), -1) << id;
  EXPECT_EQ(troops[0], nullptr);
  EXPECT_EQ(create_troop(550, CREATE_BATTLE), 0) << "a missing unit file still gives an empty troop";
  EXPECT_EQ(troops[0]->figureCount, 0);
}

TEST_F(CreateTroopTest, FormationTroopStartsInTwoRows) {
  write_archive({unit_of(5)});
  const int slot = create_troop(0, CREATE_BATTLE);
  ASSERT_EQ(slot, 0);
  // Pairs of column and row: figure q stands at column q % 2, row q / 2, so figure 4 is at 0, 2.
  const int expected[5][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {0, 2}};
  for (int q = 0; q < 5; ++q) {
    const Figure& f = member(slot, q);
    EXPECT_EQ(f.col, expected[q][0]) << q;
    EXPECT_EQ(f.row, expected[q][1]) << q;
    EXPECT_EQ(f.cell, expected[q][1] * mapWidth + expected[q][0]) << q;
    EXPECT_EQ(f.troop, slot);
    EXPECT_EQ(figure_record_size(troops[slot]->figureList[q]), kFigureBytes);
  }
  EXPECT_EQ(troops[slot]->subClass, 254);
}

TEST_F(CreateTroopTest, SingleFigureAlwaysGetsAHeroRecord) {
  UnitType hero = unit_of(1);
  hero.figures[0].classLetter = 'q';
  hero.figures[0].heroSlots = {1};
  write_archive({unit_of(1), hero});
  // An ordinary unit with one figure gets the larger hero record as well; figures of a formation
  // get the plain size, as the test before shows.
  EXPECT_EQ(figure_record_size(troops[create_troop(0, CREATE_BATTLE)]->figureList[0]), kHeroFigureBytes);
  const int h = create_troop(1, CREATE_BATTLE);
  const int number = troops[h]->figureList[0];
  ASSERT_EQ(figure_record_size(number), kHeroFigureBytes);
  EXPECT_NE(hero_figure(number)->anims2[1].value(), 0u) << "the hero extension's mark came along";
}

TEST_F(CreateTroopTest, TwoTroopsOfOneTypeShareWindowAndTables) {
  write_sprites(8);
  UnitType u = unit_of(2);
  u.anim = [](int, int) {
    testdata::UnitAnim a;
    a.id = 5;
    // Sprite ids rise by one per direction from 2, so direction 0 shows sprite 2 and direction 5
    // sprite 7.
    a.firstFrameId = 2;
    return a;
  };
  write_archive({u});
  const int a = create_troop(0, CREATE_BATTLE);
  const int b = create_troop(0, CREATE_BATTLE);
  ASSERT_NE(unitmem[a].data, nullptr);
  EXPECT_EQ(unitmem[b].data, unitmem[a].data);
  // Compares figure 1 of one troop with figure 0 of the other, so equal addresses mean one table
  // serves both figures and both troops.
  EXPECT_EQ(member(b, 1).anims[0].value(), member(a, 0).anims[0].value());
  const uint8_t* first = sprite(member(a, 0), 0, 0, 0, 1);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first[0], 2);
  EXPECT_EQ(sprite(member(a, 0), 0, 5, 0, 1)[0], 7);
  EXPECT_GT(unitGraphicsBytes, 0);
}

TEST_F(CreateTroopTest, PictureTroopReadsOneSpritePerDirectionOfATwelveDirectionStand) {
  write_sprites(40);
  UnitType u = unit_of(1);
  u.anim = [](int, int) {
    testdata::UnitAnim a;
    // Twelve directions of three frames, numbered from sprite 1: direction i starts at 1 + 3 * i,
    // and the last one at 34 ends with sprite 36, within the 40 written.
    a.frames = std::vector<int>(12, 3);
    a.firstFrameId = 1;
    return a;
  };
  write_archive({u});
  const int slot = create_troop(0, CREATE_PICTURE);
  const Figure& f = member(slot, 0);
  ASSERT_NE(f.anims[0].value(), 0u);
  EXPECT_EQ(f.anims[0].get<uint8_t>()[0], 13);
  for (int i = 0; i < 12; ++i) {
    ASSERT_NE(sprite(f, 0, i, 0, 6), nullptr) << i;
    EXPECT_EQ(sprite(f, 0, i, 0, 6)[0], 1 + 3 * i);
    // The rows are six places wide, yet the place after the first is empty: the direction's second
    // frame is not read for a picture.
    EXPECT_EQ(sprite(f, 0, i, 1, 6), nullptr);
  }
  EXPECT_EQ(unitmem[slot].data, nullptr) << "a picture troop makes no window";
}

}  // namespace
