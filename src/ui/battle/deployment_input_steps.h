// The steps of one deployment-screen event, shared by the input's files: the pointer as the event
// sees it, the redraw flags it collects, and the helpers that several branches use.
#pragma once

#include <cstdint>

#include "ui/battle/deployment_screen.h"

struct DeployEvent {
  CDeploymentScreen& screen;
  int32_t x = 0, y = 0;    // the pointer in client pixels
  int32_t dx = 0, dy = 0;  // its movement since the previous event
  bool left = false, right = false;
  bool pressed = false;   // the left button went down since the previous event
  bool released = false;  // the left button went up since the previous event
  int32_t redraw = 0;
  bool edgeScrolled = false;
};

// deployment_tool_bar.cpp
// Whether the pointer is inside the tool bar's box (button 0's top-left to button 15's
// bottom-right); the button under a point, -1 none.
bool in_tool_bar(int32_t x, int32_t y);
int tool_button_at(int32_t x, int32_t y);
// The tool bar's part of event 1 outside the editor.
void tool_bar_event(DeployEvent& e);
// Gives the order armed in deployPendingOrder at the cell (the left button held on the map).
void give_map_order(DeployEvent& e, int col, int row);

// deployment_group_editor.cpp: every event while the battle-group editor is open; the result.
int group_editor_event(DeployEvent& e);
// Reads "KGR0".."KGR7" into battleGroupSlots (a missing value leaves its slot).
void read_group_layouts();

// deployment_map_input.cpp: event 1 over the map, the lists and the panels.
void map_and_lists_event(DeployEvent& e);

// deployment_input.cpp
void paint(CDeploymentScreen& screen, int32_t flags);
// Orders are locked while the current troop's code ends with an attack or a defence order.
bool orders_locked();
// lastOrderOpcode from the current troop's event code (0 when none).
void refresh_last_order_opcode(const CDeploymentScreen& screen);
// Forgets the current troop and the carried or edited rows.
void clear_rows(CDeploymentScreen& screen);
// Moves the troop's figures by its first figure's offset to the cell; false, nothing moved, when
// one of them would find no room there.
bool shift_troop_to(int troop, int col, int row);
// The lowest formation bit of the troop's formation bits, `fallback` when it has none.
int lowest_formation(int troop, int fallback);
// Lays the troop's figures out in formation k with the facing, around a first figure at (0, 0).
void lay_out_formation(int troop, int k, int facing);
// The members of the group led by `leader` (the leader first), at most kDeployListSize.
int group_members(int leader, int* members);
