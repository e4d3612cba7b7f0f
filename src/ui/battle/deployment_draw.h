// The deployment screen's drawing: the masks of the deployment map (8 x 8 arrows, the ring and the
// path mark, the marker icons of single figures with their side colours), the panels that
// CDeploymentScreen::Draw paints, each copying its area back to the off-screen copy of the screen,
// and the picture that follows the pointer while a list entry is carried.
#pragma once

#include <cstdint>

#include "platform/ddraw/ddraw.h"
#include "ui/battle/marker_mask.h"
#include "ui/battle/order_drawing.h"

class CDeploymentScreen;
struct Troop;

// The 8 x 8 masks, one byte a row, bit j = column j: the arrows of facings 0..5, the ring of a
// figure whose first byte has bit 7 set, and the X of a path mark.
constexpr int kArrowMasks = 8;
constexpr int kRingMask = 6;
constexpr int kPathMarkMask = 7;
extern const uint8_t deployArrowMasks[kArrowMasks][8];

// Draws the 8 x 8 mask with its top-left at (x, y) into the render target; nothing at all unless
// x >= clip left, x + 8 < clip right, y >= clip top and y + 8 < clip bottom.
void draw_mask8(const uint8_t* mask, uint16_t colour, int32_t x, int32_t y);
// Draws the marker mask centred on (x, y); rows outside the clip are skipped and a mask that is not
// wholly inside the clip horizontally is tested pixel by pixel. A null mask draws nothing.
void draw_marker_mask(const MarkerMask* mask, uint16_t colour, int32_t x, int32_t y);

// The markerMasks slot that marks a troop of fewer than two figures at full strength; -1 for a troop
// drawn as arrows (two or more) or not at all (none).
int deploy_marker_slot(const Troop& t);
// The marker colour of a side: 1 red, 3 yellow, any other green.
uint16_t deploy_side_colour(int side);

// The panels, each drawn into the back buffer and copied back to the off-screen surface.
void draw_troop_list_panel(CDeploymentScreen& s);
void draw_group_list_panel(CDeploymentScreen& s);
void draw_unit_values_panel(CDeploymentScreen& s);
void draw_rules_panel(CDeploymentScreen& s);
void draw_tool_bar(CDeploymentScreen& s);
// The map area in the current deployMapKind (flag 0x10).
void draw_deploy_map_area(CDeploymentScreen& s);
// The battle-group editor's layout (dragMode 2) for the flags of Draw.
void draw_group_editor(CDeploymentScreen& s, int flags);

// Paints the drag picture of row `row` of the troop list, or of the group list when `isGroup`, of
// the running screen into `surface`: filled with its colour key (pure green), then the row's texts.
// dragGraphic becomes the row background under it. An invalid row leaves the surface green.
void paint_drag_picture(plat::dd::Surface* surface, bool isGroup, int32_t row);

// The member boxes of the battle-group editor, one a member (at most a full group), recorded by the
// drawing for the input: inclusive rectangles and their troops.
constexpr int kMemberBoxes = 6;
extern DeployRect memberBoxes[kMemberBoxes];
extern int32_t memberBoxTroops[kMemberBoxes];
extern int32_t memberBoxCount;

// The drawing's words back to their start values.
void reset_deployment_drawing();
