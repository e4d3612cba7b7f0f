// The palettes' views and positions, choosing items from elsewhere, the random object pick and the
// unit palette's troop.
#include <gtest/gtest.h>

#include "editing_tools_fixture.h"
#include "editor/border_tables.h"
#include "editor/editor_frame_state.h"
#include "editor/formation_layout.h"
#include "editor/palette_state.h"
#include "editor/select_item_in_palette.h"
#include "editor/unit_library.h"

namespace {

// Tile views: 0 all, 1 "Wald_Laub" {a, b}, 2 "Wiese_Gras" {c, multi}, 3 unnamed {d}.
class PaletteStateTest : public EditingToolTest {
 protected:
  // Sets up the tile tables by hand, so that a view's member list and the view recorded for a
  // library number can be made to disagree in a test.
  PaletteStateTest() {
    a = add_tile({sprite(4, 4, kRed)}, 11);
    b = add_tile({sprite(4, 4, kRed)}, 12);
    c = add_tile({sprite(4, 4, kRed)}, 13);
    multi = add_tile({sprite(4, 4, kRed)}, 14, kFirstPiece);
    further = add_tile({sprite(4, 4, kRed)}, 0, kFurtherPiece);
    // A further piece carries the negated library number of its first piece, which is how a
    // selection finds the whole tile. It is listed in no view itself.
    tileElements[static_cast<size_t>(further)].libNumber = -14;
    d = add_tile({sprite(4, 4, kRed)}, 15);
    tileViews.names = {"", "Wald_Laub", "Wiese_Gras", ""};
    tileViews.members = {{a, b, c, multi, d}, {a, b}, {c, multi}, {d}};
    // Only two views are named. View 3 lies behind this count and holds the tiles without a set.
    tileViews.count = 2;
    // 0 means that no named view holds the tile, and this is what library number 15, tile d,
    // keeps.
    tileViewOfLibNumber.assign(kTileLibNumbers, 0);
    tileViewOfLibNumber[11] = tileViewOfLibNumber[12] = 1;
    tileViewOfLibNumber[13] = tileViewOfLibNumber[14] = 2;
  }

  // Object views: 0 all, 1 "Haus_Stein" {the first two}; `count` objects from library number 500.
  void make_objects(int count) {
    // View 0 must list every object, while the view recorded per library number stays 0 for all
    // but the first two.
    objectViews.names = {"", "Haus_Stein"};
    objectViews.members = {{}, {}};
    objectViewOfLibNumber.assign(kObjectLibNumbers, 0);
    for (int i = 0; i < count; ++i) {
      const int32_t g = add_object(500 + i, {solid(4, 4, kBlue)});
      objectViews.members[0].push_back(g);
      if (i < 2) {
        objectViews.members[1].push_back(g);
        objectViewOfLibNumber[static_cast<size_t>(500 + i)] = 1;
      }
    }
  }

