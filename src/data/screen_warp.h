// Start-up of the radial screen warp.
#pragma once

// Builds the 12 frames of the radial screen warp once, after the main window exists.
void init_screen_warp();
