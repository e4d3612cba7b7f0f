// Structures in the troop AI's hands: whether a figure stands in a structure, where a troop finds
// cover in one, and the siege routine that makes war engines bombard, and fire-setters burn, the
// wall building sites between a troop whose move was refused and its target.
#pragma once

constexpr int kComplexIndexMask = 0x1fff;
constexpr int kWallSiteObject = 26;  // map object type of a wall building site
constexpr int kSiegeCandidates = 10;
constexpr int kSiegeThrottleCalls = 20;  // calls that pass before the routine is offered
constexpr int kSiegePauseAfterOrder = -100;
constexpr int kSiegePauseNoSites = -200;
constexpr int kSiegeNoSites = -2;
constexpr int kSiegeNothing = -1;
constexpr int kSiegeMoved = 0;
constexpr int kSiegeActed = 1;

// True when one of the figure slots of a cell of the structure's footprint is taken.
bool complex_occupied(int structure);

// Looks for a structure cell to hide in on the rings 0 .. rings - 1 around (*col, *row), each
// walked from a random corner: standing (damage state below 2), not a gate, passable (terrain
// cost below 24) and drawn from a graphics entry. True with the cell in (*col, *row).
bool find_cover_cell(int* col, int* row, int rings);

// The siege routine for a troop and a target troop, or a cell packed as -(col * 65536 + row):
// the 10 wall building sites nearest to both are fired on or approached by artillery (ranged kind
// 27..29) and burnt or approached by a fire-setter. kSiegeNoSites when the map has none,
// kSiegeActed for a shot or a fire, kSiegeMoved for a move, kSiegeNothing otherwise (also for
// troops that are neither).
int siege_action(int troop, int target);

// The throttled caller of siege_action for the troop's owner: one call in 21 offers it to the
// owner's idle ranged engines, then to its idle fire-setters; after an order the next 120 calls
// pass, after finding no sites at all the next 220.
void try_siege_actions(int troop, int target);

// The throttle's counter (not saved; 0 at the start of a game).
extern int siegeThrottle;
void reset_siege_throttle();
