// What the data library calls in the libraries above it. The game program wires every hook at
// start-up; until then each does nothing.
#pragma once

#include <cstdint>

// The back surface as lockBackSurface hands it out.
struct BackSurfaceLock {
  uint8_t* pixels;
  int32_t pitch;  // bytes
  int32_t width;
  int32_t height;
};
enum : int { BACK_SURFACE_LOCKED = 0, BACK_SURFACE_BUSY = 1, BACK_SURFACE_UNAVAILABLE = 2 };

struct DataHooks {
  // Prints a load progress line (the data file's name, mode -1, when an archive is opened).
  void (*showLoadProgress)(const char* text, int mode);
  // Builds the 12 frames of the radial screen warp (the 3D effects' shock warp).
  void (*buildShockWarp)();

  // Unit types and troop creation
  // Stores a unit file's 112-byte sound set at `index` of the unit sound table.
  void (*storeUnitSoundSet)(int index, const uint8_t* set);
  // The sprite of a figure's current animation kind, facing and phase; null when there is none.
  const uint8_t* (*figureSprite)(int figure);
  // The magic points of a hero troop (0 for any other troop).
  int (*heroMagicPoints)(int troop);
  // The game clock's seconds.
  int (*gameSeconds)();
  // Adds points to the level load's progress bar (`loadProgress`).
  void (*advanceLoadProgress)(int points);

  // Frame warm-up
  // Locks the display's back surface: BACK_SURFACE_LOCKED with `out` filled, BACK_SURFACE_BUSY
  // while it is in use elsewhere, BACK_SURFACE_UNAVAILABLE otherwise (the default).
  int (*lockBackSurface)(BackSurfaceLock* out);
  // Unlocks what lockBackSurface locked.
  void (*unlockBackSurface)();
};
extern DataHooks dataHooks;

// Every hook back to its do-nothing default.
void reset_data_hooks();
