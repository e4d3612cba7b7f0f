// What the data library calls in the libraries above it. The game program wires every hook at
// start-up; until then each does nothing.
#pragma once

struct DataHooks {
  // Prints a load progress line (the data file's name, mode -1, when an archive is opened).
  void (*showLoadProgress)(const char* text, int mode);
  // Builds the 12 frames of the radial screen warp (the 3D effects' shock warp).
  void (*buildShockWarp)();
};
extern DataHooks dataHooks;

// Every hook back to its do-nothing default.
void reset_data_hooks();
