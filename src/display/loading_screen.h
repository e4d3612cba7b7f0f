// What the loading screen of the control thread draws with: the picture of the off-screen surface
// brought to the screen, and the front surface where the progress bar goes.
#pragma once

#include <cstdint>

// Copies the off-screen surface over the back buffer, presents it and copies it again into the new
// back buffer, so that both buffers of a flipping chain hold the picture. Nothing without a display.
void show_loading_picture();

// Locks the front surface and gives the first pixel of the client area (the screen's top-left in
// full screen) and the pitch; false, and nothing locked, when there is no front surface or the
// client area of screenWidth x screenHeight does not lie wholly on it.
bool lock_loading_bar(uint16_t** pixels, int* pitchBytes);
void unlock_loading_bar();
