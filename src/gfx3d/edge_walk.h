// The two edge walkers of the software triangle fillers: Bresenham lines stepped one row at a time.
//
// A walker starts at (x0, y0) and takes n = max(|dx|, |dy|) unit steps along its longer axis to
// (x1, y1), the error term starting at n / 2. One step call advances until y has moved by one row
// and returns 0, or returns 1 (used up) once all n steps are taken; an edge without height is used
// up by its first step call, having walked to its end. The textured walker also carries texture
// co-ordinates from its start corner to its end corner of fillerCornerUV: after each step call
// they are the start corner's plus (difference × steps taken / n), truncated and kept as 16-bit
// values. The flat walker ignores them; a textured edge may be stepped by the flat step, which
// then leaves its co-ordinates where they are.
#pragma once

#include <cstdint>

struct EdgeWalker {
  int32_t x, y;
  int32_t dx, dy;        // |x1 − x0|, |y1 − y0|
  int32_t stepX, stepY;  // ±1
  int32_t steps;         // n = max(dx, dy)
  int32_t taken;         // steps taken so far
  int32_t error;
  int32_t startU, startV;  // the start corner's texture co-ordinates
  int32_t diffU, diffV;    // end corner's minus start corner's
  int32_t u, v;            // the current texture co-ordinates
};

extern EdgeWalker edgeA, edgeB;

// Corners are indices 0..2 of fillerCornerUV.
void start_textured_edge_a(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int startCorner, int endCorner);
void start_textured_edge_b(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int startCorner, int endCorner);
int step_textured_edge_a();
int step_textured_edge_b();

void start_flat_edge_a(int32_t x0, int32_t y0, int32_t x1, int32_t y1);
void start_flat_edge_b(int32_t x0, int32_t y0, int32_t x1, int32_t y1);
int step_flat_edge_a();
int step_flat_edge_b();

// Both walkers cleared.
void reset_edge_walkers();
