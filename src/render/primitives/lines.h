// Blended lines through the 17 blend levels, their clipper, and the plain opaque clipped line.
#pragma once

#include <array>
#include <cstdint>

// The inner loop of draw_line for one level; it reads lineState and lineColour.
using LineLoop = void (*)();

// The line loop of level 0..16 for format 565, any other number selecting 5-5-5.
LineLoop get_line_loop(int level, int format);

// Filled by select_line_format for the display's format (the 5-5-5 routines before that).
extern std::array<LineLoop, 17> lineLoops;

// Puts the line loops of format 565 (any other number: 5-5-5) into lineLoops.
void select_line_format(int format);

// The line being drawn (one set, not re-entrant). Callers set the end points; draw_line fills the rest.
struct LineState {
  int32_t startX, startY, endX, endY;
  int32_t xStep;      // bytes: +2 or -2
  int32_t yStep;      // bytes: plus or minus the target pitch
  uint32_t fraction;  // minor-axis step per pixel, 16.16 with the low half all ones
  int32_t yMajor;     // 1 when the line is y-major
  int32_t length;     // pixels drawn
  uint8_t* pixel;     // the start pixel in the render target
};
extern LineState lineState;

// The colour of the following lines, already scaled to their level, and the loop that draws them.
extern uint16_t lineColour;
extern LineLoop lineLoop;

// Chooses level (clamped to 0..16) and colour for the following lines: pixel = destination x
// (16 - level)/16 + colour x level/16. Level 16 is opaque, level 0 draws nothing.
void set_line_level(int level, uint16_t colour);

// Clips lineState's end points to primitiveClip. 1 when both end points lie inside it afterwards;
// 0, with all four coordinates set to 0, when the line misses it.
int clip_line();

// Draws lineState's line from the pixel after its start to its end point, through lineLoop into
// renderTarget. A line with an end point outside the target's clip draws nothing.
void draw_line();

// A plain opaque line of n + 1 points, each written only when it lies inside the render target's clip.
void draw_line16(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint16_t colour);

// Line state cleared, colour 0, the 5-5-5 loops and the level 0 loop (draws nothing), for tests.
void reset_lines();
