// Travelling and lingering area spells. Each keeps a list of the figures in its reach (16-bit
// figure indexes at `picture`, capacity `launchHeight`, gathered with `gatherVictims`), so at most
// capacity - 1 figures are hurt at a time. Slot field names are EffectSlot's.
//
// 49 swarm: flies from the caster's cell along the line toward the target and on beyond it
//    (line walker in distX, distY, signX, signY, accumulator from 0; head x, y in the raised frame).
//    Every pass it lists the figures of other troops within seven rings of the `swarmCell` of its
//    head (a block troop by its first figure); every 11 steps (`arcA`) each listed figure takes 1
//    hit, paid from a budget of 500 (`arcB`). It walks one step a tick and ends after 1000 steps
//    (`step`) or when the budget is spent. The list is a particle run.
// 50 fire trail: runs 3 pixels a tick from the caster to the target (line walker, error from half
//    the larger distance; `length` steps left), scorching each `trailCell` it crosses (stage-0
//    ground and a burn mark) and hitting the figures of other troops there for 10 every 11 ticks.
//    Then it smoulders for 1000 ticks (`step` from 1): the figures of other troops within six rings
//    are listed, their cells scorched, and hit for the caster's magic every 11 ticks (`arcA`).
// 57 blight: scorches the cell below the target cell and its neighbours at once; after 100 ticks
//    (`step`, phase in `arcA`: 0 waiting, 1 working, 2 fading) the figures hostile to the caster
//    within nine rings (a block troop by its first figure) take 2 every 21 ticks (`signY`) from a
//    budget of 500 (`arcB`); when it is spent it fades for 100 ticks. Centre in distX, distY;
//    x, y and `accumulator` (a random angle) are for the view.
#pragma once

int launch_swarm(int caster, int col, int row, int n);
void tick_swarm(int ticks, int passCount, int slot);

int launch_fire_trail(int caster, int col, int row, int n);
void tick_fire_trail(int ticks, int passCount, int slot);

int start_blight(int caster, int col, int row, int n);
void tick_blight(int ticks, int passCount, int slot);
