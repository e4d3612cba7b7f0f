// Missiles in flight (kinds 1, 3, 4, 5, 8, 18, 19) and shrapnel (kind 10). A missile walks a
// straight pixel line toward its target, 2 sub-steps per tick (4 for kinds 8 and 19), on a height
// arc. It lands as soon as the ground (or cover) under it is above it. Each cell is tested once, when
// the missile enters it, whatever the pass size: low over rough ground (terrain 6, 7) it comes
// down two times in 101, and it hits the first figure of another troop that reaches its height. A hit ends the flight
// for every kind but 8 (a cannon ball hits one figure in each cell it crosses); the landing leaves what the kind
// leaves: arrows, bolts or spears lying on the ground, burning ground and powder sacks set off, a cannon ball's crater
// and damage around it, or an impact animation. A missile that leaves the map is freed.
//
// Fields of a missile slot (EffectSlot names): `x`, `y` the point; `startHeight` the height;
// `launchHeight` the start height h0; `step` the sub-steps done (from 1); `length` the path length
// T; `distX`, `distY` the distances and `signX`, `signY` the directions of the line walk,
// `accumulator` its error term (T / 2 at the start); `arcA`, `arcB` the arc coefficients A, B
// (height = h0 + (A s^2 / T + B s) / T after s sub-steps); `direction` the angle; `picture` the
// view's picture code; `owner` the shooting troop.
#pragma once

// Launches a missile of shot type `type` (1, 2: arrow or fire arrow by the troop's ammunition;
// 3 arrow; 9 stone; 12, 171 spear) from pixel (x0, y0) at height h0 to (x1, y1) at height h1;
// troop -1 for none. Nothing when no slot is free or for another type.
void launch_missile(int troop, int x0, int y0, int h0, int x1, int y1, int h1, int type);
// The same between the centres of two cells (the event code's shot from one cell to another).
void launch_missile_between_cells(int troop, int col0, int row0, int h0, int col1, int row1, int h1, int type);
void tick_missile(int ticks, int passCount, int slot);
void tick_shrapnel(int ticks, int passCount, int slot);

// The damage d of a cannon ball that flew `distance` units (40 a cell) to the structures and
// objects of the cell where it lands (2 d / 3 on the six neighbours): two thirds with fire
// ammunition, 1 when it comes out 0. A troop whose two ranges are equal deals its short value up
// to that range and its long value beyond.
int cannon_ball_damage(int troop, int distance);

// The cell under map pixel (x, y); false when it lies off the map.
bool cell_under_point(int x, int y, int* col, int* row);
