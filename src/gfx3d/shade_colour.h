// A 16-bit colour at a share of its brightness, through the fade tables of the current pixel
// format: level k (0..15) is the OR of the fade tables' red entry for the colour's red bits and
// green-blue entry for its green and blue bits, k/16 of the colour; level 16 is the colour itself.
#pragma once

#include <cstdint>

// c at level k/16 for k of 0..15; c itself for 16. The caller keeps k within 0..16.
uint16_t level_colour(uint16_t c, int level);

// Level 0 gives black, 1..15 the fade table of that level, any other level (16 and above, or
// negative) the colour unchanged.
uint16_t shade_colour(uint16_t colour, int level);
