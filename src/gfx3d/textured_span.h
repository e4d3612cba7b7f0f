// One row of the software triangle filler: a span of pixels that take the triangle's colour in
// proportion to the filler texture's levels, walking the texture from edge A's co-ordinates at
// the left end to edge B's at the right end.
//
// The span covers `length` pixels from x (a negative length covers the pixels from x + length
// and walks from B's co-ordinates to A's). The texture walk takes s = max(|du|, |dv|) Bresenham
// steps spread over the pixels in 16.16 fixed point, so it never passes the far end's texel. A
// pixel with texel level L of 1..16 (above 16 counts as 16) becomes
//   (pixel at level 16 − L) + (colour at level L)
// as a plain 16-bit sum (see level_colour); levels of 0 or less leave the pixel as it is. Only
// pixels on the screen (0..screenWidth − 1, 0..screenHeight − 1) and inside the clip of
// renderTarget are written; nothing is drawn without a target or a texture.
#pragma once

#include <cstdint>

void draw_textured_span(int32_t x, int32_t y, int32_t length, uint16_t colour);

// The rectangle the software fillers write into: the screen cut to renderTarget's clip, right and
// bottom exclusive.
struct FillerClip {
  int32_t left, top, right, bottom;
};
FillerClip filler_clip();
