// The pixel animation of a figure's step: after `enter_next_cell` the figure stands in its new cell
// but is drawn where it was; each tick `advance_figure_step` counts its pixel offset toward 0 along
// the step's line at the step's pace, turns it toward the step's direction, advances the walking
// frames and its altitude, lets members keep pace with the leader, and ends the step with the cell
// entry. A charge within 9 cells quickens the pace (and may turn into a shooting order).
#pragma once

#include "battle/troops/troop_records.h"

constexpr int kChargeReach = 9;  // cells to the target from which an attack charges
constexpr int kCarryUnit = 128;  // one pixel step of the pace's carry
constexpr int kTurnAfterSteps = 4;

// What the steps of one troop's figures share within a tick, kept by the formation mover across the
// troop's figures. A step still under way after its tick, like a member's wait, moves no figure
// into another cell and changes no troop's state, target or figure list, so what is known holds
// until a step ends, a charge starts or the mover does anything else; then it is forgotten.
struct TroopStepCache {
  int troop = -1;  // the troop whose charge is known, -1 for none
  int state = 0;
  int target = -1;
  bool charges = false;  // attacking a living target whose leader is within charge reach
  int leader = -1;       // the leader whose motion record is known, -1 for none
  const FigureMotion* leaderMotion = nullptr;
  bool leaderProgressKnown = false;  // the leader's step does not move on while the cache holds
  int leaderProgress = 0;
  uint32_t animTable = 0;  // the animation table whose frame count is known, 0 for none
  int animFrames = 0;
  void forget() {
    troop = -1;
    leader = -1;
    animTable = 0;
  }
};

// -1 while the step is still animated, 0 when it ended (or a charge became a shooting order).
// `cache`, when given, keeps what the troop's figures share between calls (forgotten on 0).
int advance_figure_step(int ticks, int figure, TroopStepCache* cache = nullptr);
// The same for a caller that holds the figure's records already (`figures[figure]` and
// `figureMotions[figure]`).
int advance_figure_step(int ticks, int figure, Figure& f, FigureMotion& m, TroopStepCache* cache);
