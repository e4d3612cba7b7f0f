// The joints of the game program: every hook through which a library calls a later one is assigned
// here, once, at start-up.
#pragma once

// Points every hook of the game's libraries at its provider (a hook still waiting for its provider
// keeps its do-nothing default and stands in docs/pending-hooks.md).
void wire_game_hooks();
// The network game's hooks (wire_net_hooks.cpp); wire_game_hooks calls it.
void wire_net_hooks();
