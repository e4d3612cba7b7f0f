// Kind 36: a gate of a structure swings open or shut one frame at a time. The slot drives the frame
// parameter of the structure's holder object (type 25, whose graphic id is the structure index):
//   owner        the holder object
//   step         target frame
//   length       current frame
//   launchHeight period in ticks (20 for gates)
//   arcB         tick accumulator
// The animation ends when the target frame is reached (reporting the door event to the referee
// while tutorial goals are on) or, while opening, when a part picture of the structure's state has
// no picture for the new frame (no event).
#pragma once

constexpr int kEffectGateAnimation = 36;
constexpr int kRefereeDoorEvent = 9;

// Takes the first free slot; without one the target frame is written at once and no sound is
// played. Plays the gate sound when a troop of the structure's side is drawn to hear it.
void start_gate_animation(int mapObject, int currentFrame, int targetFrame, int period);
void tick_gate_animation(int ticks, int passCount, int slot);
