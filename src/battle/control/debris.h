// Flying debris, eruptors and splashes. Slot field names are EffectSlot's (effect_geometry.h maps
// them to the effects' own names); each keeps its "Effekt" object in `accumulator` on its cell
// (`distX`, `distY`).
//
// 37 debris: one chunk thrown from a cell on a ballistic arc with a trail. Particle 0 is the head
//    (x, y ground pixels of the effect frame, z height, life 1 while flying); the others follow it a
//    step behind (life from -1, `rate` one more than the predecessor's for the drawing). `step` the
//    horizontal speed x 256, shrinking by drag; `arcB`, `arcA` cos and sin of the angle x 256. The
//    head lands when its height falls below 0: the figures of its `debrisCell` are hit for 5..10
//    and the powder sacks lying there go off one time in three. Ends when the trail has faded.
// 41 eruptor: a level object that throws debris at random; `step` the ticks since the last throw.
//    Nothing happens until 1000 ticks; then each pass throws with a chance of about 50 in
//    (1501 - (step - 1000)), and at 2501 ticks it throws without drawing. Never ends.
// 44 splash: 3..8 drops that a shooter raises from the water onto a cell; `data` a level-heap
//    array. When the last drop lands, the figures of the cell and of each neighbour that is on the
//    map and not of terrain 19 are hit for 5..8.
#pragma once

constexpr int kTerrainShallows = 19;

// d = particle count (bits 0..7) + speed v (bits 8..15) << 8 + throw angle in degrees << 16. The
// speed drawn is 2v/3 .. 3v/2.
int launch_debris(int owner, int col, int row, int d);
void tick_debris(int ticks, int passCount, int slot);

// With owner -1 and column -1, `row` is a cell index and `object` an existing map object that the
// eruptor adopts (its graphic id becomes the slot); otherwise the eruptor claims an object of its own.
int start_eruptor(int owner, int col, int row, int object);
void tick_eruptor(int ticks, int passCount, int slot);

int start_splash(int troop, int col, int row, int n);
void tick_splash(int ticks, int passCount, int slot);
