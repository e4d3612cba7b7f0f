// The launch of a shot by weapon kind, once fire_shot has found the target, checked line and range
// and claimed an effect slot. Internal to the shot.
#pragma once

struct ShotPlan {
  int troop;     // shooter
  int member;    // shooting member
  int figure;    // its figure index
  int target;    // target troop, -1 for a cell
  int struck;    // target figure or kCellShotFigure
  int slot;      // the claimed effect slot
  int distance;  // in cells
  int h1, h2;    // start and target heights
  int x, y;      // start in map pixels
  int tx, ty;    // target in map pixels
};

// Launches the missiles of `kind`; false when the weapon misfired (the shot counts as not made).
bool launch_shot(const ShotPlan& plan, int kind);
