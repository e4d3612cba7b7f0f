// Burn marks and craters. Both are mirrored: a call with actor -2 comes from a peer and applies
// without sending; in a network game a call without an actor (-1) applies only on the host, a
// troop of another machine (controller above 4) burns or craters nothing, and every other call
// sends its message. A fire's colour variant travels with its message; a crater's shape is thrown
// on each machine.
#pragma once

#include <cstdint>

constexpr int kActorNone = -1;
constexpr int kActorRemote = -2;

// Burns the cell when its area word says it can burn (0x2000 or 0x4000), or for kind 2 on any dry
// cell: the burning bit 0x8000, a fire colour on the minimap and a type-24 fire object (p1 variant,
// p2 20, p3 10, graphic = strength capped at 4, extra = start second). The fire's index, ~index of
// a fire already there, -1 when the cell does not burn, 0 when the network rules refuse.
int make_burn_mark(int actor, int col, int row, int strength, int kind, int variant);

// Makes a crater on the cell or, with even odds, deepens one within two steps of it. The crater's
// index, or 0 when refused (off the map, water, wall, cave, structure, network rules).
int make_crater(int actor, int col, int row);

// The next deeper crater graphic, or the same one at the deepest step or for a non-crater graphic.
int deeper_crater_graphic(int graphic);

// Forgets the fire colours, the crater colour and the fire colour index (made again on next use).
void reset_burn_marks();
