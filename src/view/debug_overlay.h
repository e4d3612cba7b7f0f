// The debug overlay: lines of diagnostic text over the battle view on the first texture font,
// called by the frame end while renderOptions bit 0 or bit 10 is set. It opens a 3D pass when none
// is open and closes it at its end; the text itself is written only while bit 0 is set, 18 pixels
// a line from the top-left corner:
//   timing (frame rate, frames, ticks of the pass, processor word, queued path requests, seconds),
//   the cursor with the loop counters and the path statistics,
//   the render path (off-screen frame, processor features, size, pitch, Direct3D mode, pixels),
//   the hover cell, mouse and scroll,
//   for a hover cell on the map: its ground, terrain, view, height, building and areas, one line
//   per map object of its chain and one per figure standing on it,
//   the wind, the wind, water and forest channels of the ambient sounds, the referee's text in
//   red,
//   and in a network game the traffic graphs with the bytes and the last message types of each
//   direction at x 600 (in) and 800 (out).
// The font is left at blend mode 0, colour 0, back colour -1 and scale (100, 136).
#pragma once

#include <cstdint>

// pitch, width and height of the back buffer are printed; the fourth argument is not read.
void draw_debug_overlay(int32_t pitch, int32_t width, int32_t height, int32_t spare);
