// Refreshing troops from the unit archive and finding unit types by name.
#include "data/unit_values.h"

#include <cstring>

#include "battle/troops/troop_tables.h"
#include "data/unit_type.h"
#include "unit_fixture.h"

namespace {

using testdata::UnitType;

class UnitValuesTest : public unittest::UnitFixture {
 protected:
  // Wipes the 80 name bytes first: a name shorter than "Unit" must not keep letters of it, or the
  // prefix search could match the wrong text.
  static UnitType named(const char* name) {
    UnitType u = unit_of(1);
    std::memset(u.troop.data(), 0, 80);
    testdata::put_text(u, 0, name);
    return u;
  }
  // A troop of unit type `id` in `slot` with figure `figure` of `hp` hit points.
  static Troop& troop(int slot, int id, int figure, int hp) {
    EXPECT_TRUE(alloc_troop(slot));
    EXPECT_TRUE(alloc_figure(figure, 0));
    Troop& t = *troops[slot];
    t.unitTypeId = static_cast<uint16_t>(id);
    t.figureCount = 1;
    t.figureList[0] = static_cast<uint16_t>(figure);
    figures[figure]->hp = static_cast<int16_t>(hp);
    figures[figure]->height = 9;
    return t;
  }
};

// Three troops separate the conditions for a reload: one alive and from the archive, one whose
// only figure has no hit points, and one of type 512, which belongs to a unit file. Only the first
// may change.
TEST_F(UnitValuesTest, ReloadCopiesTheUnitValuesAndKeepsTheTroopsOwn) {
  UnitType u = unit_of(1, 3);
  testdata::put16(u, 227, 40);   // hit points
  testdata::put8(u, 208, 7);     // speed
  testdata::put8(u, 196, 28);    // ranged kind
  testdata::put8(u, 177, 0);     // size
  testdata::put16(u, 391, 555);  // the last of the words at +377
  testdata::put8(u, 220, 4);     // facing: not a unit value
  testdata::put8(u, 186, 77);    // +186: not copied
  write_archive({u});

  Troop& live = troop(0, 0, 1, 3);
  // These fields belong to the troop itself. Facing and the value at +186 also differ from the
  // archive's 4 and 77, so copying them by mistake would show.
  live.facing = 2;
  live.formation = 16;
  live.unitValues186[0] = 5;
  live.deployCol = 12;
  Troop& dead = troop(1, 0, 2, 0);
  Troop& fromFile = troop(2, 512, 3, 5);

  reload_unit_values(true);
  EXPECT_EQ(live.hitPoints, 40);
  EXPECT_EQ(live.speed, 7);
  EXPECT_EQ(live.rangedKind, 28);
  // Nothing was stored at offset 229, so 0 + 200 remains.
  EXPECT_EQ(live.unitValue229, 200) << "read with the side bonus of side 3";
  // Read through bytes because offset 391 is odd. It is the eighth word from 377: 377 + 7 * 2 =
  // 391.
  EXPECT_EQ(read_le16(reinterpret_cast<const uint8_t*>(&live) + 391), 555);
  EXPECT_EQ(live.facing, 2);
  EXPECT_EQ(live.formation, 16);
  EXPECT_EQ(live.unitValues186[0], 5);
  EXPECT_EQ(live.deployCol, 12);
  EXPECT_EQ(live.unitTypeId, 0);
  EXPECT_EQ(figures[1]->hp, 40);
  EXPECT_EQ(figures[1]->height, 2) << "a unit size of 0 stands for 2";
  EXPECT_EQ(dead.hitPoints, 0) << "a troop without living figures is left alone";
  EXPECT_EQ(figures[2]->hp, 0);
  EXPECT_EQ(fromFile.hitPoints, 0) << "unit files are not in the archive";

  // Set below the unit's 40 so that a reload without figures can be told from one that heals them.
  figures[1]->hp = 1;
  reload_unit_values(false);
  EXPECT_EQ(figures[1]->hp, 1) << "figures only on request";
  EXPECT_EQ(figures[1]->height, 2);
}

// Quotes are dropped from the stored name but not from the searched one, so "ritter" finds entry 1
// and "\"Ritter" finds none. A failed search returns 0, which is also the id of the first entry,
// so the result alone does not tell the two apart.
TEST_F(UnitValuesTest, FindByNameTakesTheFirstEntryBeginningWithTheName) {
  write_archive({named("Bauern"), named("\"Ritter\""), named("Ritterorden"), named("Bogen")});
  struct Case {
    const char* name;
    int id;
  };
  for (const Case c : {Case{"ritter", 1}, Case{"Ritter", 1}, Case{"ritterO", 2}, Case{"BOG", 3}, Case{"Zwerg", 0},
                       Case{"", 0}, Case{"\"Ritter", 0}}) {
    Troop out;
    // Fills the result with a pattern so that fields the search does not write cannot pass for
    // zeros.
    std::memset(&out, 0xEE, sizeof out);
    EXPECT_EQ(find_unit_type_by_name(c.name, &out), c.id) << c.name;
    EXPECT_EQ(out.unitTypeId, c.id) << c.name;
    EXPECT_EQ(out.figureCount, 0) << "the raw template: " << c.name;
  }
  Troop out;
  find_unit_type_by_name("Bog", &out);
  EXPECT_STREQ(out.name, "Bogen");

  // With the library closed even a name that was in the archive gives 0, and the result must be
  // cleared: hit points left over from the pattern would not be 0.
  close_lib(&unitLib);
  std::memset(&out, 0xEE, sizeof out);
  EXPECT_EQ(find_unit_type_by_name("Bauern", &out), 0);
  EXPECT_EQ(out.hitPoints, 0) << "no archive: an empty template";
}

}  // namespace
