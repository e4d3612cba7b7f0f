/*
 * Defines the display mode words and restores their starting values on request.
 */
#include "base/screen_mode.h"

int32_t screenWidth = 1024;
int32_t screenHeight = 768;
int32_t screenBitsPerPixel = 16;

void reset_screen_mode() {
  screenWidth = 1024;
  screenHeight = 768;
  screenBitsPerPixel = 16;
}
