#include "data/screen_warp.h"

#include "data/hooks.h"

void init_screen_warp() { dataHooks.buildShockWarp(); }
