// Where troops and figures stand: a figure's cell, a troop's centre, distances between figures and
// troops, and copying a troop with its figures into another slot.
#pragma once

// Column and row of a figure; the outputs stay untouched when the troop index is outside 0..809,
// the troop slot is empty, the figure index is outside 0..4090 or the figure slot is empty.
void figure_cell(int troop, int figure, int* col, int* row);

// Centre cell of a troop: the first member's cell for a troop of at most two figures, else the
// middle of the bounding box of its members. Outputs untouched when there is nothing to measure.
void troop_centre(int troop, int* col, int* row);

// Copies troop `source` into slot `dest` (allocated when empty) with its living members as figures
// first, first + 1, ...; each copy's `troop` names `dest`. 1, or 0 when refused.
int copy_troop(int source, int dest, int first);

// Rounded distances in cells; 0 when a figure or troop slot is empty.
int figure_distance(int a, int b);
int troop_distance(int a, int b);
// troop_distance(a, b) <= reach, without taking the root.
bool troops_within(int a, int b, int reach);
