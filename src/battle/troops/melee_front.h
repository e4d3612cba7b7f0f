// A fighting figure that struck from a side place of its cell steps into the front: into its own
// cell's main place when that is free, else one cell toward the cheapest free main place next to
// the figure it struck. The step slides: the figure keeps being drawn where it stood and the melee
// tick runs its pixel offset down to 0.
#pragma once

// Only for troops that are not blocks; nothing for figures that do not exist.
void step_to_front(int figure, int struck);
