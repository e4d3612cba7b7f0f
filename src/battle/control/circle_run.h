// Sends a troop running in loops (B_LAUFEN), as an idle flying troop does. A regiment that moves
// in formation gives every figure its own six-step loop around its cell, each with a random sense
// and start; a single figure or a block troop runs the twelve-step loop of the troop's one path.
// In a network game only the local player's troops are started here, and their plans go to the
// peers; a peer's troop runs when its own machine says so.
#pragma once

#include <cstdint>

// The loops by sense (0 or 1): twelve directions over both rings, six over the neighbours.
extern const uint8_t circleLoop12[2][12];
extern const uint8_t circleLoop6[2][6];

constexpr uint8_t kCircleFigurePath = 5;  // a figure's path status: its six loop directions
constexpr uint8_t kCircleTroopPath = 11;  // the troop path's last index: twelve loop directions

void start_circle_run(int troop);
