// The display mode the game runs in: 1024 x 768 unless the command line asks for less, always
// 16 bits a pixel.
#pragma once

#include <cstdint>

extern int32_t screenWidth;
extern int32_t screenHeight;
extern int32_t screenBitsPerPixel;

// Back to 1024 x 768 x 16 (tests).
void reset_screen_mode();
