// Span fills of the 17 blend levels, their preparation for the display's pixel format and the clip
// rectangle of the primitives.
#pragma once

#include <array>
#include <cstdint>

// Blends `count` pixels from dst on with colour: pixel = (k/16 of the pixel) + colour. The caller has
// scaled colour to (16 - k)/16. Level 0 writes the colour, level 16 writes nothing.
using SpanFill = void (*)(uint16_t* dst, int32_t count, uint16_t colour);

constexpr int kBlendLevels = 17;

// The span fill of level 0..16 for format 565, any other number selecting 5-5-5.
SpanFill get_span_fill(int level, int format);

// Filled by init_span_fills for the display's format (the 5-5-5 routines before that).
extern std::array<SpanFill, kBlendLevels> spanFills;

struct PrimitiveClip {
  int32_t left, top, right, bottom;  // right and bottom exclusive
};
// The current display mode's screen, and the same in 22.10 fixed point for the triangle fill.
extern PrimitiveClip primitiveClip;
extern PrimitiveClip primitiveClipFixed;

// Prepares the green level table and the span fills for format 565 or 555.
void init_span_fills(int format);

// Sets the primitives' clip to the screen (0, 0, width, height). Every display mode set calls it, so
// that the primitives always clip to the current mode.
void set_primitive_clip(int32_t width, int32_t height);

// Span fills back to the 5-5-5 routines, green levels and clip to zero, for tests.
void reset_alpha_primitives();
