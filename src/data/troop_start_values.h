// Troop start values: the data fixes applied once to a troop right after its unit type has been
// read and its graphics bound. Weapon kind codes are translated, ranges, ranged values and speeds
// put in order, engines get their six crew figures, and a few unit types get corrected kinds and
// classes. The rules run in a fixed order; later rules see the results of earlier ones.
#pragma once

// Finishes the troop in `slot` (nothing for a bad or empty slot).
void finish_troop_values(int slot);

// The larger of width and height of the first sprite found for the troop's first figure over
// animation kinds 0..8 (facing reduced modulo 6, phase 0); 60 when there is none. The figure is left
// with the last kind tried.
int get_figure_sprite_size(int slot);

// The first figure number 1..3999 without a record; 0 when all are taken.
int first_free_figure_number();
