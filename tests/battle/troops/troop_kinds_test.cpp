/*
 * Checks the four yes-or-no questions about a troop's kind: melee regiment, hero, mage and engine.
 * A table of field values is written into one troop slot, row by row, and all four answers are
 * compared for each row. A second test asks about slots that hold no troop.
 */
#include <gtest/gtest.h>

#include "battle/troops/troop_kinds.h"
#include "troop_fixture.h"

namespace {

using TroopKinds = TroopTablesTest;

// The numbers are inputs for the troop record and the four flags are the expected answers. At most
// one flag is true in a row, and some rows have none.
struct KindCase {
  const char* what;
  int fullStrength, troopClass, subClass, unitKind, magic, rangedKind, moveFlags, groupClass;
  bool melee, hero, mage, engine;
};

// Neighbouring rows often differ in little: ranged kind 3 alone turns the infantry into archers,
// and class 36 is a mage only with magic above 0. Strength matters too, as class 20 is a hero
// alone but a melee regiment at strength 5.
const KindCase kCases[] = {
    {"infantry regiment", 12, 'a', 0, 40, 0, 0, 0, 0, true, false, false, false},
    {"archers", 12, 'a', 0, 40, 0, 3, 0, 0, false, false, false, false},
    {"block mover", 7, 'a', 0, 40, 0, 0, 1, 0, false, false, false, false},
    {"workers", 6, 'a', 0, 40, 0, 0, 0, 162, false, false, false, false},
    {"hero 20", 1, 20, 0, 40, 0, 0, 0, 0, false, true, false, false},
    {"hero 100", 1, 100, 0, 40, 3, 0, 0, 0, false, true, false, false},
    {"class 20 in a regiment", 5, 20, 0, 40, 0, 0, 0, 0, true, false, false, false},
    {"mage by class", 1, 36, 0, 40, 5, 0, 0, 0, false, false, true, false},
    {"class 36 without magic", 1, 36, 0, 40, 0, 0, 0, 0, false, false, false, false},
    {"mage by unit kind", 1, 'a', 0, 34, 2, 0, 0, 0, false, false, true, false},
    {"engine by unit byte", 1, 'a', 31, 40, 0, 4, 0, 0, false, false, false, true},
    {"engine 27", 1, 27, 0, 40, 0, 0, 0, 0, false, false, false, true},
    {"engine 112", 1, 112, 0, 40, 0, 0, 0, 0, false, false, false, true},
    {"class 31 is no engine", 1, 31, 0, 40, 0, 0, 0, 0, false, false, false, false},
    {"two engines", 2, 27, 31, 40, 0, 0, 0, 0, true, false, false, false},
};

TEST_F(TroopKinds, EachPredicateReadsItsFields) {
  for (const KindCase& c : kCases) {
    // The slot is used again for each row, so every field that varies must be written below, or a
    // value from the row before could decide the answer.
    ASSERT_EQ(alloc_troop(7), 1);
    Troop& t = *troops[7];
    t.fullStrength = static_cast<uint8_t>(c.fullStrength);
    t.troopClass = static_cast<uint8_t>(c.troopClass);
    t.subClass = static_cast<uint8_t>(c.subClass);
    t.unitKind = static_cast<uint8_t>(c.unitKind);
    t.magic = static_cast<uint8_t>(c.magic);
    t.rangedKind = static_cast<uint8_t>(c.rangedKind);
    t.moveFlags = static_cast<uint8_t>(c.moveFlags);
    t.groupClass = static_cast<uint8_t>(c.groupClass);
    EXPECT_EQ(is_melee_regiment(7), c.melee) << c.what;
    EXPECT_EQ(is_hero_troop(7), c.hero) << c.what;
    EXPECT_EQ(is_mage_troop(7), c.mage) << c.what;
    EXPECT_EQ(is_engine_troop(7), c.engine) << c.what;
  }
}

TEST_F(TroopKinds, EmptyAndOutOfRangeSlotsAreNothing) {
  // Slot 5 is in range but empty, the others lie outside the table. The answer must be no before
  // any record is read.
  for (int troop : {-1, 5, 810, 100000}) {
    EXPECT_FALSE(is_melee_regiment(troop));
    EXPECT_FALSE(is_hero_troop(troop));
    EXPECT_FALSE(is_mage_troop(troop));
    EXPECT_FALSE(is_engine_troop(troop));
  }
}

}  // namespace
