// The map view's context menu: the commands that the cell under the mouse offers in the current
// edit and draw mode, and what each command does. Plain C++; the map view window turns the items
// into a popup menu and runs the chosen command.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum CellMenuCommand : int32_t {
  kCmdUseTile = 1114,
  kCmdObjectProperties = 1115,
  kCmdDeleteObjects = 1119,
  kCmdDeleteTroops = 1121,
  kCmdUseUnit = 1122,
  kCmdUnitProperties = 1123,
  kCmdTileProperties = 1124,
  kCmdEditTransitions = 1141,
  kCmdUseObject = 1142,
  kCmdTileEvent = 1149,
  kCmdDeleteTileEvent = 1150,
  kCmdTroopOrders = 1151,
  kCmdDeleteTroopOrders = 1152,
  kCmdSpecialEffects = 1153,
};

// The dialogs that the commands open through editorUiHooks.runDialog; each edits the cell under the
// mouse (viewMouseX, viewMouseY).
enum CellDialog : int32_t {
  kDialogUnitProperties = 106,
  kDialogObjectProperties = 108,
  kDialogTileProperties = 109,
  kDialogEditTransitions = 129,
  kDialogTileEvent = 141,
  kDialogSpecialEffects = 149,
  kDialogTroopOrders = 151,
};

// One menu line (code page 1252); id 0 is a separator.
struct CellMenuItem {
  int32_t id;
  std::string text;
  friend bool operator==(const CellMenuItem&, const CellMenuItem&) = default;
};

// The menu of cell (col, row) of the map; empty in object and unit mode on a cell without objects
// or troop in draw mode.
std::vector<CellMenuItem> cell_menu_items(int32_t col, int32_t row);
// Runs a menu command on the cell under the mouse; nothing when the mouse is off the map.
void run_cell_menu_command(int32_t id);
