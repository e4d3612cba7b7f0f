// The deployment screen's input: the cell tests it places troops with, the edge-scroll step and
// the redraw flags of an event. The handler itself is
// CDeploymentScreen::HandleEvent (deployment_screen.h).
#pragma once

#include <cstdint>

#include "ui/battle/deployment_screen.h"

// Redraw flags of one event (bits of the word handed to the screen's drawing).
enum : int32_t {
  REDRAW_TROOP_LIST = 0x01,
  REDRAW_DRAG = 0x02,
  REDRAW_GROUP_LIST = 0x04,
  REDRAW_PANELS = 0x08,  // unit values and rules
  REDRAW_MAP = 0x10,
  REDRAW_TOOL_BAR = 0x20,
};

// The tool-bar buttons by number (two rows of eight).
enum : int {
  TOOL_WALK = 0,
  TOOL_ACTIVE_DEFENCE = 1,
  TOOL_PATROL = 2,
  TOOL_INFO = 3,
  TOOL_FORMATION = 4,
  TOOL_FACING = 5,
  TOOL_ORDER_MODE = 6,
  TOOL_DEPLOY_MODE = 7,
  TOOL_RUN = 8,
  TOOL_PASSIVE_DEFENCE = 9,
  TOOL_ATTACK = 10,
  TOOL_TAKE_BACK = 11,
  TOOL_BATTLE_VIEW_MAP = 12,
  TOOL_DEPLOY_MAP = 13,
  TOOL_PICTURE_MAP = 14,
  TOOL_START = 15,
};

// The troop of the first occupied figure slot of the cell; when all three are empty, the one troop
// whose figures fill every occupied slot of the six neighbours on the map. -1 for two troops, none,
// or a cell outside the map.
int troop_at_cell(int col, int row);
// Whether a member of a battle group may stand on the cell: on the map, in player 0's deployment
// area (a cell of no area when the player has none), and its first slot empty or held by the
// troop itself or a troop of the same group.
bool is_group_cell_free(int col, int row, int troop);
// Whether every figure of the troop, moved so that its first figure stands on (col, row) with its
// shape kept, lands on the map inside player 0's deployment area; always true without an area.
// Keeps the troop's facing within 0..5.
bool troop_fits_deploy_area(int troop, int col, int row);
// Pixels to scroll at a map edge: twice the hundredths of a second since the previous call, 0 for
// the first call, after a reset (reset != 0) or after more than a second. The hundredths not yet
// counted carry over, so fast events still scroll.
int edge_scroll_step(int reset);

// The screen rectangle of tool bar button i (0 .. kDeployToolButtons - 1), two rows of eight; the
// input keeps them in toolButtonRects.
DeployRect tool_button_rect(int i);

// coreHooks.deploymentHandleEvent: the running screen's HandleEvent, 0 without a screen.
int deployment_handle_event(int event);

// The input's words back to their program-start values (the tool rectangles made anew).
void reset_deployment_input();
