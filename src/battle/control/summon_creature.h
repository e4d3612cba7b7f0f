// Summoning effects: a creature is called onto the battlefield for the caster's player. Slot field
// names are EffectSlot's (effect_geometry.h maps them to the effects' own names).
//
// 39 falling summon: a glowing body falls from `startHeight` 800 onto the target cell (`distX`,
//    `distY`; centre pixel in x, y; its "Effekt" object in `accumulator`), glows, and when `step`
//    (ticks since landing) reaches 70 a troop of unit type 110 (portrait 228) is placed there; the
//    slot ends at 100 ticks. `arcA` is the creator's value for the view.
// 46 portal: at once brings a troop of unit type 109 (portrait 227) on its first pass and ends
//    after more than 50 ticks; x, y the portal picture's anchor. It claims no map object.
// Both set `length` to 12 when the creature found no room on its cell.
//
// Only a single game or the host of a network game summons; the host sends LOAD_SINGLE_UNIT with
// the new troop before it changes anything, and a joining machine waits for that message.
#pragma once

constexpr int kSummonedTroopClass = 150;
constexpr int kSummonSide = 3;
constexpr int kSummonNoRoom = 12;

// Whether this machine decides summonings: a single game or the host of a network game.
bool decides_summons();

// The common summoning step for an effect slot (owner = caster, `distX`, `distY` = cell): a
// troop of the unit type with the given side and portrait. False when no troop was made.
bool summon_creature(int slot, int unitType, int portrait);
// The same with the side given (the summoning circle passes the caster's side).
bool summon_creature_as(int slot, int unitType, int side, int portrait);

// The summoned troop's fields, owner and placement, on the host and on a peer alike: summoner,
// class 150, side, the first figure's and the start cell, portrait; the caster's owning player and
// the referee take it; then it moves onto the cell, or its only figure dies when it finds no room.
// True when it stands on the cell.
bool settle_summoned_troop(int troop, int caster, int side, int col, int row, int portrait);

int start_summon_fall(int caster, int col, int row, int value);
void tick_summon_fall(int ticks, int passCount, int slot);
int start_summon_portal(int caster, int col, int row, int unused);
void tick_summon_portal(int ticks, int passCount, int slot);
