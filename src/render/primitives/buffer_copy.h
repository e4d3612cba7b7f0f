// Moving the render target's pixels: scrolling its contents in place when the battle view scrolls,
// and copying it into another buffer of a different pitch.
#pragma once

#include <cstdint>

// Bits of the scroll direction.
constexpr int SCROLL_DOWN = 0x1;   // contents move down (the view moved up); clear: up
constexpr int SCROLL_RIGHT = 0x2;  // contents move right (the view moved left); clear: left

// Shifts the whole render target (rows of its full pitch, its height rows) by xDelta pixels and
// yDelta rows in the given direction (0..3, SCROLL_* bits). The result equals a copy made through a
// temporary buffer; the exposed bands keep their old pixels for the caller to redraw. Deltas are
// magnitudes: a negative one, or one that reaches the width or height, moves nothing.
void scroll_render_buffer(int direction, int32_t xDelta, int32_t yDelta);

// Copies the render target to dst, starting clipTop rows down the destination. A row is clipRight
// pixels, and source rows follow each other without gaps. A destination pitch equal to the row takes
// totalBytes in one block; a wider one takes the target's height rows, one per destination pitch; a
// narrower one takes nothing. Reads never go past the target's pitch x height bytes.
void copy_render_buffer(uint8_t* dst, int32_t dstPitch, uint32_t totalBytes);
