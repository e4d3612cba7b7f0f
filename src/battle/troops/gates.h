// Gates: the structures whose `complexFlags` bit 0 is set. They open, close, lock and unlock on
// the orders of the event code and the computer players. A locked gate does not open, but closing
// always works and leaves the lock as it was. Opening and closing are mirrored to the peers with
// OBJ_AUFZU (complex, new state), whose receiver sets the same state; locking stays local.
#pragma once

constexpr int kGateLock = 0;
constexpr int kGateUnlock = 1;
constexpr int kGateOpen = 2;
constexpr int kGateClose = 3;
constexpr int kGateSoundKind = 9;

// Applies `action` to the gate covering (col, row). A cell off the map, without a structure or
// with a structure that is not a gate is ignored, as is an unknown action.
void operate_gate(int col, int row, int action);
