/*
 * Fills a triangle row by row between two edges that start at its topmost corner. The edges'
 * positions live in the shared edgeA and edgeB, which draw_textured_span also reads, so each span
 * is drawn before the edges are stepped.
 */
#include "gfx3d/triangle_filler.h"

#include "gfx3d/edge_walk.h"
#include "gfx3d/textured_span.h"

int fill_textured_triangle(int32_t x, int32_t y, int32_t cullSign, uint16_t colour, const int32_t xs[3],
                           const int32_t ys[3]) {
  const auto at = [](const int32_t* v, int i) { return static_cast<int64_t>(v[i]); };
  // For corners (0,0), (4,0), (0,4) w is 16, so a negative cull sign rejects them.
  const int64_t w =
      (at(xs, 1) - at(xs, 0)) * (at(ys, 2) - at(ys, 1)) - (at(xs, 2) - at(xs, 1)) * (at(ys, 1) - at(ys, 0));
  if ((cullSign > 0 && w < 0) || (cullSign < 0 && w > 0)) return 0;

  int top = 0;
  // The strict comparison keeps the lowest index among equally high corners.
  for (int i = 1; i < 3; ++i)
    if (ys[i] < ys[top]) top = i;
  const int endA = top == 0 ? 1 : 0;
  const int endB = top == 2 ? 1 : 2;
  const int32_t endRow = ys[endA] > ys[endB] ? ys[endA] : ys[endB];

  start_textured_edge_a(xs[top], ys[top], xs[endA], ys[endA], top, endA);
  start_textured_edge_b(xs[top], ys[top], xs[endB], ys[endB], top, endB);
  // Both edges move down one row per pass, so the rows between the top and the end row bound the
  // passes; the bound only makes that plain.
  for (int64_t rows = static_cast<int64_t>(endRow) - ys[top] + 1; rows > 0; --rows) {
    draw_textured_span(x + edgeA.x, y + edgeA.y, edgeB.x - edgeA.x, colour);
    if (step_textured_edge_a()) {
      start_textured_edge_a(xs[endA], ys[endA], xs[endB], ys[endB], endA, endB);
      step_flat_edge_a();
    }
    if (step_textured_edge_b()) {
      start_textured_edge_b(xs[endB], ys[endB], xs[endA], ys[endA], endB, endA);
      step_flat_edge_b();
    }
    if (edgeA.y >= endRow) break;
  }
  // The loop leaves after stepping, so the row the edges have reached is still to be drawn.
  draw_textured_span(x + edgeA.x, y + edgeA.y, edgeB.x - edgeA.x, colour);
  return 1;
}
