// Impact animations and explosions. An animation (kind 2) plays 12 frames of 8 ticks at a point;
// at frame 2 it reveals the cells around it to the local player, at frame 6 it blasts the cells
// around it (`blast_area` with counter / 83 rings: 3 for size 256, 6 for size 512). An explosion
// at a cell is a referee event 6, an animation of size 512, 8 to 12 debris pieces and scorch marks
// on the neighbours. Powder sacks lying on a blasted cell or carried by a hit troop go off too.
//
// Fields of an animation slot (EffectSlot names): `step` the blast strength, `length` the size,
// `signY` the frame, `signX` the tick store, `distX`, `distY` its cell, `owner`, `arcA`, `arcB`
// the view's drawing values, `launchHeight` the frame count (12), `picture` the frame code
// (-(12 v + 1) for a variant v >= 0, v itself below 0).
#pragma once

constexpr int kArtefactObject = 19;
constexpr int kPowderSackGraphic = 60;
constexpr int kPowderSackItem = 61;
constexpr int kBirdsRestObject = 32;

// Starts a one-shot animation at map pixel (x, y); nothing when no slot is free. A variant of 1 to
// 14 over water (terrain 10..13) becomes a splash (10 or 11). A sound other than 0 plays at once.
void spawn_animation_effect(int owner, int x, int y, int variant, int strength, int size, int sound);
void tick_animation_effect(int ticks, int passCount, int slot);

// The blast of an animation slot on a cell and on rings 1..rings-1 around it. The strength is the
// slot's for ring 0, two thirds for ring 1 and strength / ring beyond; cells off the map are
// passed over.
void blast_area(int col, int row, int rings, int slot);
void blast_cell(int col, int row, int ring, int slot);

// Sets off the powder sacks lying on a cell: each explodes when chance <= 1, else one time in
// chance + 1.
void detonate_powder_sacks(int col, int row, int chance);
// The explosion at a cell; nothing for a cell off the map.
void explode_at_hex(int col, int row);

// The slot of a usable powder sack that the troop carries, -1 for none.
int carried_powder_sack(int troop);
// The carried sack goes off: the item slot is emptied, the figure's cell explodes and the figure
// dies.
void explode_carried_sack(int actor, int troop, int itemSlot, int figure);
