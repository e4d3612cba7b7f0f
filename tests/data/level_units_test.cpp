/*
 * Loads a unit type over a troop the level has already placed and checks which of the two wins for
 * each value. Melee comes from the archive, while magic, side and the placed figure stay as the
 * level set them, and missing figures are added. Progress is recorded through the data hooks.
 */
#include "data/level_units.h"

#include <string>
#include <vector>

#include "battle/troops/troop_tables.h"
#include "data/hooks.h"
#include "unit_fixture.h"

namespace {

// The hook lambdas capture nothing, so their records live at namespace scope and SetUp has to
// clear them.
std::vector<std::string> lines;
int points = 0;

class LevelUnitsTest : public unittest::UnitFixture {
 protected:
  void SetUp() override {
    UnitFixture::SetUp();
    lines.clear();
    points = 0;
    dataHooks.showLoadProgress = [](const char* text, int) { lines.emplace_back(text); };
    dataHooks.advanceLoadProgress = [](int p) { points += p; };
  }
};

TEST_F(LevelUnitsTest, UnitTypeIsTheMasterAndTheLevelKeepsPlaceSideAndFigures) {
  testdata::UnitType u = unit_of(3);
  testdata::put8(u, 212, 7);  // melee
  testdata::put8(u, 219, 1);  // magic, the level's value wins
  write_archive({u});

  ASSERT_TRUE(alloc_troop(2));
  Troop& t = *troops[2];
  std::snprintf(t.text, sizeof t.text, "\"Hallo\"");
  t.side = 3;
  t.melee = 1;
  t.deployCol = 8;
  t.deployRow = 6;
  // The level brings one figure of three, so the load must keep number 1 and allocate two more.
  t.figureList[0] = 1;
  ASSERT_TRUE(alloc_figure(1, 0));
  figures[1]->col = 8;
  figures[1]->row = 6;
  figures[1]->facing = 4;

  lines.clear();
  load_unit_graphics(2, 3);
  EXPECT_EQ(t.melee, 7);
  EXPECT_EQ(t.magic, 0);
  EXPECT_EQ(t.side, 3);
  EXPECT_STREQ(t.text, "Hallo");
  EXPECT_EQ(t.subClass, 254);
  ASSERT_EQ(t.figureCount, 3);
  EXPECT_EQ(t.figureList[0], 1);
  EXPECT_EQ(figures[1]->facing, 4);
  EXPECT_EQ(figures[1]->col, 8);
  EXPECT_EQ(figures[1]->row, 6);
  for (int e = 1; e < 3; ++e) {
    const int num = t.figureList[e];
    ASSERT_GT(num, 1);
    EXPECT_EQ(figures[num]->troop, 2);
    EXPECT_EQ(figures[num]->hp, 10);
  }
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front(), "2 3");
  EXPECT_NE(lines.back().find("geladen"), std::string::npos);
  EXPECT_EQ(points, 100);
}

}  // namespace
