// The fog span shader: darkens or tints a horizontal run of pixels by a level read per pixel from a
// byte map stepped in 22.10 fixed point (map byte b gives level b >> 4, 0..15).
#pragma once

#include <array>
#include <cstdint>

// Blends one pixel at one level: pixel = destination part of the level + colour (level 0 writes the
// colour, level 16 leaves the pixel alone).
using FogHandler = void (*)(uint16_t* pixel, uint16_t colour);

constexpr int kFogLevels = 17;

// The handler set of the display's format (5-5-5 until enable_code_patching).
extern std::array<FogHandler, kFogLevels> fogHandlers;
// Colour k: the fog colour scaled by (16 - k)/16; colour 0 is the full fog colour, colour 16 is 0.
extern uint16_t fogColours[kFogLevels];

// The map the shader reads and the coordinates of the next span.
struct FogSpanState {
  const uint8_t* mapBase;
  int32_t mapStride;  // bytes from one map row to the next
  int32_t u, v;       // map column and row of the span's first pixel, 22.10 fixed point
  int32_t du, dv;     // their steps per pixel
  uint16_t* end;      // the span's end address (exclusive), set by draw_fog_span
};
extern FogSpanState fogSpan;

// The handler of level 0..16 for format 565, any other number selecting 5-5-5.
FogHandler get_fog_handler(int level, int format);

// Prepares the shader for the format (565 or 555); init_alpha_primitives calls it.
void enable_code_patching(int format);
// Puts the handler set of the format (any number other than 565: 5-5-5) into fogHandlers.
void select_fog_format(int format);

// Sets the map (stride and base) and builds the 17 fog colours from the fog colour.
void setup_fog_span(int32_t mapStride, const uint8_t* mapBase, uint16_t colour);
// Builds the 17 fog colours by blending the colour with the span fills of levels 16 down to 0.
void patch_fog_span(uint16_t colour);

// Shades the pixels from start up to, not including, end, with u, v, du and dv of fogSpan.
// A span whose end is not after its start, or a shader without a map, writes nothing.
void draw_fog_span(uint16_t* start, uint16_t* end);

// Handlers to 5-5-5, colours, map and span state to zero, for tests.
void reset_fog_span();
