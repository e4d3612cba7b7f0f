// The idle tick of one figure: it keeps an idle troop tidy. Block members stand around the leader,
// figures turn one notch a tick toward their formation's facing, slide to their place in the cell
// (slot 0 at offset (0, 0), slot 1 at (14, 0), slot 2 at (-14, 0)), move up into a freed main
// slot, a third figure steps out to a neighbour, and an idle troop sharing a cell with another
// idle, shooting or shelling troop sets off two cells ahead. A figure that did not change gets
// `arrivals` 1.
#pragma once

// mode bit 0: correct facings. member: 0..19 of the troop's figure list. reserved: ignored.
// step: the pixels a figure may slide in this call.
void idle_figure_tick(int mode, int troop, int member, int reserved, int step);
