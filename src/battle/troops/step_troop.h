// Short runs that the formation mover walks: one step ordered from the keyboard, and running out
// of a fire.
#pragma once

// Keyboard control of the battle window: the troop walks one step in `direction` (0..5), the view
// follows its leader (512 pixels across, 384 down or up, when it comes near an edge), and the
// members of the battle group it leads take their places around the new cell. Nothing for a dead
// troop or a step off the map.
void step_troop(int troop, int direction);

// A troop standing in fire runs to the first cell 2..5 steps away from its leader, trying the
// directions from its facing on, that lies on the map, does not burn and costs at most 24 to
// enter; the run is sent to the peers in a network game. Nothing when there is no such cell.
void flee_from_fire(int troop);
