// The late passes: two walks over lateList after the main pass, for what is drawn over everything
// the main pass drew. draw_late_passes (frame_passes.h) runs them in this order, each over the
// positions of lateList in list order, reading the drawList entry as it lies at that position.
//
// First pass, by kind: 3 a countdown mark (effect sprite 9 - p1, p1 limited to 0..9, 100 pixels
// up; p1 counted down as a byte and the object removed when it was 0 or reaches 127 or more);
// 11 a dead figure seen through; 127 a figure's health bar and body; 88 a ground graphic tinted
// blue at half strength.
// Second pass, by kind: 11 the dead figure without its shadow; 127 the upper half of an
// outsider's figure again, then what the main pass draws over a body (dress_figure); 4 and 29
// battlements; 12 effect objects by the kind of their slot (late_pass_effects.cpp).
//
// Health bars (renderOptions RO_OPTION_BIT2): level (hit points x 100 / the troop's hit points
// per figure - 1) / 10, limited to 0..9, picks effect sprite 9 - level, or 19 - level for a big
// figure (the only figure of its troop and wider than 100 pixels, or higher than 150). A troop
// whose hit points per figure are 0 shows no bar; an outsider troop never does.
#pragma once

#include <cstdint>

// The health-bar sprite index of a figure, -1 when it shows none.
int32_t health_bar_index(int32_t hitPoints, int32_t hitPointsPerFigure, bool big);

// The second pass's effect objects (kind 12), at the entry's position.
void late_effect(int32_t entry);
