// Debug labels over the drawList entries: building states and hit points, labelled objects'
// extra values, the leading figure's red "O".
#include <string>
#include <vector>

#include "battle/troops/troop_tables.h"
#include "gfx3d/texture_font.h"
#include "late_pass_fixture.h"
#include "view/frame_passes.h"

using namespace mainpasstest;

namespace {

// The figure number of the troop's first member; the second member is kLeader + 1.
constexpr int kTroop = 3, kLeader = 10;

// Draws the labels for a single draw list entry at a time and reads the recorded text calls.
class DebugLabelsTest : public LatePassTest {
 protected:
  // The rows differ in destructibleRow alone: 0 and 5 allow a label, -1 suppresses it. Zero is
  // therefore a valid row and not a sign for none.
  void SetUp() override {
    LatePassTest::SetUp();
    units->add_obj_rows(3);
    units->obj_row(0).destructibleRow = 0;
    units->obj_row(1).destructibleRow = -1;
    units->obj_row(2).destructibleRow = 5;
  }
  // Emptying the list and replacing the recorder keeps entries and calls of an earlier case out of
  // the next one, so a test may call this repeatedly.
  void label_one(int16_t kind, int16_t graphic, int16_t object) {
    drawList.count = 0;
    entry(kind, graphic, object, 4, 4, 300, 200);
    late = LateRecorder{};
    draw_debug_labels();
  }
};

TEST_F(DebugLabelsTest, BuildingsAndLabelledObjectsShowTheirNumbers) {
  const int building = units->add_building({{4, 4}}, 2, 0);
  struct Case {
    const char* what;
    int16_t kind;
    uint8_t type;
    int graphic, heightClass, extra;
    std::string text;  // empty: no label
  };
  // Building labels appear for height classes 1 to 47, with 0 and 48 as the excluded neighbours.
  // The extra value is printed as an unsigned 16-bit number, so -1 reads 65535 and -2 reads 65534.
  // Graphic 77 lies past the three rows and must give no label; the roof gets none although its
  // row 2 would allow one.
  const Case cases[] = {
      {"building of height class 0", 0, 25, building, 0, 300, ""},
      {"building of height class 48", 0, 25, building, 48, 300, ""},
      {"building of height class 5", 0, 25, building, 5, 300, "2/300"},
      {"building of height class 1", 0, 25, building, 1, -1, "2/65535"},
      {"building of height class 47", 0, 25, building, 47, 12, "2/12"},
      {"object with a label value", 0, 0, 0, 0, -2, "65534"},
      {"object without one", 0, 0, 1, 0, 9, ""},
      {"object of a graphic past the rows", 0, 0, 77, 0, 9, ""},
      {"other object types", 0, 7, 0, 0, 9, ""},
      {"battlement", 4, 4, 2, 0, 7, "7"},
      {"bridge", 28, 28, 2, 0, 7, "7"},
      {"battlement part without a label", 29, 29, 1, 0, 7, ""},
      {"roof", 30, 30, 2, 0, 7, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    units->building(building).heightClass = static_cast<uint8_t>(c.heightClass);
    const int object = units->add_object(4, 4, c.type, c.graphic);
    units->object(object).extra = static_cast<int16_t>(c.extra);
    // For a building the object holds the building's index as its graphic, and the entry's own
    // graphic is just 0.
    label_one(c.kind, static_cast<int16_t>(c.type == 25 ? 0 : c.graphic), static_cast<int16_t>(object));
    const std::vector<LateCall> texts = late.of("text");
    // The assert ends the test on a wrong count, so texts[0] below exists whenever a text is
    // expected.
    ASSERT_EQ(texts.size(), c.text.empty() ? 0u : 1u);
    if (c.text.empty()) continue;
    EXPECT_EQ(texts[0].text, c.text);
    EXPECT_EQ(texts[0].x, 300);
    EXPECT_EQ(texts[0].y, 200);
    EXPECT_EQ(texts[0].colour, 0xFFFFFFFFu);
    EXPECT_EQ(texts[0].blend, 1);
    EXPECT_FLOAT_EQ(texts[0].scaleX, 100.0f);
    EXPECT_FLOAT_EQ(texts[0].scaleY, 100.0f);
  }
}

TEST_F(DebugLabelsTest, LeadingFigureGetsARedO) {
  units->add_troop(kTroop, kLeader, {{4, 4}, {5, 4}});
  figureMotions[kLeader]->isLeader = 1;
  // A figure entry carries the figure number in the graphic argument; the object argument stays 0.
  label_one(DL_FIGURE, kLeader, 0);
  const std::vector<LateCall> texts = late.of("text");
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].text, "O");
  EXPECT_EQ(texts[0].colour, 0xFFFF0000u);
  // The red belongs to the one label: the shared font must be white again afterwards.
  EXPECT_EQ(textFonts[0].colour, 0xFFFFFFFFu);
  EXPECT_EQ(late.calls.front().what, "open pass");
  // The second member has no leader mark, and an entry with figure number 4200 must give no text
  // either.
  label_one(DL_FIGURE, kLeader + 1, 0);
  EXPECT_TRUE(late.of("text").empty());
  label_one(DL_FIGURE, 4200, 0);
  EXPECT_TRUE(late.of("text").empty());
}

}  // namespace
