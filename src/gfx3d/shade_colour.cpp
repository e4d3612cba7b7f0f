/*
 * Maps a 16-bit colour to a given level by table lookup, red apart from the joined green and blue.
 * shade_colour() filters the level first, as level_colour() needs one of 0 or more.
 */
#include "gfx3d/shade_colour.h"

#include "render/primitives/colour_tables.h"
#include "render/primitives/pixel_format.h"

uint16_t level_colour(uint16_t c, int level) {
  if (level >= kColourLevels) return c;
  const uint32_t red = ((c & channelMasks[CM_RED]) >> 10) & (kRedEntries - 1);
  const uint32_t greenBlue = (c & channelMasks[CM_GREEN_BLUE]) & (kGreenBlueEntries - 1);
  return static_cast<uint16_t>(fadeRed[level][red] | fadeGreenBlue[level][greenBlue]);
}

uint16_t shade_colour(uint16_t colour, int level) {
  if (level == 0) return 0;
  if (level < 0 || level >= kColourLevels) return colour;
  return level_colour(colour, level);
}
