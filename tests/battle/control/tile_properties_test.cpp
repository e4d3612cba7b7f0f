/*
 * Checks the table that gives a map graphic its cover, AI value and side, and the function that
 * copies such a row into a structure. The first test reads the table directly through
 * find_tile_properties. The others set up structures and matching graphics entries in the
 * fixture's log, call set_tile_properties by structure index and compare the fields, including
 * those that must stay as they were.
 */
#include <gtest/gtest.h>

#include <set>

#include "battle/control/tile_properties.h"
#include "control_fixture.h"

using TileProperties = ControlTest;

// The end mark must stand right behind the last row and nowhere earlier, or a search that stops at
// it would miss the rows after it.
TEST(TilePropertyTable, HoldsTheRowsInTheirOrderAndEnds) {
  EXPECT_EQ(tilePropertyTable[kTilePropertyRows].graphicId, kTileTableEnd);
  for (int i = 0; i < kTilePropertyRows; ++i) EXPECT_NE(tilePropertyTable[i].graphicId, kTileTableEnd) << i;
  // Graphic 3155 fills the first two rows, so ids are not unique and the order of the rows
  // matters.
  EXPECT_EQ(tilePropertyTable[0].graphicId, 3155);
  EXPECT_EQ(tilePropertyTable[1].graphicId, 3155);
  EXPECT_EQ(tilePropertyTable[kTilePropertyRows - 1].graphicId, 5262);
  struct Row {
    uint16_t id;
    uint16_t cover;
    uint8_t value;
    uint16_t side;
  };
  // The first row of an id decides; ids of several runs are spot-checked.
  const Row rows[] = {
      {3155, 115, 4, 1},  {3156, 115, 11, 1}, {3178, 115, 15, 1}, {3209, 115, 41, 1}, {3446, 100, 31, 4},
      {4562, 170, 25, 3}, {4575, 232, 28, 3}, {4634, 50, 49, 3},  {4612, 120, 2, 4},  {4214, 0, 36, 0},
      {4220, 0, 39, 0},   {4229, 0, 41, 0},   {5180, 170, 4, 1},  {5262, 170, 4, 1},
  };
  for (const Row& r : rows) {
    const TilePropertyRow* found = find_tile_properties(r.id);
    ASSERT_NE(found, nullptr) << r.id;
    EXPECT_EQ(found->cover, r.cover) << r.id;
    EXPECT_EQ(found->aiValue, r.value) << r.id;
    EXPECT_EQ(found->side, r.side) << r.id;
  }
  // 3154 is one below the id of the first row, 5181 is one above a listed id, and the end mark
  // must not be found as if it were a graphic.
  EXPECT_EQ(find_tile_properties(3154), nullptr);
  EXPECT_EQ(find_tile_properties(5181), nullptr);
  EXPECT_EQ(find_tile_properties(kTileTableEnd), nullptr);
}

TEST_F(TileProperties, FillTheStructureAndMarkGatesForValues41To49) {
  struct Case {
    uint16_t graphic;
    uint8_t cover, value, side;
    bool gate;
  };
  const Case cases[] = {
      {4214, 0, 36, 0, false},                             // first occurrence wins over the later 33
      {3209, 115, 41, 1, true},                            // 41: first gate value
      {3196, 115, 20, 1, false}, {4634, 50, 49, 3, true},  // the special gate
      {3197, 115, 44, 1, true},  {4227, 0, 46, 0, true},
  };
  make_structures(static_cast<int>(std::size(cases)));
  log.graphics.resize(std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) {
    log.graphics[i] = {cases[i].graphic, 0, 0};
    // Side 9 and cover 77 occur in none of the cases, so a field that was not written shows up.
    structures[i].complexFlags = 0x02;  // locked; kept
    structures[i].complexSide = 9;
    structures[i].cover = 77;
    set_tile_properties(static_cast<int>(i));
    const Complex& c = structures[i];
    EXPECT_EQ(c.cover, cases[i].cover) << cases[i].graphic;
    EXPECT_EQ(complex_ai_value(c), cases[i].value) << cases[i].graphic;
    EXPECT_EQ(c.complexSide, cases[i].side) << cases[i].graphic;
    // The gate bit 0x01 is added to the flags already there: 0x02 becomes 0x03 for a gate and
    // stays 0x02 otherwise.
    EXPECT_EQ(c.complexFlags, cases[i].gate ? 0x03 : 0x02) << cases[i].graphic;
  }
}

TEST_F(TileProperties, AnUnknownGraphicGetsCover100UnlessItIsOfKind3OrDefinitionClass2) {
  struct Case {
    uint8_t kind;
    uint16_t definitionWord;
    uint8_t cover;
  };
  // The definition class is the top hex digit of the word: 0x2abc is class 2 whatever its lower
  // digits, while 0x3000 is class 3 and gets the default cover.
  const Case cases[] = {{0, 0x1000, 100}, {3, 0x1000, 77}, {0, 0x2abc, 77}, {2, 0x3000, 100}};
  make_structures(static_cast<int>(std::size(cases)));
  for (size_t i = 0; i < std::size(cases); ++i) {
    log.graphics.push_back({1234, cases[i].kind, cases[i].definitionWord});
    structures[i].cover = 77;
    structures[i].complexSide = 5;
    set_complex_ai_value(structures[i], 8);
    set_tile_properties(static_cast<int>(i));
    EXPECT_EQ(structures[i].cover, cases[i].cover) << i;
    // For an unknown graphic only the cover may change; side and AI value keep what was set above.
    EXPECT_EQ(structures[i].complexSide, 5) << i;
    EXPECT_EQ(complex_ai_value(structures[i]), 8) << i;
  }
}

TEST_F(TileProperties, NothingChangesOutsideTheTableOrWithoutAGraphicsEntry) {
  make_structures(2);
  structures[0].cover = 77;
  set_tile_properties(0);  // the hook knows no graphics entry
  // With two structures, index 2 is the first one past the end and -1 lies before the start; both
  // calls must return without writing.
  set_tile_properties(2);
  set_tile_properties(-1);
  EXPECT_EQ(structures[0].cover, 77);
}
