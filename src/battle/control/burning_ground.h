// Burning ground (kind 40): a fireball falls onto a cell, sets the ground around it alight ring by
// ring, hurts the figures of every cell that catches fire, and lets the scorched ground cool down
// through the further scorch stages. Slot field names are EffectSlot's:
//   owner the caster; distX, distY the target cell; x, y its centre pixel; startHeight the falling
//   fireball's height (from 800, down at 171); step ticks since landing; arcA cells set alight so
//   far (100 once the last cooling step ran); arcB cells to set alight; accumulator its "Effekt".
//
// Scorch stages are the terrain sets of terrain_change.h: a burning cell shows stage 1, cooling
// turns it into stage 2 (500 ticks after landing, eleven rings), stage 3 (1000, ten rings) and the
// final burnt ground of stage 0 (1500, ten rings); each change swaps the neighbours' transition
// objects for those of the new stage.
//
// Which cells catch fire is decided on one machine: a single game or the host, which sends
// SET_VERBRENNT (type 42: column, row, cell index, stage 1; four little-endian int32) for a cell
// before it changes it. A joining machine counts cells without changing any and takes the host's
// messages; the cooling runs on every machine by itself.
#pragma once

#include <cstdint>

constexpr int kMsgSetVerbrennt = 42;
constexpr int kSetVerbrenntBytes = 16;

int start_ground_fire(int caster, int col, int row, int unused = 0);
void tick_ground_fire(int ticks, int passCount, int slot);

// Whether a cell next to fire catches it: the cell is passable (cost below 25) or a wall, and a
// neighbour on the map shows graphic `g` and either lies no lower than the cell and is no wall, or
// both are walls.
bool cell_can_catch_fire(int col, int row, int g);
// Swaps the transition objects of the six neighbours from stage `from` to stage `to`: an object of
// type 1 whose graphic stands at position k of the first table gets position k of the second.
void reskin_burnt_transitions(int col, int row, int from, int to);

void send_set_verbrennt(int col, int row, int cell, int stage);
// Applies the host's SET_VERBRENNT; false for another message type. A message that does not come
// from the host, is short, names a cell index outside the map or a stage outside 0..3 is dropped
// (still true).
bool receive_set_verbrennt(int type, bool fromHost, const uint8_t* payload, int size);
