// The map view's context menu: which commands a cell offers in each mode and what they do.
#include <gtest/gtest.h>

#include "editor/editor_frame_state.h"
#include "editor/palette_state.h"
#include "editor/palette_views.h"
#include "editor/ui/map_view_menus.h"
#include "editor/ui/map_view_mouse.h"
#include "map_view_window_fixture.h"

namespace {

using Items = std::vector<CellMenuItem>;

// Part of the compared lists, so the expected menus also fix where the groups are divided.
const CellMenuItem kSeparator{0, ""};

// Puts each kind of content on a cell of its own, given as (column, row): an object on (1, 1), a
// troop without orders on (1, 2), one with orders on (2, 2), a further figure on (3, 2), and a
// tile with overlay and event on (1, 3). Cell (2, 1) stays empty for the contrary cases.
class MapViewMenuTest : public MapViewWindowTest {
 protected:
  MapViewMenuTest() {
    cell(1, 1).objectCount = 1;
    const int32_t type = add_unit_type({{sprite(4, 4, kRed)}});
    place_troop(type, 1, 2, {{0, 0}});
    place_troop(type, 2, 2, {{0, 0}});
    cell(2, 2).troopEvent = 1;
    // A further figure is stored as -10 minus the troop's index, so -11 means troop 1, while -1
    // means no troop.
    cell(3, 2).troopRef = -11;  // covered by a further figure of troop 1
    cell(1, 3).overlayCount = 1;
    // 0 is a real event index, the first slot; a cell without a tile event holds -1.
    cell(1, 3).tileEvent = 0;
    editorDoc.events[0] = {0};
    editorDoc.events[1] = {0};
    editorDoc.eventCount = 2;
  }
  // Commands take their cell from the mouse position kept in editorFrame, so this must run before
  // run_cell_menu_command.
  void mouse_on(int32_t col, int32_t row) {
    const auto [x, y] = pixel_in(col, row);
    editorFrame.viewMouseX = x;
    editorFrame.viewMouseY = y;
  }
};

TEST_F(MapViewMenuTest, EachModeOffersTheCommandsOfTheCellsContent) {
  // The octal escapes are single Latin-1 bytes. Octal stops after three digits, whereas a hex
  // escape before "bergang" would swallow the b.
  const Items tile{{1114, "Kachel benutzen"},      kSeparator, {1124, "Eigenschaften"},
                   {1149, "Event einf\374gen..."}, kSeparator, {1153, "Spezialeffekte..."}};
  const Items tileWithEvent{
      {1114, "Kachel benutzen"},     {1141, "\334bergang \344ndern..."}, kSeparator, {1124, "Eigenschaften"},
      {1149, "Event bearbeiten..."}, {1150, "Event l\366schen"},         kSeparator, {1153, "Spezialeffekte..."}};
  const Items troopHead{{1122, "Einheit benutzen"}, {1121, "Einheit l\366schen"}, kSeparator, {1123, "Eigenschaften"}};
  Items troopNoOrders = troopHead;
  troopNoOrders.push_back({1151, "Befehle einf\374gen..."});
  Items troopOrders = troopHead;
  troopOrders.push_back({1151, "Befehle bearbeiten..."});
  troopOrders.push_back({1152, "Event l\366schen"});
  Items troopMarked = troopHead;
  troopMarked[1] = {1121, "markierte Einheiten l\366schen"};

  // With drawMode 0 the delete item speaks of the marked things and appears on an empty cell too,
  // since it acts on the selection. With drawMode 1 an empty cell offers nothing for objects and
  // units. The tile, library, copy and transition modes share the tile menu.
  struct Case {
    int32_t mode, drawMode, col, row;
    Items items;
  } cases[] = {
      {kEditObjects,
       1,
       1,
       1,
       {{1142, "Objekt benutzen"}, {1119, "Objekt l\366schen"}, kSeparator, {1115, "Eigenschaften"}}},
      {kEditObjects,
       0,
       1,
       1,
       {{1142, "Objekt benutzen"}, {1119, "markierte Objekte l\366schen"}, kSeparator, {1115, "Eigenschaften"}}},
      {kEditObjects, 1, 2, 1, {}},
      {kEditObjects, 0, 2, 1, {{1119, "markierte Objekte l\366schen"}}},
      {kEditUnits, 1, 1, 2, troopNoOrders},
      {kEditUnits, 1, 2, 2, troopOrders},
      {kEditUnits, 1, 3, 2, troopHead},  // a further figure's cell has no orders
      {kEditUnits, 0, 3, 2, troopMarked},
      {kEditUnits, 1, 2, 1, {}},
      {kEditUnits, 0, 2, 1, {{1121, "markierte Einheiten l\366schen"}}},
      {kEditTiles, 1, 2, 1, tile},
      {kEditTiles, 0, 1, 3, tileWithEvent},
      {kEditUserLibrary, 1, 2, 1, tile},
      {kEditCopyBuffer, 1, 1, 3, tileWithEvent},
      {kEditTransitions, 1, 2, 1, tile},
  };
  for (const Case& k : cases) {
    editorFrame.editMode = k.mode;
    editorFrame.drawMode = k.drawMode;
    EXPECT_EQ(cell_menu_items(k.col, k.row), k.items)
        << "mode " << k.mode << " draw " << k.drawMode << " cell (" << k.col << ", " << k.row << ")";
  }
}

TEST_F(MapViewMenuTest, CommandsOpenTheirDialogsOnlyWhereTheCellHasWhatTheyEdit) {
  // Offering a command and running it follow separate conditions. On (3, 2) the menu lists 1123,
  // which opens nothing there, and leaves out 1151, which does open its dialog.
  struct Case {
    int32_t command, col, row;
    const char* logged;  // "" for none
  } cases[] = {
      {1115, 1, 1, "dialog 108"}, {1115, 2, 1, ""},           {1123, 1, 2, "dialog 106"},
      {1123, 3, 2, ""},  // a further figure's cell
      {1124, 2, 1, "dialog 109"}, {1141, 1, 3, "dialog 129"}, {1141, 2, 1, ""},
      {1149, 2, 1, "dialog 141"}, {1151, 3, 2, "dialog 151"}, {1151, 2, 1, ""},
      {1153, 2, 1, "dialog 149"}, {1124, 120, 1, ""},  // off the map
  };
  for (const Case& k : cases) {
    // Without this a dialog logged by an earlier case would still be in the list.
    uitest::hookLog.clear();
    mouse_on(k.col, k.row);
    run_cell_menu_command(k.command);
    EXPECT_EQ(uitest::hookLog, k.logged[0] ? std::vector<std::string>{k.logged} : std::vector<std::string>{})
        << k.command << " on (" << k.col << ", " << k.row << ")";
  }
}

TEST_F(MapViewMenuTest, DeletingCommandsActOnTheCellUnderTheMouse) {
  // In draw mode deleting concerns the cell under the mouse; in select mode it would concern the
  // marked cells.
  editorFrame.drawMode = 1;
  mouse_on(1, 1);
  run_cell_menu_command(kCmdDeleteObjects);
  EXPECT_EQ(cell(1, 1).objectCount, 0);

  editorFrame.editMode = kEditUnits;
  mouse_on(2, 1);
  run_cell_menu_command(kCmdDeleteTroops);  // no troop here: nothing goes
  EXPECT_EQ(editorDoc.editorTroopCount, 2);
  mouse_on(1, 2);
  run_cell_menu_command(kCmdDeleteTroops);
  EXPECT_EQ(editorDoc.editorTroopCount, 1);
  EXPECT_EQ(cell(1, 2).troopRef, -1);

  editorFrame.editMode = kEditTiles;
  mouse_on(1, 3);
  // Read just before the command, so that only its own repaints count.
  const int repaints = frame.mapRepaints;
  run_cell_menu_command(kCmdDeleteTileEvent);
  EXPECT_EQ(cell(1, 3).tileEvent, -1);
  EXPECT_EQ(editorDoc.eventCount, 1);
  EXPECT_EQ(cell(2, 2).troopEvent, 0);  // moved down into the freed slot
  EXPECT_GT(frame.mapRepaints, repaints);
}

TEST_F(MapViewMenuTest, UseCommandsMakeTheCellsTileOrFirstObjectCurrentInItsPalette) {
  const std::vector<int32_t> objects = make_objects(3);
  // The third object is used because it differs from the first palette entry, so a palette that
  // never moved would be noticed.
  cell(1, 1).objects[0] = static_cast<int16_t>(objects[2]);
  const int32_t first = add_tile({}, 21), second = add_tile({}, 22);
  // Sets up a single tile view holding both tiles, with every library number mapped to it, so the
  // palette can find the tile's view.
  tileViews.names = {""};
  tileViews.members = {{first, second}};
  tileViewOfLibNumber.assign(kTileLibNumbers, 0);
  cell(2, 1).tile = static_cast<int16_t>(second);

  editorFrame.editMode = kEditObjects;
  mouse_on(1, 1);
  run_cell_menu_command(kCmdUseObject);
  EXPECT_EQ(palette_item(PaletteKind::objects), objects[2]);
  mouse_on(2, 1);  // no objects: the palette stays
  run_cell_menu_command(kCmdUseObject);
  EXPECT_EQ(palette_item(PaletteKind::objects), objects[2]);

  editorFrame.editMode = kEditTiles;
  // The mouse is still on (2, 1), the cell that was given the second tile.
  run_cell_menu_command(kCmdUseTile);
  EXPECT_EQ(palette_item(PaletteKind::tiles), second);
}

}  // namespace
