// Orders that replace a troop's queued event code: emptying it, and the plain move click of the
// battle window, which empties the queue and gives the move at once (a Ctrl-click appends a
// waypoint instead, elsewhere).
#pragma once

// Empties the event code of regiment `troop` (0..799) under `microcodeLock`: timer, time-test flag,
// used length and work task 0, the whole buffer zeroed, its capacity and the active flag kept. A
// negative argument is the complement of the index and comes from a peer: the local copy is
// emptied and nothing is sent. In a network game a local call tells the peers first, unless the
// troop belongs to another machine (controller above 4), whose own clear reaches us as a message.
void clear_troop_microcode(int troop);

// A move click for troop t to cell (col, row): facing < 0 keeps the troop's facing, target < 0
// means no troop under the cursor. A hostile target makes the move an attack (state 15) and
// becomes the troop's target; otherwise the troop walks (1) or runs (11, move mode 6). A troop of
// a battle group orders every member, each to its own place. Returns the sum of the
// `set_move_target` results.
int order_move(int col, int row, int facing, int t, int target);
