// Roofs in the main pass: drawn after the things under them by moving through drawList.
#include "main_pass_fixture.h"
#include "view/frame_passes.h"
#include "view/level_inputs.h"

using namespace mainpasstest;

namespace {

class RoofOrderTest : public MainPassTest {
 protected:
  void SetUp() override {
    MainPassTest::SetUp();
    units->add_obj_rows(2, 1);  // row 0: objects; row 1: the roof's offsets
    rec.cacheTextures[1023] = {64, 64};
  }
  // The roof row's quad offsets and lower edge.
  void roof_row(int left, int top, int right, int bottom, int edge) {
    const int values[5] = {left, top, right, bottom, edge};
    for (int i = 0; i < 5; ++i) units->obj_row(1).frames[i].raw = static_cast<uint32_t>(values[i]);
  }
  int object_at(int col, int row, int x) {
    return entry(0, 0, static_cast<int16_t>(units->add_object(col, row, 2, 0)), col, row, x, 100);
  }
  int roof_at(int col, int row, int x) { return entry(30, 1, 0, col, row, x, 100); }
  // What the pass drew, in order: "o<x>" an object sprite, "r<x>" a roof quad (by its left edge).
  std::vector<std::string> drawn() const {
    std::vector<std::string> out;
    for (const DrawCall& c : rec.calls) {
      if (c.what == "sprite") out.push_back("o" + std::to_string(c.x));
      if (c.what == "quad") out.push_back("r" + std::to_string(c.x));
    }
    return out;
  }
};

TEST_F(RoofOrderTest, RoofThatIsTheLastEntryIsDrawnInPlace) {
  roof_row(-5, -40, 50, 10, -1000);
  object_at(2, 2, 10);
  roof_at(3, 2, 20);
  draw_main_pass();
  EXPECT_EQ(drawn(), (std::vector<std::string>{"o10", "r15"}));
  const DrawCall quad = rec.of("quad")[0];
  EXPECT_EQ(std::vector<int>({quad.x, quad.y, quad.x1, quad.y1}), std::vector<int>({15, 60, 70, 110}));
  EXPECT_EQ(quad.blend, 0);
  EXPECT_EQ(currentEntry, -1);
}

TEST_F(RoofOrderTest, RoofFollowedByObjectsBelowItsEdgeStepsOnAndIsDrawnLast) {
  roof_row(0, 0, 10, 10, -1000);
  roof_at(3, 2, 20);
  object_at(2, 2, 30);
  object_at(4, 2, 40);
  const int32_t cells[3] = {drawListCell[0], drawListCell[1], drawListCell[2]};
  draw_main_pass();
  EXPECT_EQ(drawn(), (std::vector<std::string>{"o30", "o40", "r20"}));
  EXPECT_EQ(drawList.kind[2], 30);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(drawListCell[i], cells[i]);  // cells stay with their places
}

TEST_F(RoofOrderTest, WithoutAPartnerBelowItsEdgeTheRoofTradesWithTheLastEntry) {
  roof_row(0, 0, 10, 10, 1000);  // an edge below every row line
  roof_at(3, 2, 20);
  object_at(2, 2, 30);
  object_at(4, 2, 40);
  draw_main_pass();
  EXPECT_EQ(drawn(), (std::vector<std::string>{"o40", "o30", "r20"}));
}

TEST_F(RoofOrderTest, FigurePartnerIsDrawnInTheRoofsPlaceAndTheRoofInTheFigures) {
  roof_row(0, 0, 10, 10, -1000);
  units->add_troop(3, 10, {{3, 3}});
  roof_at(3, 2, 20);
  const int figure = entry(DL_FIGURE, 10, 0, 3, 3, 50, 100);
  drawListSprite[figure] = units->obj_row(0).frames[0].get<const RleSprite>();
  object_at(4, 3, 60);
  draw_main_pass();
  EXPECT_EQ(drawList.kind[0], DL_FIGURE);
  EXPECT_EQ(drawList.kind[1], 30);
  EXPECT_EQ(drawListSprite[1], drawListSprite[0]);  // the roof keeps the figure's sprite field
  EXPECT_EQ(drawn(), (std::vector<std::string>{"o50", "r20", "o60"}));
}

}  // namespace
