// The ghost of a regiment where a move order would put it: each figure's first standing frame at
// its formation place around the target cell, drawn faint. A place the troop cannot take (terrain
// cost 99 or more) shows a red ghost; a wall that a formation troop can climb shows a blue ghost
// raised by the wall's cover. Places off the map are skipped.
#pragma once

#include <cstdint>

// One regiment; (col, row) is the target cell.
void draw_regiment_preview(int32_t troop, int32_t scrollX, int32_t scrollY, int32_t col, int32_t row);
// Every regiment of the troop's battle group, each at the target shifted by its leader's distance
// from the group leader's; the troop alone when it has no group. Nothing for a dead troop.
void draw_group_preview(int32_t troop, int32_t scrollX, int32_t scrollY, int32_t col, int32_t row);

// The colour of the ghosts in the current pixel format.
uint32_t preview_red();
uint32_t preview_blue();
