// The map view's mouse: the texts that describe the cell under it, when they are rewritten, and how
// the buttons reach the tools and the selection rectangle.
#include <gtest/gtest.h>

#include <cstring>

#include "editor/cell_marks.h"
#include "editor/copied_cell.h"
#include "editor/editor_frame_state.h"
#include "editor/palette_state.h"
#include "editor/tile_elements.h"
#include "editor/tile_types.h"
#include "editor/tool_selection.h"
#include "editor/ui/map_view_mouse.h"
#include "editor/view_grid.h"
#include "editor/visible_magnets.h"
#include "map_view_window_fixture.h"

namespace {

// Plays the mouse by calling the handlers directly: describe_cell_under_mouse serves as the move,
// map_view_left_down and map_view_left_up as the button.
class MapViewMouseTest : public MapViewWindowTest {
 protected:
  // dx shifts the point in pixels, to move within a cell without leaving it.
  void move_to(int32_t col, int32_t row, int dx = 0) {
    const auto [x, y] = pixel_in(col, row);
    describe_cell_under_mouse(x + dx, y);
  }
  // The move comes first, as a real mouse has to reach a cell before it can press there.
  void press(int32_t col, int32_t row) {
    const auto [x, y] = pixel_in(col, row);
    describe_cell_under_mouse(x, y);
    map_view_left_down(x, y);
  }
  // A left-button drag from one cell to another.
  void drag(CellPos from, CellPos to) {
    press(from.col, from.row);
    move_to(to.col, to.row);
    map_view_left_up();
  }
  // Scans row by row, so expected lists must be in that order: {1, 1}, {2, 1}, then {1, 2}. Given
  // several bits, it returns cells that carry at least one of them.
  std::vector<CellPos> marked(uint8_t bit) const {
    std::vector<CellPos> cells;
    for (int32_t r = 0; r < editorDoc.mapHeight; ++r)
      for (int32_t c = 0; c < editorDoc.mapWidth; ++c)
        if (cellMarks[r][c] & bit) cells.push_back({c, r});
    return cells;
  }
};

TEST_F(MapViewMouseTest, EachEditModeDescribesTheCellInItsOwnTerms) {
  const std::vector<int32_t> objects = make_objects(2);
  // The name table needs its full size before a name can be copied into a slot.
  tileNames.assign(kTileElementSlots, {});
  const int32_t tile = add_tile({});
  std::strcpy(tileNames[static_cast<size_t>(tile)].data(), "Gras");
  std::strcpy(terrainTypeNames[3], "Wiese");
  std::strcpy(terrainTypeNames[7], "Sumpf");
  name_troop(5, "Ritter", 6, 42);
  visibleMagnetCount = 4;

  EditorCell& c = cell(2, 3);
  c.tile = static_cast<int16_t>(tile);
  c.height = -2;
  c.terrainType = 3;
  c.flammability = 4;
  c.tileEvent = 9;
  c.troopEvent = -1;
  // -15 is -10 - 5: unit mode resolves it to troop 5, while the long tile text shows the raw
  // number.
  c.troopRef = -15;  // covered by a further figure of troop 5
  c.objectCount = 2;
  // The objects are stored in reverse, so "Typ1 Typ0" proves that the text follows the cell's
  // order and not the order of creation.
  c.objects[0] = static_cast<int16_t>(objects[1]);
  c.objects[1] = static_cast<int16_t>(objects[0]);
  EditorCell& overridden = cell(1, 1);
  overridden = c;
  // The override wins over terrainType: this cell reads as type 7, "Sumpf", although its copied
  // type is still 3, "Wiese".
  overridden.terrainOverride = 7;
  overridden.troopRef = 5;

  struct Case {
    int32_t mode, col, row;
    const char *shortText, *longText;
  } cases[] = {
      {kEditTiles, 2, 3, "Gras H\366he:-2 Typ:Wiese Brennbarkeit:4",
       "Kachelindex:1 H\366he:-2 Typ:Wiese EinheitenID:-15 Brennbarkeit:4 Kachelevent:9 Einheitenbefehl:-1"},
      {kEditTransitions, 1, 1, "Gras H\366he:-2 Typ:Sumpf Brennbarkeit:4",
       "Kachelindex:1 H\366he:-2 Typ:Sumpf EinheitenID:5 Brennbarkeit:4 Kachelevent:9 Einheitenbefehl:-1"},
      {kEditObjects, 2, 3, "2 Objekt(e): Typ1 Typ0", "2 Objekt(e): Typ1 Typ0 Mpt:4"},
      {kEditObjects, 4, 4, "Kein Objekt", "Kein Objekt"},
      {kEditUnits, 2, 3, "Ritter ID:5", "Ritter ID:5 Reich:Elfen Herkunft:42"},
      {kEditUnits, 1, 1, "Ritter ID:5", "Ritter ID:5 Reich:Elfen Herkunft:42"},
      {kEditUnits, 4, 4, "Keine Einheit", "Keine Einheit"},
  };
  // The expected long texts contain "Kachelindex:1", so another slot would make them all
  // meaningless; the test stops here in that case.
  ASSERT_EQ(tile, 1);
  for (const Case& k : cases) {
    editorFrame.editMode = k.mode;
    const CellDescription d = describe_cell(k.col, k.row);
    EXPECT_EQ(d.position, "X: " + std::to_string(k.col) + " Y: " + std::to_string(k.row));
    EXPECT_EQ(d.shortText, k.shortText) << "mode " << k.mode;
    EXPECT_EQ(d.longText, k.longText) << "mode " << k.mode;
  }
}

TEST_F(MapViewMouseTest, RealmNamesEndWithTheTwoParties) {
  EXPECT_STREQ(realm_name(0), "Neutral");
  EXPECT_STREQ(realm_name(5), "Imperium (b\366se)");
  EXPECT_STREQ(realm_name(10), "R\344uber");
  EXPECT_STREQ(realm_name(13), "Partei 2");
  // 13 is the last realm with a name; the number after it gives an empty string, not a null
  // pointer.
  EXPECT_STREQ(realm_name(14), "");
}

TEST_F(MapViewMouseTest, TextsChangeOnlyWhenTheMouseReachesAnotherCellOrLeavesTheMap) {
  view(256, 256, 96, 0);  // columns 96..101: the view's right part lies off the map
  // The steps build on each other, because the last described cell is remembered between them.
  // Leaving the map must also forget that cell: otherwise the return to column 99 in the last step
  // would count as no change and "Außerhalb" would stay on display.
  struct Step {
    int32_t col, row, dx;
    bool rewritten;
    const char *position, *shortText, *tooltip;  // "" where nothing is written
  } steps[] = {
      {98, 3, 0, true, "X: 98 Y: 3", "Kein Objekt", "Kein Objekt"},
      {98, 3, 20, false, "", "", ""},  // within the same cell: a repaint only
      {99, 3, 0, true, "X: 99 Y: 3", "Kein Objekt", "Kein Objekt"},
      {100, 3, 0, true, "Au\337erhalb", "", "Au\337erhalb"},
      {101, 4, 0, false, "", "", ""},                                // still outside: shown once
      {99, 3, 0, true, "X: 99 Y: 3", "Kein Objekt", "Kein Objekt"},  // back onto the last described cell
  };
  editorFrame.editMode = kEditObjects;
  for (const Step& s : steps) {
    // Emptied before each move, so a text that was not rewritten reads as "".
    frame.status[1] = frame.status[2] = "";
    mapViewMouse.tooltipText = "";
    const int repaints = frame.mapRepaints;
    auto [x, y] = pixel_in(s.col, s.row);
    x += s.dx;
    EXPECT_EQ(describe_cell_under_mouse(x, y), s.rewritten) << s.col;
    // Every move repaints exactly once, whether or not the texts change.
    EXPECT_EQ(frame.mapRepaints, repaints + 1) << s.col;
    EXPECT_EQ(editorFrame.viewMouseX, x);
    EXPECT_EQ(frame.status[2], s.position) << s.col;
    EXPECT_EQ(frame.status[1], s.shortText) << s.col;
    EXPECT_EQ(mapViewMouse.tooltipText, s.tooltip) << s.col;
  }
}

TEST_F(MapViewMouseTest, TheLeftButtonPaintsAStrokeUntilItIsReleased) {
  const int32_t grass = add_tile_of(TileType{});
  editorFrame.currentTileElement = grass;
  press(1, 2);
  EXPECT_EQ(editorFrame.strokeActive, 1);
  // The mouse jumps from column 1 to column 3, and (2, 2) is missing from the expected cells: only
  // cells the mouse reports are painted, with nothing filled in between.
  move_to(3, 2);
  move_to(4, 4);
  map_view_left_up();
  EXPECT_EQ(editorFrame.strokeActive, 0);
  move_to(5, 5);  // the button is up: no more paint
  EXPECT_EQ(cells_with_tile(grass), (std::vector<CellPos>{{1, 2}, {3, 2}, {4, 4}}));
}

TEST_F(MapViewMouseTest, InDrawModeTheLeftButtonPlacesWithTheToolOfTheEditMode) {
  const int32_t grass = add_tile_of(TileType{});
  const int32_t stone = add_tile_of(TileType{});
  editorFrame.currentTileElement = grass;
  // All three tools are loaded up front, so the mode alone decides what a press places.
  editorFrame.currentObjectGraphic = make_objects(1)[0];
  CopiedCell copied{};
  copied.tile = static_cast<int16_t>(stone);
  copied.piece = -1;
  copyBuffer = {copied};
  copyBufferCount = 1;
  // Each case uses a cell of its own, so nothing placed by an earlier one can be mistaken for its
  // result.
  struct Case {
    int32_t mode, col, row;
    int32_t tile, objects;
  } cases[] = {
      {kEditTiles, 1, 1, grass, 0},
      {kEditObjects, 2, 1, 0, 1},
      {kEditCopyBuffer, 3, 1, stone, 0},
  };
  for (const Case& k : cases) {
    editorFrame.editMode = k.mode;
    press(k.col, k.row);
    map_view_left_up();
    EXPECT_EQ(cell(k.col, k.row).tile, k.tile) << "mode " << k.mode;
    EXPECT_EQ(cell(k.col, k.row).objectCount, k.objects) << "mode " << k.mode;
  }
}

TEST_F(MapViewMouseTest, ADraggedRectangleMarksTheLayerOfTheEditMode) {
  cell(3, 2).objectCount = 1;
  place_troop(add_unit_type({{sprite(4, 4, kRed)}}), 2, 1, {{0, 0}});
  // Both corners belong to the rectangle: (1, 1) to (3, 2) is three columns by two rows.
  const std::vector<CellPos> block{{1, 1}, {2, 1}, {3, 1}, {1, 2}, {2, 2}, {3, 2}};
  // Tiles are marked on every cell of the block, objects and units only where the cell holds one.
  // Transition mode has no rectangle at all, so it is checked against all three bits at once.
  struct Case {
    int32_t mode;
    uint8_t bit;
    std::vector<CellPos> marked;
  } cases[] = {
      {kEditTiles, kMarkTile, block},      {kEditObjects, kMarkObject, {{3, 2}}},
      {kEditUnits, kMarkUnit, {{2, 1}}},   {kEditUserLibrary, kMarkTile, block},
      {kEditCopyBuffer, kMarkTile, block}, {kEditTransitions, kMarkTile | kMarkObject | kMarkUnit, {}},
  };
  editorFrame.drawMode = 0;
  for (const Case& k : cases) {
    // Marks and redraw flags outlast a drag, so each case has to start without them.
    clear_cell_marks();
    clear_cell_redraw();
    editorFrame.editMode = k.mode;
    press(1, 1);
    move_to(3, 2);
    // Indexed row first: this is column 3, row 2, the corner the mouse has just reached.
    EXPECT_EQ(cellRedraw[2][3], k.mode != kEditTransitions ? 1 : 0) << "the preview follows the mouse";
    map_view_left_up();
    EXPECT_EQ(marked(k.bit), k.marked) << "mode " << k.mode;
    EXPECT_EQ(selectionRectangle.dragging, 0);
  }
}

TEST_F(MapViewMouseTest, ARectangleDraggedOffTheMapEndsOnItsEdgeAndAReleaseAloneAppliesNothing) {
  editorFrame.drawMode = 0;
  press(2, 2);
  const auto [x, y] = pixel_in(2, 2);
  // Only x leaves the view; y keeps the drag in row 2, which gives columns 0 to 2 of that row.
  describe_cell_under_mouse(-100, y);  // left of the view: the end clamps to column 0
  map_view_left_up();
  EXPECT_EQ(marked(kMarkTile), (std::vector<CellPos>{{0, 2}, {1, 2}, {2, 2}}));
  map_view_left_down(x, -100);  // above the view: no rectangle starts
  map_view_left_up();
  EXPECT_EQ(marked(kMarkTile), (std::vector<CellPos>{{0, 2}, {1, 2}, {2, 2}}));
}

TEST_F(MapViewMouseTest, TheRightButtonOnAnEmptyCellTurnsTheFormationOrPicksAnotherObject) {
  make_objects(4);
  cell(1, 1).objectCount = 1;
  place_troop(add_unit_type({{sprite(4, 4, kRed)}}), 2, 2, {{0, 0}});
  // Every case starts at palette position 2 and facing 0, so a result of 2 and 0 means the click
  // did nothing.
  struct Case {
    int32_t mode, drawMode, col, row;
    int32_t objectPosition, facing;
  } cases[] = {
      {kEditObjects, 1, 3, 3, 0, 0},  // empty cell: rand 0 picks position 0
      {kEditObjects, 1, 1, 1, 2, 0},  // the cell holds an object
      {kEditObjects, 0, 3, 3, 2, 0},  // select mode
      {kEditUnits, 1, 3, 3, 2, 1},    // empty cell: turned by 60 degrees
      {kEditUnits, 1, 2, 2, 2, 0},    // the troop's cell
      {kEditTiles, 1, 3, 3, 2, 0},
  };
  for (const Case& k : cases) {
    editorFrame.editMode = k.mode;
    editorFrame.drawMode = k.drawMode;
    editorFrame.troopTemplate.facing = 0;
    set_palette_position(PaletteKind::objects, 2);
    // Fixes the next random number. 0 picks position 0, which can be told apart from the starting
    // position 2.
    next_rand(0);
    const auto [x, y] = pixel_in(k.col, k.row);
    map_view_right_down(x, y);
    EXPECT_EQ(palette_position(PaletteKind::objects), k.objectPosition) << "mode " << k.mode << " cell " << k.col;
    EXPECT_EQ(editorFrame.troopTemplate.facing, k.facing) << "mode " << k.mode << " cell " << k.col;
  }
}

}  // namespace