  int32_t a = 0, b = 0, c = 0, multi = 0, further = 0, d = 0;
};

TEST_F(PaletteStateTest, EachViewKeepsItsPositionAndTheToolsFollowTheCurrentTile) {
  EXPECT_EQ(palette_item(PaletteKind::tiles), a);  // view 1 at start
  step_palette(PaletteKind::tiles, 5);
  // View 1 has two members, so a step of 5 from position 0 ends at 1.
  EXPECT_EQ(palette_position(PaletteKind::tiles), 1);  // clamped at the last member
  EXPECT_EQ(editorFrame.currentTileElement, b);

  choose_palette_view(PaletteKind::tiles, 2);
  // A choice from the menu records the view that was left, while each view keeps a position of its
  // own.
  EXPECT_EQ(tilePalette.previousView, 1);
  EXPECT_EQ(editorFrame.currentTileElement, c);
  step_palette(PaletteKind::tiles, -3);
  EXPECT_EQ(palette_position(PaletteKind::tiles), 0);

  choose_palette_view(PaletteKind::tiles, 1);
  EXPECT_EQ(tilePalette.previousView, 2);
  // Back in view 1 the position is still 1, hence b. The steps in view 2 did not change it.
  EXPECT_EQ(palette_item(PaletteKind::tiles), b);

  choose_palette_view(PaletteKind::tiles, 7);  // not loaded: an empty view keeps the last tile
  EXPECT_EQ(palette_count(PaletteKind::tiles), 0);
  EXPECT_EQ(palette_item(PaletteKind::tiles), -1);
  EXPECT_EQ(editorFrame.currentTileElement, b);
  choose_palette_view(PaletteKind::tiles, 200);  // beyond the view menu's commands
  // The rejected number leaves the former view 7 in place.
  EXPECT_EQ(tilePalette.currentView, 7);
}

TEST_F(PaletteStateTest, ViewTitlesSplitTheNameAtItsFirstUnderscore) {
  // Only the first underscore splits the name. Later ones stay in the second half, and the "$1" at
  // the end is dropped from the title.
  tileViews.names[2] = "Wiese_Gras_hoch$1";
  unitViews.names = {"", ""};
  unitViews.members = {{}, {}};
  struct Case {
    PaletteKind kind;
    int32_t view;
    const char* title;
  } cases[] = {
      {PaletteKind::tiles, 0, "Alle Kacheln"},
      {PaletteKind::objects, 0, "Alle Objekte"},
      {PaletteKind::units, 0, "Alle Einheiten"},
      {PaletteKind::tiles, 1, "Wald: Laub"},
      {PaletteKind::tiles, 2, "Wiese: Gras_hoch"},
      {PaletteKind::tiles, 3, "in keinem Set"},
      {PaletteKind::units, 1, ": "},
  };
  for (const Case& k : cases) EXPECT_EQ(palette_view_title(k.kind, k.view), k.title) << k.view;
  // Without an underscore the whole name becomes the first half and the second stays empty.
  EXPECT_EQ(split_view_name("Fels"), "Fels: ");
}

TEST_F(PaletteStateTest, StatusTextsNameTheCountAndTheSetOfTheCurrentTile) {
  choose_palette_view(PaletteKind::tiles, 0);
  set_palette_position(PaletteKind::tiles, 2);
  // The number before the slash is the index of the tile element, not its position in the view.
  // The one behind it is the view's member count.
  EXPECT_EQ(palette_status_count(PaletteKind::tiles), std::to_string(c) + "/5");
  // The name comes from the set recorded for the tile's library number and not from the view on
  // show, which is view 0 here. It keeps its underscore.
  EXPECT_EQ(palette_status_name(PaletteKind::tiles), "Wiese_Gras");
  set_palette_position(PaletteKind::tiles, 4);
  EXPECT_EQ(palette_status_name(PaletteKind::tiles), "keine Setzuordnung");
}

TEST_F(PaletteStateTest, AFurtherPieceOfAMultiCellTileSelectsTheWholeTileInItsView) {
  // The piece's number -14 leads to library number 14, which belongs to view 2, where multi is the
  // second member.
  select_tile_in_palette(further);
  EXPECT_EQ(tilePalette.currentView, 2);
  EXPECT_EQ(palette_position(PaletteKind::tiles), 1);
  EXPECT_EQ(editorFrame.currentTileElement, multi);
  EXPECT_EQ(tilePalette.previousView, 1);  // no choice from the view menu

  select_tile_in_palette(d);  // listed in no named view
  EXPECT_EQ(tilePalette.currentView, 0);
  EXPECT_EQ(palette_item(PaletteKind::tiles), d);
}

TEST_F(PaletteStateTest, ATileMissingFromItsViewLeavesThePositionOnTheViewsLastItem) {
  tileViewOfLibNumber[15] = 1;  // claims d, which view 1 does not hold
  // The search through view 1 finds no match and stops at the last member, position 1.
  select_tile_in_palette(d);
  EXPECT_EQ(tilePalette.currentView, 1);
  EXPECT_EQ(palette_item(PaletteKind::tiles), b);
}

TEST_F(PaletteStateTest, AnObjectOfNoNamedViewSwitchesToAllObjects) {
  make_objects(4);
  select_object_in_palette(objectViews.members[0][3]);
  // Library number 503 has view 0 recorded, so the palette goes to the list of all objects, where
  // the graphic is fourth.
  EXPECT_EQ(objectPalette.currentView, 0);
  EXPECT_EQ(palette_position(PaletteKind::objects), 3);
  EXPECT_EQ(editorFrame.currentObjectGraphic, objectViews.members[0][3]);
  select_object_in_palette(-1);  // counts as graphic 0, listed in view 1
  EXPECT_EQ(objectPalette.currentView, 1);
  EXPECT_EQ(palette_position(PaletteKind::objects), 0);
}

TEST_F(PaletteStateTest, ARandomPickNeverKeepsTheCurrentObject) {
  make_objects(4);
  choose_palette_view(PaletteKind::objects, 0);
  // The pick is trunc(count x rand / 32767), limited to count - 1. If that equals the old
  // position, the next one is taken, wrapping at the end. In the last case 4 x 16384 / 32767 is
  // just above 2, and since the old position is 0, it stays at 2.
  struct Case {
    int32_t from, rand, to;
  } cases[] = {
      {2, 0, 0},
      {2, 20000, 3},  // trunc(4 x 0.61) = 2 is the old position: the next one
      {3, 32767, 0},  // 4 is kept below the count, 3 is old, the next wraps
      {0, 16384, 2},
  };
  for (const Case& k : cases) {
    set_palette_position(PaletteKind::objects, k.from);
    // The value is planted right before the pick, so that the pick is what consumes it.
    next_rand(k.rand);
    pick_random_object_in_group();
    EXPECT_EQ(palette_position(PaletteKind::objects), k.to) << "rand " << k.rand;
  }
  choose_palette_view(PaletteKind::objects, 5);  // empty
  pick_random_object_in_group();
  EXPECT_EQ(palette_position(PaletteKind::objects), 0);
  // An empty object view leaves no current object, whereas an empty tile view keeps the last tile.
  EXPECT_EQ(editorFrame.currentObjectGraphic, -1);
}

TEST_F(PaletteStateTest, TheAdjacentEntryIsTheCurrentTilesListWithoutItsCount) {
  // The table is a row of lists, each with its count in front: at 0 the two entries 12 and 13, at
  // 3 the single entry 11. The start table is indexed by library number, and -1 means no list.
  tileAdjacency = {2, 12, 13, 1, 11};
  tileAdjacencyStart.assign(kTileLibNumbers, -1);
  tileAdjacencyStart[11] = 0;
  tileAdjacencyStart[12] = 3;
  const std::span<const int32_t> entry = palette_adjacent_entry(PaletteKind::tiles);
  EXPECT_EQ(std::vector<int32_t>(entry.begin(), entry.end()), (std::vector<int32_t>{12, 13}));
  step_palette(PaletteKind::tiles, 1);
  EXPECT_EQ(palette_adjacent_entry(PaletteKind::tiles).size(), 1u);
  // Index 4 holds the entry 11, which is now read as a count of eleven. The list would pass the
  // table's end, so the result is empty.
  tileAdjacencyStart[12] = 4;  // a count that runs past the table
  EXPECT_TRUE(palette_adjacent_entry(PaletteKind::tiles).empty());
  choose_palette_view(PaletteKind::tiles, 2);
  // The current tile is now c, library number 13, whose start is still -1.
  EXPECT_TRUE(palette_adjacent_entry(PaletteKind::tiles).empty());
}

class TroopTemplateTest : public PaletteStateTest {
 protected:
  // A unit type of four figures laid out in its own formation, REIHE1.
  int32_t four_figure_type() {
    const RleSprite* s = sprite(4, 4, kGreen);
    const int32_t t = add_unit_type({{s}, {s}, {s}, {s}});
    Troop& type = unitTypes[static_cast<size_t>(t)];
    // The layout writes columns and rows into the shared figure table, so this sets the type's own
    // formation.
    layout_formation(type, unitTypeFigures, kReihe1);
    return t;
  }
};

TEST_F(TroopTemplateTest, TheTroopStandsInTheChosenFormationNotTheTypesOwn) {
  const int32_t first = four_figure_type(), second = four_figure_type();
  unitViews.names = {"", "Mensch_Fuss"};
  unitViews.members = {{first, second}, {first, second}};
  placementFormation = kReihe2;  // "Formation festlegen"
  build_troop_template();
  step_palette(PaletteKind::units, 1);
  // The template is built once for the first type and again after the step, so the checks below
  // also show that the second build replaces the first.
  build_troop_template();

  const Troop& troop = editorFrame.troopTemplate;
  EXPECT_EQ(editorFrame.troopTemplateType, second);
  EXPECT_EQ(troop.formation, kReihe2);
  // The expected layout is worked out on copies, because layout_formation would otherwise
  // rearrange the type itself. The whole figure table is copied, since figureList indexes into it.
  Troop expected = unitTypes[static_cast<size_t>(second)];
  std::vector<Figure> figures(unitTypeFigures);
  layout_formation(expected, figures, kReihe2);
  for (int j = 0; j < 4; ++j) {
    // The template has its own figures, numbered from 0, unlike the type, whose list points into
    // the shared table.
    EXPECT_EQ(troop.figureList[j], j);
    const Figure& got = editorFrame.troopTemplateFigures[static_cast<size_t>(j)];
    const Figure& want = figures[expected.figureList[j]];
    EXPECT_EQ(got.col, want.col) << j;
    EXPECT_EQ(got.row, want.row) << j;
  }
  EXPECT_EQ(editorFrame.troopTemplateFigures[3].row, 1);  // two rows of two
  EXPECT_EQ(figures[expected.figureList[3]].row, 1);
  EXPECT_EQ(unitTypeFigures[expected.figureList[3]].row, 0);  // the type itself stays in one row

  choose_palette_view(PaletteKind::units, 3);  // empty: the troop stays
  build_troop_template();
  // With nothing to build from, the former template must survive and not be cleared.
  EXPECT_EQ(editorFrame.troopTemplateType, second);
}

TEST_F(TroopTemplateTest, AUnitOfNoNamedViewSwitchesToAllUnits) {
  const int32_t first = four_figure_type(), second = four_figure_type();
  unitViews.names = {"", "Mensch_Fuss"};
  unitViews.members = {{first, second}, {first}};
  unitViewOfType = {1, 0};
  // The placed troop gets number 0 and is of the second type. Selecting takes the number of a
  // placed troop, and reading the 0 as a type would end at the first type in view 1.
  place_troop(second, 5, 5, {{0, 0}});
  select_unit_in_palette(0);
  EXPECT_EQ(unitPalette.currentView, 0);
  EXPECT_EQ(palette_item(PaletteKind::units), second);
  EXPECT_EQ(palette_view_title(PaletteKind::units, unitPalette.currentView), "Alle Einheiten");
}

}  // namespace
