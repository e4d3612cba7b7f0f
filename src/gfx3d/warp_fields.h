// The field steps of the screen-warp builders: each writes displacements into warpField. For a
// cell (row, col), dx = col − 25, dy = row − 25 and d = warp_cell_distance(row, col). A step that
// samples "every step-th cell" visits the cells whose row and column are both multiples of step
// (none for a step below 1); smooth_warp_field then fills the cells between the samples.
#pragma once

#include <cstdint>

// An expanding ring: within distance 23, (dx, dy) / d · sin(d / (b / a)) · 4 pixels; 0 at the
// centre and beyond.
void shock_warp_field(int a, int b);

// A swirl of strength p at every step-th cell: with q = p d / 95 and the angle A = 3.1415 / q, the
// offset (dx, dy) turned by A and scaled by 10 q / integer_sqrt(100 (dx² + dy²)); 0 at the centre.
// A strength of 0 gives no displacement.
void swirl_warp_field(int step, int p);

// Random jitter at every step-th cell within distance 23: (rand() mod (A + 1)) − A / 2 for x, then
// for y; at distance exactly 23 both are divided by 1.5. A negative amplitude counts as 0.
void noise_warp_field(int step, int amplitude);

// Adds such a random value (x, then y) at every step-th cell, without the distance test.
void add_warp_noise(int step, int amplitude);

// For step > 1: fills the cells between the samples of each plane by the quadratic through three
// consecutive samples, along the sample rows first, then along every column. Indices past the
// grid wrap round (modulo 50), so with a step that does not divide 50 the fill after the last
// sample overwrites the first cells of the row or column.
void smooth_warp_field(int step);
