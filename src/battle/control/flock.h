// The creatures of the battlefield, which only the battle view shows: vultures circling over the
// map (kind 45), and birds (48) and bats (56) that fly up when a figure walks into their resting
// place. Fields (EffectSlot names):
//
// 45 vulture: x, y unmargined map pixels; picture the heading in degrees as a 32-bit float (0
//    north, 90 east, y grows southward); distX, distY the amplitudes A1, A2 and signY, signX the
//    frequencies F1, F2 (10..30 each) of its turning; step the ticks flown; arcB the bank value for
//    the view (turn x 60). It flies about one pixel per tick and is put back at a random map edge
//    whenever it leaves the map. Vultures never end.
// 48 bird, 56 bat (one slot each): owner the disturbing troop (0 for a flock a peer started);
//    launchHeight the flock size; x, y the position in the raised frame; signY, signX the start x
//    and y; distX, distY the velocity x 100 per `accumulator` ticks (90..110); length the delay
//    before take-off (0..100 ticks); step the ticks flown; arcA the heading in degrees. Each flies
//    straight on and ends when it has left the map.
//
// The machine that owns the disturbing troop starts a flock and tells the peers (LAUNCH_BIRDS,
// LAUNCH_BATS); a complemented troop (~troop) is a peer's flock, started without sending. A troop
// of another machine (controller above 4) starts nothing here.
#pragma once

constexpr int kEffectVulture = 45;
constexpr int kEffectBird = 48;
constexpr int kEffectBat = 56;

// The index of a heading in degrees, (integer part of heading x 255 / 360) modulo 256, wrapped into
// 0..255 (sin256 and cos256 of effect_geometry.h take it).
int heading_index(double degrees);

// n vultures at random map edges, each in the first free slot (skipped when none); returns n.
int launch_vultures(int n);
void tick_vulture(int ticks, int passCount, int slot);

// n birds rising from the cell, flying away from the "from" cell (unmargined) with a spread of 40
// degrees either side; n bats from the cell in random directions. Fewer free slots make a smaller
// flock.
void launch_birds(int troop, int col, int row, int n, int fromCol, int fromRow);
void launch_bats(int troop, int col, int row, int n);
void tick_flock_bird(int ticks, int passCount, int slot);
void tick_flock_bat(int ticks, int passCount, int slot);
