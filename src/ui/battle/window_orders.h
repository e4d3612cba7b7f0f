// The orders that a left click on the battle map carries out for the active troop (or the whole
// selection): moves and runs with their Ctrl waypoints, join and merge, shots, abilities, fires and
// the hero build orders. Called by the battle window with the world lock held.
#pragma once

// Carries out the armed order kind (pendingOrderKind) at the pointer.
void carry_out_order();

// The order sound: the troop's speech `event` (8, or 9 for a move at a troop), heard from the view's
// centre, naming `cursor` as the troop under the pointer.
void acknowledge_order(int troop, int event, int cursor);
