/*
 * Checks how finish_troop_values turns the raw fields of a troop into consistent ones: translated
 * kinds, ordered ranges and speeds, settled class and magic, and defaults where a value was left
 * at zero. Each test builds a small troop in slot 0, sets the few fields its rule depends on, runs
 * the function and reads the troop and its figures back. Tests that go through several cases reset
 * the troop tables between them, because the helper allocates the same slot and figure numbers
 * again.
 */
#include "data/troop_start_values.h"

#include <cstring>
#include <string>

#include "battle/troops/hex_geometry.h"
#include "battle/troops/troop_tables.h"
#include "data/hooks.h"
#include "unit_fixture.h"

namespace {

class StartValuesTest : public unittest::UnitFixture {
 protected:
  // A troop in slot 0 with `count` figures 1.. on cells (10 + q, 10).
  Troop& troop(int count) {
    // EXPECT and not ASSERT, because the ASSERT macros return without a value and this function
    // has to return a reference.
    EXPECT_TRUE(alloc_troop(0));
    Troop& t = *troops[0];
    t.figureCount = static_cast<uint8_t>(count);
    t.fullStrength = static_cast<uint8_t>(count);
    // Figure numbers start at 1 while list positions start at 0: a count of 3 puts figures 1, 2
    // and 3 in columns 10, 11 and 12 of row 10.
    for (int q = 0; q < count; ++q) {
      EXPECT_TRUE(alloc_figure(q + 1, count == 1));
      t.figureList[q] = static_cast<uint16_t>(q + 1);
      figures[q + 1]->col = static_cast<int16_t>(10 + q);
      figures[q + 1]->row = 10;
      figures[q + 1]->hp = 9;
    }
    return t;
  }
};

TEST_F(StartValuesTest, RangedKindsAreTranslatedAndRangesSet) {
  struct Case {
    uint8_t stored;
    uint8_t kind;
    uint8_t weather;  // +447
    uint8_t shortRange;
    uint8_t missileFlags;
  };
  // Several stored codes may end as one kind: 180 and 177 both become 5. Code 174 keeps its number
  // and sets a missile flag instead, and 29 is already final but still receives the short range of
  // 6.
  const Case cases[] = {{176, 28, 1, 6, 0}, {173, 9, 0, 0, 0}, {179, 27, 1, 0, 0}, {182, 8, 1, 0, 0},
                        {181, 7, 1, 0, 0},  {180, 5, 0, 0, 0}, {177, 5, 0, 0, 0},  {174, 174, 0, 0, 1},
                        {29, 29, 0, 6, 0},  {0, 0, 0, 0, 0}};
  for (const Case& c : cases) {
    Troop& t = troop(3);
    t.rangedKind = c.stored;
    finish_troop_values(0);
    EXPECT_EQ(t.rangedKind, c.kind) << int{c.stored};
    EXPECT_EQ(t.weatherSensitive, c.weather) << int{c.stored};
    EXPECT_EQ(t.shortRange, c.shortRange) << int{c.stored};
    EXPECT_EQ(t.missileFlags, c.missileFlags) << int{c.stored};
    reset_troops_state();
  }
}

// A long range below the short one is replaced, not swapped: 3 against 9 gives 9 * 2 + 12 = 30.
// The short ranged value is raised from 0 to 1, and the long one from 1 to 2.
TEST_F(StartValuesTest, RangesAndRangedValuesArePutInOrder) {
  Troop& t = troop(3);
  t.rangedKind = 5;
  t.shortRange = 9;
  t.longRange = 3;
  t.shortRangedValue = 0;
  t.longRangedValue = 1;
  finish_troop_values(0);
  EXPECT_EQ(t.longRange, 9 * 2 + 12);
  EXPECT_EQ(t.shortRangedValue, 1);
  EXPECT_EQ(t.longRangedValue, 2) << "raised to the least ranged value";
}

TEST_F(StartValuesTest, SpeedsAreOrdered) {
  struct Case {
    uint8_t speed, speed2, endSpeed, endSpeed2;
  };
  // A lone second speed moves to the front (0/4 becomes 4/0), no speed at all gives 6, two speeds
  // in rising order stay, and 5/3 is swapped to 3/5.
  for (const Case c : {Case{0, 4, 4, 0}, Case{0, 0, 6, 0}, Case{3, 5, 3, 5}, Case{5, 3, 3, 5}}) {
    Troop& t = troop(2);
    t.speed = c.speed;
    t.speed2 = c.speed2;
    finish_troop_values(0);
    EXPECT_EQ(t.speed, c.endSpeed) << int{c.speed} << "/" << int{c.speed2};
    EXPECT_EQ(t.speed2, c.endSpeed2) << int{c.speed} << "/" << int{c.speed2};
    reset_troops_state();
  }
}

// The words are found inside the text and in either case: "Schwere reiter" counts as riding just
// like "Reiterei", and "Hohepriester" grants magic although it is one word.
TEST_F(StartValuesTest, TextDecidesRidingSpeedAndMagic) {
  struct Case {
    const char* text;
    int percent;
    uint8_t magic;  // a single figure of unit kind 34 keeps it
  };
  for (const Case c : {Case{"Reiterei", 150, 0}, Case{"Schwere reiter", 150, 0}, Case{"Fussvolk", 66, 0},
                       Case{"Magier", 66, 1}, Case{"Hohepriester", 66, 1}}) {
    Troop& t = troop(1);
    std::strncpy(t.text, c.text, sizeof t.text);
    // Without this kind a troop that is not of class 36 would lose its magic again, and the last
    // two cases could not show what the text does.
    t.unitKind = 34;
    finish_troop_values(0);
    EXPECT_EQ(t.speedPercent, c.percent) << c.text;
    EXPECT_EQ(t.magic, c.magic) << c.text;
    reset_troops_state();
  }
}

TEST_F(StartValuesTest, SingleFigureEngineGetsSixCrewAroundItsLeader) {
  Troop& t = troop(1);
  t.subClass = 31;
  finish_troop_values(0);
  // Has to stop the test on failure, since the loop below reads list positions 1 to 6 and follows
  // them to figures.
  ASSERT_EQ(t.figureCount, 7);
  EXPECT_EQ(t.moveFlags & 1, 1);
  for (int i = 0; i < 6; ++i) {
    const Figure& f = *figures[t.figureList[i + 1]];
    const HexStep step = hexNeighbours[0][i];
    EXPECT_EQ(f.classLetter, 255) << i;
    EXPECT_EQ(f.col, 10 + step.dx) << i;
    EXPECT_EQ(f.row, 10 + step.dy) << i;
    // The cell must agree with the new column and row. The leader's own cell would be 10 * 40 + 10
    // = 410 on the fixture's 40-wide map.
    EXPECT_EQ(f.cell, f.row * mapWidth + f.col) << i;
    EXPECT_EQ(f.hp, 9);
    EXPECT_EQ(f.troop, 0);
  }
}

TEST_F(StartValuesTest, ClassAndMagicAreSettled) {
  struct Case {
    int figures;
    uint8_t troopClass, unitKind, magic;
    uint16_t unitType;
    uint8_t endClass, endKind, endMagic;
  };
  // The first two rows differ only in the number of figures, which isolates the single-caster
  // rule. Type 3 leaves class and kind to the other rules, while 217 overrides class, kind and
  // magic together.
  const Case cases[] = {
      {2, 36, 5, 1, 3, 0, 5, 0},     // a class-36 group loses class and magic
      {1, 36, 5, 1, 3, 36, 5, 1},    // a single caster keeps both
      {1, 7, 5, 1, 3, 7, 5, 0},      // magic needs class 36 or unit kind 34
      {3, 7, 5, 0, 217, 36, 17, 1},  // a fixed unit type
      {1, 21, 5, 0, 3, 20, 5, 0},    // heroes of class 21 are class 20
      {2, 7, 5, 0, 114, 132, 5, 0},
  };
  for (const Case& c : cases) {
    Troop& t = troop(c.figures);
    t.troopClass = c.troopClass;
    t.unitKind = c.unitKind;
    t.magic = c.magic;
    t.unitTypeId = c.unitType;
    finish_troop_values(0);
    EXPECT_EQ(t.troopClass, c.endClass) << c.unitType << " class " << int{c.troopClass};
    EXPECT_EQ(t.unitKind, c.endKind) << c.unitType;
    EXPECT_EQ(t.magic, c.endMagic) << c.unitType << " class " << int{c.troopClass};
    reset_troops_state();
  }
}

TEST_F(StartValuesTest, FormationsAndDefaults) {
  Troop& t = troop(4);
  t.allowedFormations = 0x88;
  finish_troop_values(0);
  // Bit 0x80 is exchanged for 0x10 and 0x20 while 0x08 stays, so 0x88 becomes 0x38. The formation
  // chosen, 16, is one of the bits allowed.
  EXPECT_EQ(t.allowedFormations, 0x38);
  EXPECT_EQ(t.formation, 16);
  EXPECT_EQ(t.value, 1);
  EXPECT_EQ(t.staminaValue, 80);
  EXPECT_EQ(t.melee, 1);
  EXPECT_EQ(t.fireDamage, 35);
  EXPECT_EQ(figures[1]->figureFlags & 0x20, 0) << "the leader";
  EXPECT_EQ(figures[2]->figureFlags & 0x20, 0x20);
  EXPECT_EQ(figures[2]->ammo, 10);
  EXPECT_EQ(figureMotions[2]->stamina, 400);

  reset_troops_state();
  // A new reference is needed, as the reset above has emptied the slot that t referred to. This
  // troop names no allowed formation and falls back to 1 for both fields.
  Troop& horde = troop(4);
  finish_troop_values(0);
  EXPECT_EQ(horde.formation, 1);
  EXPECT_EQ(horde.allowedFormations, 1);
}

TEST_F(StartValuesTest, SpriteSizeIsTheFirstSpriteFoundsLargerSide) {
  // Read as two little-endian 16-bit sizes, 30 and 44, so the larger side is 44.
  static uint8_t sprite[4] = {30, 0, 44, 0};
  // Answers for one animation kind only, which makes the search go on until it reaches kind 3.
  // That kind and facing 2 then remain set on the figure.
  dataHooks.figureSprite = [](int figure) -> const uint8_t* {
    return figures[figure]->animKind == 3 ? sprite : nullptr;
  };
  Troop& t = troop(2);
  figures[1]->facing = 8;
  finish_troop_values(0);
  EXPECT_EQ(t.spriteSize, 44);
  EXPECT_EQ(figures[1]->facing, 2);
  EXPECT_EQ(figures[1]->animKind, 3);

  dataHooks.figureSprite = [](int) -> const uint8_t* { return nullptr; };
  EXPECT_EQ(get_figure_sprite_size(0), 60);
  EXPECT_EQ(figures[1]->animKind, 8);
  // No troop was allocated in slot 5, so the fallback of 60 has to come without touching a figure.
  EXPECT_EQ(get_figure_sprite_size(5), 60);
}

}  // namespace
