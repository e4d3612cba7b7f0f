// The summoning circle (kind 34) and the spirit troop ("Geist").
//
// 34 circle: marks a cell (`distX`, `distY`, its "Effekt" object in `accumulator`) for the caster
//    (`owner`). `startHeight` counts down from 1200 by 4 a tick (300 ticks); then `step` gathers
//    ticks and every 10 of them `length` counts up; at 5 a troop of unit type 111 (portrait 21,
//    the caster's side) is summoned, at 12 the circle ends. `launchHeight` 5 and `picture` 2055
//    are the view's picture set.
//
// The spirit troop is built at once in the first troop slot 0..799 that is empty or free, with up
// to ten figures (class letter 240, or 241 for the variant) scattered around a cell, each in the
// first free figure slot 1..3999. In a network game only the host builds it and then sends
// SUMMON_GHOST; a joining machine builds it from that message.
#pragma once

#include "battle/control/summon_messages.h"

constexpr int kSpiritClassLetter = 240;
constexpr int kSpiritVariantLetter = 241;

int create_summon_circle(int caster, int col, int row, int unused);
void tick_summon_circle(int ticks, int passCount, int slot);

// |n| figures around (col, row) for the caster; a negative n the variant figures. The troop's
// slot, or -1 when none was built.
int summon_spirit_troop(int caster, int col, int row, int n);
// The same with the cell as an index (row * map width + column), as the troop library asks.
void summon_spirit_troop_at_cell(int caster, int cell, int n);

// Builds the spirit troop in `troop` from a host's message: the figures stand where the host put
// them (a figure whose cell has no free slot is left out). False when the message is refused.
bool build_spirit_troop_from_host(const SpiritMessage& m);
