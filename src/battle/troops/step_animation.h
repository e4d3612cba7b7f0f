// The pixel animation of a figure's step: after `enter_next_cell` the figure stands in its new cell
// but is drawn where it was; each tick `advance_figure_step` counts its pixel offset toward 0 along
// the step's line at the step's pace, turns it toward the step's direction, advances the walking
// frames and its altitude, lets members keep pace with the leader, and ends the step with the cell
// entry. A charge within 9 cells quickens the pace (and may turn into a shooting order).
#pragma once

constexpr int kChargeReach = 9;  // cells to the target from which an attack charges
constexpr int kCarryUnit = 128;  // one pixel step of the pace's carry
constexpr int kTurnAfterSteps = 4;

// -1 while the step is still animated, 0 when it ended (or a charge became a shooting order).
int advance_figure_step(int ticks, int figure);
