/*
 * Walks two polygon edges in whole pixels with an integer error term, so that a caller can advance
 * both row by row. An edge must be started before it is stepped; each step call then moves it to
 * its next row and answers 1 once its steps are used up. Flat and textured calls share the same
 * two walkers, so starting either kind replaces the edge held there.
 */
#include "gfx3d/edge_walk.h"

#include <cstdlib>

#include "gfx3d/filler_texture.h"

EdgeWalker edgeA, edgeB;

namespace {

void start_flat(EdgeWalker& e, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  e = EdgeWalker{};
  e.x = x0;
  e.y = y0;
  e.dx = std::abs(x1 - x0);
  e.dy = std::abs(y1 - y0);
  e.stepX = x1 < x0 ? -1 : 1;
  e.stepY = y1 < y0 ? -1 : 1;
  e.steps = e.dx > e.dy ? e.dx : e.dy;
  e.taken = 0;
  // Starting at half the length centres the steps along the shorter axis.
  e.error = e.steps / 2;
}

void start_textured(EdgeWalker& e, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int startCorner, int endCorner) {
  start_flat(e, x0, y0, x1, y1);
  e.startU = fillerCornerUV[startCorner][0];
  e.startV = fillerCornerUV[startCorner][1];
  e.diffU = fillerCornerUV[endCorner][0] - e.startU;
  e.diffV = fillerCornerUV[endCorner][1] - e.startV;
  e.u = e.startU;
  e.v = e.startV;
}

// One unit step along the longer axis; true when y moved.
bool unit_step(EdgeWalker& e) {
  ++e.taken;
  // For dx = 4 and dy = 2 the error starts at 2, falls to 0 without a row change, then to −2,
  // which moves y and restores 2.
  if (e.dx >= e.dy) {
    e.x += e.stepX;
    e.error -= e.dy;
    if (e.error >= 0) return false;
    e.error += e.dx;
    e.y += e.stepY;
    return true;
  }
  e.y += e.stepY;
  e.error -= e.dx;
  if (e.error < 0) {
    e.error += e.dy;
    e.x += e.stepX;
  }
  return true;
}

int step_flat(EdgeWalker& e) {
  for (;;) {
    // Tested before each unit step, so a horizontal edge runs to its end in one call and returns 1
    // with y unchanged.
    if (e.taken >= e.steps) return 1;
    if (unit_step(e)) return 0;
  }
}

int step_textured(EdgeWalker& e) {
  const int usedUp = step_flat(e);
  // An edge whose ends coincide has no steps, so it keeps its start co-ordinates and the division
  // by zero is avoided.
  if (e.steps > 0) {
    // Computed from the start each time, so rounding does not build up: a difference of 64 after 3
    // of 8 steps adds 24.
    e.u = static_cast<int16_t>(e.startU + static_cast<int64_t>(e.diffU) * e.taken / e.steps);
    e.v = static_cast<int16_t>(e.startV + static_cast<int64_t>(e.diffV) * e.taken / e.steps);
  }
  return usedUp;
}

}  // namespace

void start_textured_edge_a(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int startCorner, int endCorner) {
  start_textured(edgeA, x0, y0, x1, y1, startCorner, endCorner);
}
void start_textured_edge_b(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int startCorner, int endCorner) {
  start_textured(edgeB, x0, y0, x1, y1, startCorner, endCorner);
}
int step_textured_edge_a() { return step_textured(edgeA); }
int step_textured_edge_b() { return step_textured(edgeB); }

void start_flat_edge_a(int32_t x0, int32_t y0, int32_t x1, int32_t y1) { start_flat(edgeA, x0, y0, x1, y1); }
void start_flat_edge_b(int32_t x0, int32_t y0, int32_t x1, int32_t y1) { start_flat(edgeB, x0, y0, x1, y1); }
int step_flat_edge_a() { return step_flat(edgeA); }
int step_flat_edge_b() { return step_flat(edgeB); }

void reset_edge_walkers() {
  edgeA = EdgeWalker{};
  edgeB = EdgeWalker{};
}
