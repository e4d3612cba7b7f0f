// What the troops see. Every troop of the local player marks the cells it sees in view map 0, every
// troop of a computer player in view map 1; marks (kSeen) fade by one a completed sweep of the
// sight pass, so a map shows what was seen recently. Troops of other machines mark nothing.
//
// A block-moving or single-figure troop looks from its first figure: rays to every border cell of
// the play area (ground, low- or high-flyer rays, or cave rays in a cave), or at night a ring of
// rays whose radius shrinks with the daylight. A formation troop marks each figure's cell with its
// neighbours (its cell alone on the edge of the play area), lets figures in caves look ahead in a
// fan and figures at night or in gloomy weather (computer players) look around in a ring, and casts
// the border rays once from the centre of the rest.
#pragma once

#include <cstdint>

constexpr int kSightPassSlots = 100;     // troop slots a pass visits at most
constexpr int kSightPassMarkings = 5;    // markings a pass makes at most
constexpr int kSightCountdownBase = 40;  // a marked troop waits 40..60 passes
constexpr int kSightCountdownSpread = 21;

// [0] the local player's view, [1] the computer players'; one byte per cell (mapCellCount bytes),
// allocated with the level.
extern uint8_t* visibilityMaps[2];
extern int32_t sightCursor;      // next troop slot of the sight pass, 0..799
extern int32_t sightDecayIndex;  // the map that fades after the next completed sweep

// Marks what the troop sees now. Nothing outside a battle or deployment, while the battle is being
// stopped, for a troop of no player or of another machine, or of unit kind 255.
void mark_troop_sight(int troop);

// One slice of sight work on the control thread: visits troop slots from sightCursor and marks
// each troop whose countdown ran out or whose cell has nearly faded, at most 5 markings or 100 slots
// a call; a pass that wraps past slot 799 fades one map and switches to the other.
void run_sight_pass();

// Forgets the maps (they belong to the level heap) and puts the cursor and fade index back to 0.
void reset_sight();
