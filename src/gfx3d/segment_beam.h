// The textured beam that joins an effect of kind 28 to its target: segments of width w = trunc(scale
// × 64) laid from (x0, y0) toward (x1, y1) (map pixels, drawn less the scroll position), alpha
// blended in white. The first segment shows cache graphic 1380 + phase, the middle ones 1386 +
// phase and the last 1392 + phase, phase being the game clock's tenths mod 6. Middle segments are
// added while w is below what remains of the length after the first; so the beam has at least
// two segments and its end may pass the target by up to w. A beam of no length points in a random
// direction; a beam of no width draws nothing.
#pragma once

void draw_segment_beam(int x0, int y0, int x1, int y1, int scrollX, int scrollY, float scale);
