// Moves without a searched path: the slide of a wheeled block into its new cells, the two direct
// moves of scripted troops and the push of one figure by an overrun. The state handlers take the
// troop and the ticks of the pass; a troop slot that is empty or has no leader is left alone.
#pragma once

#include "battle/troops/state_handlers.h"

// `B_ROTUNIT`: the figures of a wheeled block already hold their new cells and slide there from
// their old places; when every offset is within one pixel the troop returns to `resumeState`.
// (Declared with the other handlers in state_handlers.h: wheel_troop_tick.)

// `B_SMT_MOVE`: one cell a pass for each figure toward its place in a block five cells wide whose
// first cell is the move target (column in the high 16 bits of `moveTarget`); idle when all stand.
// `B_SMT_GO`: each figure walks cell by cell toward its own target (or its place around its battle
// group's leader) with pixel animation; idle when all stand, unless the group leader still moves.
// (smt_move_tick and smt_go_tick, declared in state_handlers.h.)

// Pushes a figure one cell on in `direction` (0..5): the cell must lie on the map, cost at most 24
// and have a free slot. The figure's troop goes into melee with `enemyTroop` and the figure slides
// into its new cell. 1 when it moved, else 0 (nothing changes).
int push_figure_forward(int direction, int troop, int figure, int enemyTroop);
