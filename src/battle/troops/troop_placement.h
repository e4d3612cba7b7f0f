// Putting whole troops onto the map and taking them off. A troop keeps its shape: every figure
// moves by the leader's column and row difference, and a figure on an odd row that moves an odd
// number of rows loses one column (odd rows lie half a cell left).
#pragma once

// Puts the troop's figures onto the map so that its leader stands on (col, row). A figure whose
// new cell lies off the map or is full stays where it is; one whose new cell is impassable has no
// place and dies in battle (outside battle it stays). On a wall or gate with cover the figure
// stands on the upper level. The old cells' slots are not cleared: callers take the troop off the
// map first. In a network game the move of a local troop goes to the peers first.
void place_troop_at(int troop, int col, int row);

// A peer's UNIT_PLACEUNITTO: takes the troop off the map, then places it, so no slot of its old
// cells keeps naming its figures.
void place_troop_from_peer(int troop, int col, int row);

// 1 when every figure would find a place (on the map, a free slot, passable or a wall); changes
// nothing.
int can_place_troop_at(int troop, int col, int row);

// Takes troops off the map: ~troop only that troop; a plain index its whole battle group from the
// group leader on, each marked off the map and, for player 0, no longer counted as deployed. The
// figures leave their slots and are parked at the map's corner. Answers the first troop processed
// (-1 for a bad index).
int remove_troop_from_map(int troop);
