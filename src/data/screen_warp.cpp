#include "data/screen_warp.h"

// Defined by the 3D effects library, which the game program links.
void build_shock_warp();

void init_screen_warp() { build_shock_warp(); }
