// Cell animations started by the event code: a cell's map graphic (and the animatable graphics of
// its neighbours) or its first animated map object plays once through an effect slot of kind 252
// or 251, which the effect-slot tick runs and frees.
//
// Slot fields: x, y the cell; arcB the graphic or the object index; launchHeight the frame to run
// up to; picture the second counter (the current frame of a cell graphic, the frame count - 1 of
// an object); step, arcA and accumulator start at 0.
#pragma once

constexpr int kFirstAnimationSlot = 2;
constexpr int kAnimatableLink = 0x8000;  // link bit of a graphic that may join an animation
constexpr int kTwoPhaseObjectFrames = 4;

// whole != 0 animates the cell's map graphic with its neighbours, 0 its first animated object
// (type 0 or 2). Nothing for a cell off the map, without such a graphic or object, or when no
// effect slot is free.
void start_cell_animation(int whole, int col, int row);
