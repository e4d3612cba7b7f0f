// What the base library calls in the libraries above it. The game program wires every hook at
// start-up; until then each does nothing.
#pragma once

struct BaseHooks {
  // Shows the desktop surface before an error box in full-screen mode (the display driver does it
  // while it has a DirectDraw object).
  void (*showDesktop)();
};
extern BaseHooks baseHooks;

// Every hook back to its do-nothing default.
void reset_base_hooks();
