// Which computer player's AI module takes the AI step of a control pass: the modules of
// controller ids 2 and 3 take turns; without a player of id 2 the module of id 3 steps in every
// pass; the module of id 4 never steps.
#pragma once

// Runs the step of this pass's module, if its player exists and has one.
void step_ai_for_pass();
// Runs the step of the module of the player with this controller id, when it has one; false when
// no player has the id.
bool step_ai_player(int controllerId);

// The turn back to controller id 2.
void reset_ai_pass();
