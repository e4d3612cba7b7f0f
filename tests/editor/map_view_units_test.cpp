// The map view's troops and special effects.
#include <gtest/gtest.h>

#include "editor/cell_marks.h"
#include "editor/editor_frame_state.h"
#include "editor/editor_options.h"
#include "editor/game_tables.h"
#include "editor/map_view_render.h"
#include "map_view_fixture.h"

namespace {

// Gives a unit type whose two sprite sets have one colour per facing, so that a pixel's colour
// tells which facing was drawn.
class MapViewUnits : public MapViewTest {
 protected:
  MapViewUnits() {
    add_tile({sprite(42, 34, kGrey)});
    for (uint16_t c : {kRed, kGreen, kBlue, kYellow, kCyan, kOrange}) facings.push_back(sprite(4, 4, c));
    unit = add_unit_type({facings, facings});
  }
  std::vector<const RleSprite*> facings;  // facing 0 red, 1 green, ... 5 orange
  int32_t unit = 0;
};

// The first troop's anchor cell (2, 3) begins at (84, 102), which puts its figure at (105, 110).
// An odd row offset moves a figure 21 pixels left whatever the parity of the anchor row: 105 + 42
// - 21 = 126 for the first troop, 252 - 21 = 231 for the second.
TEST_F(MapViewUnits, FiguresStandAtTheirCellOffsetsWithTheSpriteOfTheirFacing) {
  place_troop(unit, 2, 3, {{0, 0}, {1, 1}});  // odd anchor row
  place_troop(unit, 5, 4, {{0, 0}, {0, 1}});  // even anchor row
  // Figures are numbered across troops, so 1 and 3 are the second figures of the two troops.
  editorDoc.editorFigures[1].facing = 2;
  editorDoc.editorFigures[3].facing = 5;
  draw_map_view();
  EXPECT_EQ(pixel(42 * 3 - 21, 34 * 3 + 8), kRed);
  EXPECT_EQ(pixel(42 * 4 - 21 - 21, 34 * 4 + 8), kBlue);
  EXPECT_EQ(pixel(42 * 6, 34 * 4 + 8), kRed);
  EXPECT_EQ(pixel(42 * 6 - 21, 34 * 5 + 8), kOrange);
}

TEST_F(MapViewUnits, FiguresAreLeftOutWhenTheyCannotOrShouldNotBeShown) {
  struct Case {
    const char* what;
    void (*change)();
    bool drawn;
  };
  const Case cases[] = {
      {"a plain figure", [] {}, true},
      {"a figure marked 255", [] { editorDoc.editorFigures[0].classLetter = 255; }, false},
      {"a facing beyond the view's six sprites", [] { editorDoc.editorFigures[0].facing = 9; }, false},
      {"without the graphics archive", [] { noGraphicsArchive = 1; }, false},
      {"with the unit layer off", [] { editorFrame.viewLayers &= ~kLayerUnits; }, false},
      {"a troop reference beyond the troops", [] { editorDoc.cell(2, 3).troopRef = 7; }, false},
      {"a covered cell", [] { editorDoc.cell(2, 3).troopRef = -10; }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from an empty troop list, the archive present and the layers on. The change
    // has to come after place_troop, since several cases alter what that call has just set up.
    editorDoc.editorTroopCount = editorDoc.editorFigureCount = 0;
    place_troop(unit, 2, 3, {{0, 0}});
    noGraphicsArchive = 0;
    editorFrame.viewLayers = 0xF0;
    c.change();
    draw_map_view();
    EXPECT_EQ(count_pixels(kRed) == 16, c.drawn);
  }
}

TEST_F(MapViewUnits, SelectedTroopsFadeWhileTheUnitToolSelects) {
  place_troop(unit, 2, 3, {{0, 0}});
  place_troop(unit, 4, 3, {{0, 0}});
  // Marks are indexed by row, then column. The second troop has only an object mark and must never
  // fade.
  cellMarks[3][2] = kMarkUnit;
  cellMarks[3][4] = kMarkObject;
  struct Case {
    int32_t drawMode, editMode;
    bool faded;
  };
  for (const Case& c : {Case{0, kEditUnits, true}, Case{1, kEditUnits, false}, Case{0, kEditObjects, false}}) {
    editorFrame.drawMode = c.drawMode;
    editorFrame.editMode = c.editMode;
    draw_map_view();
    EXPECT_EQ(pixel(42 * 3 - 21, 34 * 3 + 8) != kRed, c.faded) << c.drawMode << " " << c.editMode;
    EXPECT_EQ(pixel(42 * 5 - 21, 34 * 3 + 8), kRed);
  }
}

// Effect numbers start at 1: effect n uses sfxInfos[n - 1], and 0 means none. Effect 2 has no
// graphic and effect 3 lies beyond the count of 2. The layer value 0x70 lacks the bit 0x80, which
// hides the effect. Cell (2, 4) begins at (105, 136), so the graphic stands at (126, 144).
TEST_F(MapViewUnits, EffectsShowTheirGraphicAtTheFigureAnchor) {
  sfxInfos[0].graphic = add_art(solid(4, 4, kWhite));
  sfxInfos[1].graphic = -1;
  sfxInfoCount = 2;
  struct Case {
    uint8_t effect;
    int32_t layers;
    bool drawn;
  };
  const Case cases[] = {{1, 0xF0, true}, {1, 0x70, false}, {0, 0xF0, false}, {2, 0xF0, false}, {3, 0xF0, false}};
  for (const Case& c : cases) {
    cell(2, 4).effect = c.effect;
    editorFrame.viewLayers = c.layers;
    draw_map_view();
    EXPECT_EQ(count_pixels(kWhite) == 16, c.drawn) << int{c.effect} << " " << c.layers;
    EXPECT_EQ(pixel(42 * 3, 34 * 4 + 8) == kWhite, c.drawn);
  }
}

}  // namespace
