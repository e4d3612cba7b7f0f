// The orders of one troop drawn over the deployment map (waypoints and patrols, attack and defence
// orders, the flag) or trimmed by their last instruction. The map's geometry and the patrol being
// placed are the deployment screen's words, declared here where the drawing reads them.
#pragma once

#include <cstdint>

struct DeployRect {
  int32_t left, top, right, bottom;
};

// The map area on the screen (480, 47, 1011, 407 once the overview map is made) and the part of
// the map it shows (its origin x, y in left and top, in the map kind's pixels). Kept by the
// deployment screen.
extern DeployRect deployMapRect;
extern DeployRect deployView;

// The patrol that the deployment screen is placing: its order (3 while a patrol is placed) and the
// points placed so far.
constexpr int kPatrolPoints = 30;
constexpr int kDeployOrderPatrol = 3;
extern int32_t deployPendingOrder;
extern int32_t patrolPoints[kPatrolPoints][2];
extern int32_t patrolPointCount;

// The current point of the last drawing: the cell where the troop's orders end.
extern int32_t orderPointCol, orderPointRow;

constexpr int kDrawOrders = 0;
constexpr int kTrimOrders = 1;

// Mode kDrawOrders draws the troop's orders from its leader's cell on; kTrimOrders removes its
// last instruction (under the event-code lock, since the interpreter runs on the control thread).
// The walk stays inside the bytes in use: an instruction the drawing does not know, or one that
// runs past them, ends it with a "Microcode Fehler" line naming the troop on the debugger output.
// While the shown troop is placing a patrol, the placed points follow. Returns the opcode of the
// last instruction walked, 0 when none.
int draw_troop_orders(int troop, int mode, int shownTroop);

// A circle outline of `radius` around (x, y) in the render target; pixels outside its clip are
// skipped.
void draw_circle16(int32_t x, int32_t y, int32_t radius, uint16_t colour);

// The deployment map's words back to their start values (all 0).
void reset_order_drawing();
