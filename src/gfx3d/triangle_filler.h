// The software triangle filler of the small effect meshes: writes straight into renderTarget,
// each pixel taking the colour in proportion to the filler texture's level under it (see
// textured_span.h), so round light spots and rings come out soft and see-through.
//
// The corners are (x + xs[i], y + ys[i]) with the texture co-ordinates fillerCornerUV[i]. With
// w = (x1 − x0)(y2 − y1) − (x2 − x1)(y1 − y0), a positive cull sign draws only w ≥ 0, a negative
// one only w ≤ 0, and 0 draws both windings. The topmost corner starts both edges, A towards the
// first of the other two corners and B towards the second; each row is the span from A to B (B's
// own pixel not included), and an edge that is used up continues from its end to the other edge's
// end. A triangle whose corners share one row draws that one row.
#pragma once

#include <cstdint>

// 1 when drawn, 0 when culled.
int fill_textured_triangle(int32_t x, int32_t y, int32_t cullSign, uint16_t colour, const int32_t xs[3],
                           const int32_t ys[3]);
