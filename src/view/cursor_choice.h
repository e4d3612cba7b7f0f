// Which cursor graphic the battle shows and whether the order under the mouse can be given: the
// rules run on the pending order, the selected troop and what lies under the mouse (the hover
// cell of the frame), first rule that applies:
//  1. over a command-bar button (uiFlags UF_BAR_BUTTON) or over the shown minimap: 10504;
//  2. no troop selected: a door that the local side may use, 10627 (closed) or 10628 (open),
//     else the arrow 10619;
//  3. by the pending order kind (see the table in the source);
//  then, for the moving and placing orders, a hover cell of cost 99 or more makes the cursor not
//  valid (on a wall, terrain 19, only for a troop that moves as one block).
// Costs are those of the local player's figures; a terrain outside the defined kinds 0..29 is
// impassable.
#pragma once

#include <cstdint>

// uiFlags bits that the choice reads.
constexpr uint32_t UF_MINIMAP_SHOWN = 0x1;
constexpr uint32_t UF_BAR_BUTTON = 0x4;  // the mouse is on a button of the command bar

// Cursor graphics of the battle (members of artLib).
enum : int32_t {
  CUR_ARTEFACT = 10600,  // also every order not named here
  CUR_MERGE = 10602,
  CUR_GROUP = 10603,
  CUR_SHOOT_BOLT = 10604,
  CUR_SHOOT_ARROW = 10605,
  CUR_SHOOT_STONE = 10606,
  CUR_SHOOT_OTHER = 10607,
  CUR_SHOOT_SPEAR = 10608,
  CUR_ABILITY = 10609,
  CUR_ENTER_BUILDING = 10610,
  CUR_MOVE = 10612,
  CUR_RUN = 10613,
  CUR_FIRE = 10615,
  CUR_RUN_AT_TROOP = 10616,
  CUR_SHOOT_BUILDING = 10617,
  CUR_ARROW = 10619,
  CUR_MOVE_AT_TROOP = 10620,
  CUR_MOVE_DOUBLED = 10622,
  CUR_RUN_DOUBLED = 10623,
  CUR_DOOR_CLOSED = 10627,
  CUR_DOOR_OPEN = 10628,
  CUR_PANEL = 10504,
};

struct BattleCursor {
  int32_t graphic;
  bool valid;  // false: the red outline
};

// The figure that ranges are measured from: the leader of the selected troop when it exists and
// has figures, else figure 1.
int32_t cursor_aim_figure();

// The cursor for the screen position (cursorX, cursorY), measured from `aimFigure`.
BattleCursor choose_battle_cursor(int32_t cursorX, int32_t cursorY, int32_t aimFigure);

// True when the cell's map-object chain holds an artefact (type 19); false for a cell off the map.
bool cell_has_artefact(int32_t cell);
