// The joints of the game program: every hook through which a library calls a later one is assigned
// here, once, at start-up.
#pragma once

// Points every hook of the game's libraries at its provider. Hooks whose provider is not built yet
// keep their do-nothing defaults (listed in wire_hooks.cpp).
void wire_game_hooks();
// The network game's hooks (wire_net_hooks.cpp); wire_game_hooks calls it.
void wire_net_hooks();
