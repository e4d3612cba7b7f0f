// Closing up in melee: a fighting figure steps into a free cell next to it (first or second ring,
// or two steps straight) where it finds more enemies around it, or at least some enemies or
// fighting friends when none stand next to it now; failing that it steps toward its partner, the
// enemy member with its own member number. The move slides: the figure's pixel offset starts at the
// old cell and the melee tick runs it down to 0 along the line set up in its motion record.
#pragma once

#include <cstdint>

constexpr int kCloseUpEdge = 3;      // cells kept from every map edge
constexpr int kCloseUpMaxCost = 24;  // step cost a closing-up step stays below
constexpr uint8_t kFlagSliding = 0x01;
constexpr uint8_t kFlagFighting = 0x02;

// Sets up the slide line of the figure's motion record that runs its pixel offset down to 0.
void start_slide_line(int figure);

// 1 when the figure moved. Nothing for empty troops, a remote troop in a network game, or a figure
// within three cells of a map edge. In a network game every move goes to the peers.
int figure_close_up(int figure, int memberIndex, int troop, int enemy);
